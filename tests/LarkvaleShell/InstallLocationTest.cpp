#include "Larkvale/InstallLocation.h"

#include "Larkvale/DeferredLaunch.h"
#include "Larkvale/MessageBoxInstallAlerts.h"
#include "Larkvale/RunningCopies.h"
#include "Platform/Testing/ManualClock.h"
#include "Support/ChildProcess.h"
#include "Support/TemporaryDirectory.h"

#include <QMessageBox>
#include <QPushButton>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace larkvale {
namespace {

namespace fs = std::filesystem;
using Support::TemporaryDirectory;

constexpr const char* larkvaleIdentifier = "org.example.Larkvale";

class ScriptedAlerts final : public InstallAlerts {
public:
    bool confirmMove() override {
        ++questions;
        return answer;
    }
    void moveFailed(const std::string& informativeText) override {
        failures.push_back(informativeText);
    }

    bool answer = true;
    int questions = 0;
    std::vector<std::string> failures;
};

// A bundle: the program (a real one, so a copy of it can run), its Info.json and more.
fs::path makeBundle(const fs::path& directory, const std::string& bundleIdentifier) {
    fs::create_directories(directory / "resources");
    fs::copy_file(Support::onPath("sleep"), directory / "larkvale");
    TemporaryDirectory::put(directory / "Info.json",
                            R"({"CFBundleIdentifier":")" + bundleIdentifier + R"("})");
    TemporaryDirectory::put(directory / "resources" / "logo.svg", "<svg/>");
    fs::create_symlink("resources/logo.svg", directory / "icon.svg");
    return directory;
}

// Waits, in real time, for something a process of its own does.
bool eventually(const std::function<bool()>& done) {
    for (int tries = 0; tries < 500; ++tries) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

class InstallLocationTest : public ::testing::Test {
protected:
    InstallLocation location(const fs::path& bundle,
                             std::optional<std::string> bundleIdentifier = larkvaleIdentifier) {
        return InstallLocation({
            .bundle = bundle,
            .programName = "larkvale",
            .identifier = std::move(bundleIdentifier),
            .home = home,
            .dataHome = home / ".local" / "share",
            .processIdentifier = static_cast<std::int32_t>(::getpid()),
            .alerts = alerts,
            .clock = clock,
            .runEventsFor =
                [this](Seconds slice) {
                    ++eventSlices;
                    clock.advance(slice);
                    // Other copies are real processes that need a moment to end.
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                },
            .relaunch = [this](const fs::path& program) { relaunched.push_back(program); },
            .terminate = [this] { ++terminations; },
            .mediaRoots = {root / "media"},
            .mountInfo = root / "mountinfo",
            .eject = [this](const InstallerVolume& volume) { ejected.push_back(volume); },
        });
    }

    fs::path installed() const { return home / ".local" / "opt" / "Larkvale"; }

    TemporaryDirectory root;
    fs::path home = root / "home";
    ScriptedAlerts alerts;
    ManualClock clock{dateFromUnixSeconds(1'765'000'000)};
    int eventSlices = 0;
    std::vector<fs::path> relaunched;
    int terminations = 0;
    std::vector<InstallerVolume> ejected;
};

TEST_F(InstallLocationTest, InstalledMeansBelowASystemOrTheUsersPrefixByWhereLinksLead) {
    fs::create_directories(installed());
    fs::create_directories(home / ".local" / "opt" / "Tools" / "Larkvale");
    fs::create_directories(home / ".local" / "bin");
    fs::create_directories(home / ".localized" / "Larkvale");
    fs::create_directories(home / "Downloads" / "Larkvale");
    fs::create_symlink(installed(), home / "Downloads" / "LinkToInstalled");
    fs::create_symlink(home / "Downloads" / "Larkvale", home / ".local" / "opt" / "LinkOut");
    const struct {
        fs::path bundle;
        bool installed;
    } cases[] = {
        {installed(), true},
        {home / ".local" / "opt" / "Tools" / "Larkvale", true},
        // `make install PREFIX=~/.local`: the program in bin, its files in lib/larkvale.
        {home / ".local" / "bin", true},
        {home / ".localized" / "Larkvale", false},
        {home / "Downloads" / "Larkvale", false},
        {home / "Downloads" / "LinkToInstalled", true},
        {home / ".local" / "opt" / "LinkOut", false},
        {"/usr/bin", true},
        {"/usr/local/bin", true},
        {"/usr", true},
        {"/usrlocal/bin", false},
        {"/opt/Larkvale", true},
        {"/opt/vendor/Larkvale", true},
        {"/optional/Larkvale", false},
        {"/srv/larkvale/build/src/Larkvale", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundle.string());
        auto candidate = location(c.bundle);
        EXPECT_EQ(candidate.isInApplicationsFolder(), c.installed);
        if (c.installed) {
            // Nothing is asked from an installed copy.
            EXPECT_FALSE(candidate.moveToApplicationsIfNeeded());
            EXPECT_EQ(alerts.questions, 0);
        }
    }
}

TEST_F(InstallLocationTest, TheRunningProgramsBundleIsItsDirectory) {
    const InstallLocation running = InstallLocation::forRunningProgram(alerts);
    const fs::path program = fs::read_symlink("/proc/self/exe");
    EXPECT_FALSE(running.isInApplicationsFolder());
    EXPECT_EQ(running.destination(),
              fs::path(std::getenv("HOME")) / ".local" / "opt" / program.parent_path().filename());
}

TEST_F(InstallLocationTest, TheMoveCopiesTheBundleTrashesTheOlderCopyAndHandsOverToTheCopy) {
    const fs::path bundle = makeBundle(home / "Downloads" / "Larkvale", larkvaleIdentifier);
    fs::create_directories(installed());
    TemporaryDirectory::put(installed() / "older", "the copy that was there");

    auto candidate = location(bundle);
    EXPECT_EQ(candidate.destination(), installed());
    EXPECT_TRUE(candidate.moveToApplicationsIfNeeded());
    EXPECT_EQ(alerts.questions, 1);
    EXPECT_TRUE(alerts.failures.empty());

    // A copy of everything, links as links; the running bundle stays where it is.
    for (const char* name : {"larkvale", "Info.json", "resources/logo.svg"}) {
        EXPECT_EQ(TemporaryDirectory::contentsOf(installed() / name),
                  TemporaryDirectory::contentsOf(bundle / name))
            << name;
    }
    EXPECT_EQ(fs::read_symlink(installed() / "icon.svg"), "resources/logo.svg");
    EXPECT_NE(fs::status(installed() / "larkvale").permissions() & fs::perms::owner_exec,
              fs::perms::none);
    EXPECT_FALSE(fs::exists(installed() / "older"));
    EXPECT_TRUE(fs::exists(bundle / "larkvale"));
    // The older copy went to the trash, not away.
    const fs::path trash = home / ".local" / "share" / "Trash";
    EXPECT_EQ(TemporaryDirectory::contentsOf(trash / "files" / "Larkvale" / "older"),
              "the copy that was there");
    EXPECT_TRUE(TemporaryDirectory::contentsOf(trash / "info" / "Larkvale.trashinfo")
                    .starts_with("[Trash Info]\nPath=" + installed().string() + "\n"));

    EXPECT_EQ(relaunched, std::vector<fs::path>{installed() / "larkvale"});
    EXPECT_EQ(terminations, 1);
    // Now installed: the next launch asks nothing.
    EXPECT_TRUE(location(installed()).isInApplicationsFolder());
}

TEST_F(InstallLocationTest, DeclinedOrFailedTheLaunchGoesOnWhereItIs) {
    const fs::path bundle = makeBundle(home / "Downloads" / "Larkvale", larkvaleIdentifier);

    alerts.answer = false;
    EXPECT_FALSE(location(bundle).moveToApplicationsIfNeeded());
    EXPECT_FALSE(fs::exists(home / ".local" / "opt"));
    EXPECT_TRUE(alerts.failures.empty());

    // The folder to copy into cannot be made.
    alerts.answer = true;
    fs::create_directories(home / ".local");
    TemporaryDirectory::put(home / ".local" / "opt", "a file in the way");
    EXPECT_FALSE(location(bundle).moveToApplicationsIfNeeded());
    ASSERT_EQ(alerts.failures.size(), 1U);
    EXPECT_TRUE(alerts.failures[0].starts_with(
        "Copy the Larkvale folder into ~/.local/opt, then open it from there.\n\n"));
    EXPECT_NE(alerts.failures[0].find((home / ".local" / "opt").string()), std::string::npos);
    fs::remove(home / ".local" / "opt");

    // The copy breaks off half-way: what was copied goes again.
    ASSERT_EQ(::mkfifo((bundle / "resources" / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(location(bundle).moveToApplicationsIfNeeded());
    ASSERT_EQ(alerts.failures.size(), 2U);
    EXPECT_FALSE(fs::exists(installed()));

    // A program kept in the home folder itself: its bundle would copy into itself.
    makeBundle(home, larkvaleIdentifier);
    EXPECT_FALSE(location(home).moveToApplicationsIfNeeded());
    ASSERT_EQ(alerts.failures.size(), 3U);
    EXPECT_FALSE(fs::exists(home / ".local" / "opt" / "home"));

    EXPECT_TRUE(relaunched.empty());
    EXPECT_EQ(terminations, 0);
    EXPECT_TRUE(fs::exists(bundle / "larkvale"));
}

// Starts the program of `bundle` (a copy of sleep) for a minute.
pid_t runCopy(const fs::path& bundle, bool ignoresQuit = false) {
    // A disposition of "ignore" survives the exec.
    struct sigaction ignore {};
    struct sigaction before {};
    ignore.sa_handler = SIG_IGN;
    if (ignoresQuit) {
        ::sigaction(SIGTERM, &ignore, &before);
    }
    const pid_t started = Support::spawn({(bundle / "larkvale").string(), "60"},
                                         Support::environmentWith({}), -1, -1, "/dev/null");
    if (ignoresQuit) {
        ::sigaction(SIGTERM, &before, nullptr);
    }
    return started;
}

TEST_F(InstallLocationTest, OtherCopiesAreAskedToQuitAndWaitedForFiveSecondsAtMost) {
    const fs::path bundle = makeBundle(home / "Downloads" / "Larkvale", larkvaleIdentifier);
    pid_t obeying = runCopy(makeBundle(root / "Elsewhere" / "Larkvale", larkvaleIdentifier));
    pid_t stubborn = runCopy(makeBundle(root / "Stubborn" / "Larkvale", larkvaleIdentifier), true);
    pid_t stranger = runCopy(makeBundle(root / "Other" / "App", "org.example.Other"));
    ASSERT_GT(obeying, 0);
    ASSERT_GT(stubborn, 0);
    ASSERT_GT(stranger, 0);
    ASSERT_TRUE(eventually([&] {
        return RunningCopies::find(larkvaleIdentifier, ::getpid()) ==
                   std::vector<std::int32_t>{obeying, stubborn} ||
               RunningCopies::find(larkvaleIdentifier, ::getpid()) ==
                   std::vector<std::int32_t>{stubborn, obeying};
    }));

    const Date started = clock.now();
    EXPECT_TRUE(location(bundle).moveToApplicationsIfNeeded());
    // The stubborn copy kept the wait going to its end; the move went ahead regardless.
    EXPECT_EQ(clock.now() - started, std::chrono::seconds(5));
    EXPECT_EQ(eventSlices, 50);
    // Asked to quit; on a busy machine it may take longer than the wait's virtual seconds.
    EXPECT_TRUE(eventually([&] { return RunningCopies::hasEnded(obeying); }));
    EXPECT_FALSE(RunningCopies::hasEnded(stubborn));
    EXPECT_FALSE(RunningCopies::hasEnded(stranger));
    EXPECT_TRUE(fs::exists(installed() / "larkvale"));

    // Without other copies, nothing is waited for.
    ::kill(stubborn, SIGKILL);
    Support::stopProcess(stubborn);
    Support::stopProcess(obeying);
    fs::remove_all(installed());
    eventSlices = 0;
    EXPECT_TRUE(location(bundle).moveToApplicationsIfNeeded());
    EXPECT_EQ(eventSlices, 0);
    Support::stopProcess(stranger);
}

TEST_F(InstallLocationTest, OnlyReadOnlyUserVolumesHoldingThisBundleAreEjected) {
    const fs::path media = root / "media";
    makeBundle(media / "Larkvale Installer" / "Larkvale", larkvaleIdentifier);
    makeBundle(media / "Writable" / "Larkvale", larkvaleIdentifier);
    makeBundle(media / "Someone Else" / "Larkvale", "org.example.Other");
    makeBundle(media / "Renamed" / "Larkvale 2", larkvaleIdentifier);
    makeBundle(root / "mnt" / "Larkvale", larkvaleIdentifier);
    makeBundle(media / "Image" / "Larkvale", larkvaleIdentifier);
    const std::string m = media.string();
    TemporaryDirectory::put(root / "mountinfo",
                            "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                            "40 22 11:0 / " +
                                m +
                                "/Larkvale\\040Installer ro,nosuid shared:9 - iso9660 /dev/sr0 ro\n"
                                "41 22 8:17 / " +
                                m +
                                "/Writable rw,nosuid - vfat /dev/sdb1 rw\n"
                                "42 22 8:18 / " +
                                m +
                                "/Someone\\040Else ro - vfat /dev/sdb2 ro\n"
                                "43 22 8:19 / " +
                                m +
                                "/Renamed ro - vfat /dev/sdb3 ro\n"
                                "44 22 8:20 / " +
                                root.path().string() +
                                "/mnt ro - vfat /dev/sdb4 ro\n"
                                "45 22 0:50 / " +
                                m +
                                "/Image ro,nosuid - fuse.image -oops ro\n"
                                "46 22 7:3 / " +
                                m + "/Image ro,nosuid - squashfs /dev/loop3 ro\n");
    fs::create_directories(installed());

    location(installed()).ejectInstallerDisk();
    EXPECT_EQ(ejected, (std::vector<InstallerVolume>{
                           {"/dev/sr0", media / "Larkvale Installer"},
                           {"/dev/loop3", media / "Image"},
                       }));

    // Not yet installed, or without an identifier to match: nothing is ejected.
    ejected.clear();
    location(media / "Larkvale Installer" / "Larkvale").ejectInstallerDisk();
    location(installed(), std::nullopt).ejectInstallerDisk();
    EXPECT_TRUE(ejected.empty());
}

TEST(DeferredLaunch, StartsTheProgramOnceTheWatchedProcessHasEnded) {
    TemporaryDirectory root;
    pid_t watched = Support::spawn({"sleep", "60"}, Support::environmentWith({}), -1, -1,
                                   (root / "log").string());
    ASSERT_GT(watched, 0);
    const fs::path marker = root / "started";
    ASSERT_TRUE(
        DeferredLaunch::startAfterExit(watched, Support::onPath("touch"), {marker.string()}));
    EXPECT_FALSE(fs::exists(marker));
    Support::stopProcess(watched);
    EXPECT_TRUE(eventually([&] { return fs::exists(marker); }));

    // Only a program named by its full path is started.
    EXPECT_FALSE(DeferredLaunch::startAfterExit(::getpid(), "touch", {marker.string()}));
}

TEST(MessageBoxInstallAlerts, AsksWithMoveAsTheDefaultAndTellsFailuresAsPlainText) {
    QMessageBox question;
    MessageBoxInstallAlerts::prepareQuestion(question);
    EXPECT_EQ(question.text(), QStringLiteral("Move Larkvale to ~/.local/opt?"));
    EXPECT_EQ(question.informativeText(),
              QStringLiteral("Larkvale can only keep itself up to date when it runs from "
                             "~/.local/opt in your home folder."));
    ASSERT_EQ(question.buttons().size(), 2);
    EXPECT_EQ(question.defaultButton()->text(), QStringLiteral("Move to ~/.local/opt"));

    QMessageBox failure;
    MessageBoxInstallAlerts::prepareFailure(failure, "Couldn't copy to \u201C/a/<b>\u201D.");
    EXPECT_EQ(failure.text(), QStringLiteral("Larkvale couldn't move itself"));
    EXPECT_EQ(failure.textFormat(), Qt::PlainText);
    EXPECT_EQ(failure.buttons().size(), 1);
}

} // namespace
} // namespace larkvale
