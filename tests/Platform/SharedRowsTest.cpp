#include "Platform/SharedRows.h"

#include <gtest/gtest.h>
#include <numeric>

namespace larkvale {
namespace {

std::vector<int> numbers(std::size_t count, int from = 0) {
    std::vector<int> rows(count);
    std::iota(rows.begin(), rows.end(), from);
    return rows;
}

TEST(SharedRows, KeepsEveryRowInOrderAcrossBlockEdges) {
    constexpr std::size_t block = SharedRows<int>::blockSize;
    for (const std::size_t count : {std::size_t{0}, block - 1, block, block + 1, 3 * block + 5}) {
        SCOPED_TRACE(count);
        const SharedRows<int> assigned(numbers(count));
        EXPECT_EQ(assigned.rows(), numbers(count));
        EXPECT_EQ(assigned.size(), count);

        SharedRows<int> pushed(numbers(count));
        for (const int row : numbers(block + 2, static_cast<int>(count))) {
            pushed.push_back(row);
        }
        EXPECT_EQ(pushed.rows(), numbers(count + block + 2));
        EXPECT_EQ(pushed.size(), count + block + 2);
        // The same rows are equal however they are cut into blocks.
        EXPECT_EQ(pushed.snapshot(), RowBlocks<int>(numbers(count + block + 2)));
        EXPECT_NE(pushed.snapshot(), RowBlocks<int>(numbers(count + block + 1)));

        // A holder of the first rows catches up with only the newer ones, from anywhere.
        for (const std::size_t held : {std::size_t{0}, count, count + block, count + block + 2}) {
            std::vector<int> caughtUp = numbers(held);
            pushed.snapshot().appendNewerTo(caughtUp);
            EXPECT_EQ(caughtUp, numbers(count + block + 2)) << held;
        }
    }
}

// Today's rows are caught up with a row or two at a time all day: the holder's list must
// grow geometrically, not be moved whole at every catch-up.
TEST(SharedRows, CatchingUpRowByRowMovesTheHeldRowsOnlyNowAndThen) {
    SharedRows<int> rows;
    std::vector<int> held;
    int moves = 0;
    for (int i = 0; i < 1000; ++i) {
        rows.push_back(i);
        const int* before = held.data();
        rows.snapshot().appendNewerTo(held);
        moves += held.data() != before ? 1 : 0;
    }
    EXPECT_EQ(held, numbers(1000));
    EXPECT_LE(moves, 12);
}

TEST(SharedRows, ASnapshotStaysAsTakenWhileRowsGoOnOrAreReplaced) {
    SharedRows<int> rows(numbers(SharedRows<int>::blockSize + 3));
    const auto snapshot = rows.snapshot();
    for (int i = 0; i < 300; ++i) {
        rows.push_back(-i);
    }
    EXPECT_EQ(snapshot.rows(), numbers(SharedRows<int>::blockSize + 3));
    rows.assign({7, 8});
    EXPECT_EQ(snapshot.size(), SharedRows<int>::blockSize + 3);
    EXPECT_EQ(rows.rows(), (std::vector{7, 8}));
    rows.clear();
    EXPECT_TRUE(rows.rows().empty());
}

TEST(SharedRows, BorrowedRowsAreReadInPlace) {
    const std::vector<int> owned = numbers(5);
    const auto borrowed = RowBlocks<int>::borrowing(owned);
    EXPECT_EQ(&*borrowed.begin(), owned.data());
    EXPECT_EQ(borrowed.rows(), owned);
    EXPECT_TRUE(RowBlocks<int>::borrowing({}).empty());
}

} // namespace
} // namespace larkvale
