#pragma once

#include "Platform/AccessibilityElement.h"
#include "Platform/AccessibilityValue.h"
#include "Platform/Date.h"
#include "Platform/Signal.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace larkvale {

/// Why a call gave no answer.
enum class AccessibilityError {
    success,
    /// Failed for a reason not listed here.
    failure,
    /// The element no longer exists.
    invalidElement,
    /// The application did not answer within the messaging time-out, or could not be
    /// reached. Asking it more now would likely wait as long again.
    cannotComplete,
    /// The element has no such attribute.
    attributeUnsupported,
    /// The attribute exists but has no value now.
    noValue,
    /// This process may not use the accessibility interface (not trusted).
    apiDisabled,
    /// The element cannot send that notification.
    notificationUnsupported,
};

/// An answer: a value exactly when `error` is success.
template <class T> struct AccessibilityResult {
    std::optional<T> value{};
    AccessibilityError error = AccessibilityError::success;

    static AccessibilityResult failed(AccessibilityError why) { return {std::nullopt, why}; }
    bool operator==(const AccessibilityResult&) const = default;
};

/// Receives the notifications of one application's process.
///
/// Destroying the observer ends all of its registrations: its callback is not called after
/// the destructor returns.
class AccessibilityObserver {
public:
    /// The element the notification is about (the newly focused window, the window whose
    /// title changed, the newly focused element) and the notification's name.
    using Callback =
        std::function<void(const AccessibilityElement& element, const std::string& notification)>;

    AccessibilityObserver() = default;
    AccessibilityObserver(const AccessibilityObserver&) = delete;
    AccessibilityObserver& operator=(const AccessibilityObserver&) = delete;
    virtual ~AccessibilityObserver() = default;

    /// From now on, calls the callback when `element` sends `notification`.
    virtual AccessibilityError addNotification(const AccessibilityElement& element,
                                               std::string_view notification) = 0;
    /// Ends a registration made with the same element and name.
    virtual AccessibilityError removeNotification(const AccessibilityElement& element,
                                                  std::string_view notification) = 0;
};

/// The desktop's accessibility interface, in the terms of the attribute and notification
/// names of AccessibilityNames.h: what the focused application, window and element are and
/// what they show.
///
/// Every call is synchronous and may wait on the application asked, up to the messaging
/// time-out; a call that runs out of time fails with cannotComplete. Used on the main
/// thread; observer callbacks come on the main thread.
class Accessibility {
public:
    Accessibility() = default;
    Accessibility(const Accessibility&) = delete;
    Accessibility& operator=(const Accessibility&) = delete;
    virtual ~Accessibility() = default;

    /// Whether this process may use the interface now.
    virtual bool isProcessTrusted() = 0;
    /// The same, and when not, asks the desktop to let the user grant it (a prompt, or
    /// switching the interface on); the answer is as it stands before the user acts.
    virtual bool isProcessTrustedWithPrompt() = 0;
    /// Emitted on the main thread when isProcessTrusted may answer otherwise than before
    /// (granted or withdrawn here or elsewhere). An interface whose trust never changes
    /// never emits.
    virtual const Signal<>& trustChanged() const {
        static const Emitter<> never;
        return never;
    }

    /// How long any later call of this process may wait for an application's answer.
    virtual void setMessagingTimeout(Seconds timeout) = 0;

    /// The element of the application running in that process. Asks nothing: a process
    /// that is gone gives an element whose questions fail with invalidElement.
    virtual AccessibilityElement applicationElement(std::int32_t processIdentifier) = 0;

    /// An observer for notifications of that process's elements; none when it cannot be
    /// made (no such process, not trusted).
    virtual std::unique_ptr<AccessibilityObserver>
    createObserver(std::int32_t processIdentifier, AccessibilityObserver::Callback callback) = 0;

    /// The attribute's value as the application gives it.
    virtual AccessibilityResult<AccessibilityValue>
    copyAttributeValue(const AccessibilityElement& element, std::string_view attribute) = 0;
    /// Whether the attribute can be set (for "AXValue": whether the element takes typing).
    virtual AccessibilityResult<bool> isAttributeSettable(const AccessibilityElement& element,
                                                          std::string_view attribute) = 0;
    virtual AccessibilityError setAttributeValue(const AccessibilityElement& element,
                                                 std::string_view attribute,
                                                 const AccessibilityValue& value) = 0;
};

} // namespace larkvale
