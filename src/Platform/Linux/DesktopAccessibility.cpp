#include "Platform/Linux/DesktopAccessibility.h"

#include "Platform/AccessibilityNames.h"

#include <algorithm>
#include <array>
#include <utility>

namespace larkvale {

namespace names = AccessibilityNames;

namespace {

// What the X server knows of applications and windows; every other attribute of theirs is
// the application's tree's to answer.
constexpr std::array<std::string_view, 3> windowLevelAttributes = {names::role, names::title,
                                                                   names::focusedWindow};

bool isWindowLevelAttribute(std::string_view attribute) {
    return std::ranges::find(windowLevelAttributes, attribute) != windowLevelAttributes.end();
}

class DesktopObserver final : public AccessibilityObserver {
public:
    DesktopObserver(std::unique_ptr<AccessibilityObserver> windows,
                    std::unique_ptr<AccessibilityObserver> elements,
                    std::optional<AccessibilityElement> treeApplication)
        : windows_(std::move(windows)), elements_(std::move(elements)),
          treeApplication_(std::move(treeApplication)) {}

    AccessibilityError addNotification(const AccessibilityElement& element,
                                       std::string_view notification) override {
        const auto [observer, target] = route(element, notification);
        return observer != nullptr ? observer->addNotification(target, notification)
                                   : AccessibilityError::notificationUnsupported;
    }

    AccessibilityError removeNotification(const AccessibilityElement& element,
                                          std::string_view notification) override {
        const auto [observer, target] = route(element, notification);
        return observer != nullptr ? observer->removeNotification(target, notification)
                                   : AccessibilityError::notificationUnsupported;
    }

private:
    // Window switches and title changes are the X server's; focus inside the windows is
    // the tree's, registered on the tree's own application element.
    std::pair<AccessibilityObserver*, AccessibilityElement>
    route(const AccessibilityElement& element, std::string_view notification) const {
        if (!DesktopAccessibility::isWindowLevel(element)) {
            return {elements_.get(), element};
        }
        if (notification != names::focusedUIElementChanged) {
            return {windows_.get(), element};
        }
        if (!X11WindowAccessibility::isApplicationElement(element) || !treeApplication_) {
            return {nullptr, element};
        }
        return {elements_.get(), *treeApplication_};
    }

    std::unique_ptr<AccessibilityObserver> windows_;
    std::unique_ptr<AccessibilityObserver> elements_;
    std::optional<AccessibilityElement> treeApplication_;
};

} // namespace

DesktopAccessibility::DesktopAccessibility(X11WindowAccessibility& windows, Accessibility& elements)
    : windows_(windows), elements_(elements) {}

bool DesktopAccessibility::isWindowLevel(const AccessibilityElement& element) {
    return X11WindowAccessibility::isApplicationElement(element) ||
           X11WindowAccessibility::windowOf(element).has_value();
}

bool DesktopAccessibility::isProcessTrusted() {
    return elements_.isProcessTrusted();
}

bool DesktopAccessibility::isProcessTrustedWithPrompt() {
    return elements_.isProcessTrustedWithPrompt();
}

void DesktopAccessibility::setMessagingTimeout(Seconds timeout) {
    windows_.setMessagingTimeout(timeout);
    elements_.setMessagingTimeout(timeout);
}

AccessibilityElement DesktopAccessibility::applicationElement(std::int32_t processIdentifier) {
    return windows_.applicationElement(processIdentifier);
}

std::optional<AccessibilityElement>
DesktopAccessibility::treeApplication(std::int32_t processIdentifier) {
    if (!lastTree_ || lastTree_->processIdentifier != processIdentifier) {
        AccessibilityElement application = elements_.applicationElement(processIdentifier);
        lastTree_ = Tree{processIdentifier, application.identity.empty()
                                                ? std::nullopt
                                                : std::make_optional(std::move(application))};
    }
    return lastTree_->application;
}

std::unique_ptr<AccessibilityObserver>
DesktopAccessibility::createObserver(std::int32_t processIdentifier,
                                     AccessibilityObserver::Callback callback) {
    auto windows = windows_.createObserver(processIdentifier, callback);
    if (!windows) {
        return nullptr;
    }
    // An application started a moment ago may have joined the registry since last asked.
    lastTree_.reset();
    auto tree = treeApplication(processIdentifier);
    auto elements =
        tree ? elements_.createObserver(processIdentifier, std::move(callback)) : nullptr;
    return std::make_unique<DesktopObserver>(std::move(windows), std::move(elements),
                                             std::move(tree));
}

DesktopAccessibility::Route DesktopAccessibility::route(const AccessibilityElement& element,
                                                        std::string_view attribute) {
    if (!isWindowLevel(element)) {
        return {&elements_, element};
    }
    if (isWindowLevelAttribute(attribute)) {
        return {&windows_, element};
    }
    const auto application = treeApplication(element.processIdentifier);
    if (!application) {
        return {nullptr, {}, AccessibilityError::attributeUnsupported};
    }
    if (X11WindowAccessibility::isApplicationElement(element)) {
        return {&elements_, *application};
    }
    // The tree gives no window ids: the X window is the tree's active window of the same
    // application, which it is exactly while the X server calls it active.
    if (windows_.activeWindow() != X11WindowAccessibility::windowOf(element)) {
        return {nullptr, {}, AccessibilityError::noValue};
    }
    const auto window = elements_.copyAttributeValue(*application, names::focusedWindow);
    if (!window.value || !std::holds_alternative<AccessibilityElement>(window.value->value)) {
        return {nullptr,
                {},
                window.error != AccessibilityError::success ? window.error
                                                            : AccessibilityError::noValue};
    }
    return {&elements_, std::get<AccessibilityElement>(window.value->value)};
}

AccessibilityResult<AccessibilityValue>
DesktopAccessibility::copyAttributeValue(const AccessibilityElement& element,
                                         std::string_view attribute) {
    const Route answerer = route(element, attribute);
    if (answerer.adapter == nullptr) {
        return AccessibilityResult<AccessibilityValue>::failed(answerer.error);
    }
    return answerer.adapter->copyAttributeValue(answerer.element, attribute);
}

AccessibilityResult<bool>
DesktopAccessibility::isAttributeSettable(const AccessibilityElement& element,
                                          std::string_view attribute) {
    const Route answerer = route(element, attribute);
    if (answerer.adapter == nullptr) {
        return AccessibilityResult<bool>::failed(answerer.error);
    }
    return answerer.adapter->isAttributeSettable(answerer.element, attribute);
}

AccessibilityError DesktopAccessibility::setAttributeValue(const AccessibilityElement& element,
                                                           std::string_view attribute,
                                                           const AccessibilityValue& value) {
    const Route answerer = route(element, attribute);
    if (answerer.adapter == nullptr) {
        return answerer.error;
    }
    return answerer.adapter->setAttributeValue(answerer.element, attribute, value);
}

} // namespace larkvale
