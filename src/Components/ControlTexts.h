#pragma once

#include <string>
#include <string_view>

/// The fixed words of the controls: titles, tooltips and the names assistive technologies
/// read. Pages pass their own texts; these are the ones the controls bring.
namespace larkvale::ControlTexts {

// Search and filters.
inline constexpr std::string_view clearTooltip = "Clear";
inline constexpr std::string_view clearAccessibleName = "Clear search";
inline constexpr std::string_view reset = "Reset";
/// Between a note and its link.
inline constexpr std::string_view separatorDot = "\u00B7";

// Banner.
inline constexpr std::string_view dismiss = "Dismiss";

// Period navigator and range picker.
inline constexpr std::string_view previousPeriod = "Previous period";
inline constexpr std::string_view nextPeriod = "Next period";
inline constexpr std::string_view rangePickerTitle = "Range";

// Settings rows.
inline constexpr std::string_view alwaysOn = "Always on";
inline constexpr std::string_view blocklistPlaceholder = "App name or window title to block";
inline constexpr std::string_view add = "Add";
inline constexpr std::string_view nothingBlocked = "Nothing is blocked yet.";

/// The help and accessible name of a blocked term's remove button.
inline std::string removeTerm(std::string_view term) {
    return "Remove " + std::string(term);
}

// Status rows.
inline constexpr std::string_view accessibilityGranted = "Accessibility granted";
inline constexpr std::string_view accessibilityNotGranted = "Accessibility not granted";
inline constexpr std::string_view openSystemSettings = "Open System Settings";
inline constexpr std::string_view recheck = "Re-check";
inline constexpr std::string_view signedIn = "Signed in";
inline constexpr std::string_view notSignedIn = "Not signed in";

} // namespace larkvale::ControlTexts
