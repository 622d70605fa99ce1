#include "Platform/PublishedList.h"

#include "Platform/Published.h"
#include "Platform/Signal.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace larkvale {
namespace {

// Observers get the read faces; only the owner's side emits or changes.
template <class S>
concept CanEmit = requires(const S& signal) {
    signal.emit(1);
};
template <class P>
concept CanSet = requires(P& value) {
    value.set(1);
};
template <class L>
concept CanChange = requires(L& list) {
    list.append(1);
    list.assign(std::vector<int>{});
};
static_assert(!CanEmit<Signal<int>> && CanEmit<Emitter<int>>);
static_assert(!CanSet<Published<int>> && CanSet<Publisher<int>>);
static_assert(!CanChange<PublishedList<int>> && CanChange<ListPublisher<int>>);

using Rows = std::vector<std::string>;

TEST(ListChange, DescribesHowTheRowsDiffer) {
    struct Case {
        const char* name;
        Rows before;
        Rows after;
        ListChange expected;
    };
    const std::vector<Case> cases = {
        {"rows added at the end", {"a"}, {"a", "b", "c"}, ListChange::appended(1, 2)},
        {"the first rows", {}, {"a"}, ListChange::appended(0, 1)},
        {"the last row grew", {"a", "b"}, {"a", "B"}, ListChange::replaced(1)},
        {"a middle row", {"a", "b", "c"}, {"a", "x", "c"}, ListChange::replaced(1)},
        {"the same rows", {"a", "b"}, {"a", "b"}, ListChange::unchanged()},
        {"nothing to nothing", {}, {}, ListChange::unchanged()},
        {"two rows differ", {"a", "b", "c"}, {"x", "b", "y"}, ListChange::reset()},
        {"a row replaced and one added", {"a", "b"}, {"a", "B", "c"}, ListChange::reset()},
        {"rows removed", {"a", "b"}, {"a"}, ListChange::reset()},
        {"all rows gone", {"a"}, {}, ListChange::reset()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ListChange::between(c.before, c.after), c.expected) << c.name;
        // Told that rows before `first` are the same, it finds the same change, and a list
        // given only the rows from there ends with the same rows.
        const auto common = static_cast<std::size_t>(std::ranges::mismatch(c.before, c.after).in1 -
                                                     c.before.begin());
        for (std::size_t first = 0; first <= common; ++first) {
            const Rows tail(c.after.begin() + static_cast<std::ptrdiff_t>(first), c.after.end());
            EXPECT_EQ(ListChange::between(c.before, first, std::span<const std::string>(tail)),
                      c.expected)
                << c.name << " from " << first;
            ListPublisher<std::string> list;
            list.reset(c.before);
            const auto held = list.snapshot();
            std::optional<ListChange> told;
            const Connection connection =
                list.changed.connect([&](const auto& update) { told = update.change; });
            list.assignFrom(first, tail);
            EXPECT_EQ(list.value(), c.after) << c.name << " from " << first;
            EXPECT_EQ(told, c.expected) << c.name << " from " << first;
            EXPECT_EQ(*held, c.before) << c.name << " from " << first;
        }
    }
}

class PublishedListTest : public ::testing::Test {
protected:
    PublishedListTest() {
        connection = list.changed.connect([this](const ListUpdate<std::string>& update) {
            seen.push_back({update.rows, update.change});
            // A slot reads the list itself too: the change is made before it is told.
            EXPECT_EQ(&update.rows, &list.value());
        });
    }

    struct Seen {
        Rows rows;
        ListChange change;
        bool operator==(const Seen&) const = default;
    };

    ListPublisher<std::string> list;
    Connection connection;
    std::vector<Seen> seen;
};

TEST_F(PublishedListTest, EachChangeArrivesWithTheRowsAndWhatChanged) {
    list.append("a");
    list.append("b");
    list.replace(0, "A");
    list.assign({"A", "b", "c"});
    list.assign({"A", "b", "c"});
    list.reset({"z"});

    const std::vector<Seen> expected = {
        {{"a"}, ListChange::appended(0, 1)},        {{"a", "b"}, ListChange::appended(1, 1)},
        {{"A", "b"}, ListChange::replaced(0)},      {{"A", "b", "c"}, ListChange::appended(2, 1)},
        {{"A", "b", "c"}, ListChange::unchanged()}, {{"z"}, ListChange::reset()},
    };
    EXPECT_EQ(seen, expected);
}

// A capped list (the recent events) reports each event as one change, whether or not the
// oldest row leaves; a snapshot keeps the rows it was taken with.
TEST_F(PublishedListTest, AppendingPastALimitDropsTheOldestInTheSameChange) {
    list.appendKeepingLast("a", 2);
    list.appendKeepingLast("b", 2);
    const auto before = list.snapshot();
    list.appendKeepingLast("c", 2);
    list.appendKeepingLast("d", 2);

    const std::vector<Seen> expected = {
        {{"a"}, ListChange::appended(0, 1)},
        {{"a", "b"}, ListChange::appended(1, 1)},
        {{"b", "c"}, ListChange::reset()},
        {{"c", "d"}, ListChange::reset()},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(*before, (Rows{"a", "b"}));
}

// Appending a minute to a day of them copies nothing while no snapshot is held, and a held
// snapshot keeps the rows it was taken with.
TEST_F(PublishedListTest, RowsAreCopiedOnlyWhileASnapshotIsHeld) {
    list.reset(Rows(1000, "row"));
    const Rows* storage = &list.value();
    list.append("more");
    EXPECT_EQ(&list.value(), storage);

    auto snapshot = list.snapshot();
    list.append("after");
    EXPECT_NE(&list.value(), storage);
    EXPECT_EQ(snapshot->size(), 1001U);
    EXPECT_EQ(snapshot->back(), "more");
    EXPECT_EQ(list.value().size(), 1002U);

    snapshot.reset();
    storage = &list.value();
    list.replace(0, "first");
    list.assign(Rows(3, "x"));
    EXPECT_EQ(&list.value(), storage);
}

} // namespace
} // namespace larkvale
