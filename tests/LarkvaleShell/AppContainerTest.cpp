// The composition root over a real storage directory in a temp dir and virtual time.
#include "Larkvale/AppContainer.h"

#include "Larkvale/AbsentDesktop.h"
#include "Larkvale/AppDelegate.h"
#include "Platform/CurlHttpTransport.h"
#include "Platform/Files.h"
#include "Platform/Testing/FakeDesktopActions.h"
#include "Platform/Testing/InMemoryCredentialStore.h"
#include "Platform/Testing/InlineBackgroundTasks.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualContinuousTimers.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Platform/Testing/ManualNetworkAvailability.h"
#include "Platform/Testing/RecordingBrowserOpener.h"
#include "Storage/SettingsFile.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace larkvale {
namespace {

// 2025-03-01 12:00 UTC.
const Date noon = dateFromUnixSeconds(1'740'830'400.0);

// Runs each task at once and counts them.
class CountingTasks final : public BackgroundTasks {
public:
    void run(std::function<void()> work) override {
        ++count;
        inline_.run(std::move(work));
    }
    int count = 0;

private:
    InlineBackgroundTasks inline_;
};

// The preview's reads never answer: these tests only look at which model is made.
class SilentReading final : public PastDayReading {
public:
    bool canReadFrontmostChanges() const override { return false; }
    void readSystemHistory(const DateInterval&, HistoryDone) override {}
    void readFrontmostChanges(const DateInterval&, ChangesDone) override {}
};

class NoIcons final : public ApplicationIcons {
public:
    std::optional<AppIconName> icon(std::string_view) const override { return std::nullopt; }
};

// Holds each task until the test runs it, in the order the test picks: a purge on one
// page's queue can then end after a read on another's.
class HeldTasks final : public BackgroundTasks {
public:
    void run(std::function<void()> work) override { held.push_back(std::move(work)); }
    void runOldest() {
        auto work = std::move(held.front());
        held.erase(held.begin());
        work();
    }
    void runNewest() {
        auto work = std::move(held.back());
        held.pop_back();
        work();
    }
    std::vector<std::function<void()>> held;
};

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

struct ContainerRig {
    AppContainer& build() { return build(tasks); }
    AppContainer& build(BackgroundTasks& background) {
        container.emplace(AppContainer::Services{
            queue,
            background,
            clock,
            zone,
            network,
            credentials,
            browser,
            reporter,
            CurlHttpTransport::shared(),
            desktop.ports(),
            {},
            directory.path(),
            // Nothing listens there: nothing reaches a backend from these tests.
            "http://127.0.0.1:9",
            "larkvale-test",
            "1.0",
            {timers, accessibility, saveDialog, desktopActions, desktopActions, lifecycle, reading,
             icons, "Test OS"}});
        return *container;
    }

    Support::ScopedEnvironment tz{"TZ", "UTC"};
    Support::TemporaryDirectory directory;
    ManualClock clock{noon};
    ManualMainQueue queue{clock};
    CountingTasks tasks;
    LocalTimeZone zone{queue};
    ManualNetworkAvailability network{false};
    InMemoryCredentialStore credentials;
    RecordingBrowserOpener browser;
    ErrorReporter reporter{
        {directory.path(), {}, "http://127.0.0.1:9", CurlHttpTransport::shared(), "1.0", "test"}};
    AbsentDesktop desktop;
    ManualContinuousTimers timers{queue};
    AccessibilityStatus accessibility{desktop};
    ScriptedSaveDialog saveDialog;
    RecordingDesktop desktopActions;
    FakeApplicationLifecycle lifecycle;
    SilentReading reading;
    NoIcons icons;
    std::optional<AppContainer> container;
};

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

} // namespace
} // namespace larkvale

namespace larkvale {
namespace {

TEST(AppContainer, PageModelsAreMadeOnceAndThePreviewModelOnlyWhenAsked) {
    ContainerRig rig;
    auto& container = rig.build();
    EXPECT_EQ(container.navigation.selection.value(), NavigationItem::activity);
    EXPECT_FALSE(container.hasPastDayPreviewModel());
    const auto first = container.pastDayPreviewModel();
    ASSERT_TRUE(first);
    EXPECT_EQ(container.pastDayPreviewModel(), first);
    EXPECT_TRUE(container.hasPastDayPreviewModel());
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
    auto& container = rig.build();
    int windowsOpened = 0;
    AppDelegate delegate(container, [&] { ++windowsOpened; });
    delegate.applicationDidFinishLaunching();
    delegate.applicationDidFinishLaunching();
    EXPECT_EQ(windowsOpened, 1);
    EXPECT_TRUE(container.hasStarted());
    EXPECT_TRUE(container.hasScheduledPruning());

    // A second launch asks the window forward again.
    delegate.activate();
    EXPECT_EQ(windowsOpened, 2);

    delegate.applicationWillTerminate();
    delegate.applicationWillTerminate();
    EXPECT_EQ(kindsIn(container.layout.eventsURL()),
              (std::vector<std::string>{"started", "stopped"}));
}

TEST(AppDelegate, CallbacksWithoutAPendingSignInChangeNothingButTheError) {
    ContainerRig rig;
    auto& container = rig.build();
    AppDelegate delegate(container, [] {});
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
