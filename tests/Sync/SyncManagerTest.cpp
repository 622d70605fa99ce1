// The sync manager's rules on virtual time: the timer, the guards, the back-off and the
// replies, against the loopback backend with real log files.
#include "Platform/ConnectionBag.h"
#include "SyncFixture.h"

#include <fstream>

namespace larkvale {
namespace {

using namespace std::chrono_literals;

class SyncManagerTest : public SyncFixture {
protected:
    /// Counts every publication of the manager's four observable properties.
    int watchPublications() {
        auto count = std::make_shared<int>(0);
        const auto bump = [count](const auto&) { ++*count; };
        watched.add(sync->lastSyncDate().changed.connect(bump));
        watched.add(sync->lastSyncedCount().changed.connect(bump));
        watched.add(sync->lastSyncedMinuteCount().changed.connect(bump));
        watched.add(sync->lastError().changed.connect(bump));
        publications = count;
        return 0;
    }

    std::size_t eventUploads() const { return backend.requests(SyncBackend::eventsPath).size(); }
    std::size_t minuteUploads() const { return backend.requests(SyncBackend::minutesPath).size(); }

    void failEveryUpload(int status = 500) {
        syncBackend.intercept([status](const SyncBackend::Upload&) {
            return SyncBackend::Fault{{status, R"({"detail":"down"})", {}, {}, false}};
        });
    }

    ConnectionBag watched;
    std::shared_ptr<int> publications;
};

TEST_F(SyncManagerTest, SignedOutTicksStartNothingAndPublishNothing) {
    makeSync(false);
    appendEvents(3);
    appendMinutes(2);
    sync->start();
    watchPublications();
    advance(600);
    EXPECT_TRUE(uploads().empty());
    EXPECT_EQ(*publications, 0);
    EXPECT_EQ(sync->lastSyncDate().value(), std::nullopt);
}

TEST_F(SyncManagerTest, EachGuardHoldsCyclesBackUntilItIsLifted) {
    makeSync();
    sync->start();
    const struct {
        const char* name;
        std::function<void()> impose;
        std::function<void()> lift;
    } guards[] = {
        {"gate closed", [&] { updateControl.noteUpdateRequired("old"); },
         [&] { updateControl.clear(); }},
        // The network's return starts nothing by itself; the next call does.
        {"offline", [&] { network.set(false); }, [&] { network.set(true); }},
        {"signed out", [&] { connection->signOut(); }, [&] { store.save("access-token", token); }},
    };
    std::size_t uploaded = 0;
    for (const auto& guard : guards) {
        SCOPED_TRACE(guard.name);
        guard.impose();
        appendEvents(1);
        syncNow();
        advance(120);
        EXPECT_EQ(eventUploads(), uploaded);
        guard.lift();
        settle();
        EXPECT_EQ(eventUploads(), uploaded);
        if (std::string_view(guard.name) == "signed out") {
            // The store holds the token again, but only a new connection reads it.
            makeSync();
        }
        syncNow();
        EXPECT_EQ(eventUploads(), ++uploaded);
    }
}

TEST_F(SyncManagerTest, ARunningCycleHoldsTheNextOneBack) {
    makeSync();
    appendEvents(2);
    sync->syncNow(); // its result waits on the main queue
    EXPECT_TRUE(sync->isSyncing());
    appendEvents(1, 2);
    sync->syncNow();
    EXPECT_EQ(eventUploads(), 1u);
    settle();
    EXPECT_FALSE(sync->isSyncing());
    syncNow();
    EXPECT_EQ(syncBackend.uploadSizes(SyncBackend::eventsPath), (std::vector<std::size_t>{2, 1}));
}

TEST_F(SyncManagerTest, UploadsEventBatchesOfFiveHundredBeforeTheMinutes) {
    makeSync();
    const auto eventIds = appendEvents(1200);
    const auto minuteKeys = appendMinutes(30);
    syncNow();

    const auto requests = uploads();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(syncBackend.uploadSizes(SyncBackend::eventsPath),
              (std::vector<std::size_t>{500, 500, 200}));
    EXPECT_EQ(syncBackend.uploadSizes(SyncBackend::minutesPath), (std::vector<std::size_t>{30}));
    // In arrival order: the events, then the minutes.
    const auto all = backend.requests();
    std::vector<std::string> order;
    for (const auto& request : all) {
        if (request.path == SyncBackend::eventsPath || request.path == SyncBackend::minutesPath) {
            order.push_back(request.path);
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{std::string(SyncBackend::eventsPath),
                                               std::string(SyncBackend::eventsPath),
                                               std::string(SyncBackend::eventsPath),
                                               std::string(SyncBackend::minutesPath)}));
    const auto body = Json::parse(requests[0].body);
    EXPECT_EQ(Json::requiredString(Json::object(body), "app_version"), runningVersion);
    EXPECT_FALSE(Json::object(body).contains("token"));
    EXPECT_EQ(requests[0].header("Authorization"), std::string("Token ") + token);

    EXPECT_EQ(keysOf(syncBackend.events()), sorted(eventIds));
    EXPECT_EQ(keysOf(syncBackend.minutes()), sorted(minuteKeys));
    EXPECT_EQ(sync->lastSyncedCount().value(), 1200);
    EXPECT_EQ(sync->lastSyncedMinuteCount().value(), 30);
    EXPECT_EQ(sync->lastSyncDate().value(), clock.now());
    EXPECT_EQ(sync->lastError().value(), std::nullopt);
    EXPECT_EQ(events.unsyncedTail().data, "");
    EXPECT_EQ(minutes.unsyncedTail().data, "");
}

TEST_F(SyncManagerTest, NothingNewMeansNoRequestAndNoPublication) {
    makeSync();
    appendEvents(1);
    syncNow();
    const auto lastSync = sync->lastSyncDate().value();
    watchPublications();

    clock.advance(5min);
    syncNow();
    // A row still being written is not there yet.
    std::ofstream(events.fileURL(), std::ios::app) << R"({"id":"E621E1F8-C36C-495A-93FC)";
    syncNow();
    EXPECT_EQ(eventUploads(), 1u);
    EXPECT_EQ(*publications, 0);
    EXPECT_EQ(sync->lastSyncDate().value(), lastSync);
}

TEST_F(SyncManagerTest, UndecodableLinesAreSkippedForGoodWithoutARequest) {
    makeSync();
    Support::TemporaryDirectory::put(events.fileURL(), "not json\n{}\n\n");
    syncNow();
    EXPECT_TRUE(uploads().empty());
    EXPECT_EQ(events.unsyncedTail().data, "");
    EXPECT_EQ(sync->lastSyncDate().value(), clock.now());
    EXPECT_EQ(sync->lastSyncedCount().value(), 0);
    EXPECT_EQ(sync->lastSyncedMinuteCount().value(), 0);
}

TEST_F(SyncManagerTest, AMinuteWithoutAZoneIsSentWithTheZoneCurrentAsTheCycleStarts) {
    makeSync();
    Support::TemporaryDirectory::put(
        minutes.fileURL(), R"({"sessionIdentifier":"3F2504E0-4F89-41D3-9A0C-0305E82C3301",)"
                           R"("minuteStart":"2024-06-01T12:05:00Z"})"
                           "\n");
    currentTimeZone = "Asia/Tokyo";
    syncNow();
    const auto requests = backend.requests(SyncBackend::minutesPath);
    ASSERT_EQ(requests.size(), 1u);
    const auto body = Json::parse(requests[0].body);
    const auto& rows = Json::requiredArray(Json::object(body), "minutes");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Json::requiredString(Json::object(rows[0]), "timezone"), "Asia/Tokyo");
}

TEST_F(SyncManagerTest, FailuresBackOffUpToFifteenMinutesForAnyNumberOfThem) {
    makeSync();
    appendEvents(1);
    appendMinutes(1);
    failEveryUpload();
    sync->start(); // signed in: the first attempt is now, and fails
    settle();
    EXPECT_EQ(sync->consecutiveFailures(), 1);
    EXPECT_EQ(sync->retryNotBefore(), clock.now() + 60s);
    EXPECT_EQ(minuteUploads(), 0u) << "a failed event post ends the cycle";
    EXPECT_EQ(sync->lastError().value(), R"(HTTP 500: {"detail":"down"})");
    EXPECT_EQ(sync->lastSyncDate().value(), std::nullopt);

    // Half-way through the wait nothing happens; ticks land on the moment it ends.
    mainQueue.advance(30s);
    syncNow();
    EXPECT_EQ(eventUploads(), 1u);

    const std::int64_t expected[] = {120, 240, 480, 900, 900, 900};
    advance(30);
    for (std::size_t failure = 2; failure <= 200; ++failure) {
        const std::int64_t delay = failure - 2 < std::size(expected) ? expected[failure - 2] : 900;
        ASSERT_EQ(eventUploads(), failure) << "ticks before the retry moment start nothing";
        ASSERT_EQ(sync->consecutiveFailures(), static_cast<std::int64_t>(failure));
        ASSERT_EQ(sync->retryNotBefore() - clock.now(), std::chrono::seconds(delay));
        advance(static_cast<double>(delay));
    }
    EXPECT_EQ(reportNames(), (std::vector<std::string>{R"(sync: HTTP 500: {"detail":"down"})"}));

    // A success starts the count again.
    syncBackend.intercept({});
    advance(900);
    EXPECT_EQ(sync->consecutiveFailures(), 0);
    EXPECT_EQ(sync->lastError().value(), std::nullopt);
    EXPECT_EQ(minuteUploads(), 1u);
    failEveryUpload();
    appendEvents(1, 1);
    advance(60);
    EXPECT_EQ(sync->retryNotBefore() - clock.now(), 60s);
}

TEST_F(SyncManagerTest, AnUploadPositionThatCannotBeSavedBacksOffAndIsReportedOnce) {
    makeSync();
    appendEvents(3);
    // The sync state's place is taken by a directory: no cursor can be saved there.
    std::filesystem::create_directory(syncState.fileURL());
    sync->start();
    settle();
    EXPECT_EQ(eventUploads(), 1u);
    EXPECT_EQ(sync->consecutiveFailures(), 1);
    EXPECT_EQ(sync->retryNotBefore(), clock.now() + 60s);
    const auto error = sync->lastError().value();
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->starts_with("The upload position could not be saved: ")) << *error;
    EXPECT_EQ(sync->lastSyncDate().value(), std::nullopt);

    // Not every minute: the same rows go again only when the back-off ends.
    advance(30);
    EXPECT_EQ(eventUploads(), 1u);
    advance(30);
    EXPECT_EQ(eventUploads(), 2u);
    EXPECT_EQ(sync->retryNotBefore() - clock.now(), 120s);
    EXPECT_EQ(reportNames(), std::vector<std::string>{"sync: " + *error});

    std::filesystem::remove(syncState.fileURL());
    advance(120);
    EXPECT_EQ(sync->consecutiveFailures(), 0);
    EXPECT_EQ(sync->lastError().value(), std::nullopt);
    EXPECT_EQ(syncBackend.events().size(), 3u) << "sent three times, kept once";
    advance(60);
    EXPECT_EQ(eventUploads(), 3u) << "the position is saved now";
}

TEST_F(SyncManagerTest, LongRowsStillGoInFullBatches) {
    // Each read of the log holds far fewer than 500 of these rows.
    makeSync(true, 64 * 1024);
    for (int i = 0; i < 1'100; ++i) {
        Event row = event(i);
        row.title = std::string(1'000, 'x') + std::to_string(i);
        events.append(row);
    }
    sync->start();
    settle();
    EXPECT_EQ(syncBackend.uploadSizes(SyncBackend::eventsPath),
              (std::vector<std::size_t>{500, 500, 100}));
    EXPECT_EQ(syncBackend.rowsTaken(SyncBackend::eventsPath), 1'100u);
}

TEST_F(SyncManagerTest, RetryDelayDoublesFromAMinuteAndHoldsAtFifteen) {
    const struct {
        std::int64_t failuresBefore;
        double seconds;
    } cases[] = {
        {0, 60},  {1, 120},  {2, 240},  {3, 480},  {4, 900},
        {5, 900}, {62, 900}, {63, 900}, {64, 900}, {std::numeric_limits<std::int64_t>::max(), 900}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failuresBefore);
        EXPECT_EQ(SyncManager::retryDelay(c.failuresBefore), Seconds(c.seconds));
    }
}

TEST_F(SyncManagerTest, AMinimumAboveTheRunningVersionClosesTheGateAfterTheCyclesBatches) {
    makeSync();
    syncBackend.setMinimumAppVersion("0.3");
    appendEvents(1200);
    sync->start();
    settle();
    EXPECT_EQ(syncBackend.uploadSizes(SyncBackend::eventsPath),
              (std::vector<std::size_t>{500, 500, 200}));
    EXPECT_TRUE(updateControl.updateRequired().value());
    EXPECT_EQ(updateControl.minimumAppVersion().value(), "0.3");
    EXPECT_EQ(sync->lastError().value(), std::nullopt) << "the cycle itself succeeded";

    appendEvents(1, 1200);
    advance(600);
    EXPECT_EQ(eventUploads(), 3u);
}

TEST_F(SyncManagerTest, StartingTwiceMakesOneTimerAndOneCyclePerTick) {
    makeSync();
    const std::size_t timersBefore = mainQueue.activeTimerCount();
    sync->start();
    appendEvents(1);
    advance(30);
    sync->start();
    EXPECT_EQ(mainQueue.activeTimerCount(), timersBefore + 1);
    EXPECT_FALSE(sync->isSyncing());
    // The first start's timer keeps its pace.
    advance(30);
    EXPECT_EQ(eventUploads(), 1u);
}

TEST_F(SyncManagerTest, SigningInStartsACycleAtOnceEachTime) {
    makeSync(false);
    sync->start();
    appendEvents(2);
    signIn();
    EXPECT_EQ(eventUploads(), 1u);

    appendEvents(1, 2);
    // Signing in again while signed in publishes true once more: no new sign-in.
    signIn();
    EXPECT_EQ(eventUploads(), 1u);
    connection->signOut();
    settle();
    EXPECT_EQ(eventUploads(), 1u);
    signIn();
    EXPECT_EQ(syncBackend.uploadSizes(SyncBackend::eventsPath), (std::vector<std::size_t>{2, 1}));
}

TEST_F(SyncManagerTest, OfflineTicksDoNothingAndTheNextTickAfterTheReturnUploads) {
    makeSync();
    // Offline at launch: the start tries nothing, so nothing fails and nothing backs off.
    network.set(false);
    appendEvents(1);
    sync->start();
    advance(180);
    EXPECT_EQ(eventUploads(), 0u);
    EXPECT_EQ(sync->consecutiveFailures(), 0);
    network.set(true);
    settle();
    EXPECT_EQ(eventUploads(), 0u);
    advance(60);
    EXPECT_EQ(eventUploads(), 1u);
}

struct ReplyCase {
    const char* name;
    TestBackend::Reply reply;
    bool closesGate;
};

class SyncReplyTest : public SyncManagerTest, public ::testing::WithParamInterface<ReplyCase> {};

// What a refused or unreadable reply does; every one leaves the batch's cursor in place.
TEST_P(SyncReplyTest, RefusalOrUnreadableReply) {
    const ReplyCase& c = GetParam();
    makeSync();
    backend.reply(std::string(SyncBackend::eventsPath), c.reply);
    appendEvents(1);
    const auto tail = events.unsyncedTail();
    const Date retryBefore = sync->retryNotBefore();
    syncNow();

    EXPECT_EQ(events.unsyncedTail(), tail);
    EXPECT_EQ(updateControl.updateRequired().value(), c.closesGate);
    EXPECT_EQ(sync->lastSyncDate().value(), std::nullopt);
    if (c.closesGate) {
        EXPECT_EQ(sync->lastError().value(), UpdateControl::defaultMessage);
        EXPECT_EQ(sync->consecutiveFailures(), 0);
        EXPECT_EQ(sync->retryNotBefore(), retryBefore);
        EXPECT_TRUE(reportNames().empty());
        // For good: later ticks post nothing.
        sync->start();
        advance(3600);
        EXPECT_EQ(eventUploads(), 1u);
    } else {
        EXPECT_EQ(sync->consecutiveFailures(), 1);
        EXPECT_EQ(sync->retryNotBefore(), clock.now() + 60s);
        ASSERT_TRUE(sync->lastError().value());
        EXPECT_EQ(reportNames(), (std::vector<std::string>{"sync: " + *sync->lastError().value()}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, SyncReplyTest,
    ::testing::Values(
        ReplyCase{"VersionRefused", {400, R"({"app_version":["too old"]})", {}, {}, false}, true},
        ReplyCase{"OtherRefusal", {400, R"({"events":["bad"]})", {}, {}, false}, false},
        ReplyCase{"NameInAnotherCase", {400, R"({"APP_VERSION":"x"})", {}, {}, false}, false},
        ReplyCase{"NameInAServerError",
                  {500, R"({"detail":"app_version lookup failed"})", {}, {}, false},
                  false},
        ReplyCase{"NoMinimumVersion", {200, R"({"accepted":1})", {}, {}, false}, false},
        ReplyCase{"AcceptedAsText",
                  {200, R"({"accepted":"1","minimum_app_version":"0.1"})", {}, {}, false},
                  false},
        ReplyCase{"NotJson", {200, "OK", {{"Content-Type", "text/plain"}}, {}, false}, false}),
    [](const auto& param) { return param.param.name; });

} // namespace
} // namespace larkvale
