#include "LoggerRig.h"
#include "Platform/AccessibilityNames.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

using Lines = std::vector<std::string>;
namespace names = AccessibilityNames;

class ActivityLoggerTest : public ::testing::Test {
protected:
    ActivityLoggerTest() {
        world.desktop.run(editor, true);
        world.desktop.run(music);
    }

    void advance(double seconds) { world.rig.queue.advance(Seconds{seconds}); }
    void presence(std::string_view name) { world.desktop.presence.post(name); }
    void workspace(WorkspaceNotification name) { world.desktop.workspace.post({name}); }
    void playMusic() {
        world.desktop.audio.processes = {{.object = 1,
                                          .bundleIdentifier = "org.example.Music",
                                          .processIdentifier = 200,
                                          .isRunningOutput = 1}};
    }

    const RunningApplication editor = application(100, "Editor", "org.example.Editor");
    const RunningApplication music = application(200, "Music", "org.example.Music");
    LoggerRig world;
    ActivityLogger& logger = world.logger;
};

TEST_F(ActivityLoggerTest, StartOpensASessionForTheFrontmostApplicationAndStopClosesIt) {
    logger.start();
    EXPECT_EQ(world.lines(), (Lines{"started", "session_start logging_started Editor"}));
    EXPECT_TRUE(logger.isRunning().value());
    EXPECT_EQ(logger.currentFocus().value()->app, "Editor");

    advance(65);
    logger.stop();

    EXPECT_EQ(world.lines(),
              (Lines{"started", "session_start logging_started Editor", "row 09:59:00",
                     "row 10:00:00", "session_end logging_stopped", "stopped"}));
    EXPECT_FALSE(logger.isRunning().value());
    EXPECT_EQ(logger.currentFocus().value(), std::nullopt);
    EXPECT_TRUE(world.rig.queue.repeatingTimers().empty());
    EXPECT_EQ(world.desktop.workspace.observerCount(), 0u);
    EXPECT_EQ(world.desktop.presence.observerCount(), 0u);
    EXPECT_TRUE(world.desktop.accessibility.registrations().empty());
}

TEST_F(ActivityLoggerTest, StartingAndStoppingTwiceCountsOnce) {
    logger.start();
    logger.start();
    EXPECT_EQ(world.desktop.workspace.log.count("addObserver"), 5u);
    EXPECT_EQ(world.desktop.presence.log.count("addObserver"), 4u);
    EXPECT_EQ(world.desktop.workspace.log.count("frontmostApplication"), 1u);
    logger.stop();
    logger.stop();
    EXPECT_EQ(world.lines(), (Lines{"started", "session_start logging_started Editor",
                                    "session_end logging_stopped", "stopped"}));

    logger.start();
    EXPECT_EQ(world.desktop.workspace.log.count("addObserver"), 10u);
    EXPECT_EQ(world.linesFrom(4), (Lines{"started", "session_start logging_started Editor"}));
}

TEST_F(ActivityLoggerTest, OnlyTheLockClosesAndOnlyTheUnlockReopens) {
    logger.start();
    advance(30);
    presence(PresenceCenter::screenIsLocked);
    workspace(WorkspaceNotification::screensDidSleep);
    advance(120);
    workspace(WorkspaceNotification::screensDidWake);
    // Focus changes while away are not sessions.
    world.desktop.workspace.activate(music);
    world.desktop.workspace.activate(editor);
    advance(30);
    presence(PresenceCenter::screenIsUnlocked);

    EXPECT_EQ(world.lines(),
              (Lines{"started", "session_start logging_started Editor", "row 09:59:00",
                     "session_end screen_locked", "screen_locked", "display_slept", "display_woke",
                     "session_start resumed Editor", "screen_unlocked"}));
    EXPECT_FALSE(logger.isAbsent());
}

TEST_F(ActivityLoggerTest, SleepEndsMediaAndTheSessionAndNothingRunsUntilWake) {
    playMusic();
    logger.start();
    advance(30); // two audio polls confirm the music
    ASSERT_EQ(logger.audioOutputApps().value(), std::set<std::string>{"Music"});

    workspace(WorkspaceNotification::willSleep);
    presence(PresenceCenter::screenIsLocked);
    EXPECT_TRUE(world.rig.queue.repeatingTimers().empty());
    const auto audioReads = world.desktop.audio.log.count("processObjectList");
    advance(600);
    EXPECT_EQ(world.desktop.audio.log.count("processObjectList"), audioReads);
    EXPECT_TRUE(logger.audioOutputApps().value().empty());

    workspace(WorkspaceNotification::didWake);
    advance(30); // the music is confirmed again, though nobody is there
    presence(PresenceCenter::screenIsUnlocked);

    EXPECT_EQ(world.lines(),
              (Lines{"started", "session_start logging_started Editor", "audio_output_start Music",
                     "audio_output_stop Music", "row 09:59:00", "session_end slept", "slept",
                     "screen_locked", "woke", "audio_output_start Music",
                     "session_start resumed Editor", "screen_unlocked"}));
}

TEST_F(ActivityLoggerTest, StopEndsTheSessionThenTheMediaThenRecordsStopped) {
    playMusic();
    logger.start();
    advance(30);
    logger.stop();

    EXPECT_EQ(world.lines(),
              (Lines{"started", "session_start logging_started Editor", "audio_output_start Music",
                     "row 09:59:00", "session_end logging_stopped", "audio_output_stop Music",
                     "stopped"}));
    EXPECT_TRUE(logger.audioOutputApps().value().empty());
}

TEST_F(ActivityLoggerTest, ASwitchedOffPresenceTypeStillEndsTheSession) {
    world.rig.settings.disabledEventTypes = {EventType::displaySleep};
    logger.start();
    advance(10);
    workspace(WorkspaceNotification::screensDidSleep);
    EXPECT_TRUE(logger.isAbsent());
    workspace(WorkspaceNotification::screensDidWake);

    EXPECT_EQ(world.lines(),
              (Lines{"started", "session_start logging_started Editor", "row 09:59:00",
                     "session_end display_slept", "session_start resumed Editor"}));
}

TEST_F(ActivityLoggerTest, WindowAndTitleChangesOpenSessionsWhilePresentOnly) {
    const auto window = FakeAccessibility::element(100, "window-1");
    auto& accessibility = world.desktop.accessibility;
    accessibility.set(FakeAccessibility::application(100), names::focusedWindow, {window});
    accessibility.set(window, names::title, {std::string("Draft")});
    logger.start();
    accessibility.set(window, names::title, {std::string("Draft 2")});
    accessibility.post(window, names::titleChanged, window);
    presence(PresenceCenter::screensaverDidStart);
    accessibility.set(window, names::title, {std::string("Draft 3")});
    accessibility.post(window, names::titleChanged, window);

    EXPECT_EQ(world.lines(), (Lines{"started", "session_start logging_started Editor",
                                    "session_end focus_change", "session_start title_change Editor",
                                    "session_end screensaver_started", "screensaver_started"}));
    EXPECT_EQ(logger.currentFocus().value()->title, "Draft 3");
}

TEST_F(ActivityLoggerTest, TheCurrentFocusHidesBlockedFocusAndRepeatsNothing) {
    world.rig.settings.blocklistTerms = {"secret"};
    std::vector<std::optional<FocusFields>> published;
    const Connection watch = logger.currentFocus().changed.connect(
        [&](const std::optional<FocusFields>& focus) { published.push_back(focus); });
    logger.start();
    world.desktop.workspace.activate(editor);
    world.desktop.workspace.activate(application(300, "Secret Diary"));
    world.desktop.workspace.activate(application(301, ""));

    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(published[0]->app, "Editor");
    EXPECT_EQ(published[1], std::nullopt);
}

TEST_F(ActivityLoggerTest, ShownMediaFollowTheSwitchedOnStreams) {
    playMusic();
    world.desktop.powerAssertions.held = {
        {300, {{.assertType = "PreventUserIdleDisplaySleep", .processName = "player"}}}};
    world.desktop.run(application(300, "Player"));
    world.rig.settings.disabledEventTypes = {EventType::video};
    logger.start();
    advance(30);

    EXPECT_EQ(logger.audioOutputApps().value(), std::set<std::string>{"Music"});
    EXPECT_TRUE(logger.videoApps().value().empty());
}

} // namespace
} // namespace larkvale
