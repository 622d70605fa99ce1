#pragma once

#include "Platform/Accessibility.h"
#include "Platform/Linux/X11WindowAccessibility.h"

#include <optional>

namespace larkvale {

/// The Accessibility of an X11 desktop: applications and windows as the X server tells them
/// (focused window, titles, window switches and title changes), and what lies inside a
/// window as the application's own accessibility tree tells it (the focused element, its
/// role and character count, documents and web areas).
///
/// Elements keep the adapter that made them: the application element and window elements
/// are the window level's, so an application without an accessibility tree, or a desktop
/// without an accessibility bus, still gives windows and titles. Questions inside a window
/// element go to the tree's window of the same application while it is the active window.
///
/// Trusted means the tree's: the desktop's accessibility being on is the user's permission
/// for windows and titles too, so nothing is read before the user agreed. Main thread only.
class DesktopAccessibility final : public Accessibility {
public:
    /// Both must outlive this object; `elements` is usually an AtSpiAccessibility.
    DesktopAccessibility(X11WindowAccessibility& windows, Accessibility& elements);

    bool isProcessTrusted() override;
    bool isProcessTrustedWithPrompt() override;
    const Signal<>& trustChanged() const override { return elements_.trustChanged(); }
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

    /// Whether the window level answers for the element (an application or a window).
    static bool isWindowLevel(const AccessibilityElement& element);

private:
    /// The adapter and element that answer an attribute; no adapter (and why) when none can.
    struct Route {
        Accessibility* adapter = nullptr;
        AccessibilityElement element;
        AccessibilityError error = AccessibilityError::success;
    };
    Route route(const AccessibilityElement& element, std::string_view attribute);
    /// The tree's element of that process's application; none when it has no tree.
    std::optional<AccessibilityElement> treeApplication(std::int32_t processIdentifier);

    X11WindowAccessibility& windows_;
    Accessibility& elements_;
    // The followed application's tree, looked up once per observer: finding an application
    // that has none asks the accessibility registry about every application it knows.
    struct Tree {
        std::int32_t processIdentifier = 0;
        std::optional<AccessibilityElement> application;
    };
    std::optional<Tree> lastTree_;
};

} // namespace larkvale
