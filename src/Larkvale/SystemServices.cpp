#include "Larkvale/SystemServices.h"

#include "Core/AppConfig.h"
#include "Platform/CurlHttpTransport.h"

namespace larkvale {

namespace {

// Keeps a development build's token apart from a release build's.
std::string credentialService() {
    std::string service(AppConfig::releaseBundleIdentifier);
    if (AppConfig::current().isDevelopment()) {
        service += ".dev";
    }
    return service;
}

} // namespace

SystemServices::SystemServices()
    : credentialStore(credentialService(), AppConfig::current().displayName()),
      logind(QDBusConnection::systemBus()), presence(logind, QDBusConnection::sessionBus()) {}

AppContainer::Services SystemServices::containerServices() {
    const auto& config = AppConfig::current();
    return {mainQueue,
            backgroundTasks,
            clock,
            zone,
            network,
            credentialStore,
            browser,
            ErrorReporter::shared(),
            CurlHttpTransport::shared(),
            {absent, absent, presence, absent, absent, absent, absent, absent},
            processEnvironment(),
            config.applicationSupportDirectory(),
            config.backendURLString(),
            config.callbackScheme(),
            appVersion()};
}

} // namespace larkvale
