#include "Components/Views/ApplicationAppearance.h"
#include "Components/Views/DesktopViewEnvironment.h"
#include "Core/AppConfig.h"
#include "Larkvale/AppContainer.h"
#include "Larkvale/AppDelegate.h"
#include "Larkvale/DesktopDataDirectories.h"
#include "Larkvale/InstallLocation.h"
#include "Larkvale/MessageBoxInstallAlerts.h"
#include "Larkvale/SchemeHandler.h"
#include "Larkvale/SingleInstance.h"
#include "Larkvale/SystemServices.h"
#include "Larkvale/TerminationSignals.h"
#include "Larkvale/TrayMenu.h"
#include "Larkvale/WindowScenes.h"
#include "Platform/Environment.h"
#include "Platform/HeapMemory.h"
#include "Platform/IdlePriority.h"
#include "Platform/ProgramFiles.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// Where an exit that skips the event loop's end still finds the termination work: Qt ends
// the process with exit() when the display goes away, as at a logout.
larkvale::AppDelegate* runningDelegate = nullptr;

void terminateAtExit() {
    if (runningDelegate != nullptr) {
        runningDelegate->applicationWillTerminate();
    }
}

// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
std::filesystem::path userConfigDirectory(const larkvale::Environment& environment) {
    if (const auto found = environment.find("XDG_CONFIG_HOME");
        found != environment.end() && !found->second.empty() && found->second.front() == '/') {
        return found->second;
    }
    const auto home = environment.find("HOME");
    return std::filesystem::path(home != environment.end() ? home->second : "/") / ".config";
}

// What the program was asked to open: the arguments Qt left, the program's name aside.
std::vector<std::string> urlArguments(const QStringList& arguments) {
    std::vector<std::string> urls;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        urls.push_back(arguments[i].toStdString());
    }
    return urls;
}

} // namespace

int main(int argc, char* argv[]) {
    larkvale::HeapMemory::limitPools();
    // Before Qt starts threads of its own, so that the idle thread's heap pool is not this one.
    larkvale::IdlePriority::start();
    QApplication application(argc, argv);
    // No display name besides: the toolkit would append it to every window's title
    // ("Larkvale Time Tracker — Larkvale").
    QApplication::setApplicationName(QStringLiteral("Larkvale"));

    const auto& config = larkvale::AppConfig::current();
    const auto storageDirectory = config.applicationSupportDirectory();
    const auto urls = urlArguments(QApplication::arguments());

    larkvale::SingleInstance instance(larkvale::SingleInstance::runtimeDirectory(storageDirectory),
                                      storageDirectory);
    // The launcher's token lets the first launch's window come to the front on Wayland.
    std::vector<std::string> forwarded = urls;
    if (auto line = larkvale::SingleInstance::activationTokenMessage(
            qEnvironmentVariable("XDG_ACTIVATION_TOKEN").toStdString());
        !line.empty()) {
        if (forwarded.empty()) {
            forwarded.emplace_back(larkvale::SingleInstance::activateMessage);
        }
        forwarded.insert(forwarded.begin(), std::move(line));
    }
    switch (instance.claim(forwarded)) {
    case larkvale::SingleInstance::Role::forwarded:
        return 0;
    case larkvale::SingleInstance::Role::unreachable:
        std::fprintf(stderr, "Larkvale is already running but does not answer.\n");
        return 1;
    case larkvale::SingleInstance::Role::primary:
        break;
    }

    const auto environment = larkvale::processEnvironment();
    if (auto executable = larkvale::ProgramFiles::runningProgram(); !executable.empty()) {
        larkvale::SchemeHandler::registerLaunch({
            .dataHome = larkvale::AppConfig::userDataDirectory(environment),
            .configHome = userConfigDirectory(environment),
            .dataDirectories = larkvale::desktopDataDirectories(environment),
            .executable = std::move(executable),
            .scheme = config.callbackScheme(),
            .name = config.displayName(),
            .identifier = config.bundleIdentifier(),
        });
    }

    auto& container = larkvale::AppContainer::shared();

    larkvale::TerminationSignals termination;
    QObject::connect(&termination, &larkvale::TerminationSignals::terminationRequested,
                     &application, &QApplication::quit);

    // Windows come and go; the program keeps collecting with its tray item until Quit.
    QApplication::setQuitOnLastWindowClosed(false);
    auto& system = larkvale::AppContainer::system();
    larkvale::DesktopViewEnvironment viewEnvironment(system.mainQueue, system.clock, environment);
    // Every surface in the kit's colours for the one appearance decided above.
    const larkvale::ApplicationAppearance appearance(viewEnvironment);

    // A build that names an update feed looks there for newer versions and only ever leads
    // the user to their download page.
    const auto& updater = container.updater;
    std::function<void()> checkForUpdates;
    if (updater.controller) {
        checkForUpdates = [controller = updater.controller] { controller->checkForUpdates(); };
    }

    larkvale::AppDelegate* delegatePointer = nullptr;
    const bool isDevelopment = config.isDevelopment();
    larkvale::WindowScenes scenes(
        container, viewEnvironment,
        {[&delegatePointer] { delegatePointer->pastDayPreviewDidClose(); },
         {{}, &QApplication::quit, checkForUpdates}});
    // Only a build that names an update feed can keep itself up to date, so only such a
    // build offers to move itself where that works.
    larkvale::MessageBoxInstallAlerts installAlerts;
    std::optional<larkvale::InstallLocation> installLocation;
    larkvale::AppDelegate::SelfInstallation install;
    if (updater.controller) {
        install = [&installAlerts, &installLocation] {
            installLocation.emplace(larkvale::InstallLocation::forRunningProgram(installAlerts));
            if (installLocation->moveToApplicationsIfNeeded()) {
                return true;
            }
            installLocation->ejectInstallerDisk();
            return false;
        };
    }
    larkvale::AppDelegate delegate(
        container, [&scenes](std::string_view identifier) { scenes.open(identifier); },
        std::move(install));
    delegatePointer = &delegate;
    larkvale::TrayMenu tray(
        container.logger.isRunning(), isDevelopment,
        {[&scenes] { scenes.open(larkvale::WindowScenes::mainIdentifier); },
         [&scenes] { scenes.open(larkvale::WindowScenes::pastDayPreviewIdentifier); },
         [&container] {
             if (container.logger.isRunning().value()) {
                 container.logger.stop();
             } else {
                 container.logger.start();
             }
         },
         [&scenes] { scenes.open(larkvale::WindowScenes::reportProblemIdentifier); },
         &QApplication::quit, checkForUpdates});
    // Shutdown or logout: logind holds the shutdown off only until this returns, so the last
    // minute is written here rather than when the event loop ends.
    const auto sessionEnding =
        larkvale::AppContainer::system().logind.sessionEnding().connect([&delegate] {
            delegate.applicationWillTerminate();
            QApplication::quit();
        });
    QObject::connect(&application, &QCoreApplication::aboutToQuit,
                     [&delegate] { delegate.applicationWillTerminate(); });
    QObject::connect(
        &instance, &larkvale::SingleInstance::messagesReceived,
        [&delegate](const QStringList& messages) {
            std::vector<std::string> handed;
            for (const auto& message : messages) {
                if (const auto token =
                        larkvale::SingleInstance::activationToken(message.toStdString())) {
                    // Qt's Wayland window asks for the front with it, once.
                    qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(*token));
                } else if (message ==
                           QLatin1String(larkvale::SingleInstance::activateMessage.data())) {
                    delegate.activate();
                } else {
                    handed.push_back(message.toStdString());
                }
            }
            delegate.open(handed);
        });

    runningDelegate = &delegate;
    std::atexit(terminateAtExit);

    delegate.applicationDidFinishLaunching();
    delegate.open(urls);
    if (updater.controller) {
        updater.controller->checkInBackground();
    }
    const int status = QApplication::exec();
    delegate.applicationWillTerminate();
    runningDelegate = nullptr;
    // What must be on disk is written. Ending here keeps the adapters' and the background
    // pool's threads from calling into objects that the exit would tear down under them;
    // a day file still being written is replaced atomically and made again at next launch.
    std::fflush(nullptr);
    std::_Exit(status);
}
