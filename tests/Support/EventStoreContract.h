#pragma once

// Paging backwards through an event store, as a typed test suite over store factories (see
// `contract::StoreFactory`); the rest of the event store's contract is in LogStoreContract.h.
//
//   INSTANTIATE_TYPED_TEST_SUITE_P(EventLogFile, EventStoreContract,
//                                  ::testing::Types<EventLogFileFactory>);
//
// Instantiate it inside namespace larkvale, in the one test source of a binary that
// includes this header.

#include "Core/EventStore.h"
#include "Support/StoreContractSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace larkvale {

template <contract::StoreFactory<EventStore> Factory>
class EventStoreContract : public ::testing::Test {
protected:
    /// A row whose title names it.
    static Event named(const std::string& name, std::int64_t second) {
        return Event({.id = Uuid::random(),
                      .date = contract::at(second),
                      .timezone = "UTC",
                      .kind = EventKind::screenLocked,
                      .title = name});
    }

    Event append(const std::string& name, std::int64_t second) {
        auto event = named(name, second);
        store_->append(event);
        return event;
    }

    static std::vector<std::string> names(const std::vector<Event>& events) {
        std::vector<std::string> result;
        for (const auto& event : events) {
            result.push_back(event.title.value_or("?"));
        }
        return result;
    }

    /// The numbers that name the rows of a page, turned back into log order.
    static std::vector<int> labelsInLogOrder(const std::vector<Event>& newestFirst) {
        std::vector<int> labels;
        for (const auto& name : names(newestFirst)) {
            labels.push_back(std::stoi(name));
        }
        std::ranges::reverse(labels);
        return labels;
    }

    std::vector<std::string> page(const std::optional<Event>& before, std::int64_t limit) {
        return names(store_->events(before, limit));
    }

    Factory factory_;
    std::shared_ptr<EventStore> store_ = factory_.open();
};

TYPED_TEST_SUITE_P(EventStoreContract);

TYPED_TEST_P(EventStoreContract, PageTakesTheRowsBeforeTheGivenEventNewestFirst) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(this->page(std::nullopt, 1), Names{});
    EXPECT_EQ(this->page(this->named("absent", 60), 5), Names{});

    const auto e1 = this->append("e1", 0);
    this->append("e2", 60);
    const auto e3 = this->append("e3", 60);
    const auto e4 = this->append("e4", 120);
    this->append("e5", 180);
    auto e4Moved = e4;
    e4Moved.date = contract::at(0);

    const struct {
        const char* name;
        std::optional<Event> before;
        std::int64_t limit;
        Names expected;
    } cases[] = {
        {"no event, limit 1: the newest row", std::nullopt, 1, {"e5"}},
        {"no event, a limit past the log: every row",
         std::nullopt,
         10,
         {"e5", "e4", "e3", "e2", "e1"}},
        {"limit 0", std::nullopt, 0, {}},
        {"a negative limit", e4, -1, {}},
        {"a stored event: the rows before it, its own date included", e3, 10, {"e2", "e1"}},
        {"a stored event: the nearest rows up to the limit", e4, 2, {"e3", "e2"}},
        {"the first row has none before it", e1, 3, {}},
        {"a stored event is found by its id, not its date", e4Moved, 10, {"e3", "e2", "e1"}},
        {"an unknown event: rows strictly earlier than its date", this->named("x", 60), 10, {"e1"}},
        {"an unknown event: the newest earlier rows up to the limit",
         this->named("x", 180),
         2,
         {"e4", "e3"}},
        {"an unknown event after every row", this->named("x", 999), 1, {"e5"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(this->page(c.before, c.limit), c.expected) << c.name;
    }
}

TYPED_TEST_P(EventStoreContract, PagingBackFromTheOldestShownRowWalksTheWholeLog) {
    for (int i = 0; i < 7; ++i) {
        this->append("old" + std::to_string(i), i * 60);
    }
    std::vector<std::string> walked;
    auto page = this->store_->events(std::nullopt, 2);
    int newer = 0;
    while (!page.empty() && walked.size() <= 7) {
        for (const auto& name : this->names(page)) {
            walked.push_back(name);
        }
        // Rows arriving at the top while the user scrolls down change nothing below.
        this->append("new" + std::to_string(newer), 1000 + newer);
        ++newer;
        page = this->store_->events(page.back(), 2);
    }
    EXPECT_EQ(walked,
              (std::vector<std::string>{"old6", "old5", "old4", "old3", "old2", "old1", "old0"}));
    EXPECT_EQ(this->page(std::nullopt, 1), std::vector<std::string>{"new3"});
}

TYPED_TEST_P(EventStoreContract, PagesFollowAppendsPurgesAndRewrites) {
    this->append("a", 0);
    const auto b = this->append("b", 60);
    this->append("c", 120);
    EXPECT_EQ(this->page(std::nullopt, 10), (std::vector<std::string>{"c", "b", "a"}));

    this->append("d", 180);
    EXPECT_EQ(this->page(std::nullopt, 1), std::vector<std::string>{"d"});

    this->store_->purge([](const Event& event) { return event.title == "c"; });
    EXPECT_EQ(this->page(std::nullopt, 10), (std::vector<std::string>{"d", "b", "a"}));

    this->store_->rewrite([](const Event& event) -> std::optional<Event> {
        if (event.title == "a") {
            return std::nullopt;
        }
        auto renamed = event;
        renamed.title = *event.title + "'";
        return renamed;
    });
    EXPECT_EQ(this->page(std::nullopt, 10), (std::vector<std::string>{"d'", "b'"}));
    EXPECT_EQ(this->page(std::nullopt, 10),
              this->names(this->factory_.open()->events(std::nullopt, 10)));
    // The renamed row keeps its id, so it is still found as the anchor.
    this->append("e", 240);
    EXPECT_EQ(this->page(std::nullopt, 10), (std::vector<std::string>{"e", "d'", "b'"}));
    auto d = this->store_->events(std::nullopt, 2).back();
    EXPECT_EQ(this->page(d, 10), std::vector<std::string>{"b'"});
    EXPECT_EQ(this->page(b, 10), std::vector<std::string>{});
}

TYPED_TEST_P(EventStoreContract, PagingWhileAppendingSeesEveryRowOnceInOrder) {
    constexpr int writers = 3;
    constexpr int perWriter = 30;
    auto& store = *this->store_;
    contract::readWhileWriting(
        writers, perWriter,
        [&](int writer, int index) {
            store.append(this->named(std::to_string(writer * 1000 + index), index));
        },
        [&] {
            // Walk the whole log back in small pages.
            std::vector<Event> walked;
            for (auto page = store.events(std::nullopt, 7);
                 !page.empty() && walked.size() <= writers * perWriter;
                 page = store.events(page.back(), 7)) {
                walked.insert(walked.end(), page.begin(), page.end());
            }
            ASSERT_TRUE(contract::inWriterOrder(this->labelsInLogOrder(walked), writers));
        });
    const auto all = store.events(std::nullopt, writers * perWriter + 1);
    EXPECT_EQ(all.size(), std::size_t{writers * perWriter});
    EXPECT_TRUE(contract::inWriterOrder(this->labelsInLogOrder(all), writers, perWriter));
}

REGISTER_TYPED_TEST_SUITE_P(EventStoreContract, PageTakesTheRowsBeforeTheGivenEventNewestFirst,
                            PagingBackFromTheOldestShownRowWalksTheWholeLog,
                            PagesFollowAppendsPurgesAndRewrites,
                            PagingWhileAppendingSeesEveryRowOnceInOrder);

} // namespace larkvale
