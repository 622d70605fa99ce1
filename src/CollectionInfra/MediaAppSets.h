#pragma once

#include "Core/AppSettings.h"
#include "Core/EventType.h"
#include "Core/MediaStream.h"

#include <array>
#include <set>
#include <string>

namespace larkvale {

/// The applications that play audio, record audio and play video, one set per stream.
struct MediaAppSets {
    std::set<std::string> audioOutputApps{};
    std::set<std::string> audioInputApps{};
    std::set<std::string> videoApps{};

    /// The event types of the three streams, in stream order.
    static constexpr std::array<EventType, 3> eventTypes = {
        EventType::audioOutput, EventType::audioInput, EventType::video};

    std::set<std::string>& apps(MediaStream stream);
    const std::set<std::string>& apps(MediaStream stream) const;

    /// What the user may be shown: a stream whose type is switched off is empty, and no set
    /// names an application the blocklist matches.
    MediaAppSets honoring(const AppSettings& settings) const;

    bool operator==(const MediaAppSets&) const = default;
};

} // namespace larkvale
