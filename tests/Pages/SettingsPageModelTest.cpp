// The Settings page over real storage files in a temporary directory, on virtual time, with
// background work run inline and handed back through the manual main queue.

#include "Pages/SettingsPageModel.h"

#include "Pages/SettingsPageRig.h"
#include "PagesFixtures.h"
#include "Platform/Files.h"
#include "Storage/TodayExport.h"
#include "Support/FileSizeLimit.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using namespace pages_fixtures;
using Support::TemporaryDirectory;

class SettingsPageModelTest : public ::testing::Test, protected SettingsPageRig {};

TEST_F(SettingsPageModelTest, ListsTheAlwaysRecordedEntriesFirst) {
    using enum EventType;
    EXPECT_EQ(SettingsPageModel::eventTypes(),
              (std::vector<EventType>{lifecycle, sessions, screenLock, sleep, windowSwitches,
                                      titleChanges, displaySleep, screensaver, audioOutput,
                                      audioInput, video}));
    using enum ContextMetric;
    EXPECT_EQ(
        SettingsPageModel::contextMetrics(),
        (std::vector<ContextMetric>{inputActivity, keyPresses, modifierPresses, clicks, drags,
                                    scrollTicks, mouseDistance, pasteboardChanges, focusedRole,
                                    charactersAdded, foregroundAudio, foregroundVideo}));
}

TEST_F(SettingsPageModelTest, ChangesReachTheSettingsFileOnceTheSaveDelayHasPassed) {
    const auto model = makeModel();
    std::size_t announced = 0;
    const Connection counting = model->changed().connect([&] { ++announced; });

    model->isEnabled(EventType::video).set(false);
    model->isEnabled(ContextMetric::clicks).set(false);
    model->idleMinutes().set(500);
    EXPECT_EQ(model->idleMinutes().get(), 120) << "a write is clamped";
    EXPECT_FALSE(model->isEnabled(EventType::video).get());

    mainQueue.advance(Seconds(0.29));
    EXPECT_FALSE(std::filesystem::exists(storage / "settings.json")) << "still inside the delay";
    EXPECT_EQ(announced, 3U) << "each change is announced on a later turn";

    mainQueue.advance(Seconds(0.02));
    const AppSettings saved = savedSettings();
    EXPECT_EQ(saved.idleMinutes, 120);
    EXPECT_EQ(saved.disabledEventTypes, std::set<EventType>{EventType::video});
    EXPECT_EQ(saved.disabledContextMetrics, std::set<ContextMetric>{ContextMetric::clicks});
}

TEST_F(SettingsPageModelTest, AStoredIdleThresholdOutOfRangeReadsAsTheDefault) {
    const auto model = makeModel();
    for (const std::int64_t stored : {0, 121, -4}) {
        AppSettings edited = settings.settings().value();
        edited.idleMinutes = stored;
        settings.setSettings(edited);
        EXPECT_EQ(model->idleMinutes().get(), 3) << stored;
    }
    model->idleMinutes().set(1);
    EXPECT_EQ(model->idleMinutes().get(), 1);
}

TEST_F(SettingsPageModelTest, EntriesThatReadWindowsAreOffWithoutThePermissionUntilItIsGranted) {
    accessibility.trusted = false;
    const auto model = makeModel();
    const auto windowSwitches = model->isEnabled(EventType::windowSwitches);
    const auto charactersAdded = model->isEnabled(ContextMetric::charactersAdded);

    EXPECT_TRUE(model->isUnavailable(EventType::titleChanges));
    EXPECT_TRUE(model->isUnavailable(ContextMetric::focusedRole));
    EXPECT_FALSE(model->isUnavailable(EventType::video));
    EXPECT_FALSE(windowSwitches.get());
    EXPECT_FALSE(model->isEnabled(ContextMetric::focusedRole).get());
    windowSwitches.set(false);
    charactersAdded.set(false);
    EXPECT_EQ(settings.settings().value(), AppSettings()) << "writes were ignored";
    for (const EventType always :
         {EventType::lifecycle, EventType::sessions, EventType::screenLock, EventType::sleep}) {
        EXPECT_TRUE(model->isEnabled(always).get()) << id(always);
    }
    EXPECT_TRUE(model->isEnabled(ContextMetric::inputActivity).get());

    // Granted in the desktop's settings, then back to the application.
    accessibility.trusted = true;
    application.becomeActive();
    EXPECT_FALSE(model->isAccessibilityTrusted().value()) << "taken up on a later turn";
    mainQueue.runPending();
    EXPECT_TRUE(model->isAccessibilityTrusted().value());
    EXPECT_TRUE(windowSwitches.get()) << "the switch made before follows the permission";
    charactersAdded.set(false);
    EXPECT_EQ(settings.settings().value().disabledContextMetrics,
              std::set<ContextMetric>{ContextMetric::charactersAdded});
}

TEST_F(SettingsPageModelTest, TheBlocklistShowsTheLatestSpellingOfEachTermFirst) {
    AppSettings stored;
    stored.blocklistTerms = {"Bank", "mail", "bank", "Tax  "};
    settings.setSettings(stored);
    const auto model = makeModel();
    EXPECT_EQ(model->blocklistTerms(), (std::vector<std::string>{"Tax  ", "bank", "mail"}));

    model->removeBlocklistTerm(" BANK ");
    EXPECT_EQ(model->blocklistTerms(), (std::vector<std::string>{"Tax  ", "mail"}));
}

TEST_F(SettingsPageModelTest, AddingATermPurgesBothLogsAndLoadsTodayAgainEvenWhenListedBefore) {
    const Date morning = at(2025, 3, 7, 9, 0);
    eventLog.append(sessionStart(1, morning, "Bank", "Statements"));
    eventLog.append(sessionStart(2, seconds(morning, 120), "Editor", "notes.txt"));
    minuteLog.append(minuteOf(1, morning));
    minuteLog.append(minuteOf(2, seconds(morning, 120)));
    coordinator.loadToday();
    mainQueue.runPending();
    ASSERT_EQ(coordinator.todaySessions().value().size(), 2U);

    AppSettings stored;
    stored.blocklistTerms = {"bank"};
    settings.setSettings(stored);
    const auto model = makeModel();

    model->addBlocklistTerm("  BANK ");
    mainQueue.runPending();

    EXPECT_EQ(settings.settings().value().blocklistTerms, std::vector<std::string>{"bank"})
        << "listed already in another case";
    const auto events = eventLog.events(*newYork().dayInterval(morning));
    ASSERT_EQ(events.size(), 2U);
    EXPECT_TRUE(events[0].isBlocked);
    EXPECT_EQ(events[0].app, std::nullopt);
    EXPECT_EQ(events[1].app, "Editor");
    const auto minutes = minuteLog.minutes(*newYork().dayInterval(morning));
    ASSERT_EQ(minutes.size(), 2U);
    EXPECT_EQ(minutes[0].keyPresses, 0) << "the blocked session's minute keeps counts only";
    EXPECT_EQ(minutes[1].keyPresses, 42);
    const auto sessions = coordinator.todaySessions().value();
    ASSERT_EQ(sessions.size(), 2U) << "today was loaded again from the purged logs";
    EXPECT_TRUE(sessions[0].isBlocked);
    EXPECT_EQ(sessions[0].app(), std::nullopt);

    // A blank term lists and purges nothing.
    const auto before = eventLog.events(*newYork().dayInterval(morning));
    model->addBlocklistTerm(" \t ");
    mainQueue.runPending();
    EXPECT_EQ(settings.settings().value().blocklistTerms, std::vector<std::string>{"bank"});
    EXPECT_EQ(eventLog.events(*newYork().dayInterval(morning)), before);
    EXPECT_TRUE(logFailures.empty());
}

TEST_F(SettingsPageModelTest, AnExportAcrossMidnightNamesAndHoldsTheDayTheDialogOpenedOn) {
    const Date evening = at(2025, 3, 7, 23, 59, 30);
    eventLog.append(sessionStart(1, at(2025, 3, 7, 9, 0), "Editor", "notes.txt"));
    minuteLog.append(minuteOf(1, at(2025, 3, 7, 9, 0)));
    clock.set(evening);
    const auto model = makeModel();

    model->downloadTodayData();
    ASSERT_TRUE(saveDialog.isOpen());
    EXPECT_EQ(saveDialog.suggestedFileNames, std::vector<std::string>{"larkvale-2025-03-07.jsonl"});

    // The user takes a minute to choose; a new day has begun and has rows of its own.
    mainQueue.advance(Seconds(60));
    eventLog.append(sessionStart(2, at(2025, 3, 8, 0, 0, 10), "Mail", "Inbox"));
    const std::filesystem::path destination = storage / "chosen" / "export.jsonl";
    std::filesystem::create_directory(storage / "chosen");
    saveDialog.answer(destination);
    mainQueue.runPending();

    const std::string expected = TodayExport::data(eventLog, minuteLog, evening, newYork());
    ASSERT_NE(expected.find("notes.txt"), std::string::npos);
    EXPECT_EQ(TemporaryDirectory::contentsOf(destination), expected);
    EXPECT_EQ(model->exportFailure().value(), std::nullopt);
    EXPECT_TRUE(reportNames().empty());
}

TEST_F(SettingsPageModelTest, AFailedExportIsShownKeepsTheFileAndReportsNoPath) {
    eventLog.append(sessionStart(1, at(2025, 3, 7, 9, 0), "Editor", "notes.txt"));
    // In the file before it can grow no more.
    eventLog.flush();
    const auto model = makeModel();
    const std::filesystem::path destination = storage / "export.jsonl";
    TemporaryDirectory::put(destination, "an earlier export\n");

    // Cancelled: nothing written, shown or reported.
    model->downloadTodayData();
    saveDialog.answer(std::nullopt);
    mainQueue.runPending();
    EXPECT_EQ(model->exportFailure().value(), std::nullopt);

    model->downloadTodayData();
    {
        const Support::FileSizeLimit full(16);
        saveDialog.answer(destination);
    }
    mainQueue.runPending();
    EXPECT_EQ(model->exportFailure().value(), "Couldn't save today's data: File too large.");
    EXPECT_EQ(TemporaryDirectory::contentsOf(destination), "an earlier export\n");

    model->downloadTodayData();
    saveDialog.answer(storage / "missing" / "export.jsonl");
    mainQueue.runPending();
    EXPECT_EQ(model->exportFailure().value(),
              "Couldn't save today's data: No such file or directory.");
    EXPECT_EQ(reportNames(),
              (std::vector<std::string>{
                  "download today's data: The export could not be saved: File too large",
                  "download today's data: The export could not be saved: No such file or "
                  "directory"}));

    // The next export that works clears the failure.
    model->downloadTodayData();
    saveDialog.answer(destination);
    mainQueue.runPending();
    EXPECT_EQ(model->exportFailure().value(), std::nullopt);
    EXPECT_NE(TemporaryDirectory::contentsOf(destination).find("notes.txt"), std::string::npos);
}

TEST_F(SettingsPageModelTest, DesktopActionsGoToTheirPorts) {
    accessibility.trusted = false;
    const auto model = makeModel();

    model->showDataFolder();
    EXPECT_EQ(desktop.shownFolders, std::vector<std::filesystem::path>{storage.path()});

    // Without the permission the question is the way to it; no second window.
    model->openSystemSettings();
    EXPECT_EQ(accessibility.log.count("isProcessTrustedWithPrompt"), 1U);
    EXPECT_EQ(desktop.accessibilitySettingsOpened, 0U);
    accessibility.trusted = true;
    model->openSystemSettings();
    EXPECT_EQ(accessibility.log.count("isProcessTrustedWithPrompt"), 1U) << "asks only once held";
    EXPECT_EQ(desktop.accessibilitySettingsOpened, 1U);
    EXPECT_EQ(model->systemSettingsFailure().value(), std::nullopt);

    model->recheckAccessibility();
    EXPECT_TRUE(model->isAccessibilityTrusted().value());
    EXPECT_EQ(model->versionLine(), "Version 1.4.2");
    model->quit();
    EXPECT_EQ(application.terminations, 1U);
}

TEST_F(SettingsPageModelTest, ADesktopWithoutAccessibilitySettingsIsSaidSo) {
    const auto model = makeModel();
    desktop.hasAccessibilitySettings = false;
    model->openSystemSettings();
    EXPECT_EQ(model->systemSettingsFailure().value(),
              std::string(SettingsPageModel::noSystemSettingsText));

    // Asking for the permission, or a panel that opens, clears it.
    accessibility.trusted = false;
    model->openSystemSettings();
    EXPECT_EQ(model->systemSettingsFailure().value(), std::nullopt);
    accessibility.trusted = true;
    model->openSystemSettings();
    desktop.hasAccessibilitySettings = true;
    model->openSystemSettings();
    EXPECT_EQ(model->systemSettingsFailure().value(), std::nullopt);
}

TEST_F(SettingsPageModelTest, ThePermissionIsFollowedWhenItChangesElsewhere) {
    accessibility.trusted = false;
    const auto model = makeModel();
    EXPECT_TRUE(model->isUnavailable(EventType::windowSwitches));

    accessibility.changeTrust(true);
    mainQueue.runPending();
    EXPECT_TRUE(model->isAccessibilityTrusted().value());
    EXPECT_FALSE(model->isUnavailable(EventType::windowSwitches));

    accessibility.changeTrust(false);
    mainQueue.runPending();
    EXPECT_FALSE(model->isAccessibilityTrusted().value());
}

} // namespace
} // namespace larkvale
