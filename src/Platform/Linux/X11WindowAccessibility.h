#pragma once

#include "Platform/Accessibility.h"
#include "Platform/Linux/X11Applications.h"
#include "Platform/Linux/XcbConnection.h"

#include <optional>
#include <string>

namespace larkvale {

/// The window level of the accessibility interface, answered by the X server alone: an
/// application's focused window is the window manager's active window when that process
/// owns it, a window's title is its _NET_WM_NAME (else WM_NAME), and the observers hear
/// "AXFocusedWindowChanged" on an application element and "AXTitleChanged" on a window
/// element (its property changes are selected while registered, and only then).
///
/// What lies inside windows (focused element, roles, text, documents) is not the X
/// server's to tell: those attributes and notifications answer attributeUnsupported and
/// notificationUnsupported, for an adapter that reads the applications' own trees to add.
/// X11 asks no permission, so the process is always trusted.
class X11WindowAccessibility final : public Accessibility {
public:
    X11WindowAccessibility(XcbConnection& connection, X11Applications& applications);

    bool isProcessTrusted() override { return true; }
    bool isProcessTrustedWithPrompt() override { return true; }
    /// The X server answers at once; no application is ever waited on here.
    void setMessagingTimeout(Seconds) override {}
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

    /// The element of one window, owned by `processIdentifier`.
    static AccessibilityElement windowElement(std::int32_t processIdentifier, xcb_window_t window);
    /// The window an element stands for; none for an application element or another
    /// adapter's element.
    static std::optional<xcb_window_t> windowOf(const AccessibilityElement& element);
    static bool isApplicationElement(const AccessibilityElement& element);

    /// The active window, when there is one.
    std::optional<xcb_window_t> activeWindow();
    /// The window's title as UTF-8; none when it has neither name property.
    std::optional<std::string> title(xcb_window_t window);
    static std::optional<std::string> titleOf(XcbConnection& connection, xcb_window_t window);

    XcbConnection& connection() { return connection_; }
    X11Applications& applications() { return applications_; }

private:
    XcbConnection& connection_;
    X11Applications& applications_;
};

} // namespace larkvale
