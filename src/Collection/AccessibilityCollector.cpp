#include "Collection/AccessibilityCollector.h"

#include "Collection/ProcessNames.h"
#include "Platform/AccessibilityNames.h"

#include <algorithm>

namespace larkvale {

namespace names = AccessibilityNames;

namespace {

FocusSnapshot::Fields fieldsOf(const FocusSnapshot& snapshot) {
    return {.app = snapshot.app,
            .title = snapshot.title,
            .urlHost = snapshot.urlHost,
            .documentPath = snapshot.documentPath,
            .role = snapshot.role,
            .characterCount = snapshot.characterCount,
            .elementGeneration = snapshot.elementGeneration};
}

void setWindow(FocusSnapshot::Fields& fields, FocusInspector::WindowFields window) {
    fields.title = std::move(window.title);
    fields.urlHost = std::move(window.urlHost);
    fields.documentPath = std::move(window.documentPath);
}

} // namespace

AccessibilityCollector::AccessibilityCollector(Accessibility& accessibility,
                                               AccessibilityElements& elements,
                                               FocusInspector& inspector,
                                               FocusChangeHandler onFocusChange)
    : accessibility_(accessibility), elements_(elements), inspector_(inspector),
      onFocusChange_(std::move(onFocusChange)) {}

AccessibilityCollector::~AccessibilityCollector() {
    detach();
}

void AccessibilityCollector::stop() {
    detach();
    snapshot_.set(FocusSnapshot{});
    isRunning_ = false;
}

FocusSnapshot AccessibilityCollector::follow(const RunningApplication& application) {
    detach();
    FocusSnapshot::Fields fields{.app = ProcessNames::name(application),
                                 .elementGeneration = ++elementGeneration_};
    // Our own windows are never asked about: the answer would have to come from this thread.
    if (isRunning_ && application.processIdentifier != elements_.ownProcessIdentifier() &&
        accessibility_.isProcessTrusted()) {
        elements_.beginFocusChange();
        attach(application);
        if (observedWindow_) {
            setWindow(fields, windowFields(*observedWindow_));
        }
        if (focusedElement_) {
            const auto element = inspector_.elementFields(*focusedElement_);
            fields.role = element.role;
            fields.characterCount = element.characterCount;
        }
    }
    FocusSnapshot snapshot(std::move(fields));
    snapshot_.set(snapshot);
    return snapshot;
}

void AccessibilityCollector::attach(const RunningApplication& application) {
    auto observer = accessibility_.createObserver(
        application.processIdentifier,
        [this](const AccessibilityElement& element, const std::string& notification) {
            handle(notification, element);
        });
    if (!observer) {
        return;
    }
    observer_ = std::move(observer);
    browser_ = browserFor(application.bundleIdentifier);
    observedApplication_ = inspector_.applicationElement(application);
    addRegistration(*observedApplication_, names::focusedWindowChanged);
    addRegistration(*observedApplication_, names::focusedUIElementChanged);
    if (const auto window = elements_.element(*observedApplication_, names::focusedWindow)) {
        watchTitle(*window);
    }
    focusedElement_ = elements_.element(*observedApplication_, names::focusedUIElement);
}

void AccessibilityCollector::detach() {
    focusedElement_.reset();
    browser_.reset();
    if (!observer_) {
        return;
    }
    // Every registration is removed from the element it was added to before the observer
    // goes, including a title registration left over when a budget ran out.
    if (observedWindow_) {
        removeRegistration(*observedWindow_, names::titleChanged, Asking::always);
    }
    if (observedApplication_) {
        removeRegistration(*observedApplication_, names::focusedWindowChanged, Asking::always);
        removeRegistration(*observedApplication_, names::focusedUIElementChanged, Asking::always);
    }
    for (const auto& [element, notification] : std::vector(registrations_)) {
        removeRegistration(element, notification, Asking::always);
    }
    observer_.reset();
    registrations_.clear();
    observedApplication_.reset();
    observedWindow_.reset();
}

void AccessibilityCollector::addRegistration(const AccessibilityElement& element,
                                             std::string_view notification) {
    if (!elements_.mayAsk(element.processIdentifier)) {
        return;
    }
    const AccessibilityError error = observer_->addNotification(element, notification);
    elements_.noteAnswer(error);
    if (error == AccessibilityError::success) {
        registrations_.emplace_back(element, std::string(notification));
    }
}

void AccessibilityCollector::removeRegistration(const AccessibilityElement& element,
                                                std::string_view notification, Asking asking) {
    const auto found =
        std::ranges::find(registrations_, std::pair{element, std::string(notification)});
    if (found == registrations_.end()) {
        return;
    }
    if (asking == Asking::withinBudget) {
        // Left for the detach when the budget is spent; title notices of a window no longer
        // watched are ignored meanwhile.
        if (!elements_.mayAsk(element.processIdentifier)) {
            return;
        }
        registrations_.erase(found);
        elements_.noteAnswer(observer_->removeNotification(element, notification));
        return;
    }
    registrations_.erase(found);
    observer_->removeNotification(element, notification);
}

void AccessibilityCollector::watchTitle(const AccessibilityElement& window) {
    if (!observer_) {
        return;
    }
    if (observedWindow_) {
        removeRegistration(*observedWindow_, names::titleChanged, Asking::withinBudget);
    }
    addRegistration(window, names::titleChanged);
    observedWindow_ = window;
}

FocusInspector::WindowFields
AccessibilityCollector::windowFields(const AccessibilityElement& window) {
    return inspector_.windowFields(window, browser_, [this, &window] {
        if (observedApplication_) {
            if (const auto focused =
                    elements_.element(*observedApplication_, names::focusedUIElement)) {
                if (auto area = inspector_.ancestorWebArea(focused)) {
                    return area;
                }
            }
        }
        return inspector_.descendantWebArea(window);
    });
}

void AccessibilityCollector::updateFocusedElement(std::optional<AccessibilityElement> element,
                                                  FocusSnapshot::Fields& fields) {
    if (element == focusedElement_) {
        return;
    }
    focusedElement_ = std::move(element);
    fields.elementGeneration = ++elementGeneration_;
    if (!focusedElement_) {
        fields.role = FocusedRole::none;
        fields.characterCount.reset();
        return;
    }
    const auto focused = inspector_.elementFields(*focusedElement_);
    fields.role = focused.role;
    fields.characterCount = focused.characterCount;
}

void AccessibilityCollector::handle(const std::string& notification,
                                    const AccessibilityElement& element) {
    elements_.beginFocusChange();
    FocusSnapshot::Fields fields = fieldsOf(snapshot_.value());
    if (notification == names::focusedWindowChanged) {
        watchTitle(element);
        if (observedApplication_) {
            updateFocusedElement(elements_.element(*observedApplication_, names::focusedUIElement),
                                 fields);
        }
        setWindow(fields, windowFields(element));
        snapshot_.set(FocusSnapshot(std::move(fields)));
        onFocusChange_(SessionStartReason::windowSwitch, snapshot_.value().focusFields());
    } else if (notification == names::titleChanged && element == observedWindow_) {
        setWindow(fields, windowFields(element));
        snapshot_.set(FocusSnapshot(std::move(fields)));
        onFocusChange_(SessionStartReason::titleChange, snapshot_.value().focusFields());
    } else if (notification == names::focusedUIElementChanged) {
        updateFocusedElement(element, fields);
        snapshot_.set(FocusSnapshot(std::move(fields)));
    }
}

std::optional<std::int64_t> AccessibilityCollector::refreshCharacterCount() {
    if (!focusedElement_ || snapshot_.value().role != FocusedRole::text) {
        return std::nullopt;
    }
    elements_.beginRefresh();
    const auto count = elements_.integer(*focusedElement_, names::numberOfCharacters);
    FocusSnapshot::Fields fields = fieldsOf(snapshot_.value());
    fields.characterCount = count;
    snapshot_.setIfChanged(FocusSnapshot(std::move(fields)));
    return count;
}

} // namespace larkvale
