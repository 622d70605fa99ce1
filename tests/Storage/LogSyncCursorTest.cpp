#include "Storage/LogSyncCursor.h"

#include "LineTransforms.h"
#include "Storage/LogRewriter.h"
#include "StoragePrinters.h"
#include "Support/FileSizeLimit.h"
#include "Support/TemporaryDirectory.h"

#include <cctype>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>

namespace larkvale {
namespace {

namespace fs = std::filesystem;
using Support::TemporaryDirectory;
using Tail = SyncCursorLog::Tail;

// Same lengths, other bytes: a rewrite that replaces the file without moving any line.
std::optional<std::string> upper(std::string_view line) {
    std::string result(line);
    for (char& c : result) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return result;
}

std::optional<std::string> dropA(std::string_view line) {
    return line == "a" ? std::nullopt : std::optional<std::string>(line);
}

class LogSyncCursorTest : public ::testing::Test {
protected:
    LogSyncCursorTest() { TemporaryDirectory::put(eventsLog, "a\nbb\nccc\n"); }

    void append(std::string_view bytes) { JSONLines::appendLine(bytes, eventsLog); }

    // Puts another file with `contents` in the log's place, as a rewrite would.
    void replaceLog(std::string_view contents) {
        TemporaryDirectory::put(directory / "replacement", contents);
        fs::rename(directory / "replacement", eventsLog);
    }

    TemporaryDirectory directory;
    fs::path eventsLog = directory / "events.jsonl";
    SyncStateFile syncState{directory.path()};
    LogSyncCursor events{eventsLog, syncState, SyncedLog::events};
};

TEST_F(LogSyncCursorTest, AdvancedCursorLeavesOnlyWhatCameAfterTheUploadedLines) {
    EXPECT_EQ(events.unsyncedTail(), (Tail{"a\nbb\nccc\n", 0}));
    EXPECT_TRUE(events.advance(5, 0));
    append("dddd\n");
    EXPECT_EQ(events.unsyncedTail(), (Tail{"ccc\ndddd\n", 0}));

    // A torn last line stays in the tail until its line feed arrives.
    EXPECT_TRUE(events.advance(9, 0));
    std::ofstream(eventsLog, std::ios::app) << "ee";
    EXPECT_EQ(events.unsyncedTail(), (Tail{"ee", 0}));
    EXPECT_EQ(syncState.load().eventsCursor, 14u);
}

TEST_F(LogSyncCursorTest, BoundedTailEndsAtALineEndAndHoldsAtLeastOneWholeLine) {
    const std::string longLine = std::string(200'000, 'x') + "\n";
    append(longLine);
    const struct {
        std::size_t maxBytes;
        std::string expected;
        bool reachesEnd;
    } cases[] = {
        {0, "a\n", false},
        {1, "a\n", false},
        {4, "a\n", false},
        {6, "a\nbb\n", false},
        {9, "a\nbb\nccc\n", false},
        {10, "a\nbb\nccc\n", false},
        {std::numeric_limits<std::size_t>::max(), "a\nbb\nccc\n" + longLine, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxBytes);
        EXPECT_EQ(events.unsyncedTail(c.maxBytes), (Tail{c.expected, 0, c.reachesEnd}));
    }

    // A line longer than the bound comes whole, however many reads that takes.
    ASSERT_TRUE(events.advance(9, 0));
    EXPECT_EQ(events.unsyncedTail(10), (Tail{longLine, 0}));
    // Bytes after the last line feed come only with everything before them.
    ASSERT_TRUE(events.advance(longLine.size(), 0));
    std::ofstream(eventsLog, std::ios::app) << "dd\nee";
    EXPECT_EQ(events.unsyncedTail(4), (Tail{"dd\n", 0, false}));
    EXPECT_EQ(events.unsyncedTail(5), (Tail{"dd\nee", 0}));
    ASSERT_TRUE(events.advance(3, 0));
    EXPECT_EQ(events.unsyncedTail(1), (Tail{"ee", 0}));
}

TEST_F(LogSyncCursorTest, AdvanceRefusesBytesThatDoNotEndOnALineInThisFile) {
    events.unsyncedTail();
    EXPECT_FALSE(events.advance(3, 0));  // inside "bb"
    EXPECT_FALSE(events.advance(10, 0)); // beyond the end
    EXPECT_FALSE(events.advance(2, 1));  // another generation
    EXPECT_EQ(syncState.load().eventsCursor, 0u);

    // Measured on a file that has since been replaced: its bytes mean nothing here.
    replaceLog("a\nbb\nccc\n");
    EXPECT_FALSE(events.advance(2, 0));
    EXPECT_EQ(syncState.load().eventsCursor, 0u);
}

TEST_F(LogSyncCursorTest, RewriteCarriesTheCursorAndRefusesAdvancesOfTheOlderTail) {
    const Tail before = events.unsyncedTail();
    ASSERT_TRUE(events.advance(5, before.generation)); // "a" and "bb" uploaded

    const Tail read = events.unsyncedTail();
    ASSERT_TRUE(events.rewrite(dropA));
    EXPECT_FALSE(events.advance(read.data.size(), read.generation));

    EXPECT_EQ(TemporaryDirectory::contentsOf(eventsLog), "bb\nccc\n");
    EXPECT_EQ(events.unsyncedTail(), (Tail{"ccc\n", 1}));
    EXPECT_TRUE(events.advance(4, 1));
    EXPECT_EQ(events.unsyncedTail(), (Tail{"", 1}));
}

TEST_F(LogSyncCursorTest, UntrustedCursorRestartsTheUploadAtTheBeginning) {
    const struct {
        const char* name;
        std::function<void()> damage;
    } cases[] = {
        {"cursor inside a line",
         [&] { syncState.update([](SyncState& s) { return s.eventsCursor = 3, true; }); }},
        {"log replaced by a shorter one", [&] { replaceLog("a\n"); }},
        // A crash after a rewrite's rename and before its cursor was saved: the new file is
        // as long and the cursor still at a line start, but it was measured on the old one.
        {"log replaced without its cursor", [&] { LogRewriter::rewrite(eventsLog, 5, upper); }},
    };
    // The damage is met by the next upload, or by a rewrite that must not carry the cursor.
    for (const bool rewrittenFirst : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(rewrittenFirst ? "rewritten first" : "read first");
            syncState.save(SyncState{});
            TemporaryDirectory::put(eventsLog, "a\nbb\nccc\n");
            ASSERT_TRUE(events.advance(5, events.unsyncedTail().generation));

            c.damage();
            if (rewrittenFirst) {
                ASSERT_TRUE(events.rewrite([](auto line) { return std::string(line) + "+"; }));
            }
            const Tail tail = events.unsyncedTail();
            EXPECT_EQ(tail.data, TemporaryDirectory::contentsOf(eventsLog));
            EXPECT_EQ(tail.generation, rewrittenFirst ? 1 : 0);
            EXPECT_EQ(syncState.load().eventsCursor, 0u);
            EXPECT_TRUE(events.advance(tail.data.size(), tail.generation));
        }
    }
}

TEST_F(LogSyncCursorTest, CursorWithoutAFileIdentityIsTrustedOnlyAtALineStart) {
    TemporaryDirectory::put(syncState.fileURL(), R"({"eventsCursor":5,"rewriteGeneration":2})");
    EXPECT_EQ(events.unsyncedTail(), (Tail{"ccc\n", 2}));
    EXPECT_TRUE(syncState.load().eventsFileIdentifier);

    TemporaryDirectory::put(syncState.fileURL(), R"({"eventsCursor":4})");
    EXPECT_EQ(events.unsyncedTail(), (Tail{"a\nbb\nccc\n", 0}));
}

TEST_F(LogSyncCursorTest, AdvanceWhoseSaveFailedReportsFailureAndTheRowsComeAgain) {
    const Tail tail = events.unsyncedTail();
    {
        // The disk is full: the new sync state cannot be written.
        const Support::FileSizeLimit full(8);
        EXPECT_FALSE(events.advance(5, tail.generation));
    }
    EXPECT_EQ(syncState.load().eventsCursor, 0u);
    EXPECT_EQ(events.unsyncedTail(), tail);
}

TEST_F(LogSyncCursorTest, EachLogMovesOnlyItsOwnHalf) {
    const fs::path minutesLog = directory / "minutes.jsonl";
    TemporaryDirectory::put(minutesLog, "m1\nm2\n");
    const LogSyncCursor minutes(minutesLog, syncState, SyncedLog::minutes);
    const Tail minutesTail = minutes.unsyncedTail();
    events.unsyncedTail();
    ASSERT_TRUE(events.advance(2, 0));

    ASSERT_TRUE(events.rewrite(dropA));
    EXPECT_TRUE(minutes.advance(3, minutesTail.generation));
    EXPECT_FALSE(minutes.rewrite(keepEveryLine)) << "nothing to change: the log stays as it is";
    EXPECT_TRUE(minutes.rewrite(upper));

    const SyncState state = syncState.load();
    EXPECT_EQ(state.of(SyncedLog::events).cursor, 0u);
    EXPECT_EQ(state.of(SyncedLog::events).generation, 1);
    EXPECT_EQ(state.of(SyncedLog::minutes).cursor, 3u);
    EXPECT_EQ(state.of(SyncedLog::minutes).generation, 1);
}

TEST_F(LogSyncCursorTest, MissingLogHasAnEmptyTailAndCannotBeRewritten) {
    syncState.save(SyncState{0, 0, 4, 0});
    fs::remove(eventsLog);
    EXPECT_EQ(events.unsyncedTail(), (Tail{"", 4}));
    EXPECT_FALSE(events.advance(0, 4));
    EXPECT_FALSE(events.rewrite(keepEveryLine));
    EXPECT_EQ(syncState.load(), (SyncState{0, 0, 4, 0}));
}

} // namespace
} // namespace larkvale
