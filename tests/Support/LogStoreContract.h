#pragma once

// The contract every log store keeps (appends, interval reads, purges, rewrites, threads),
// as a typed test suite over `EventLog<Factory>` and `SessionMinuteLog<Factory>`:
//
//   INSTANTIATE_TYPED_TEST_SUITE_P(EventLogFile, LogStoreContract,
//                                  ::testing::Types<contract::EventLog<EventLogFileFactory>>,
//                                  contract::LogNames);
//
// Instantiate it inside namespace larkvale, in the one test source of a binary that
// includes this header; alias a list of two types first, since the macro splits at commas.

#include "Core/EventStore.h"
#include "Core/SessionMinuteStore.h"
#include "Support/StoreContractSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace larkvale::contract {

/// Rows of the event log for the suite: each carries its label as its title.
template <StoreFactory<EventStore> F> struct EventLog {
    using Factory = F;
    using Store = EventStore;
    using Row = Event;
    static constexpr const char* name = "EventStore";

    static Event row(int label, std::int64_t second) {
        return Event({.id = Uuid::random(),
                      .date = at(second),
                      .timezone = "Europe/Berlin",
                      .kind = EventKind::sessionStart,
                      .app = "Xcode",
                      .title = std::to_string(label),
                      .urlHost = "example.com",
                      .documentPath = "/tmp/a b.txt",
                      .startReason = SessionStartReason::appSwitch});
    }
    static int label(const Event& event) { return std::stoi(event.title.value_or("-1")); }
    static Event relabeled(Event event, int label) {
        event.title = std::to_string(label);
        return event;
    }
    static std::vector<Event> rows(Store& store, const DateInterval& interval) {
        return store.events(interval);
    }
};

/// Rows of the session-minute log for the suite: each carries its label as its key presses.
template <StoreFactory<SessionMinuteStore> F> struct SessionMinuteLog {
    using Factory = F;
    using Store = SessionMinuteStore;
    using Row = SessionMinute;
    static constexpr const char* name = "SessionMinuteStore";

    static SessionMinute row(int label, std::int64_t second) {
        SessionMinute minute(Uuid::random(), at(second), "Europe/Berlin", "device");
        minute.interactionSampleCount = 60;
        minute.keyPresses = label;
        minute.mouseDistance = 0.5;
        return minute;
    }
    static int label(const SessionMinute& minute) { return static_cast<int>(minute.keyPresses); }
    static SessionMinute relabeled(SessionMinute minute, int label) {
        minute.keyPresses = label;
        return minute;
    }
    static std::vector<SessionMinute> rows(Store& store, const DateInterval& interval) {
        return store.minutes(interval);
    }
};

/// Names the instantiations after the store kind rather than its index.
struct LogNames {
    template <class Log> static std::string GetName(int) { return Log::name; }
};

} // namespace larkvale::contract

namespace larkvale {

template <class Log> class LogStoreContract : public ::testing::Test {
protected:
    using Row = typename Log::Row;

    /// Appends rows labelled 1, 2, ... dated at the given seconds.
    void appendDatedAt(const std::vector<std::int64_t>& seconds) {
        for (const auto second : seconds) {
            store_->append(Log::row(++lastLabel_, second));
        }
    }

    static std::vector<int> labels(const std::vector<Row>& rows) {
        std::vector<int> result;
        for (const auto& row : rows) {
            result.push_back(Log::label(row));
        }
        return result;
    }

    std::vector<int> stored() { return labels(Log::rows(*store_, contract::everything)); }

    typename Log::Factory factory_;
    std::shared_ptr<typename Log::Store> store_ = factory_.open();
    int lastLabel_ = 0;
};

TYPED_TEST_SUITE_P(LogStoreContract);

TYPED_TEST_P(LogStoreContract, EmptyStoreReadsNothingAndStillTakesAppends) {
    auto& store = *this->store_;
    EXPECT_TRUE(TypeParam::rows(store, contract::everything).empty());
    store.purge([](const auto&) { return true; });
    store.rewrite([](const auto& row) { return std::optional(row); });
    this->appendDatedAt({0});
    EXPECT_EQ(this->stored(), std::vector{1});
}

TYPED_TEST_P(LogStoreContract, IntervalIncludesItsStartAndExcludesItsEnd) {
    this->appendDatedAt({0, 60, 60, 120, 180});
    const struct {
        std::int64_t start, end;
        std::vector<int> expected;
    } cases[] = {
        {60, 120, {2, 3}}, {0, 181, {1, 2, 3, 4, 5}}, {120, 120, {}}, {61, 119, {}},
        {-60, 0, {}},      {180, 240, {5}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(this->labels(
                      TypeParam::rows(*this->store_, {contract::at(c.start), contract::at(c.end)})),
                  c.expected)
            << "[" << c.start << ", " << c.end << ")";
    }
    // Rows come back as they were appended, every field intact.
    const auto row = TypeParam::row(9, 300);
    this->store_->append(row);
    EXPECT_EQ(TypeParam::rows(*this->store_, {contract::at(300), contract::at(301)}),
              std::vector{row});
}

TYPED_TEST_P(LogStoreContract, PurgeRemovesExactlyTheMatchingRowsAndKeepsTheOrder) {
    this->appendDatedAt({0, 60, 120, 180, 240});
    this->store_->purge([](const auto&) { return false; });
    EXPECT_EQ(this->stored(), (std::vector{1, 2, 3, 4, 5}));

    this->store_->purge([](const auto& row) { return TypeParam::label(row) % 2 == 0; });
    EXPECT_EQ(this->stored(), (std::vector{1, 3, 5}));

    this->appendDatedAt({300});
    EXPECT_EQ(this->stored(), (std::vector{1, 3, 5, 6}));
}

TYPED_TEST_P(LogStoreContract, RewriteReplacesOrRemovesRowsInPlace) {
    this->appendDatedAt({0, 60, 60, 120, 180});
    const auto before = TypeParam::rows(*this->store_, contract::everything);

    std::vector<int> seen;
    this->store_->rewrite([&](const auto& row) {
        seen.push_back(TypeParam::label(row));
        return std::optional(row);
    });
    EXPECT_EQ(seen, (std::vector{1, 2, 3, 4, 5})) << "each row once, in log order";
    EXPECT_EQ(TypeParam::rows(*this->store_, contract::everything), before);

    this->store_->rewrite([](const auto& row) -> std::optional<typename TypeParam::Row> {
        const int label = TypeParam::label(row);
        if (label == 1 || label == 4) {
            return std::nullopt;
        }
        return label == 3 ? TypeParam::relabeled(row, 30) : row;
    });
    EXPECT_EQ(this->stored(), (std::vector{2, 30, 5}));
    EXPECT_EQ(TypeParam::rows(*this->store_, contract::everything)[1],
              TypeParam::relabeled(before[2], 30));

    this->appendDatedAt({240});
    EXPECT_EQ(this->stored(), (std::vector{2, 30, 5, 6}));
}

TYPED_TEST_P(LogStoreContract, RowsSurviveReopening) {
    this->appendDatedAt({0, 60, 120});
    this->store_->purge([](const auto& row) { return TypeParam::label(row) == 2; });
    this->appendDatedAt({180});
    const auto rows = TypeParam::rows(*this->store_, contract::everything);

    const auto reopened = this->factory_.open();
    EXPECT_EQ(TypeParam::rows(*reopened, contract::everything), rows);
    EXPECT_EQ(this->labels(rows), (std::vector{1, 3, 4}));
}

TYPED_TEST_P(LogStoreContract, ConcurrentAppendsReadsAndRewritesLoseNothing) {
    constexpr int writers = 4;
    constexpr int perWriter = 25;
    auto& store = *this->store_;
    contract::readWhileWriting(
        writers, perWriter,
        [&](int writer, int index) { store.append(TypeParam::row(writer * 1000 + index, index)); },
        [&] {
            // A read sees each writer's rows in the order they were appended...
            ASSERT_TRUE(contract::inWriterOrder(
                this->labels(TypeParam::rows(store, contract::everything)), writers));
            // ...and a rewrite racing the appends drops none of them.
            store.rewrite([](const auto& row) { return std::optional(row); });
        });
    const auto labels = this->stored();
    EXPECT_EQ(labels.size(), std::size_t{writers * perWriter});
    EXPECT_TRUE(contract::inWriterOrder(labels, writers, perWriter));
}

REGISTER_TYPED_TEST_SUITE_P(LogStoreContract, EmptyStoreReadsNothingAndStillTakesAppends,
                            IntervalIncludesItsStartAndExcludesItsEnd,
                            PurgeRemovesExactlyTheMatchingRowsAndKeepsTheOrder,
                            RewriteReplacesOrRemovesRowsInPlace, RowsSurviveReopening,
                            ConcurrentAppendsReadsAndRewritesLoseNothing);

} // namespace larkvale
