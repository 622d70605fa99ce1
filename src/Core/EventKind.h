#pragma once

#include "Core/EventType.h"
#include "Core/MediaStream.h"
#include "Core/RawValue.h"

#include <array>
#include <optional>
#include <string_view>

namespace larkvale {

/// What an event says happened. An application, window or title switch is a sessionStart
/// told apart by its start reason.
enum class EventKind {
    started,
    stopped,
    screenLocked,
    screenUnlocked,
    slept,
    woke,
    displaySlept,
    displayWoke,
    screensaverStarted,
    screensaverStopped,
    sessionStart,
    sessionEnd,
    audioOutputStart,
    audioOutputStop,
    audioInputStart,
    audioInputStop,
    videoStart,
    videoStop,
};

template <> struct RawValues<EventKind> {
    static constexpr std::array<std::string_view, 18> values = {
        "started",
        "stopped",
        "screen_locked",
        "screen_unlocked",
        "slept",
        "woke",
        "display_slept",
        "display_woke",
        "screensaver_started",
        "screensaver_stopped",
        "session_start",
        "session_end",
        "audio_output_start",
        "audio_output_stop",
        "audio_input_start",
        "audio_input_stop",
        "video_start",
        "video_stop",
    };
};

EventType eventType(EventKind kind);

/// Lock, sleep, display sleep and screensaver, each way: the kinds that say whether the
/// user is at the computer.
bool isPresence(EventKind kind);

std::optional<MediaStream> mediaStream(EventKind kind);
bool isMediaStart(EventKind kind);
bool isMediaStop(EventKind kind);

} // namespace larkvale
