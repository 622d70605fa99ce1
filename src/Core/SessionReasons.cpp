#include "Core/SessionReasons.h"

namespace larkvale {

std::optional<EventType> eventType(SessionStartReason reason) {
    switch (reason) {
    case SessionStartReason::windowSwitch:
        return EventType::windowSwitches;
    case SessionStartReason::titleChange:
        return EventType::titleChanges;
    case SessionStartReason::appSwitch:
    case SessionStartReason::loggingStarted:
    case SessionStartReason::resumed:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace larkvale
