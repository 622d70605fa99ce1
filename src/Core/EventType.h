#pragma once

#include "Core/RawValue.h"

#include <array>
#include <span>
#include <string_view>

namespace larkvale {

enum class EventKind;

/// The user-visible groups of events; the settings switch groups off by these.
enum class EventType {
    lifecycle,
    sessions,
    windowSwitches,
    titleChanges,
    screenLock,
    sleep,
    displaySleep,
    screensaver,
    audioOutput,
    audioInput,
    video,
};

template <> struct RawValues<EventType> {
    static constexpr std::array<std::string_view, 11> values = {
        "lifecycle",    "sessions",    "windowSwitches", "titleChanges", "screenLock", "sleep",
        "displaySleep", "screensaver", "audioOutput",    "audioInput",   "video",
    };
};

constexpr std::string_view id(EventType type) {
    return rawValue(type);
}

std::string_view displayName(EventType type);

/// False for the groups recorded whatever the settings say.
bool canBeDisabled(EventType type);

bool requiresAccessibility(EventType type);

/// The kinds of this group in declared order. Empty for windowSwitches and titleChanges:
/// those govern whether a focus change opens a session at all.
std::span<const EventKind> kinds(EventType type);

} // namespace larkvale
