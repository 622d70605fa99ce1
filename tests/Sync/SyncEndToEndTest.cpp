// Whole backlogs through real threads, real log files and the loopback backend, with the
// backend failing, dropping the connection, or the log being purged mid-upload.
#include "SyncFixture.h"

#include <filesystem>
#include <future>

namespace larkvale {
namespace {

// Big enough for a few batches, small enough that each log takes several pieces.
constexpr std::size_t piece = 400 * 1024;

class SyncEndToEnd : public SyncFixture {
protected:
    void SetUp() override {
        SyncFixture::SetUp();
        useThreads();
        makeSync(true, piece);
    }

    void expectAllUploaded() {
        EXPECT_EQ(events.unsyncedTail().data, "");
        EXPECT_EQ(minutes.unsyncedTail().data, "");
    }

    static std::vector<std::size_t> fullBatchesThen(std::size_t rows) {
        std::vector<std::size_t> sizes(rows / 500, 500);
        if (rows % 500 != 0) {
            sizes.push_back(rows % 500);
        }
        return sizes;
    }

    static SyncBackend::Fault serverError() {
        return {{500, R"({"detail":"Internal server error"})", {}, {}, false}, false};
    }
};

TEST_F(SyncEndToEnd, ABacklogUploadsInFullBatchesAndTheBackendHoldsEachRowOnce) {
    const auto eventIds = appendEvents(3210);
    const auto minuteKeys = appendMinutes(1740);
    ASSERT_GT(std::filesystem::file_size(events.fileURL()), piece);
    ASSERT_GT(std::filesystem::file_size(minutes.fileURL()), 2 * piece);

    sync->start();
    settle();
    EXPECT_EQ(syncBackend.uploadSizes(SyncBackend::eventsPath), fullBatchesThen(3210));
    EXPECT_EQ(syncBackend.uploadSizes(SyncBackend::minutesPath), fullBatchesThen(1740));
    EXPECT_EQ(keysOf(syncBackend.events()), sorted(eventIds));
    EXPECT_EQ(keysOf(syncBackend.minutes()), sorted(minuteKeys));
    EXPECT_EQ(syncBackend.rowsTaken(SyncBackend::eventsPath), 3210u) << "nothing sent twice";
    EXPECT_EQ(syncBackend.rowsTaken(SyncBackend::minutesPath), 1740u);
    EXPECT_EQ(sync->lastSyncedCount().value(), 3210);
    EXPECT_EQ(sync->lastSyncedMinuteCount().value(), 1740);
    expectAllUploaded();

    // The wire form as it arrives.
    const auto first = syncBackend.events().at(eventIds[0]);
    EXPECT_EQ(Json::requiredString(first, "kind"), "session_start");
    EXPECT_EQ(Json::requiredString(first, "start_reason"), "app_switch");
    EXPECT_FALSE(first.contains("blocked"));
    EXPECT_EQ(Json::requiredInt64(syncBackend.minutes().at(minuteKeys[0]), "mouse_distance"), 11);
}

TEST_F(SyncEndToEnd, AServerErrorMidBacklogLosesNothingAndResendsNothingTaken) {
    const auto eventIds = appendEvents(1600);
    const auto minuteKeys = appendMinutes(700);
    syncBackend.intercept(
        [](const SyncBackend::Upload& upload) -> std::optional<SyncBackend::Fault> {
            if (upload.path == SyncBackend::eventsPath && upload.number == 3) {
                return serverError();
            }
            return std::nullopt;
        });
    sync->start();
    settle();
    EXPECT_EQ(syncBackend.events().size(), 1000u) << "the batches before the failure stay sent";
    EXPECT_TRUE(syncBackend.minutes().empty());
    EXPECT_EQ(sync->consecutiveFailures(), 1);

    advance(60);
    EXPECT_EQ(keysOf(syncBackend.events()), sorted(eventIds));
    EXPECT_EQ(keysOf(syncBackend.minutes()), sorted(minuteKeys));
    EXPECT_EQ(syncBackend.rowsTaken(SyncBackend::eventsPath), 1600u);
    EXPECT_EQ(sync->lastError().value(), std::nullopt);
    expectAllUploaded();
}

TEST_F(SyncEndToEnd, AConnectionDroppedAfterTheBackendKeptTheRowsLosesAndDoublesNothing) {
    const auto eventIds = appendEvents(1200);
    syncBackend.intercept(
        [](const SyncBackend::Upload& upload) -> std::optional<SyncBackend::Fault> {
            if (upload.number == 2) {
                return SyncBackend::Fault{{200, "{}", {}, {}, true}, true};
            }
            return std::nullopt;
        });
    sync->start();
    settle();
    ASSERT_TRUE(sync->lastError().value());
    EXPECT_EQ(sync->consecutiveFailures(), 1);

    advance(60);
    EXPECT_EQ(keysOf(syncBackend.events()), sorted(eventIds));
    EXPECT_EQ(sync->consecutiveFailures(), 0);
    expectAllUploaded();
}

TEST_F(SyncEndToEnd, APurgeWhileAnUploadAwaitsItsReplyLosesNothingThatRemains) {
    const auto eventIds = appendEvents(1500);
    const auto minuteKeys = appendMinutes(40);
    // Rows 0 to 699 go, taking the second batch's first rows with them; rows 1000 to 1099,
    // not sent yet, too.
    const auto purged = [&](const Event& row) {
        const auto number = row.date - event(0).date;
        return number < std::chrono::seconds(700) ||
               (number >= std::chrono::seconds(1000) && number < std::chrono::seconds(1100));
    };
    syncBackend.intercept(
        [&](const SyncBackend::Upload& upload) -> std::optional<SyncBackend::Fault> {
            if (upload.path == SyncBackend::eventsPath && upload.number == 2) {
                events.purge(purged);
            }
            return std::nullopt;
        });
    sync->start();
    settle();
    // The second batch's advance is refused: no third event batch, the minutes go on.
    EXPECT_EQ(syncBackend.uploadSizes(SyncBackend::eventsPath),
              (std::vector<std::size_t>{500, 500}));
    EXPECT_EQ(keysOf(syncBackend.minutes()), sorted(minuteKeys));
    EXPECT_EQ(sync->lastError().value(), std::nullopt);
    EXPECT_TRUE(sync->lastSyncDate().value());

    advance(60);
    std::vector<std::string> remaining;
    for (int i = 700; i < 1500; ++i) {
        if (i < 1000 || i >= 1100) {
            remaining.push_back(eventIds[static_cast<std::size_t>(i)]);
        }
    }
    const auto held = syncBackend.events();
    for (const auto& id : remaining) {
        EXPECT_TRUE(held.contains(id)) << id;
    }
    // Read again from the purged file: the rows of the refused batch that remain, then
    // the rest.
    EXPECT_EQ(syncBackend.uploadSizes(SyncBackend::eventsPath),
              (std::vector<std::size_t>{500, 500, 500, 200}));
    expectAllUploaded();
}

// Quitting while a long backlog uploads waits for one request, not for the backlog.
TEST_F(SyncEndToEnd, AManagerGoneMidCycleStopsAfterTheRequestInFlight) {
    appendEvents(1500);
    std::promise<void> inFlight;
    std::promise<void> goesOn;
    auto release = goesOn.get_future().share();
    syncBackend.intercept([&, release](const SyncBackend::Upload& upload) {
        if (upload.number == 1) {
            inFlight.set_value();
            release.wait();
        }
        return std::optional<SyncBackend::Fault>();
    });
    sync->syncNow();
    inFlight.get_future().wait();
    sync.reset();
    goesOn.set_value();
    settle();

    EXPECT_EQ(syncBackend.uploadSizes(SyncBackend::eventsPath), (std::vector<std::size_t>{500}));
    // The batch that was answered keeps its advance; the rest waits for the next launch.
    const std::string rest = events.unsyncedTail().data;
    EXPECT_EQ(std::count(rest.begin(), rest.end(), '\n'), 1000);
}

TEST_F(SyncEndToEnd, AVersionRefusalClosesTheGateAndStopsSyncing) {
    syncBackend.refuseAppVersion(runningVersion);
    appendEvents(700);
    const auto tail = events.unsyncedTail();
    sync->start();
    settle();
    EXPECT_TRUE(updateControl.updateRequired().value());
    EXPECT_EQ(sync->lastError().value(), UpdateControl::defaultMessage);

    appendMinutes(3);
    advance(3600);
    EXPECT_EQ(uploads().size(), 1u);
    EXPECT_EQ(events.unsyncedTail(), tail);
    EXPECT_TRUE(reportNames().empty());
}

} // namespace
} // namespace larkvale
