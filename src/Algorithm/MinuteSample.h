#pragma once

#include "Core/FocusSession.h"
#include "Core/Sample.h"

#include <optional>

namespace larkvale {

/// One minute's session rows summed into the device-wide picture of that minute.
struct MinuteSample {
    /// The minute's summed figures, with idleMinutes 0.
    Sample sample;
    /// The session of the minute's leading row; none when that session is not among the
    /// day's sessions.
    std::optional<FocusSession> dominantSession;
    /// Some microphone session covered part of the minute, however little.
    bool microphoneOverlaps = false;

    bool operator==(const MinuteSample&) const = default;
};

} // namespace larkvale
