#pragma once

#include "Core/AppSettings.h"
#include "Core/MediaStream.h"

#include <set>
#include <string>

namespace larkvale {

/// The applications that play audio, record audio and play video, one set per stream.
struct MediaAppSets {
    std::set<std::string> audioOutputApps{};
    std::set<std::string> audioInputApps{};
    std::set<std::string> videoApps{};

    std::set<std::string>& apps(MediaStream stream);
    const std::set<std::string>& apps(MediaStream stream) const;

    /// What the user may be shown: a stream whose type is switched off is empty, and no set
    /// names an application the blocklist matches.
    MediaAppSets honoring(const AppSettings& settings) const;

    bool operator==(const MediaAppSets&) const = default;
};

} // namespace larkvale
