#include "Sync/RowBatching.h"

#include "Storage/JSONLines.h"
#include "Sync/WireEvent.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace larkvale {
namespace {

// The title, so that a batch's rows can be told apart.
using Wire = std::string;

std::string line(int number) {
    const Event event({.id = Uuid::random(),
                       .date = dateFromUnixSeconds(1'700'000'000 + number),
                       .timezone = "UTC",
                       .kind = EventKind::sessionStart,
                       .app = "App",
                       .title = std::to_string(number),
                       .startReason = SessionStartReason::appSwitch});
    return *JSONLines::encodeLine(event);
}

std::string lines(int from, int to) {
    std::string joined;
    for (int i = from; i < to; ++i) {
        joined += line(i);
    }
    return joined;
}

std::vector<RowBatch<Wire>> cut(std::string_view data, std::int64_t batchSize,
                                std::uint64_t startOffset = 0) {
    return RowBatching::batches<Event>(data, startOffset, batchSize,
                                       [](Event&& event) { return *event.title; });
}

std::vector<Wire> titles(int from, int to) {
    std::vector<Wire> result;
    for (int i = from; i < to; ++i) {
        result.push_back(std::to_string(i));
    }
    return result;
}

TEST(RowBatching, NothingToCutGivesNoBatches) {
    const std::string one = line(1);
    const struct {
        const char* name;
        std::string data;
        std::int64_t batchSize;
        std::uint64_t startOffset;
    } cases[] = {
        {"empty data", "", 500, 0},
        {"offset at the end", one, 500, one.size()},
        {"offset past the end", one, 500, one.size() + 7},
        {"batch size 0", one, 0, 0},
        {"negative batch size", one, -1, 0},
        {"a complete row without its line feed", one.substr(0, one.size() - 1), 500, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(cut(c.data, c.batchSize, c.startOffset).empty());
    }
}

TEST(RowBatching, FullBatchesThenTheRestAndByteCountsCoverEveryCompleteLine) {
    const std::string data = lines(0, 1001);
    const auto batches = cut(data, 500);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].rows, titles(0, 500));
    EXPECT_EQ(batches[1].rows, titles(500, 1000));
    EXPECT_EQ(batches[2].rows, titles(1000, 1001));
    EXPECT_EQ(batches[0].byteCount, lines(0, 500).size());
    EXPECT_EQ(batches[0].byteCount + batches[1].byteCount + batches[2].byteCount, data.size());

    // Exactly full: no empty batch after it.
    const auto exact = cut(lines(0, 500), 500);
    ASSERT_EQ(exact.size(), 1u);
    EXPECT_EQ(exact[0].rows.size(), 500u);
}

TEST(RowBatching, UndecodableLinesAreCoveredButYieldNoRows) {
    const std::string first = line(1);
    const std::string second = line(2);
    const std::string junk = "not json\n";

    // Between two rows: one batch of both, covering all three lines.
    EXPECT_EQ(
        cut(first + junk + second, 500),
        (std::vector<RowBatch<Wire>>{{{"1", "2"}, first.size() + junk.size() + second.size()}}));
    // Nothing but junk (an empty line among it): a batch without rows, so the cursor still
    // moves past it.
    EXPECT_EQ(cut("\n" + junk, 500), (std::vector<RowBatch<Wire>>{{{}, 1 + junk.size()}}));
    // Junk after a full batch ends up in a last batch of its own.
    EXPECT_EQ(cut(first + second + junk, 2),
              (std::vector<RowBatch<Wire>>{{{"1", "2"}, first.size() + second.size()},
                                           {{}, junk.size()}}));
}

TEST(RowBatching, ATornLastLineIsNeitherSentNorCovered) {
    const std::string complete = lines(0, 3);
    const std::string torn = line(3).substr(0, 40);
    const auto batches = cut(complete + torn, 500);
    EXPECT_EQ(batches, (std::vector<RowBatch<Wire>>{{titles(0, 3), complete.size()}}));
}

TEST(RowBatching, StartOffsetSkipsTheBytesBeforeIt) {
    const std::string data = "skip\n" + lines(0, 2);
    const auto batches = cut(data, 500, 5);
    EXPECT_EQ(batches, (std::vector<RowBatch<Wire>>{{titles(0, 2), data.size() - 5}}));
}

} // namespace
} // namespace larkvale
