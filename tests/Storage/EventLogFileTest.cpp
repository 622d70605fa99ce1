#include "LogFiles.h"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

namespace fs = std::filesystem;
using LogFileTesting::EventLogRows;
using Support::TemporaryDirectory;

class EventLogFileTest : public ::testing::Test {
protected:
    Event append(int label, std::int64_t second) {
        auto event = EventLogRows::row(label, second);
        store->append(event);
        // In the file, where a second instance over it reads too.
        store->flush();
        return event;
    }

    static std::string lineOf(const Event& event) { return *JSONLines::encodeLine(event); }

    static std::vector<int> labels(const std::vector<Event>& events) {
        return LogFileTesting::labels<EventLogRows>(events);
    }

    std::vector<int> page(EventLogFile& log, const std::optional<Event>& before, int limit) {
        return labels(log.events(before, limit));
    }

    // Appends raw bytes, as another writer would.
    void write(std::string_view bytes) { std::ofstream(file, std::ios::app) << bytes; }

    LogFileTesting::EventLogFileFactory factory;
    fs::path file = StorageLayout(factory.directory.path()).eventsURL();
    // A chunk shorter than a line: every backward step has to widen its window.
    std::shared_ptr<EventLogFile> store = factory.open(100);
};

TEST_F(EventLogFileTest, TextSetToInvalidUtf8AfterConstructionIsStoredCleanedAndSurvives) {
    auto event = EventLogRows::row(1, 0);
    event.title = "caf\xE9";
    event.app = std::string("\xFF") + "App";
    store->append(event);
    auto kept = EventLogRows::row(2, 60);
    store->append(kept);

    event.title = "caf\xEF\xBF\xBD";
    event.app = "\xEF\xBF\xBD"
                "App";
    EXPECT_EQ(store->events(contract::everything), (std::vector{event, kept}));
    store->purge([](const Event& row) { return row.app == "gone"; });
    EXPECT_EQ(store->events(contract::everything), (std::vector{event, kept}))
        << "a rewrite keeps the row";
}

TEST_F(EventLogFileTest, PagesWalkBackAcrossChunksWhileRowsArrive) {
    for (int label = 1; label <= 20; ++label) {
        append(label, label);
    }
    std::vector<int> walked;
    std::optional<Event> oldest;
    for (int newer = 100; walked.size() < 20; ++newer) {
        const auto events = store->events(oldest, 3);
        ASSERT_FALSE(events.empty());
        for (const int label : labels(events)) {
            walked.push_back(label);
        }
        oldest = events.back();
        append(newer, newer);
    }
    std::vector<int> expected;
    for (int label = 20; label >= 1; --label) {
        expected.push_back(label);
    }
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(page(*store, std::nullopt, 2), (std::vector{106, 105}));
    EXPECT_EQ(page(*factory.open(100), std::nullopt, 2), (std::vector{106, 105}));
}

// Paging back through more events than the cache keeps lets go of the newest ones; pages
// below an anchor and the newest page are still exact, with rows arriving all along.
TEST_F(EventLogFileTest, PagingFurtherBackThanTheCacheKeepsStaysExact) {
    const int count = static_cast<int>(EventLogFile::maximumCachedEvents) + 5'000;
    std::string contents;
    for (int label = 1; label <= count; ++label) {
        contents += lineOf(EventLogRows::row(label, label));
    }
    write(contents);
    auto log = factory.open(65536);

    std::vector<int> walked;
    std::optional<Event> oldest;
    for (int newer = count + 1;; ++newer) {
        const auto events = log->events(oldest, 1'000);
        if (events.empty()) {
            break;
        }
        for (const int label : labels(events)) {
            walked.push_back(label);
        }
        oldest = events.back();
        write(lineOf(EventLogRows::row(newer, newer)));
        if (walked.size() == 15'000) {
            EXPECT_EQ(page(*log, std::nullopt, 2), (std::vector{newer, newer - 1}))
                << "the newest page, after the cache was cut off from the end";
        }
    }
    ASSERT_EQ(walked.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(walked[static_cast<std::size_t>(i)], count - i);
    }
}

// The page no longer shown lets the cache go; paging on reads the file again and gives
// exactly the pages of a log that kept it, with rows arriving in between.
TEST_F(EventLogFileTest, PagesAfterTheCacheWasReleasedAreTheSame) {
    std::vector<Event> rows;
    for (int label = 1; label <= 12; ++label) {
        rows.push_back(append(label, label * 60));
    }
    const auto released = factory.open(100);
    struct Step {
        std::optional<Event> before;
        int limit;
        std::vector<int> expected;
    };
    const Step steps[] = {
        {std::nullopt, 3, {12, 11, 10}},
        {rows[9], 4, {9, 8, 7, 6}},
        {rows[5], 2, {5, 4}},
        // Not in the log: the rows dated strictly before it.
        {EventLogRows::row(99, 7 * 60), 3, {6, 5, 4}},
        {rows[1], 5, {1}},
        {std::nullopt, 2, {109, 108}},
    };
    int newer = 100;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.expected.front());
        released->releasePagingCache();
        EXPECT_EQ(page(*released, step.before, step.limit), step.expected);
        EXPECT_EQ(page(*store, step.before, step.limit), step.expected) << "the log that kept it";
        append(newer, newer * 60);
        ++newer;
        released->releasePagingCache();
        append(newer, newer * 60);
        ++newer;
    }
}

TEST_F(EventLogFileTest, ALineStillBeingWrittenIsPagedOnlyOnceComplete) {
    append(1, 0);
    const std::string line = lineOf(EventLogRows::row(2, 60));
    EXPECT_EQ(page(*store, std::nullopt, 5), std::vector{1});
    // Both the instance that paged before and one that first pages with the half line there.
    const auto fresh = factory.open(100);
    write(line.substr(0, 40));
    EXPECT_EQ(page(*store, std::nullopt, 5), std::vector{1});
    EXPECT_EQ(page(*fresh, std::nullopt, 5), std::vector{1});
    write(line.substr(40));
    EXPECT_EQ(page(*store, std::nullopt, 5), (std::vector{2, 1}));
    EXPECT_EQ(page(*fresh, std::nullopt, 5), (std::vector{2, 1}));
}

TEST_F(EventLogFileTest, AnotherFileInTheLogsPlaceStartsTheCacheAgain) {
    const auto rowsOf = [](std::initializer_list<int> labels) {
        std::string contents;
        for (const int label : labels) {
            contents += lineOf(EventLogRows::row(label, label));
        }
        return contents;
    };
    const struct {
        const char* name;
        std::function<void()> change;
        std::vector<int> expected;
    } cases[] = {
        {"replaced by another file",
         [&] {
             TemporaryDirectory::put(factory.directory / "other", rowsOf({7, 8}));
             fs::rename(factory.directory / "other", file);
         },
         {8, 7}},
        {"truncated", [&] { fs::resize_file(file, lineOf(EventLogRows::row(1, 1)).size()); }, {1}},
        // Same inode, and longer than before: only its bytes tell it is another file.
        {"truncated and grown back past its old size",
         [&] {
             TemporaryDirectory::put(file, rowsOf({5, 6, 7, 8, 9}));
         },
         {9, 8, 7, 6, 5}},
        // The refresh after an append keeps as much of the end as a reset does.
        {"grown, then written over in place",
         [&] {
             write(rowsOf({5}));
             page(*store, std::nullopt, 10);
             TemporaryDirectory::put(file, rowsOf({4, 5, 6, 7, 8, 9}));
         },
         {9, 8, 7, 6, 5, 4}},
        {"removed and written again",
         [&] {
             fs::remove(file);
             TemporaryDirectory::put(file, rowsOf({5}));
         },
         {5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory::put(file, rowsOf({1, 2, 3, 4}));
        ASSERT_EQ(page(*store, std::nullopt, 10), (std::vector{4, 3, 2, 1}));
        c.change();
        EXPECT_EQ(page(*store, std::nullopt, 10), c.expected);
    }
}

TEST_F(EventLogFileTest, PagingGoesOnBelowAnAnchorThatWasPurged) {
    for (int label = 1; label <= 6; ++label) {
        append(label, label * 60);
    }
    const auto shown = store->events(std::nullopt, 2);
    ASSERT_EQ(labels(shown), (std::vector{6, 5}));
    store->purge([](const Event& event) { return EventLogRows::label(event) == 5; });
    EXPECT_EQ(page(*store, shown.back(), 2), (std::vector{4, 3}));
}

TEST_F(EventLogFileTest, PageBelowAnAnchorNotInTheLogTakesOnlyRowsStrictlyBeforeIt) {
    for (int hour = 1; hour <= 3; ++hour) {
        append(hour, hour * 3600);
    }
    for (int label = 10; label <= 15; ++label) {
        append(label, 6 * 3600);
    }
    // The search for the anchor stops at the row of 03:00; rows of the anchor's own date do
    // not count towards the page, so it reads on for the row of 02:00.
    EXPECT_EQ(page(*store, EventLogRows::row(99, 6 * 3600), 2), (std::vector{3, 2}));
}

// A row keeps its date, so the anchor is looked for only back to a little before its date:
// paging on past a purged anchor never reads the whole log into memory.
TEST_F(EventLogFileTest, AnAnchorIsLookedForOnlyNearItsDate) {
    const auto old = append(1, 0);
    for (int hour = 1; hour <= 5; ++hour) {
        append(hour + 1, hour * 3600);
    }
    auto elsewhere = old;
    elsewhere.date = contract::at(4 * 3600 + 1800);
    EXPECT_EQ(page(*store, elsewhere, 2), (std::vector{5, 4}));
    elsewhere.date = contract::at(3600);
    EXPECT_EQ(page(*store, elsewhere, 2), std::vector<int>{}) << "found by its id";
}

} // namespace
} // namespace larkvale
