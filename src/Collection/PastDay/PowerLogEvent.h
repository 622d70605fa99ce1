#pragma once

#include "Platform/Date.h"

#include <string>
#include <variant>

namespace larkvale {

/// One dated line of the power-management log that the past-day reader uses.
struct PowerLogEvent {
    /// A process created the wake-lock assertion that video playback takes.
    struct VideoStarted {
        std::string assertionIdentifier;
        std::string processName;

        bool operator==(const VideoStarted&) const = default;
    };
    /// That assertion was released, its client died, or it timed out.
    struct VideoEnded {
        std::string assertionIdentifier;

        bool operator==(const VideoEnded&) const = default;
    };
    struct DisplayOn {
        bool operator==(const DisplayOn&) const = default;
    };
    /// The display was turned off, or the system went to sleep.
    struct DisplayOff {
        bool operator==(const DisplayOff&) const = default;
    };
    using Kind = std::variant<VideoStarted, VideoEnded, DisplayOn, DisplayOff>;

    Date date;
    Kind kind;

    bool operator==(const PowerLogEvent&) const = default;
};

} // namespace larkvale
