#include "Platform/Testing/FakeAccessibility.h"

#include "Platform/AccessibilityNames.h"

#include <algorithm>
#include <cstdio>

namespace larkvale {

class FakeAccessibility::Observer final : public AccessibilityObserver {
public:
    Observer(FakeAccessibility& owner, int id) : owner_(owner), id_(id) {}
    ~Observer() override {
        const auto found = owner_.observers_.find(id_);
        owner_.log.record("destroyObserver " + std::to_string(found->second.processIdentifier));
        owner_.observers_.erase(found);
    }

    AccessibilityError addNotification(const AccessibilityElement& element,
                                       std::string_view notification) override {
        if (auto error =
                owner_.ask("addNotification " + describe(element) + " " + std::string(notification),
                           element)) {
            return *error;
        }
        owner_.observers_.at(id_).registrations.emplace_back(element, std::string(notification));
        return AccessibilityError::success;
    }

    AccessibilityError removeNotification(const AccessibilityElement& element,
                                          std::string_view notification) override {
        if (auto error = owner_.ask("removeNotification " + describe(element) + " " +
                                        std::string(notification),
                                    element)) {
            return *error;
        }
        auto& registrations = owner_.observers_.at(id_).registrations;
        const auto found =
            std::ranges::find(registrations, Key{element, std::string(notification)});
        if (found == registrations.end()) {
            return AccessibilityError::failure;
        }
        registrations.erase(found);
        return AccessibilityError::success;
    }

private:
    FakeAccessibility& owner_;
    int id_;
};

std::string FakeAccessibility::describe(const AccessibilityElement& element) {
    return std::to_string(element.processIdentifier) + ":" + element.identity;
}

void FakeAccessibility::spend(Seconds duration) {
    if (clock_ && duration > Seconds::zero()) {
        clock_->advance(duration);
    }
}

std::optional<AccessibilityError> FakeAccessibility::ask(std::string call,
                                                         const AccessibilityElement& element) {
    if (log.record(std::move(call))) {
        return injectedError;
    }
    if (!trusted) {
        return AccessibilityError::apiDisabled;
    }
    if (unresponsiveProcesses.contains(element.processIdentifier)) {
        spend(messagingTimeout.value_or(Seconds{6.0}));
        return AccessibilityError::cannotComplete;
    }
    spend(answerTime);
    return std::nullopt;
}

bool FakeAccessibility::isProcessTrusted() {
    log.record("isProcessTrusted");
    return trusted;
}

bool FakeAccessibility::isProcessTrustedWithPrompt() {
    log.record("isProcessTrustedWithPrompt");
    return trusted;
}

void FakeAccessibility::setMessagingTimeout(Seconds timeout) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", timeout.count());
    log.record("setMessagingTimeout " + std::string(text));
    messagingTimeout = timeout;
}

AccessibilityElement FakeAccessibility::applicationElement(std::int32_t processIdentifier) {
    log.record("applicationElement " + std::to_string(processIdentifier));
    return application(processIdentifier);
}

std::unique_ptr<AccessibilityObserver>
FakeAccessibility::createObserver(std::int32_t processIdentifier,
                                  AccessibilityObserver::Callback callback) {
    if (log.record("createObserver " + std::to_string(processIdentifier)) || !trusted ||
        processesWithoutObserver.contains(processIdentifier)) {
        return nullptr;
    }
    const int id = ++lastObserver_;
    observers_.emplace(id, ObserverState{processIdentifier, std::move(callback), {}});
    return std::make_unique<Observer>(*this, id);
}

AccessibilityResult<AccessibilityValue>
FakeAccessibility::copyAttributeValue(const AccessibilityElement& element,
                                      std::string_view attribute) {
    if (auto error = ask("copyAttributeValue " + describe(element) + " " + std::string(attribute),
                         element)) {
        return AccessibilityResult<AccessibilityValue>::failed(*error);
    }
    const auto found = attributes_.find({element, std::string(attribute)});
    if (found == attributes_.end()) {
        return AccessibilityResult<AccessibilityValue>::failed(
            AccessibilityError::attributeUnsupported);
    }
    return found->second;
}

AccessibilityResult<bool>
FakeAccessibility::isAttributeSettable(const AccessibilityElement& element,
                                       std::string_view attribute) {
    if (auto error = ask("isAttributeSettable " + describe(element) + " " + std::string(attribute),
                         element)) {
        return AccessibilityResult<bool>::failed(*error);
    }
    const auto found = settable_.find({element, std::string(attribute)});
    return {found != settable_.end() && found->second};
}

AccessibilityError FakeAccessibility::setAttributeValue(const AccessibilityElement& element,
                                                        std::string_view attribute,
                                                        const AccessibilityValue& value) {
    if (auto error =
            ask("setAttributeValue " + describe(element) + " " + std::string(attribute), element)) {
        return *error;
    }
    attributes_[{element, std::string(attribute)}] = {value};
    return AccessibilityError::success;
}

void FakeAccessibility::set(const AccessibilityElement& element, std::string_view attribute,
                            AccessibilityValue value) {
    attributes_[{element, std::string(attribute)}] = {std::move(value)};
}

void FakeAccessibility::setError(const AccessibilityElement& element, std::string_view attribute,
                                 AccessibilityError error) {
    attributes_[{element, std::string(attribute)}] =
        AccessibilityResult<AccessibilityValue>::failed(error);
}

void FakeAccessibility::setSettable(const AccessibilityElement& element, std::string_view attribute,
                                    bool settable) {
    settable_[{element, std::string(attribute)}] = settable;
}

std::optional<AccessibilityValue> FakeAccessibility::value(const AccessibilityElement& element,
                                                           std::string_view attribute) const {
    const auto found = attributes_.find({element, std::string(attribute)});
    if (found == attributes_.end()) {
        return std::nullopt;
    }
    return found->second.value;
}

void FakeAccessibility::addChild(const AccessibilityElement& parent,
                                 const AccessibilityElement& child, std::string_view role) {
    set(child, AccessibilityNames::role, {std::string(role)});
    set(child, AccessibilityNames::parent, {parent});
    auto& children = attributes_[{parent, std::string(AccessibilityNames::children)}];
    if (!children.value ||
        !std::holds_alternative<AccessibilityValue::Array>(children.value->value)) {
        children = {AccessibilityValue{AccessibilityValue::Array{}}};
    }
    std::get<AccessibilityValue::Array>(children.value->value).push_back({child});
}

void FakeAccessibility::post(const AccessibilityElement& registeredOn,
                             std::string_view notification, const AccessibilityElement& subject) {
    const Key key{registeredOn, std::string(notification)};
    std::vector<int> due;
    for (const auto& [id, state] : observers_) {
        if (std::ranges::find(state.registrations, key) != state.registrations.end()) {
            due.push_back(id);
        }
    }
    for (const int id : due) {
        const auto found = observers_.find(id);
        if (found == observers_.end()) {
            continue;
        }
        const auto callback = found->second.callback;
        callback(subject, key.second);
    }
}

std::vector<FakeAccessibility::Registration> FakeAccessibility::registrations() const {
    std::vector<Registration> all;
    for (const auto& [id, state] : observers_) {
        for (const auto& [element, notification] : state.registrations) {
            all.push_back({state.processIdentifier, element, notification});
        }
    }
    return all;
}

} // namespace larkvale
