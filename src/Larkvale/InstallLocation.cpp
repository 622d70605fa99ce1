#include "Larkvale/InstallLocation.h"

#include "Core/AppConfig.h"
#include "Larkvale/DeferredLaunch.h"
#include "Larkvale/RunningCopies.h"
#include "Larkvale/Trash.h"
#include "Platform/Environment.h"
#include "Platform/Files.h"
#include "Platform/ProgramFiles.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace larkvale {

namespace fs = std::filesystem;

namespace {

bool startsWith(const std::string& path, const std::string& prefix) {
    return path.compare(0, prefix.size(), prefix) == 0;
}

/// Why a step of the move failed, as the failure alert shows it.
std::string describe(std::string_view what, const fs::path& path, const std::error_code& error) {
    return std::string(what) + " \u201C" + path.string() + "\u201D: " + error.message() + ".";
}

std::string userName() {
    if (const passwd* entry = ::getpwuid(::getuid());
        entry != nullptr && entry->pw_name != nullptr) {
        return entry->pw_name;
    }
    return {};
}

} // namespace

InstallLocation::InstallLocation(Parts parts) : parts_(std::move(parts)) {}

InstallLocation InstallLocation::forRunningProgram(InstallAlerts& alerts,
                                                   std::function<void()> terminate) {
    static const SystemClock clock;
    const fs::path program = ProgramFiles::runningProgram();
    const Environment environment = processEnvironment();
    const auto home = environment.find("HOME");
    if (!terminate) {
        // Queued: the launch may run before the event loop does.
        terminate = [] {
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                      Qt::QueuedConnection);
        };
    }
    return InstallLocation(Parts{
        .bundle = program.parent_path(),
        .programName = program.filename().string(),
        .identifier = RunningCopies::bundleIdentifier(program),
        .home = home != environment.end() ? fs::path(home->second) : fs::path(),
        .dataHome = AppConfig::userDataDirectory(environment),
        .processIdentifier = static_cast<std::int32_t>(::getpid()),
        .alerts = alerts,
        .clock = clock,
        .runEventsFor =
            [](Seconds duration) {
                // The whole slice: processEvents() alone returns as soon as nothing is
                // pending, and the wait would spin.
                QEventLoop loop;
                QTimer::singleShot(static_cast<int>(duration.count() * 1000), &loop,
                                   &QEventLoop::quit);
                loop.exec();
            },
        .relaunch =
            [](const fs::path& copy) {
                // A copy that cannot be started leaves the user to open it; this one still
                // quits, as it said it would.
                DeferredLaunch::startAfterExit(static_cast<std::int32_t>(::getpid()), copy);
            },
        .terminate = std::move(terminate),
        .mediaRoots = InstallerVolumes::mediaRoots(userName()),
    });
}

fs::path InstallLocation::resolvedBundle() const {
    std::error_code error;
    fs::path resolved = fs::canonical(parts_.bundle, error);
    return error ? parts_.bundle.lexically_normal() : resolved;
}

fs::path InstallLocation::destination() const {
    return parts_.home / userApplicationsFolder / resolvedBundle().filename();
}

bool InstallLocation::isInApplicationsFolder() const {
    // With a separator at the end, a bundle directly in a prefix counts too.
    const std::string path = resolvedBundle().string() + "/";
    // The prefixes themselves are taken as they are, links and all.
    for (const std::string_view prefix : systemPrefixes) {
        if (startsWith(path, std::string(prefix) + "/")) {
            return true;
        }
    }
    return !parts_.home.empty() && startsWith(path, (parts_.home / userPrefix).string() + "/");
}

bool InstallLocation::moveToApplicationsIfNeeded() {
    // Without its own place or a home to go to, the bundle stays where it is.
    if (parts_.bundle.empty() || parts_.programName.empty() || parts_.home.empty() ||
        isInApplicationsFolder()) {
        return false;
    }
    if (!parts_.alerts.confirmMove()) {
        return false;
    }
    quitOtherInstances();

    const fs::path source = resolvedBundle();
    const fs::path target = destination();
    std::error_code error;
    std::string failure;
    // A bundle holding the home folder would copy into itself without end.
    if (startsWith(target.string(), source.string() + "/")) {
        failure = "\u201C" + source.string() + "\u201D can't be copied into itself.";
    } else if (fs::exists(fs::symlink_status(target, error))) {
        // An older copy goes to the trash, where the user can still get it back.
        if (auto trashed =
                Trash::moveToTrash(target, parts_.dataHome, std::chrono::system_clock::now())) {
            failure = *trashed;
        }
    }
    if (failure.empty()) {
        fs::create_directories(target.parent_path(), error);
        if (error) {
            failure = describe("Couldn't create", target.parent_path(), error);
        }
    }
    if (failure.empty()) {
        fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::copy_symlinks,
                 error);
        if (error) {
            failure = describe("Couldn't copy to", target, error);
            // A half copy would only look installed.
            std::error_code ignored;
            fs::remove_all(target, ignored);
        }
    }
    if (!failure.empty()) {
        parts_.alerts.moveFailed(std::string(moveFailedAdvice) + failure);
        return false;
    }
    relaunch(target);
    return true;
}

void InstallLocation::quitOtherInstances() {
    if (!parts_.identifier) {
        return;
    }
    const std::vector<std::int32_t> others =
        RunningCopies::find(*parts_.identifier, parts_.processIdentifier, parts_.processes);
    for (const std::int32_t other : others) {
        RunningCopies::askToQuit(other);
    }
    const Date deadline = parts_.clock.now() + std::chrono::duration_cast<Date::duration>(quitWait);
    while (true) {
        bool allEnded = true;
        for (const std::int32_t other : others) {
            allEnded = allEnded && RunningCopies::hasEnded(other, parts_.processes);
        }
        if (allEnded || parts_.clock.now() >= deadline) {
            return;
        }
        parts_.runEventsFor(quitCheckInterval);
    }
}

void InstallLocation::relaunch(const fs::path& bundle) {
    parts_.relaunch(bundle / parts_.programName);
    parts_.terminate();
}

void InstallLocation::ejectInstallerDisk() {
    if (!isInApplicationsFolder() || !parts_.identifier) {
        return;
    }
    const auto table = Files::readAll(parts_.mountInfo);
    if (!table) {
        return;
    }
    for (const InstallerVolume& volume : InstallerVolumes::find(
             *table, parts_.mediaRoots, resolvedBundle().filename().string(), *parts_.identifier)) {
        parts_.eject(volume);
    }
}

} // namespace larkvale
