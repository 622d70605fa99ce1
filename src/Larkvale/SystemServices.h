#pragma once

#include "Collection/AccessibilityStatus.h"
#include "Collection/PastDay/CommandRunner.h"
#include "Collection/PastDay/Linux/DesktopApplicationWorkspace.h"
#include "Collection/PastDay/Linux/LinuxPastDaySources.h"
#include "Larkvale/AbsentDesktop.h"
#include "Larkvale/AppContainer.h"
#include "Larkvale/FileDialogSaveDialog.h"
#include "Larkvale/MessageBoxAccessibilityConsent.h"
#include "Larkvale/MessageBoxUpdatePrompts.h"
#include "Larkvale/QtApplicationLifecycle.h"
#include "Larkvale/SessionWorkspace.h"
#include "Pages/ApplicationIcons.h"
#include "Pages/PastDayReading.h"
#include "Platform/Linux/AtSpiAccessibility.h"
#include "Platform/Linux/DesktopAccessibility.h"
#include "Platform/Linux/DesktopAccessibilitySettings.h"
#include "Platform/Linux/DesktopEntryNames.h"
#include "Platform/Linux/DesktopFolderRevealer.h"
#include "Platform/Linux/DisplaySession.h"
#include "Platform/Linux/IdleInhibitorAssertions.h"
#include "Platform/Linux/LogindSession.h"
#include "Platform/Linux/MutterIdleMonitor.h"
#include "Platform/Linux/ProcfsProcessTable.h"
#include "Platform/Linux/PulseAudioHardware.h"
#include "Platform/Linux/SecretServiceCredentialStore.h"
#include "Platform/Linux/SessionPresenceCenter.h"
#include "Platform/Linux/SessionToplevels.h"
#include "Platform/Linux/UserActivity.h"
#include "Platform/Linux/WaylandConnection.h"
#include "Platform/Linux/WaylandDesktop.h"
#include "Platform/Linux/WaylandIdleNotification.h"
#include "Platform/Linux/X11Applications.h"
#include "Platform/Linux/X11InputCounters.h"
#include "Platform/Linux/X11WindowAccessibility.h"
#include "Platform/Linux/X11Workspace.h"
#include "Platform/Linux/XcbConnection.h"
#include "Platform/Linux/XdgBrowserOpener.h"
#include "Platform/Qt/BoottimeTimers.h"
#include "Platform/Qt/QtBackgroundTasks.h"
#include "Platform/Qt/QtMainQueue.h"
#include "Platform/Qt/QtNetworkAvailability.h"

#include <memory>

namespace larkvale {

/// The real adapters the program's container is built over. Made on the main thread once
/// the Qt application exists, and kept for the life of the process.
class SystemServices {
public:
    SystemServices();

    SystemServices(const SystemServices&) = delete;
    SystemServices& operator=(const SystemServices&) = delete;

    AppContainer::Services containerServices();

    QtMainQueue mainQueue;
    QtBackgroundTasks backgroundTasks;
    SystemClock clock;
    LocalTimeZone zone{mainQueue};
    QtNetworkAvailability network;
    SecretServiceCredentialStore credentialStore;
    XdgBrowserOpener browser{mainQueue};
    MessageBoxUpdatePrompts updatePrompts;
    LogindSession logind;
    SessionPresenceCenter presence;
    // Chosen once at launch.
    DisplaySession session;
    // What no adapter covers (no display at all) reports nothing.
    AbsentDesktop absent;
    ProcfsProcessTable processes;
    PulseAudioHardware audio;
    IdleInhibitorAssertions inhibitors;
    // A Wayland session's side: the compositor's toplevels and idle notification.
    std::unique_ptr<WaylandConnection> wayland;
    std::unique_ptr<DesktopEntryNames> waylandNames;
    std::unique_ptr<SessionToplevels> sessionToplevels;
    std::unique_ptr<WaylandDesktop> waylandDesktop;
    std::unique_ptr<UserActivity> userActivity;
    std::unique_ptr<ActivityInputCounters> activityCounters;
    // The X11 display server's side; none outside an X11 session.
    std::unique_ptr<XcbConnection> x11;
    std::unique_ptr<X11Applications> applications;
    std::unique_ptr<X11Workspace> x11Workspace;
    std::unique_ptr<X11WindowAccessibility> windowAccessibility;
    // Asked before the desktop's accessibility is switched on.
    MessageBoxAccessibilityConsent accessibilityConsent;
    // What lies inside other applications' windows; asks nothing until collection does,
    // and answers nothing when the accessibility bus is absent.
    AtSpiAccessibility elementAccessibility{QDBusConnection::sessionBus()};
    std::unique_ptr<DesktopAccessibility> accessibility;
    std::unique_ptr<XcbConnection> inputConnection;
    std::unique_ptr<X11InputCounters> inputCounters;
    std::unique_ptr<SessionWorkspace> workspace;

    // What the pages act on.
    BoottimeTimers continuousTimers;
    std::unique_ptr<AccessibilityStatus> accessibilityStatus;
    FileDialogSaveDialog saveDialog;
    DesktopFolderRevealer folderRevealer;
    DesktopAccessibilitySettings accessibilitySettings;
    QtApplicationLifecycle lifecycle;
    // The 24-hour preview's reads; nothing is read until the preview loads.
    DesktopApplicationWorkspace desktopApplications;
    CommandRunner commands;
    LinuxPastDaySources pastDaySources;
    BackgroundPastDayReading pastDayReading;
    DesktopApplicationIcons applicationIcons{desktopApplications};

private:
    // Drains the input connection when the sampler has not read it for this long.
    static constexpr int inputIdleDrainMilliseconds = 5000;

    DesktopPorts desktopPorts();
    void openX11(const Environment& environment);
    void openWayland(const Environment& environment);
    void joinAccessibilityBus();

    int accessibilityBusAttempts_ = 0;
    Timer accessibilityBusRetry_;
};

} // namespace larkvale
