#pragma once

#include "Larkvale/AbsentDesktop.h"
#include "Larkvale/AppContainer.h"
#include "Platform/Linux/LogindSession.h"
#include "Platform/Linux/SecretServiceCredentialStore.h"
#include "Platform/Linux/SessionPresenceCenter.h"
#include "Platform/Linux/XdgBrowserOpener.h"
#include "Platform/Qt/QtBackgroundTasks.h"
#include "Platform/Qt/QtMainQueue.h"
#include "Platform/Qt/QtNetworkAvailability.h"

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
};

} // namespace larkvale
