// The composition root over a real storage directory in a temp dir and virtual time.
#include "ContainerRig.h"
#include "Larkvale/AppDelegate.h"
#include "Storage/SettingsFile.h"

#include <gtest/gtest.h>
#include <sstream>

namespace larkvale {
namespace {

using namespace testing_shell;

Event event(EventKind kind, Date date) {
    return Event({.id = Uuid::random(), .date = date, .kind = kind});
}

std::vector<std::string> kindsIn(const std::filesystem::path& log) {
    std::vector<std::string> kinds;
    std::istringstream lines(Files::readAll(log).value_or(""));
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find("\"kind\":\"");
        if (at != std::string::npos) {
            const auto start = at + 8;
            kinds.push_back(line.substr(start, line.find('"', start) - start));
        }
    }
    return kinds;
}

TEST(AppContainer, SeedsTheRecorderWithTheNewestStoredEvent) {
    {
        ContainerRig rig;
        EXPECT_FALSE(rig.build().recorder.lastEvent());
    }
    ContainerRig rig;
    {
        SyncStateFile syncState(rig.directory.path());
        EventLogFile log(rig.directory.path(), 65536, syncState, [](auto, auto, auto) {});
        log.append(event(EventKind::screenLocked, noon - std::chrono::hours(2)));
        log.append(event(EventKind::screenUnlocked, noon - std::chrono::hours(1)));
    }
    auto& container = rig.build();
    ASSERT_TRUE(container.recorder.lastEvent());
    EXPECT_EQ(container.recorder.lastEvent()->kind, EventKind::screenUnlocked);
    // The repeat filter now drops a second unlock.
    EXPECT_FALSE(container.recorder.accepts(event(EventKind::screenUnlocked, noon)));
}

TEST(AppContainer, StartsOnceAndStopsCollectionBeforeWritingSettings) {
    ContainerRig rig;
    auto& container = rig.build();
    container.start();
    container.start();
    EXPECT_TRUE(container.hasStarted());
    container.eventStore.flush();
    EXPECT_EQ(kindsIn(container.layout.eventsURL()), std::vector<std::string>{"started"});

    // A change still waiting for its debounced save.
    auto settings = container.settings.settings().value();
    settings.idleMinutes = 17;
    container.settings.setSettings(settings);
    container.stop();
    EXPECT_EQ(kindsIn(container.layout.eventsURL()),
              (std::vector<std::string>{"started", "stopped"}));
    SettingsFile file(rig.directory.path(), rig.reporter);
    EXPECT_EQ(file.load().idleMinutes, 17);
}

TEST(AppContainer, PrunesRowsOlderThanAYearOncePerProcess) {
    ContainerRig rig;
    const auto thirteenMonthsAgo = noon - std::chrono::hours(24 * 396);
    const auto lastMonth = noon - std::chrono::hours(24 * 30);
    {
        SyncStateFile syncState(rig.directory.path());
        EventLogFile log(rig.directory.path(), 65536, syncState, [](auto, auto, auto) {});
        log.append(event(EventKind::screenLocked, thirteenMonthsAgo));
        log.append(event(EventKind::screenUnlocked, lastMonth));
    }
    auto& container = rig.build();
    // The connection's token load runs in the background too.
    const int tasksBefore = rig.tasks.count;
    container.pruneOldDataInBackground();
    container.pruneOldDataInBackground();
    EXPECT_EQ(rig.tasks.count, tasksBefore + 1);
    EXPECT_TRUE(container.hasScheduledPruning());
    EXPECT_EQ(kindsIn(container.layout.eventsURL()), std::vector<std::string>{"screen_unlocked"});
}

TEST(AppContainer, PurposeTableProviderReadsTheOverridesAnewAtEachCall) {
    ContainerRig rig;
    auto& container = rig.build();
    const auto provider = container.purposeTableProvider();
    const auto host = PurposeTable::key("overridden.example");
    EXPECT_FALSE(provider().hosts().contains(host));

    Files::writeAtomically(container.layout.purposeOverridesURL(), R"({
  "apps" : {},
  "hosts" : {
    "overridden.example" : {
      "anyPercentage" : 0,
      "isKeepAwake" : false,
      "isMusic" : false,
      "percentages" : { "build" : 100 }
    }
  }
})");
    const auto table = provider();
    EXPECT_TRUE(table.hosts().contains(host));
    // The built-in rows are still there under the overrides.
    EXPECT_GT(table.hosts().size(), 1u);
}

TEST(AppContainer, ThePreviewModelIsMadeWhenAskedAndGoesWithItsLastHolder) {
    ContainerRig rig;
    auto& container = rig.build();
    EXPECT_EQ(container.navigation.selection.value(), NavigationItem::activity);
    EXPECT_FALSE(container.hasPastDayPreviewModel());
    auto first = container.pastDayPreviewModel();
    ASSERT_TRUE(first);
    EXPECT_EQ(container.pastDayPreviewModel(), first);
    EXPECT_TRUE(container.hasPastDayPreviewModel());
    const std::weak_ptr<PastDayPreviewModel> held = first;
    first.reset();
    EXPECT_TRUE(held.expired());
    EXPECT_FALSE(container.hasPastDayPreviewModel());
}

// A purge run on the Settings page's queue may end after the Activity page has read the
// logs again for the new term; the end of the purge makes every page read them anew.
TEST(AppContainer, TheEndOfAPurgeReloadsActivityAndMakesStatsReadItsDaysAgain) {
    ContainerRig rig;
    HeldTasks held;
    {
        SyncStateFile syncState(rig.directory.path());
        EventLogFile log(rig.directory.path(), 65536, syncState, [](auto, auto, auto) {});
        for (const auto& [app, hoursAgo] : {std::pair{"Secret Diary", 3}, {"Editor", 2}}) {
            auto start = event(EventKind::sessionStart, noon - std::chrono::hours(hoursAgo));
            start.app = app;
            log.append(start);
            auto end = event(EventKind::sessionEnd, start.date + std::chrono::minutes(30));
            end.sessionIdentifier = start.id;
            end.endReason = SessionEndReason::focusChange;
            log.append(end);
        }
    }
    auto& container = rig.build(held);
    auto settle = [&] {
        do {
            while (!held.held.empty()) {
                held.runOldest();
            }
        } while (rig.queue.runPending() > 0);
    };
    auto shownApps = [&] {
        std::vector<std::string> titles;
        for (const auto& row : *container.activityModel->rows().snapshot()) {
            titles.push_back(row.title);
        }
        return titles;
    };
    container.activityModel->pageDidAppear();
    settle();
    container.statsModel->setRange(TrendRange::week);
    container.statsModel->pageDidAppear();
    settle();
    ASSERT_EQ(shownApps(), (std::vector<std::string>{"Editor", "Secret Diary"}));
    ASSERT_FALSE(container.statsModel->isLoading().value());

    container.settingsModel->addBlocklistTerm("secret");
    ASSERT_EQ(held.held.size(), 1U); // the purge
    rig.queue.runPending();          // the Activity page follows the blocklist: a reload
    while (held.held.size() > 1) {
        held.runNewest(); // the reload reads the logs before the purge has run
        rig.queue.runPending();
    }
    EXPECT_EQ(shownApps(), (std::vector<std::string>{"Editor", "Secret Diary"}));

    held.runOldest(); // the purge ends
    rig.queue.runPending();
    rig.queue.runPending();
    EXPECT_TRUE(container.statsModel->isLoading().value());
    settle();
    // The purge left a placeholder where the session was.
    EXPECT_EQ(shownApps(), (std::vector<std::string>{"Editor", "Blocked"}));
    EXPECT_FALSE(container.statsModel->isLoading().value());
}

TEST(AppDelegate, LaunchesAndTerminatesOncePerProcess) {
    ContainerRig rig;
    {
        SettingsFile file(rig.directory.path(), rig.reporter);
        auto seen = file.load();
        seen.hasSeenPastDayPreview = true;
        file.save(seen);
    }
    auto& container = rig.build();
    std::vector<std::string> opened;
    AppDelegate delegate(container, [&](std::string_view window) { opened.emplace_back(window); });
    delegate.applicationDidFinishLaunching();
    delegate.applicationDidFinishLaunching();
    EXPECT_EQ(opened, std::vector<std::string>{"main"});
    EXPECT_TRUE(container.hasStarted());
    // Pruning waits for the main window's content to appear.
    EXPECT_FALSE(container.hasScheduledPruning());

    // A second launch asks the window forward again.
    delegate.activate();
    EXPECT_EQ(opened, (std::vector<std::string>{"main", "main"}));

    delegate.applicationWillTerminate();
    delegate.applicationWillTerminate();
    EXPECT_EQ(kindsIn(container.layout.eventsURL()),
              (std::vector<std::string>{"started", "stopped"}));
}

TEST(AppDelegate, TheFirstRunShowsThePreviewWhoseCloseOpensTheMainWindowOnce) {
    ContainerRig rig;
    std::vector<std::string> opened;
    {
        auto& container = rig.build();
        AppDelegate delegate(container,
                             [&](std::string_view window) { opened.emplace_back(window); });
        // A preview opened from the tray before the first window is no first-run preview.
        delegate.pastDayPreviewDidClose();
        EXPECT_TRUE(opened.empty());
        delegate.applicationDidFinishLaunching();
        EXPECT_EQ(opened, std::vector<std::string>{"past-day-preview"});
        EXPECT_TRUE(delegate.isShowingFirstRunPreview());
        delegate.pastDayPreviewDidClose();
        delegate.pastDayPreviewDidClose();
        EXPECT_EQ(opened, (std::vector<std::string>{"past-day-preview", "main"}));
        EXPECT_TRUE(container.settings.settings().value().hasSeenPastDayPreview);
        delegate.applicationWillTerminate();
    }
    // The next launch goes to the main window.
    rig.container.reset();
    opened.clear();
    auto& container = rig.build();
    AppDelegate delegate(container, [&](std::string_view window) { opened.emplace_back(window); });
    delegate.applicationDidFinishLaunching();
    EXPECT_EQ(opened, std::vector<std::string>{"main"});
    delegate.applicationWillTerminate();
}

TEST(AppDelegate, ACopyThatMovesItselfStartsNothingAndOpensNoWindow) {
    for (const bool moving : {true, false}) {
        SCOPED_TRACE(moving);
        ContainerRig rig;
        auto& container = rig.build();
        std::vector<std::string> opened;
        int offers = 0;
        AppDelegate delegate(
            container, [&](std::string_view window) { opened.emplace_back(window); },
            [&] {
                ++offers;
                return moving;
            });
        delegate.applicationDidFinishLaunching();
        EXPECT_EQ(offers, 1);
        EXPECT_EQ(container.hasStarted(), !moving);
        EXPECT_EQ(opened.size(), moving ? 0U : 1U);
        container.eventStore.flush();
        EXPECT_EQ(kindsIn(container.layout.eventsURL()).empty(), moving);
    }
}

TEST(AppDelegate, CallbacksWithoutAPendingSignInChangeNothingButTheError) {
    ContainerRig rig;
    auto& container = rig.build();
    AppDelegate delegate(container, [](std::string_view) {});
    // Another scheme is not a callback at all; the right scheme without a pending sign-in
    // is a mismatch the connection shows.
    delegate.open({"https://example.com/auth/callback?code=1&state=2"});
    EXPECT_FALSE(container.connection.lastError().value());
    delegate.open({"larkvale-test://auth/callback?code=1&state=2"});
    EXPECT_TRUE(container.connection.lastError().value());
    EXPECT_FALSE(container.connection.isSignedIn().value());
}

} // namespace
} // namespace larkvale

namespace larkvale {
namespace {

TEST(AppContainer, HoldsAnUpdateControllerOnlyForAFeedItCanUse) {
    struct Silent final : UpdatePrompts {
        bool offerUpdate(const UpdateOffer&, const std::string&) override { return false; }
        void reportUpToDate(const std::string&) override {}
        void reportFailure(const std::string&) override {}
    } prompts;
    struct Case {
        const char* feed;
        bool hasController;
    };
    const Case cases[] = {
        {nullptr, false},
        {"https://updates.example.com/larkvale.json", true},
        {"http://updates.example.com/larkvale.json", false},
    };
    for (const auto& c : cases) {
        ContainerRig rig;
        rig.updatePrompts = &prompts;
        if (c.feed != nullptr) {
            rig.bundleInfo[updateFeedKey] = c.feed;
        }
        auto& container = rig.build();
        ASSERT_EQ(container.updater.controller != nullptr, c.hasController)
            << (c.feed != nullptr ? c.feed : "no feed");
        if (c.hasController) {
            EXPECT_EQ(container.updater.controller->feedAddress(), c.feed);
        }
    }
}

} // namespace
} // namespace larkvale
