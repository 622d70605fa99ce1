#pragma once

// Stores that pass every operation on to the store they wrap and remember what they were
// asked, so tests can see which logs were read over which interval and which days were
// derived (every derivation is stored). Safe to use from the background threads under test.

#include "Core/DerivedMinuteStore.h"
#include "Core/EventStore.h"
#include "Core/SessionMinuteStore.h"
#include "Core/Testing/InMemoryDerivedMinuteStore.h"
#include "Core/Testing/InMemoryEventStore.h"
#include "Core/Testing/InMemorySessionMinuteStore.h"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace larkvale {

/// What both logs share: appends counted, interval reads listed.
template <class Store, class Row> class RecordingLog : public Store {
public:
    using typename Store::Predicate;
    using typename Store::Transform;

    explicit RecordingLog(Store& inner) : inner_(inner) {}

    void append(const Row& row) noexcept final {
        {
            const std::lock_guard lock(mutex_);
            ++appendCount_;
        }
        inner_.append(row);
    }
    RewriteOutcome purge(const Predicate& matches) noexcept final { return inner_.purge(matches); }
    RewriteOutcome rewrite(const Transform& transform) noexcept final {
        return inner_.rewrite(transform);
    }

    /// The intervals read so far, in order.
    std::vector<DateInterval> reads() const {
        const std::lock_guard lock(mutex_);
        return reads_;
    }
    std::size_t appendCount() const {
        const std::lock_guard lock(mutex_);
        return appendCount_;
    }

protected:
    std::vector<Row> read(const DateInterval& interval,
                          std::vector<Row> (Store::*rowsIn)(const DateInterval&) noexcept) {
        {
            const std::lock_guard lock(mutex_);
            reads_.push_back(interval);
        }
        return (inner_.*rowsIn)(interval);
    }

    Store& inner_;

private:
    mutable std::mutex mutex_;
    std::vector<DateInterval> reads_;
    std::size_t appendCount_ = 0;
};

class RecordingEventStore final : public RecordingLog<EventStore, Event> {
public:
    using RecordingLog::RecordingLog;

    std::vector<Event> events(const std::optional<Event>& before,
                              std::int64_t limit) noexcept override {
        return inner_.events(before, limit);
    }
    std::vector<Event> events(const DateInterval& interval) noexcept override {
        return read(interval, &EventStore::events);
    }
};

class RecordingMinuteStore final : public RecordingLog<SessionMinuteStore, SessionMinute> {
public:
    using RecordingLog::RecordingLog;

    std::vector<SessionMinute> minutes(const DateInterval& interval) noexcept override {
        return read(interval, &SessionMinuteStore::minutes);
    }
};

class RecordingDerivedStore final : public DerivedMinuteStore {
public:
    struct Save {
        Date day;
        std::vector<DerivedMinute> minutes;
    };

    explicit RecordingDerivedStore(DerivedMinuteStore& inner) : inner_(inner) {}

    std::vector<DerivedMinute> minutes(Date day) noexcept override {
        {
            const std::lock_guard lock(mutex_);
            ++readCount_;
        }
        return inner_.minutes(day);
    }
    void readMinutes(Date day, std::vector<DerivedMinute>& into) noexcept override {
        {
            const std::lock_guard lock(mutex_);
            ++readCount_;
        }
        inner_.readMinutes(day, into);
    }
    void save(const std::vector<DerivedMinute>& minutes, Date day) noexcept override {
        {
            const std::lock_guard lock(mutex_);
            saves_.push_back({day, minutes});
        }
        inner_.save(minutes, day);
    }

    std::vector<Save> saves() const {
        const std::lock_guard lock(mutex_);
        return saves_;
    }
    /// How often the day starting at `day` was saved.
    std::size_t saveCount(Date day) const {
        const std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(
            std::ranges::count(saves_, day, [](const Save& save) { return save.day; }));
    }
    std::size_t readCount() const {
        const std::lock_guard lock(mutex_);
        return readCount_;
    }
    void forget() {
        const std::lock_guard lock(mutex_);
        saves_.clear();
        readCount_ = 0;
    }

private:
    DerivedMinuteStore& inner_;
    mutable std::mutex mutex_;
    std::vector<Save> saves_;
    std::size_t readCount_ = 0;
};

/// The three stores in memory, each behind its recorder: write to the memory to set up a
/// test unseen, hand the recorders to the code under test.
struct RecordedMemoryStores {
    explicit RecordedMemoryStores(const Calendar& calendar) : dayMemory(calendar) {}

    InMemoryEventStore eventMemory;
    InMemorySessionMinuteStore minuteMemory;
    InMemoryDerivedMinuteStore dayMemory;
    RecordingEventStore eventLog{eventMemory};
    RecordingMinuteStore minuteLog{minuteMemory};
    RecordingDerivedStore days{dayMemory};
};

} // namespace larkvale
