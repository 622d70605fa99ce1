#pragma once

#include "Platform/Accessibility.h"
#include "Platform/Testing/CallLog.h"
#include "Platform/Testing/ManualClock.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale {

/// An accessibility interface over elements and attributes the test sets, with notifications
/// the test posts.
///
/// Every call is logged: "isProcessTrusted", "isProcessTrustedWithPrompt",
/// "setMessagingTimeout <seconds>", "applicationElement <pid>", "createObserver <pid>",
/// "destroyObserver <pid>", "copyAttributeValue <element> <attribute>", "isAttributeSettable
/// <element> <attribute>", "setAttributeValue <element> <attribute>", "addNotification
/// <element> <name>", "removeNotification <element> <name>", where <element> is
/// "<pid>:<identity>". A call the log is told to fail fails with `injectedError`; a call about
/// an element of an unresponsive process moves the clock by the messaging time-out and fails
/// with cannotComplete; every other answered call moves it by `answerTime`. Without trust,
/// questions fail with apiDisabled and no observer is made.
///
/// Observers must not outlive the fake.
class FakeAccessibility final : public Accessibility {
public:
    /// What an observer registered: `notification` on `element`.
    struct Registration {
        std::int32_t observedProcess = 0;
        AccessibilityElement element;
        std::string notification;

        bool operator==(const Registration&) const = default;
    };

    /// `clock`, when given, is moved by the time each call takes.
    explicit FakeAccessibility(ManualClock* clock = nullptr) : clock_(clock) {}

    static AccessibilityElement element(std::int32_t processIdentifier, std::string identity) {
        return {processIdentifier, std::move(identity)};
    }
    /// The element applicationElement(pid) gives.
    static AccessibilityElement application(std::int32_t processIdentifier) {
        return element(processIdentifier, "application");
    }
    static std::string describe(const AccessibilityElement& element);

    bool isProcessTrusted() override;
    bool isProcessTrustedWithPrompt() override;
    const Signal<>& trustChanged() const override { return trustChanged_; }
    void setMessagingTimeout(Seconds timeout) override;
    AccessibilityElement applicationElement(std::int32_t processIdentifier) override;
    std::unique_ptr<AccessibilityObserver>
    createObserver(std::int32_t processIdentifier,
                   AccessibilityObserver::Callback callback) override;
    AccessibilityResult<AccessibilityValue> copyAttributeValue(const AccessibilityElement& element,
                                                               std::string_view attribute) override;
    AccessibilityResult<bool> isAttributeSettable(const AccessibilityElement& element,
                                                  std::string_view attribute) override;
    AccessibilityError setAttributeValue(const AccessibilityElement& element,
                                         std::string_view attribute,
                                         const AccessibilityValue& value) override;

    // The elements' attributes. An attribute never set reads as attributeUnsupported.
    void set(const AccessibilityElement& element, std::string_view attribute,
             AccessibilityValue value);
    void setError(const AccessibilityElement& element, std::string_view attribute,
                  AccessibilityError error);
    void setSettable(const AccessibilityElement& element, std::string_view attribute,
                     bool settable);
    /// The value last set, by the test or through setAttributeValue.
    std::optional<AccessibilityValue> value(const AccessibilityElement& element,
                                            std::string_view attribute) const;
    /// Role, parent and the parent's children in one go, for building trees.
    void addChild(const AccessibilityElement& parent, const AccessibilityElement& child,
                  std::string_view role);

    /// Tells the observers that registered `notification` on `registeredOn` that it happened,
    /// about `subject` (the new window, the focused element).
    void post(const AccessibilityElement& registeredOn, std::string_view notification,
              const AccessibilityElement& subject);

    /// Sets `trusted` as a change made elsewhere would, announcing it.
    void changeTrust(bool isTrusted) {
        trusted = isTrusted;
        trustChanged_.emit();
    }

    /// The registrations of the observers alive now, in the order they were made.
    std::vector<Registration> registrations() const;
    std::size_t observerCount() const { return observers_.size(); }

    bool trusted = true;
    std::optional<Seconds> messagingTimeout;
    /// Virtual time each answered question takes.
    Seconds answerTime{0};
    std::set<std::int32_t> unresponsiveProcesses;
    AccessibilityError injectedError = AccessibilityError::failure;
    /// Processes whose observer cannot be made.
    std::set<std::int32_t> processesWithoutObserver;
    CallLog log;

private:
    class Observer;
    struct ObserverState {
        std::int32_t processIdentifier = 0;
        AccessibilityObserver::Callback callback;
        std::vector<std::pair<AccessibilityElement, std::string>> registrations;
    };

    using Key = std::pair<AccessibilityElement, std::string>;

    // Logs the call and says how it fails, when it does, moving the clock as it takes time.
    std::optional<AccessibilityError> ask(std::string call, const AccessibilityElement& element);
    void spend(Seconds duration);

    ManualClock* clock_;
    Emitter<> trustChanged_;
    std::map<Key, AccessibilityResult<AccessibilityValue>> attributes_;
    std::map<Key, bool> settable_;
    std::map<int, ObserverState> observers_;
    int lastObserver_ = 0;
};

} // namespace larkvale
