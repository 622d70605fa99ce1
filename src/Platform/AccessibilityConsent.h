#pragma once

#include <functional>

namespace larkvale {

/// Asks the user whether the desktop's accessibility may be switched on for the whole
/// session, saying what that switches on and why. Nothing is switched on without a yes.
class AccessibilityConsent {
public:
    using Answer = std::function<void(bool agreed)>;

    AccessibilityConsent() = default;
    AccessibilityConsent(const AccessibilityConsent&) = delete;
    AccessibilityConsent& operator=(const AccessibilityConsent&) = delete;
    virtual ~AccessibilityConsent() = default;

    /// Shows the question and returns at once; `answer` is called once, on the main thread,
    /// when the user has answered (false when the question was dismissed).
    virtual void ask(Answer answer) = 0;
};

} // namespace larkvale
