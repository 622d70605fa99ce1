#include "LogFiles.h"
#include "StoragePrinters.h"
#include "Support/FileMode.h"
#include "Support/FileSizeLimit.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <sched.h>
#include <set>
#include <sys/stat.h>
#include <thread>

namespace larkvale {
namespace {

namespace fs = std::filesystem;
using LogFileTesting::Report;
using Support::TemporaryDirectory;

// What both log files do with real files, as a typed suite over their rows.
template <class Log> class LogFileTest : public ::testing::Test {
protected:
    using Row = typename Log::Row;
    using File = typename Log::Factory::File;

    static std::string lineOf(const Row& row) { return *JSONLines::encodeLine(row); }

    static std::vector<int> labels(const std::vector<Row>& rows) {
        return LogFileTesting::labels<Log>(rows);
    }

    // The labels of the rows among `bytes`' lines.
    static std::vector<int> labelsIn(std::string_view bytes) {
        std::vector<int> result;
        for (const auto& line : JSONLines::splitLines(bytes)) {
            if (const auto row = JSONLines::decodeLine<Row>(line)) {
                result.push_back(Log::label(*row));
            }
        }
        return result;
    }

    std::vector<int> stored(File& store) { return labels(Log::rows(store, contract::everything)); }
    std::vector<Row> rowsIn(File& store) { return Log::rows(store, contract::everything); }
    std::string contents() const { return TemporaryDirectory::contentsOf(file); }
    LogSyncState half() const { return factory.syncState.load().of(Log::log); }

    typename Log::Factory factory;
    fs::path file = Log::file(StorageLayout(factory.directory.path()));
};

TYPED_TEST_SUITE(LogFileTest, LogFileTesting::RowLogs, contract::LogNames);

TYPED_TEST(LogFileTest, OpeningPreparesAPrivateDirectoryAndEndsATornLastLine) {
    const fs::path directory = this->factory.directory / "store";
    const fs::path log = TypeParam::file(StorageLayout(directory));
    {
        const auto store = this->factory.openIn(directory, 0);
        EXPECT_EQ(Support::modeOf(directory), 0700u);
        EXPECT_EQ(store->fileURL(), log);
        EXPECT_EQ(store->readChunkSize(), TestFixture::File::defaultReadChunkSize);
        EXPECT_FALSE(fs::exists(log)) << "the first append creates the log";
    }

    const auto first = TypeParam::row(1, 0);
    const auto second = TypeParam::row(2, 60);
    TemporaryDirectory::put(log, this->lineOf(first) + "{\"torn");
    // A rewrite killed midway left its temporary file; a file merely named alike stays.
    const fs::path leftover = log.string() + ".rewrite-" + Uuid::random().string();
    TemporaryDirectory::put(leftover, this->lineOf(first));
    TemporaryDirectory::put(log.string() + ".rewrite-notes", "mine");

    const auto store = this->factory.openIn(directory, 256);
    EXPECT_EQ(TemporaryDirectory::contentsOf(log), this->lineOf(first) + "{\"torn\n");
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(log.string() + ".rewrite-notes"));

    // The next row is a line of its own; the torn bytes are skipped, then rewritten away.
    store->append(second);
    EXPECT_EQ(this->stored(*store), (std::vector{1, 2}));
    store->purge([](const auto&) { return false; });
    EXPECT_EQ(TemporaryDirectory::contentsOf(log), this->lineOf(first) + this->lineOf(second));
}

TYPED_TEST(LogFileTest, UnreadableLinesAreSkippedByReadsAndDroppedByRewrites) {
    const auto first = TypeParam::row(1, 0);
    const auto second = TypeParam::row(2, 60);
    const std::string unreadable = "not json\n\n{}\n[1]\n{\"date\":17}\n";
    // Spaced out as a hand edit may leave it: a row the rewrite keeps must keep its bytes.
    const std::string firstLine = "{ " + this->lineOf(first).substr(1);
    TemporaryDirectory::put(this->file, firstLine + unreadable + this->lineOf(second));
    auto store = this->factory.open();
    EXPECT_EQ(this->stored(*store), (std::vector{1, 2}));

    // Everything up to the second row was uploaded, the unreadable lines included.
    const auto tail = store->unsyncedTail();
    EXPECT_EQ(tail.data, this->contents());
    const std::uint64_t uploaded = firstLine.size() + unreadable.size();
    ASSERT_TRUE(store->advanceSyncCursor(uploaded, tail.generation));

    store->rewrite([](const auto& row) { return std::optional(row); });
    EXPECT_EQ(this->contents(), firstLine + this->lineOf(second));
    EXPECT_EQ(this->half().cursor, firstLine.size()) << "moved back by their bytes";
    EXPECT_EQ(this->half().generation, tail.generation + 1);
    EXPECT_EQ(store->unsyncedTail().data, this->lineOf(second));
}

TYPED_TEST(LogFileTest, EmptyLogReadsNothingAndARewriteChangesNothing) {
    TemporaryDirectory::put(this->file, "");
    auto store = this->factory.open();
    EXPECT_EQ(this->stored(*store), std::vector<int>{});
    EXPECT_EQ(store->unsyncedTail(), (SyncCursorLog::Tail{"", 0}));

    EXPECT_EQ(store->purge([](const auto&) { return true; }), RewriteOutcome::unchanged);
    EXPECT_EQ(this->contents(), "");
    EXPECT_EQ(store->unsyncedTail(), (SyncCursorLog::Tail{"", 0}));
    EXPECT_TRUE(this->factory.reports.empty());
}

TYPED_TEST(LogFileTest, RewriteMovesTheCursorByWhatLinesBeforeItLost) {
    auto store = this->factory.open();
    std::vector<typename TestFixture::Row> rows;
    for (const int label : {100, 101, 102, 103}) {
        rows.push_back(TypeParam::row(label, label));
        store->append(rows.back());
    }
    const auto before = store->unsyncedTail();
    const std::uint64_t firstTwo = this->lineOf(rows[0]).size() + this->lineOf(rows[1]).size();
    ASSERT_TRUE(store->advanceSyncCursor(firstTwo, before.generation));
    const auto read = store->unsyncedTail();

    // Row 100 loses two digits of its label, row 101 goes: both were uploaded.
    store->rewrite([](const auto& row) -> std::optional<typename TestFixture::Row> {
        const int label = TypeParam::label(row);
        if (label == 101) {
            return std::nullopt;
        }
        return label == 100 ? TypeParam::relabeled(row, 1) : row;
    });
    const auto shortened = TypeParam::relabeled(rows[0], 1);
    EXPECT_EQ(this->contents(),
              this->lineOf(shortened) + this->lineOf(rows[2]) + this->lineOf(rows[3]));
    EXPECT_EQ(this->half().cursor, this->lineOf(shortened).size());
    EXPECT_EQ(this->half().generation, before.generation + 1);

    // A batch cut from the tail read before the rewrite no longer fits the file.
    EXPECT_FALSE(store->advanceSyncCursor(read.data.size(), read.generation));
    const auto after = store->unsyncedTail();
    EXPECT_EQ(after.data, this->lineOf(rows[2]) + this->lineOf(rows[3]));
    EXPECT_TRUE(store->advanceSyncCursor(after.data.size(), after.generation));
    EXPECT_EQ(store->unsyncedTail().data, "");
}

TYPED_TEST(LogFileTest, LogReplacedByAShorterOneIsUploadedAgainFromItsStart) {
    auto store = this->factory.open();
    store->append(TypeParam::row(1, 0));
    store->append(TypeParam::row(2, 60));
    const auto tail = store->unsyncedTail();
    ASSERT_TRUE(store->advanceSyncCursor(tail.data.size(), tail.generation));

    const std::string replacement = this->lineOf(TypeParam::row(3, 120));
    TemporaryDirectory::put(this->factory.directory / "other", replacement);
    fs::rename(this->factory.directory / "other", this->file);
    EXPECT_EQ(store->unsyncedTail(), (SyncCursorLog::Tail{replacement, tail.generation}));
    EXPECT_EQ(this->half().cursor, 0u);
}

TYPED_TEST(LogFileTest, FailuresThatLoseRowsAreReportedOthersAreNot) {
    auto store = this->factory.open();
    const std::string context =
        std::string(TypeParam::name) == "EventStore" ? "EventLogFile" : "SessionMinuteLogFile";
    std::vector<Report> expected;

    const auto unencodable = TypeParam::unencodable();
    if (unencodable) {
        store->append(*unencodable);
        EXPECT_FALSE(fs::exists(this->file));
        expected.push_back({"A row could not be encoded and was not stored", context});
    }

    store->append(TypeParam::row(1, 0));
    store->flush();
    const std::string written = this->contents();
    if (unencodable) {
        // A row a rewrite cannot store stays as it was rather than vanish.
        store->rewrite([&](const auto&) { return unencodable; });
        EXPECT_EQ(this->contents(), written);
        expected.push_back(
            {"A rewritten row could not be encoded; the row was kept as it was", context});
    }
    const auto generation = this->half().generation;
    {
        // The disk is full: neither the next row nor a rewritten log fits.
        const Support::FileSizeLimit full(written.size());
        store->append(TypeParam::row(2, 60));
        store->flush();
        store->rewrite([](const auto& row) { return TypeParam::relabeled(row, 30); });
    }
    expected.push_back({"A row could not be appended", context});
    expected.push_back({"The log could not be rewritten", context});
    EXPECT_EQ(this->contents(), written);
    EXPECT_EQ(this->half().generation, generation);

    // Nothing to read and nothing to rewrite is no failure.
    fs::remove(this->file);
    EXPECT_EQ(this->stored(*store), std::vector<int>{});
    store->purge([](const auto&) { return true; });
    EXPECT_EQ(store->unsyncedTail(), (SyncCursorLog::Tail{"", generation}));
    EXPECT_EQ(this->factory.reports, expected);
}

TYPED_TEST(LogFileTest, WhatIsNoRegularLogFailsAtOnceIsReportedAndCreatesNothing) {
    const TemporaryDirectory elsewhere;
    const fs::path outside = elsewhere / "outside.jsonl";
    const std::string outsideBytes = this->lineOf(TypeParam::row(9, 0));
    const struct {
        const char* name;
        std::function<void()> place;
    } cases[] = {
        {"dangling symlink", [&] { fs::create_symlink(outside, this->file); }},
        {"symlink to a file",
         [&] {
             TemporaryDirectory::put(outside, outsideBytes);
             fs::create_symlink(outside, this->file);
         }},
        // Opening a FIFO for reading would wait for a writer, with the log's lock held.
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(this->file.c_str(), 0600), 0); }},
        {"directory", [&] { fs::create_directory(this->file); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(this->file);
        fs::remove(outside);
        this->factory.reports.clear();
        c.place();
        auto store = this->factory.open();

        store->append(TypeParam::row(1, 0));
        EXPECT_EQ(this->stored(*store), std::vector<int>{});
        EXPECT_EQ(store->unsyncedTail().data, "");
        EXPECT_FALSE(store->advanceSyncCursor(0, 0));
        EXPECT_EQ(store->purge([](const auto&) { return true; }), RewriteOutcome::failed);

        EXPECT_EQ(fs::exists(outside) ? TemporaryDirectory::contentsOf(outside) : "",
                  std::string(c.name) == "symlink to a file" ? outsideBytes : "")
            << "nothing written outside the storage directory";
        const std::set<std::string> messages = [&] {
            std::set<std::string> result;
            for (const auto& report : this->factory.reports) {
                result.insert(report.message);
            }
            return result;
        }();
        EXPECT_EQ(messages, (std::set<std::string>{"A row could not be appended",
                                                   "The log could not be opened",
                                                   "The log could not be rewritten"}));
    }
}

// A power loss can leave a run of NUL bytes where the file system had allocated space: far
// longer than any row, and without a line feed until the next start ends the torn line.
TYPED_TEST(LogFileTest, ARunOfNulBytesLeftByACrashIsPassedOverEverywhere) {
    const std::string first = this->lineOf(TypeParam::row(1, 0));
    const std::string damage(3 * JSONLines::maximumLineLength, '\0');
    TemporaryDirectory::put(this->file, first + damage);
    auto store = this->factory.open(256);
    store->append(TypeParam::row(2, 60));
    EXPECT_EQ(this->stored(*store), (std::vector{1, 2}));

    // The upload takes the rows and passes over the damage without holding it.
    const auto head = store->unsyncedTail(4096);
    EXPECT_EQ(this->labelsIn(head.data), std::vector{1});
    ASSERT_TRUE(store->advanceSyncCursor(head.data.size(), head.generation));
    const auto rest = store->unsyncedTail(4096);
    EXPECT_EQ(this->labelsIn(rest.data), std::vector{2});
    EXPECT_LT(rest.data.size(), std::size_t{4096});
    ASSERT_TRUE(store->advanceSyncCursor(rest.data.size(), rest.generation));

    // A rewrite drops the damage and keeps the upload where it was: everything is sent.
    EXPECT_EQ(store->purge([](const auto&) { return false; }), RewriteOutcome::rewritten);
    EXPECT_EQ(this->labelsIn(this->contents()), (std::vector{1, 2}));
    EXPECT_EQ(this->contents().find('\0'), std::string::npos);
    EXPECT_EQ(store->unsyncedTail().data, "");
    EXPECT_TRUE(this->factory.reports.empty());
}

// A rewrite reads and writes the bulk of the log without its lock: rows appended and
// uploads made meanwhile go on at once, and the rewrite still carries both exactly.
TYPED_TEST(LogFileTest, AppendsAndUploadsDuringARewriteNeitherWaitNorGetLost) {
    auto store = this->factory.open(256);
    for (int label = 1; label <= 3; ++label) {
        store->append(TypeParam::row(label, label * 60));
    }
    const auto before = store->unsyncedTail();
    const std::size_t firstTwo =
        this->lineOf(TypeParam::row(1, 60)).size() + this->lineOf(TypeParam::row(2, 120)).size();

    constexpr int lastLabel = 60;
    std::promise<bool> done;
    std::jthread meanwhile;
    bool waitedForTheRewrite = false;
    const auto outcome = store->purge([&](const auto& row) {
        if (!meanwhile.joinable()) {
            meanwhile = std::jthread([&] {
                // More than the last step takes under the lock: most are carried before it.
                for (int label = 4; label <= lastLabel; ++label) {
                    store->append(TypeParam::row(label, label * 60));
                }
                done.set_value(
                    static_cast<bool>(store->advanceSyncCursor(firstTwo, before.generation)));
            });
            // Only a deadlock makes this wait long: the lock would be held by this rewrite.
            auto future = done.get_future();
            waitedForTheRewrite =
                future.wait_for(std::chrono::seconds(60)) != std::future_status::ready;
            if (!waitedForTheRewrite) {
                EXPECT_TRUE(future.get()) << "rows 1 and 2 uploaded during the rewrite";
            }
        }
        // Rows appended meanwhile go through the purge too.
        return TypeParam::label(row) == 1 || TypeParam::label(row) == 5;
    });
    meanwhile.join();
    EXPECT_FALSE(waitedForTheRewrite);
    EXPECT_EQ(outcome, RewriteOutcome::rewritten);
    std::vector<int> kept = {2, 3, 4};
    std::string notUploaded;
    for (int label = 6; label <= lastLabel; ++label) {
        kept.push_back(label);
    }
    EXPECT_EQ(this->stored(*store), kept);
    const auto rows = this->rowsIn(*store);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        notUploaded += this->lineOf(rows[i]);
    }
    EXPECT_EQ(store->unsyncedTail(), (SyncCursorLog::Tail{notUploaded, before.generation + 1}))
        << "row 2 was uploaded; row 1 is gone";
}

// A rewrite's bulk starts at idle priority; once a purge the user waits for begins, the rest
// of it goes on its caller, which the purge would otherwise wait behind.
TYPED_TEST(LogFileTest, ALongRewriteAwaitedMidwayEndsOnItsCallerWhole) {
    std::string bytes;
    int count = 0;
    while (bytes.size() < 3 * TestFixture::File::stepBytes) {
        ++count;
        bytes += this->lineOf(TypeParam::row(count, count * 60)) + "\n";
    }
    fs::create_directories(this->file.parent_path());
    TemporaryDirectory::put(this->file, bytes);
    auto store = this->factory.open(256);

    std::promise<void> firstReached;
    std::promise<void> firstGoesOn;
    auto goesOn = firstGoesOn.get_future();
    std::thread::id firstThread;
    std::thread::id lastThread;
    std::thread::id caller;
    RewriteOutcome outcome = RewriteOutcome::failed;
    std::jthread rewriting([&] {
        caller = std::this_thread::get_id();
        outcome = store->rewrite([&](const auto& row) {
            const int label = TypeParam::label(row);
            if (label == 1) {
                firstThread = std::this_thread::get_id();
                firstReached.set_value();
                goesOn.wait();
            } else if (label == count) {
                lastThread = std::this_thread::get_id();
            }
            return std::optional(TypeParam::relabeled(row, label + count));
        });
    });
    firstReached.get_future().wait();
    {
        const IdlePriority::Awaited awaited;
        firstGoesOn.set_value();
        rewriting.join();
    }
    EXPECT_EQ(outcome, RewriteOutcome::rewritten);
    EXPECT_NE(firstThread, caller);
    EXPECT_EQ(lastThread, caller);
    std::vector<int> expected;
    for (int label = 1; label <= count; ++label) {
        expected.push_back(label + count);
    }
    EXPECT_EQ(this->stored(*store), expected);
}

// The last step of a rewrite holds the log's lock, and a write can stall on the disk for as
// long: an append made meanwhile returns at once, and its row lands after every row before
// it, ahead of what any later read sees. The bulk runs at idle priority, the step under the
// lock at the caller's: a thread the machine may starve never holds what others wait for.
TYPED_TEST(LogFileTest, AnAppendReturnsWhileTheLogIsLockedAndLandsInOrder) {
    auto store = this->factory.open(256);
    store->append(TypeParam::row(1, 60));
    const int ownPolicy = ::sched_getscheduler(0);
    int bulkPolicy = -1;
    int lastStepPolicy = -1;
    std::promise<void> bulkReached;
    std::promise<void> bulkGoesOn;
    std::promise<void> lastStepReached;
    std::promise<void> lastStepGoesOn;
    auto goesOn = bulkGoesOn.get_future();
    auto lastGoesOn = lastStepGoesOn.get_future();
    std::jthread rewriting([&] {
        store->rewrite([&](const auto& row) {
            if (TypeParam::label(row) == 1) {
                bulkPolicy = ::sched_getscheduler(0);
                bulkReached.set_value();
                goesOn.wait();
            } else if (TypeParam::label(row) == 2) {
                // Appended during the bulk, so met by the last step, under the lock.
                lastStepPolicy = ::sched_getscheduler(0);
                lastStepReached.set_value();
                lastGoesOn.wait();
            }
            return std::optional(TypeParam::relabeled(row, TypeParam::label(row) + 10));
        });
    });
    bulkReached.get_future().wait();
    store->append(TypeParam::row(2, 120));
    store->flush();
    bulkGoesOn.set_value();
    lastStepReached.get_future().wait();

    // Only an append that waits for the lock makes this wait long.
    auto appended = std::async(std::launch::async, [&] { store->append(TypeParam::row(3, 180)); });
    const bool returned = appended.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    lastStepGoesOn.set_value();
    rewriting.join();
    EXPECT_TRUE(returned) << "the append waited for the rewrite's lock";
    EXPECT_EQ(this->stored(*store), (std::vector{11, 12, 3}));
    EXPECT_EQ(bulkPolicy, SCHED_IDLE);
    EXPECT_EQ(lastStepPolicy, ownPolicy);
}

// Writers append, a purge runs again and again, and an uploader cuts batches at line ends
// and advances the cursor by them, all at once: no row may be lost, reordered, or skipped by
// the upload.
TYPED_TEST(LogFileTest, AppendsRacingRewritesAndUploadsLoseNothing) {
    constexpr int writers = 3;
    constexpr int perWriter = 40;
    auto store = this->factory.open(512);
    std::atomic<bool> writing = true;
    std::multiset<int> uploaded;

    const auto upload = [&] {
        const auto tail = store->unsyncedTail();
        const std::size_t complete = tail.data.rfind('\n') + 1; // 0 when there is none
        if (complete > 0 && store->advanceSyncCursor(complete, tail.generation)) {
            for (const int label : this->labelsIn(tail.data.substr(0, complete))) {
                uploaded.insert(label);
            }
        }
    };
    std::jthread uploader([&] {
        while (writing) {
            upload();
        }
    });
    std::jthread rewriter([&] {
        while (writing) {
            // Lines change length, so every rewrite moves the cursor.
            store->rewrite(
                [](const auto& row) { return TypeParam::relabeled(row, -TypeParam::label(row)); });
        }
    });
    contract::readWhileWriting(
        writers, perWriter,
        [&](int writer, int index) { store->append(TypeParam::row(writer * 1000 + index, index)); },
        [] {});
    writing = false;
    uploader.join();
    rewriter.join();
    upload();

    // Labels are stored positive or negative, as the last rewrite left them.
    std::vector<int> labels;
    for (const int label : this->stored(*store)) {
        labels.push_back(label < 0 ? -label : label);
    }
    EXPECT_EQ(labels.size(), std::size_t{writers * perWriter});
    EXPECT_TRUE(contract::inWriterOrder(labels, writers, perWriter));
    std::set<int> missing(labels.begin(), labels.end());
    for (const int label : uploaded) {
        missing.erase(label < 0 ? -label : label);
    }
    EXPECT_EQ(missing, std::set<int>{}) << "rows the upload skipped";
    EXPECT_EQ(store->unsyncedTail().data, "");
}

TEST(LogFiles, AMinuteWithoutAZoneTakesTheZoneCurrentAtEachRead) {
    LogFileTesting::SessionMinuteLogFileFactory factory;
    const std::string line = R"({"sessionIdentifier":"3F2504E0-4F89-41D3-9A0C-0305E82C3301",)"
                             R"("minuteStart":"2024-06-01T12:05:00Z"})"
                             "\n";
    TemporaryDirectory::put(StorageLayout(factory.directory.path()).minutesURL(), line);
    const auto log = factory.open();
    for (const char* zone : {"Asia/Tokyo", "America/New_York"}) {
        factory.currentTimeZone = zone;
        const auto rows = log->minutes(contract::everything);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].timezone, zone);
    }
    log->rewrite([](const SessionMinute& row) { return std::optional(row); });
    EXPECT_EQ(TemporaryDirectory::contentsOf(log->fileURL()), line) << "kept as it was";
}

TEST(LogFiles, ALogIsAlwaysToldWhereItsFailuresGo) {
    const TemporaryDirectory directory;
    SyncStateFile syncState(directory.path());
    EXPECT_THROW(EventLogFile(directory.path(), 256, syncState, {}), std::invalid_argument);
    EXPECT_THROW(SessionMinuteLogFile(directory.path(), 256, syncState, {}, {}),
                 std::invalid_argument);
}

TEST(LogFiles, EachLogKeepsToItsOwnHalfOfTheSyncState) {
    const TemporaryDirectory directory;
    SyncStateFile syncState(directory.path());
    std::vector<std::string> reports;
    const LogFailureReport keep = [&](std::string_view message, auto, auto) {
        reports.emplace_back(message);
    };
    EventLogFile events(directory.path(), 256, syncState, keep);
    SessionMinuteLogFile minutes(directory.path(), 256, syncState, keep, {});
    events.append(LogFileTesting::EventLogRows::row(1, 0));
    minutes.append(LogFileTesting::SessionMinuteLogRows::row(1, 0));
    minutes.append(LogFileTesting::SessionMinuteLogRows::row(2, 60));

    const auto minutesTail = minutes.unsyncedTail();
    const auto eventsTail = events.unsyncedTail();
    ASSERT_TRUE(events.advanceSyncCursor(eventsTail.data.size(), eventsTail.generation));
    events.purge([](const Event&) { return true; });

    // A rewrite of the event log leaves the minutes' upload alone.
    const std::size_t firstMinute = minutesTail.data.find('\n') + 1;
    EXPECT_TRUE(minutes.advanceSyncCursor(firstMinute, minutesTail.generation));
    const SyncState state = syncState.load();
    EXPECT_EQ(state.eventsCursor, 0u);
    EXPECT_EQ(state.rewriteGeneration, 1);
    EXPECT_EQ(state.minutesCursor, firstMinute);
    EXPECT_EQ(state.minutesRewriteGeneration, 0);
    EXPECT_TRUE(reports.empty());
}

} // namespace
} // namespace larkvale
