#include "Collection/AudioPoller.h"
#include "Collection/AudioProcesses.h"
#include "Collection/DisplaySleepAssertions.h"
#include "Collection/ProcessNames.h"
#include "Collection/VideoPoller.h"
#include "Platform/Testing/FakeAudioHardware.h"
#include "Platform/Testing/FakePowerAssertions.h"
#include "Platform/Testing/FakeProcessTable.h"
#include "Platform/Testing/FakeRunningApplications.h"
#include "Support/CollectionRig.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

using Lines = std::vector<std::string>;
using Support::at;

RunningApplication runningApp(std::int32_t pid, std::optional<std::string> name,
                              ActivationPolicy policy = ActivationPolicy::regular,
                              std::optional<std::string> identifier = std::nullopt) {
    return {.processIdentifier = pid,
            .bundleIdentifier = std::move(identifier),
            .localizedName = std::move(name),
            .activationPolicy = policy};
}

class MediaPollersTest : public ::testing::Test {
protected:
    MediaPollersTest() {
        // Player (10) runs helper 11, which runs 12; a daemon chain 20 → 21 → 22 → 23 → 24
        // ends in Player 10 one step too far.
        applications.applications = {
            runningApp(10, "Player"),
            runningApp(30, "Tray Tool", ActivationPolicy::accessory),
            runningApp(31, std::nullopt, ActivationPolicy::prohibited),
            runningApp(40, "Safari", ActivationPolicy::regular, "com.apple.Safari"),
        };
        processes.parents = {{11, 10}, {12, 11}, {20, 21}, {21, 22}, {22, 23},
                             {23, 10}, {30, 1},  {31, 30}, {32, 10}};
    }

    void withoutSafari() { applications.applications.pop_back(); }

    FakeRunningApplications applications;
    FakeProcessTable processes;
    ProcessNames names{applications, processes};
};

TEST_F(MediaPollersTest, AudioProcessesAreNamedAlongTheChain) {
    constexpr int noPid = -1;
    const struct {
        std::string_view scene;
        const char* bundle; // none when null
        int pid;
        bool safariRuns;
        std::string_view expected;
    } cases[] = {
        {"its own application", "org.example.player", 10, true, "Player"},
        {"a helper's parent application", "org.example.helper", 12, true, "Player"},
        {"no application within four processes: the identifier", "org.example.daemon", 20, true,
         "org.example.daemon"},
        {"no identifier: the parent application", nullptr, 11, true, "Player"},
        {"no identifier, no application: the pid", nullptr, 20, true, "pid 20"},
        {"an empty identifier is none", "", 20, true, "pid 20"},
        {"no pid: the identifier", "org.example.x", noPid, true, "org.example.x"},
        {"no pid, no identifier", nullptr, noPid, true, "Unknown app"},
        {"a web engine helper: Safari", "com.apple.WebKit.GPU", 50, true, "Safari"},
        {"a web engine helper without Safari", "com.apple.WebKit.GPU", 50, false,
         "com.apple.WebKit.GPU"},
        {"an accessory under nothing regular: its name", nullptr, 30, true, "Tray Tool"},
        {"a nameless background application before a named accessory", nullptr, 31, true,
         "Tray Tool"},
        {"a regular application above an accessory wins", nullptr, 32, true, "Player"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        if (!c.safariRuns) {
            withoutSafari();
        }
        FakeAudioHardware hardware;
        FakeAudioHardware::Process process{.object = 7, .isRunningOutput = 1};
        if (c.bundle) {
            process.bundleIdentifier = c.bundle;
        }
        if (c.pid != noPid) {
            process.processIdentifier = c.pid;
        }
        hardware.processes = {process};
        EXPECT_EQ(
            AudioProcesses::running(hardware, names),
            (std::vector<AudioProcesses::RunningProcess>{{std::string(c.expected), true, false}}));
        EXPECT_LE(processes.log.count("parentProcessIdentifier"), 3u);
        processes.log.clear();
    }
}

TEST_F(MediaPollersTest, TheAncestorWalkStartsAtTwo) {
    EXPECT_EQ(names.ancestorApplicationName(1), std::nullopt);
    EXPECT_EQ(names.ancestorApplicationName(0), std::nullopt);
    EXPECT_TRUE(applications.log.calls().empty());
    EXPECT_TRUE(processes.log.calls().empty());
}

TEST_F(MediaPollersTest, OnlyPlayingProcessesAreNamedAndEachOnce) {
    FakeAudioHardware hardware;
    hardware.processes = {
        {.object = 1, .processIdentifier = 10, .isRunningOutput = 1, .isRunningInput = 1},
        {.object = 2, .processIdentifier = 11, .isRunningOutput = 0, .isRunningInput = 0},
        {.object = 3,
         .processIdentifier = 12,
         .isRunningOutput = std::nullopt,
         .isRunningInput = 5},
    };
    EXPECT_EQ(AudioProcesses::running(hardware, names),
              (std::vector<AudioProcesses::RunningProcess>{{"Player", true, true},
                                                           {"Player", false, true}}));
    EXPECT_EQ(hardware.log.count("processPID"), 2u);
    EXPECT_EQ(hardware.log.count("processPID 2"), 0u);

    hardware.log.failCalls("processObjectList", 1);
    EXPECT_TRUE(AudioProcesses::running(hardware, names).empty());
}

class MediaPollerTicks : public MediaPollersTest {
protected:
    std::vector<std::string> lines() const { return rig.journal.lines(); }

    Support::CollectionRig rig;
    MediaSessionTracker media{rig.settingsProvider(), rig.journal, rig.zone, rig.queue};
};

TEST_F(MediaPollerTicks, HelpersOfOneApplicationAreOneSessionConfirmedOnTheSecondPoll) {
    FakeAudioHardware hardware;
    hardware.processes = {{.object = 1, .processIdentifier = 11, .isRunningOutput = 1},
                          {.object = 2, .processIdentifier = 12, .isRunningOutput = 1}};
    AudioPoller audio(hardware, names, media);
    audio.poll(at("10:00:00"));
    EXPECT_TRUE(lines().empty());
    audio.poll(at("10:00:15"));
    EXPECT_EQ(audio.output().apps(), std::set<std::string>{"Player"});
    hardware.processes.clear();
    audio.poll(at("10:00:30"));
    audio.poll(at("10:00:45"));
    EXPECT_EQ(lines(), (Lines{"audio_output_start Player", "audio_output_stop Player"}));
}

TEST_F(MediaPollerTicks, VideoIsADisplaySleepRequestOfAnythingButAKeepAwakeUtility) {
    FakePowerAssertions assertions;
    applications.applications.push_back(runningApp(60, "Caffeinate Me"));
    assertions.held = {
        {10,
         {{.assertType = "PreventUserIdleSystemSleep", .processName = "player"},
          {.assertType = "NoDisplaySleepAssertion", .processName = "player-video"}}},
        {11, {{.assertType = "PreventUserIdleSystemSleep", .processName = "helper"}}},
        {60, {{.assertType = "PreventUserIdleDisplaySleep", .processName = "caffeinate"}}},
        {61, {{.assertType = "PreventUserIdleDisplaySleep", .processName = "Amphetamine"}}},
        {62,
         {{.assertType = "PreventUserIdleDisplaySleep", .processName = "com.apple.WebKit.GPU"}}},
        {63, {{.assertType = "PreventUserIdleDisplaySleep"}}},
        {64, {{.processName = "untyped"}}},
    };
    EXPECT_EQ(DisplaySleepAssertions::holders(assertions),
              (std::vector<DisplaySleepAssertions::Holder>{{10, "player-video"},
                                                           {60, "caffeinate"},
                                                           {61, "Amphetamine"},
                                                           {62, "com.apple.WebKit.GPU"},
                                                           {63, std::nullopt}}));

    const PurposeTable purposes({{"Amphetamine", PurposeEntry({.isKeepAwake = true})},
                                 {"Caffeinate Me", PurposeEntry({.isKeepAwake = true})}},
                                {});
    VideoPoller video(assertions, names, media, [&] { return purposes; });
    video.poll(at("10:00:00"));
    video.poll(at("10:00:15"));
    EXPECT_EQ(video.confirmed().apps(), (std::set<std::string>{"Player", "Safari", "pid 63"}));

    assertions.log.failCalls("assertionsByProcess");
    video.poll(at("10:00:30"));
    video.poll(at("10:00:45"));
    EXPECT_TRUE(video.confirmed().apps().empty());
}

TEST_F(MediaPollerTicks, HoldersADesktopNamesAreEachTheApplicationFocusSessionsName) {
    // A desktop's inhibitors name applications by id (some with ".desktop", in another case,
    // or as a program path) and have no process.
    const RunningApplication videos =
        runningApp(70, "Videos", ActivationPolicy::regular, "org.gnome.Totem");
    const RunningApplication firefox =
        runningApp(71, "Firefox ESR", ActivationPolicy::regular, "firefox-esr");
    const RunningApplication chromium =
        runningApp(72, "Chromium", ActivationPolicy::regular, "chromium");
    applications.applications.insert(applications.applications.end(), {videos, firefox, chromium});
    const std::string display(PowerAssertions::preventUserIdleDisplaySleep);
    FakePowerAssertions assertions;
    assertions.held = {
        {0, {{.assertType = display, .processName = "org.gnome.Totem"}}},
        {0, {{.assertType = display, .processName = "firefox-esr.desktop"}}},
        {0, {{.assertType = display, .processName = "/usr/lib/chromium/Chromium"}}},
        {0, {{.assertType = display, .processName = "mpv"}}},
    };
    EXPECT_EQ(DisplaySleepAssertions::holders(assertions).size(), 4U) << "one per application";

    VideoPoller video(assertions, names, media, [] { return PurposeTable{}; });
    video.poll(at("10:00:00"));
    video.poll(at("10:00:15"));
    EXPECT_EQ(video.confirmed().apps(),
              (std::set<std::string>{ProcessNames::name(videos), ProcessNames::name(firefox),
                                     ProcessNames::name(chromium), "mpv"}));
}

} // namespace
} // namespace larkvale
