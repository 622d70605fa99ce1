#include "Larkvale/SystemServices.h"

#include "Collection/PastDay/Linux/RecentlyUsedFile.h"
#include "Core/AppConfig.h"
#include "Larkvale/DesktopDataDirectories.h"
#include "Platform/CurlHttpTransport.h"
#include "Platform/DesktopEntry.h"
#include "Platform/Linux/X11KeyboardState.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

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

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

OwnApplication ownApplication() {
    return {std::string(AppConfig::releaseBundleIdentifier), credentialService()};
}

} // namespace

SystemServices::SystemServices()
    : credentialStore(credentialService(), AppConfig::current().displayName()),
      logind(QDBusConnection::systemBus()), presence(logind, QDBusConnection::sessionBus()),
      audio(mainQueue), inhibitors(QDBusConnection::systemBus(), QDBusConnection::sessionBus()),
      accessibilitySettings(environmentValue("XDG_CURRENT_DESKTOP")),
      desktopApplications(processEnvironment()),
      pastDaySources(commands, desktopApplications,
                     RecentlyUsedFile::location(processEnvironment())),
      pastDayReading(
          std::make_shared<PastDayReader>(pastDaySources, desktopApplications, ownApplication()),
          backgroundTasks, mainQueue) {
    elementAccessibility.setConsent(&accessibilityConsent);
    const auto environment = processEnvironment();
    session = DisplaySession::detect(environment);
    if (session.server == DisplaySession::Server::wayland) {
        openWayland(environment);
    } else if (session.server == DisplaySession::Server::x11) {
        openX11(environment);
    }
    if (!x11 && !waylandDesktop) {
        std::fprintf(stderr, "Larkvale: no display whose windows can be followed, so window "
                             "focus, titles and input are not recorded.\n");
    }
    Workspace& desktopWorkspace = x11Workspace     ? static_cast<Workspace&>(*x11Workspace)
                                  : waylandDesktop ? static_cast<Workspace&>(*waylandDesktop)
                                                   : absent;
    workspace = std::make_unique<SessionWorkspace>(desktopWorkspace, logind);
    accessibilityStatus = std::make_unique<AccessibilityStatus>(
        accessibility    ? static_cast<Accessibility&>(*accessibility)
        : waylandDesktop ? static_cast<Accessibility&>(*waylandDesktop)
                         : absent);
}

void SystemServices::openX11(const Environment& environment) {
    x11 = XcbConnection::open();
    if (!x11) {
        return;
    }
    // Qt's own connection would be told of every click and wheel step anywhere on the
    // screen, twice, for a keyboard state of which it reads only the modifiers and group.
    if (const auto* qtX11 = qGuiApp != nullptr
                                ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                : nullptr) {
        X11KeyboardState::notifyOnlyModifiersAndGroup(qtX11->connection());
        // It hears the root's property changes for itself: a window switch wakes us once.
        x11->hearRootPropertiesThrough(qtX11->connection());
    }
    applications = std::make_unique<X11Applications>(*x11, desktopDataDirectories(environment),
                                                     DesktopEntry::localeSuffixes(environment));
    if (QCoreApplication::instance() != nullptr) {
        // As the toolkit names our windows: the program's file name, the application's name.
        applications->setOwnWindowClass(
            {QFileInfo(QCoreApplication::arguments().value(0)).fileName().toStdString(),
             QCoreApplication::applicationName().toStdString()});
    }
    x11Workspace = std::make_unique<X11Workspace>(*x11, *applications, mainQueue);
    windowAccessibility = std::make_unique<X11WindowAccessibility>(*x11, *applications);
    accessibility =
        std::make_unique<DesktopAccessibility>(*windowAccessibility, elementAccessibility);
    joinAccessibilityBus();
    // Raw input streams in while the user types and moves the pointer, and is needed
    // only when the sampler reads the counters: on a connection of its own it costs no
    // wake-ups, and window switches on the other are heard at once.
    inputConnection = XcbConnection::open();
    if (inputConnection) {
        inputConnection->dispatchOnlyWhenRead(inputIdleDrainMilliseconds);
    }
    inputCounters = std::make_unique<X11InputCounters>(inputConnection ? *inputConnection : *x11);
}

void SystemServices::openWayland(const Environment& environment) {
    wayland = WaylandConnection::open();
    if (!wayland) {
        return;
    }
    waylandNames = std::make_unique<DesktopEntryNames>(desktopDataDirectories(environment),
                                                       DesktopEntry::localeSuffixes(environment));
    auto& accessibilitySwitch = elementAccessibility.accessibilitySwitch();
    sessionToplevels = SessionToplevels::open(
        *wayland, QDBusConnection::sessionBus(), accessibilitySwitch,
        {session.desktop, environmentValue("DISPLAY"), desktopDataDirectories(environment),
         DesktopEntry::localeSuffixes(environment)});
    if (sessionToplevels) {
        WaylandDesktop::Permission permission;
        if (sessionToplevels->needsAccessibility()) {
            permission = {&accessibilitySwitch, &accessibilityConsent};
        }
        waylandDesktop = std::make_unique<WaylandDesktop>(sessionToplevels->toplevels(),
                                                          *waylandNames, permission);
    }
    // A second with input is one the compositor saw the user active in.
    userActivity = WaylandIdleNotification::create(*wayland, std::chrono::seconds(1));
    if (!userActivity) {
        userActivity =
            MutterIdleMonitor::create(QDBusConnection::sessionBus(), std::chrono::seconds(1));
    }
    if (userActivity) {
        activityCounters = std::make_unique<ActivityInputCounters>(*userActivity);
    }
}

void SystemServices::joinAccessibilityBus() {
    // Joined before collection asks: the first focus change would otherwise spend its
    // question budget on starting the bus and never watch the focused element. A bus still
    // starting is tried again a little later, a few times.
    if (elementAccessibility.joinBus() || ++accessibilityBusAttempts_ >= 5) {
        return;
    }
    accessibilityBusRetry_ = mainQueue.postAfter(Seconds(2), [this] { joinAccessibilityBus(); });
}

DesktopPorts SystemServices::desktopPorts() {
    RunningApplications& running = applications ? static_cast<RunningApplications&>(*applications)
                                   : waylandDesktop
                                       ? static_cast<RunningApplications&>(*waylandDesktop)
                                       : absent;
    Accessibility& windows = accessibility    ? static_cast<Accessibility&>(*accessibility)
                             : waylandDesktop ? static_cast<Accessibility&>(*waylandDesktop)
                                              : absent;
    InputCounters& input = inputCounters      ? static_cast<InputCounters&>(*inputCounters)
                           : activityCounters ? static_cast<InputCounters&>(*activityCounters)
                                              : absent;
    return {*workspace, running, presence, windows, input, audio, inhibitors, processes};
}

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
            desktopPorts(),
            processEnvironment(),
            config.applicationSupportDirectory(),
            config.backendURLString(),
            config.callbackScheme(),
            appVersion(),
            {continuousTimers, *accessibilityStatus, saveDialog, folderRevealer,
             accessibilitySettings, lifecycle, pastDayReading, applicationIcons,
             ErrorReporter::operatingSystemVersion()},
            AppConfig::mainBundleInfo(),
            &updatePrompts};
}

} // namespace larkvale
