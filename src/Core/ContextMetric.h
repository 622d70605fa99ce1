#pragma once

#include "Core/RawValue.h"

#include <array>
#include <string_view>

namespace larkvale {

/// The per-minute metrics of a session minute that the user can switch off (all but
/// inputActivity). Declared in the order the settings page lists them.
enum class ContextMetric {
    keyPresses,
    modifierPresses,
    clicks,
    drags,
    scrollTicks,
    mouseDistance,
    pasteboardChanges,
    inputActivity,
    focusedRole,
    charactersAdded,
    foregroundAudio,
    foregroundVideo,
};

template <> struct RawValues<ContextMetric> {
    static constexpr std::array<std::string_view, 12> values = {
        "keyPresses",      "modifierPresses",   "clicks",        "drags",       "scrollTicks",
        "mouseDistance",   "pasteboardChanges", "inputActivity", "focusedRole", "charactersAdded",
        "foregroundAudio", "foregroundVideo",
    };
};

constexpr std::string_view id(ContextMetric metric) {
    return rawValue(metric);
}

std::string_view displayName(ContextMetric metric);

/// False only for inputActivity: the seconds with any input always survive.
bool canBeDisabled(ContextMetric metric);

/// The metrics read through the Accessibility permission.
bool requiresAccessibility(ContextMetric metric);

} // namespace larkvale
