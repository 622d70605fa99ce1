#include "Components/StatusLightState.h"

#include "Components/ControlTexts.h"

namespace larkvale::StatusLights {

ColorToken dotColor(StatusLightState state) {
    switch (state) {
    case StatusLightState::good:
        return ColorToken::named(SystemColor::green);
    case StatusLightState::bad:
        return ColorToken::named(SystemColor::red);
    case StatusLightState::neutral:
        break;
    }
    return ColorToken::named(SystemColor::secondary).withOpacity(0.4);
}

std::string_view spokenLabel(StatusLightState state) {
    switch (state) {
    case StatusLightState::good:
        return "Good";
    case StatusLightState::bad:
        return "Problem";
    case StatusLightState::neutral:
        break;
    }
    return "Inactive";
}

std::string spokenText(const StatusLightValue& light) {
    return light.label ? *light.label : std::string(spokenLabel(light.state));
}

StatusLightValue accessibilityPermission(bool isTrusted) {
    if (isTrusted) {
        return {StatusLightState::good, std::string(ControlTexts::accessibilityGranted)};
    }
    return {StatusLightState::bad, std::string(ControlTexts::accessibilityNotGranted)};
}

StatusLightValue connection(bool isConnected) {
    if (isConnected) {
        return {StatusLightState::good, std::string(ControlTexts::signedIn)};
    }
    return {StatusLightState::neutral, std::string(ControlTexts::notSignedIn)};
}

} // namespace larkvale::StatusLights
