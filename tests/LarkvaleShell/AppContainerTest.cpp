// The composition root over a real storage directory in a temp dir and virtual time.
#include "Larkvale/AppContainer.h"

#include "Larkvale/AbsentDesktop.h"
#include "Larkvale/AppDelegate.h"
#include "Platform/CurlHttpTransport.h"
#include "Platform/Files.h"
#include "Platform/Testing/InMemoryCredentialStore.h"
#include "Platform/Testing/InlineBackgroundTasks.h"
#include "Platform/Testing/ManualClock.h"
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
    AppContainer& build() {
        container.emplace(AppContainer::Services{
            queue,
            tasks,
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
            "1.0"});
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
