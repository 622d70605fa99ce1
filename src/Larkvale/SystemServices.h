#pragma once

#include "Larkvale/AbsentDesktop.h"
#include "Larkvale/AppContainer.h"
#include "Larkvale/SessionWorkspace.h"
#include "Platform/Linux/AtSpiAccessibility.h"
#include "Platform/Linux/DesktopAccessibility.h"
#include "Platform/Linux/IdleInhibitorAssertions.h"
#include "Platform/Linux/LogindSession.h"
#include "Platform/Linux/ProcfsProcessTable.h"
#include "Platform/Linux/PulseAudioHardware.h"
#include "Platform/Linux/SecretServiceCredentialStore.h"
#include "Platform/Linux/SessionPresenceCenter.h"
#include "Platform/Linux/X11Applications.h"
#include "Platform/Linux/X11InputCounters.h"
#include "Platform/Linux/X11WindowAccessibility.h"
#include "Platform/Linux/X11Workspace.h"
#include "Platform/Linux/XcbConnection.h"
#include "Platform/Linux/XdgBrowserOpener.h"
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
    XdgBrowserOpener browser;
    LogindSession logind;
    SessionPresenceCenter presence;
    // What no adapter covers yet reports nothing.
    AbsentDesktop absent;
    ProcfsProcessTable processes;
    PulseAudioHardware audio;
    IdleInhibitorAssertions inhibitors;
    // The display server's side; none outside an X11 session (Wayland), where collection
    // sees only presence and sleep.
    std::unique_ptr<XcbConnection> x11;
    std::unique_ptr<X11Applications> applications;
    std::unique_ptr<X11Workspace> x11Workspace;
    std::unique_ptr<X11WindowAccessibility> windowAccessibility;
    // What lies inside other applications' windows; asks nothing until collection does,
    // and answers nothing when the accessibility bus is absent.
    AtSpiAccessibility elementAccessibility{QDBusConnection::sessionBus()};
    std::unique_ptr<DesktopAccessibility> accessibility;
    std::unique_ptr<XcbConnection> inputConnection;
    std::unique_ptr<X11InputCounters> inputCounters;
    std::unique_ptr<SessionWorkspace> workspace;

private:
    // Drains the input connection when the sampler has not read it for this long.
    static constexpr int inputIdleDrainMilliseconds = 5000;

    DesktopPorts desktopPorts();
    void joinAccessibilityBus();

    int accessibilityBusAttempts_ = 0;
    Timer accessibilityBusRetry_;
};

} // namespace larkvale
