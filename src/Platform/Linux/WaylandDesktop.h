#pragma once

#include "Platform/Accessibility.h"
#include "Platform/AccessibilityConsent.h"
#include "Platform/Linux/AccessibilitySwitch.h"
#include "Platform/Linux/DesktopEntryNames.h"
#include "Platform/Linux/Toplevels.h"
#include "Platform/ObserverRegistry.h"
#include "Platform/RunningApplications.h"
#include "Platform/Workspace.h"

#include <map>
#include <optional>
#include <string>

namespace larkvale {

/// Applications and windows of a Wayland session, from the toplevels a compositor source
/// keeps: the frontmost application owns the active toplevel, a change of the active
/// toplevel to another application announces didActivateApplication, and one between
/// windows of one application is that application's "AXFocusedWindowChanged". A window's
/// "AXTitle" is its toplevel's title, and a change of it is "AXTitleChanged".
///
/// An application is the set of toplevels with one application id, named after its desktop
/// entry. Where the compositor publishes no process, the application gets a stand-in
/// identifier above every real process id, the same for the session's life.
///
/// It answers nothing inside a window. Where the source reads windows only with the
/// desktop's accessibility on (GNOME's), that switch is the permission, asked through the
/// consent as on X11; elsewhere it asks none. System and display sleep are not the
/// compositor's to tell here: those observers are kept but never called. Main thread only;
/// what it is given outlives this object.
class WaylandDesktop final : public Workspace, public RunningApplications, public Accessibility {
public:
    /// Stand-in process identifiers start here (above the kernel's largest pid).
    static constexpr std::int32_t standInProcessBase = 1 << 30;

    /// The accessibility switch whose state is the permission, and who asks the user for it.
    struct Permission {
        AccessibilitySwitch* accessibility = nullptr;
        AccessibilityConsent* consent = nullptr;
    };

    WaylandDesktop(const Toplevels& toplevels, DesktopEntryNames& names);
    WaylandDesktop(const Toplevels& toplevels, DesktopEntryNames& names, Permission permission);
    ~WaylandDesktop() override;

    std::optional<RunningApplication> frontmostApplication() override;
    std::vector<RunningApplication> runningApplications() override;
    ObserverToken addObserver(WorkspaceNotification name, Workspace::Block block) override;
    void removeObserver(ObserverToken token) override;

    std::optional<RunningApplication> runningApplication(std::int32_t processIdentifier) override;
    std::vector<RunningApplication> runningApplications(std::string_view bundleIdentifier) override;

    bool isProcessTrusted() override;
    bool isProcessTrustedWithPrompt() override;
    const Signal<>& trustChanged() const override { return trustChanged_; }
    /// The compositor's list is kept here: no application is ever waited on.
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

    /// The process (or stand-in) a toplevel's application is known by.
    std::int32_t processOf(const Toplevel& toplevel);
    static AccessibilityElement windowElement(std::int32_t processIdentifier, std::uint64_t id);
    /// The toplevel an element stands for; none for an application or another adapter's.
    static std::optional<std::uint64_t> windowOf(const AccessibilityElement& element);
    static bool isApplicationElement(const AccessibilityElement& element);

    const Toplevels& toplevels() const { return toplevels_; }

private:
    RunningApplication application(const Toplevel& toplevel);
    void activeChanged();

    const Toplevels& toplevels_;
    DesktopEntryNames& names_;
    Permission permission_;
    Emitter<> trustChanged_;
    Connection switched_;
    ObserverRegistry<WorkspaceNotification, WorkspaceNote> observers_;
    std::map<std::string, std::int32_t, std::less<>> standIns_;
    std::optional<std::int32_t> frontmostProcess_;
    Connection activeChanged_;
};

} // namespace larkvale
