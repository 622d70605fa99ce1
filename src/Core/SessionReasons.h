#pragma once

#include "Core/EventType.h"
#include "Core/RawValue.h"

#include <array>
#include <optional>
#include <string_view>

namespace larkvale {

/// Why a focus session began.
enum class SessionStartReason {
    appSwitch,
    windowSwitch,
    titleChange,
    loggingStarted,
    resumed,
};

template <> struct RawValues<SessionStartReason> {
    static constexpr std::array<std::string_view, 5> values = {
        "app_switch", "window_switch", "title_change", "logging_started", "resumed"};
};

/// The event type that must be switched on for a focus change of this reason to open a
/// session; none for reasons that always do.
std::optional<EventType> eventType(SessionStartReason reason);

/// Why a focus session ended.
enum class SessionEndReason {
    focusChange,
    screenLocked,
    screensaverStarted,
    displaySlept,
    slept,
    loggingStopped,
};

template <> struct RawValues<SessionEndReason> {
    static constexpr std::array<std::string_view, 6> values = {
        "focus_change",  "screen_locked", "screensaver_started",
        "display_slept", "slept",         "logging_stopped"};
};

} // namespace larkvale
