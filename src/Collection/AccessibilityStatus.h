#pragma once

#include "Platform/Accessibility.h"

namespace larkvale {

/// Whether focus capture may read windows and elements, and the way to ask the user for it.
/// What the pages and the shell ask. Main thread only.
class AccessibilityStatus {
public:
    /// `accessibility` must outlive the status.
    explicit AccessibilityStatus(Accessibility& accessibility) : accessibility_(accessibility) {}

    bool isTrusted() { return accessibility_.isProcessTrusted(); }
    /// Emitted when isTrusted may have changed: granted or withdrawn here or elsewhere.
    const Signal<>& changed() const { return accessibility_.trustChanged(); }
    /// When not trusted, asks the desktop to let the user grant it; otherwise nothing.
    void promptIfNeeded() {
        if (!accessibility_.isProcessTrusted()) {
            accessibility_.isProcessTrustedWithPrompt();
        }
    }

private:
    Accessibility& accessibility_;
};

} // namespace larkvale
