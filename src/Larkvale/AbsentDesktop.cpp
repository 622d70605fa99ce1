#include "Larkvale/AbsentDesktop.h"

#include <unistd.h>

namespace larkvale {

DesktopPorts AbsentDesktop::ports() {
    return {*this, *this, *this, *this, *this, *this, *this, *this};
}

// Tokens stay unique, so a caller that keeps them can tell its registrations apart.
ObserverToken AbsentDesktop::addObserver(WorkspaceNotification, Workspace::Block) {
    return {nextToken_++};
}

ObserverToken AbsentDesktop::addObserver(std::string_view, PresenceCenter::Block) {
    return {nextToken_++};
}

AccessibilityElement AbsentDesktop::applicationElement(std::int32_t processIdentifier) {
    return {processIdentifier, {}};
}

AccessibilityResult<AccessibilityValue>
AbsentDesktop::copyAttributeValue(const AccessibilityElement&, std::string_view) {
    return AccessibilityResult<AccessibilityValue>::failed(AccessibilityError::apiDisabled);
}

AccessibilityResult<bool> AbsentDesktop::isAttributeSettable(const AccessibilityElement&,
                                                             std::string_view) {
    return AccessibilityResult<bool>::failed(AccessibilityError::apiDisabled);
}

AccessibilityError AbsentDesktop::setAttributeValue(const AccessibilityElement&, std::string_view,
                                                    const AccessibilityValue&) {
    return AccessibilityError::apiDisabled;
}

std::int32_t AbsentDesktop::currentProcessIdentifier() {
    return static_cast<std::int32_t>(::getpid());
}

} // namespace larkvale
