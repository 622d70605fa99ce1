#pragma once

#include "Components/ColorToken.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace larkvale {

/// The state a status dot shows.
enum class StatusLightState { good, bad, neutral };

/// A status dot and the words beside it.
struct StatusLightValue {
    StatusLightState state = StatusLightState::neutral;
    std::optional<std::string> label;

    friend bool operator==(const StatusLightValue&, const StatusLightValue&) = default;
};

namespace StatusLights {

/// Green, red, or the secondary colour at 0.4.
ColorToken dotColor(StatusLightState state);
/// What assistive technologies read for a dot without a label: "Good", "Problem",
/// "Inactive".
std::string_view spokenLabel(StatusLightState state);
/// The label, or the state's spoken label when there is none.
std::string spokenText(const StatusLightValue& light);

/// The light of the Accessibility permission row: good and "Accessibility granted", or the
/// problem light and "Accessibility not granted".
StatusLightValue accessibilityPermission(bool isTrusted);
/// The light of the connection status: good and "Signed in", or neutral (not a problem)
/// and "Not signed in".
StatusLightValue connection(bool isConnected);

} // namespace StatusLights

} // namespace larkvale

template <> struct std::hash<larkvale::StatusLightState> {
    std::size_t operator()(larkvale::StatusLightState state) const noexcept {
        return static_cast<std::size_t>(state);
    }
};
