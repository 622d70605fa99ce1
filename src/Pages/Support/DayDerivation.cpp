#include "Pages/Support/DayDerivation.h"

#include "Algorithm/AlgorithmVersion.h"
#include "Algorithm/DaySummary.h"
#include "Algorithm/DerivationInput.h"
#include "Algorithm/DerivationPipeline.h"
#include "Algorithm/ShippedPurposeTable.h"
#include "Core/SessionLedger.h"
#include "Platform/PageArena.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

namespace larkvale {

namespace {

Date dateOf(const Event& event) {
    return event.date;
}

Date dateOf(const SessionMinute& minute) {
    return minute.minuteStart;
}

// Rows read once for many days, handed out a day at a time: each day gets exactly the rows a
// read of its own interval would give, in the order read.
template <class Row> class RowsByDate {
public:
    explicit RowsByDate(std::vector<Row> rows) : rows_(std::move(rows)), byDate_(rows_.size()) {
        std::iota(byDate_.begin(), byDate_.end(), std::size_t{0});
        std::stable_sort(byDate_.begin(), byDate_.end(), [this](std::size_t a, std::size_t b) {
            return dateOf(rows_[a]) < dateOf(rows_[b]);
        });
    }

    std::vector<Row> in(const DateInterval& interval) const {
        const auto dateAt = [this](std::size_t at) { return dateOf(rows_[at]); };
        const auto from = std::ranges::lower_bound(byDate_, interval.start, {}, dateAt);
        const auto to = std::ranges::lower_bound(byDate_, interval.end, {}, dateAt);
        std::vector<std::size_t> positions(from, std::max(from, to));
        std::ranges::sort(positions);
        std::vector<Row> rows;
        rows.reserve(positions.size());
        for (const std::size_t at : positions) {
            rows.push_back(rows_[at]);
        }
        return rows;
    }

private:
    std::vector<Row> rows_;
    // Positions in `rows_`, earliest date first (equal dates in the order read).
    std::vector<std::size_t> byDate_;
};

// Work run on a thread of its own while this one goes on, or when no thread can be had, on
// this one when its result is asked for. The two logs have a lock each, so they can be read
// side by side.
template <class Work> auto besideThisThread(Work work) {
    try {
        return std::async(std::launch::async, work);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, work);
    }
}

// Calls work(i, slot) for every i below `count`, on this thread (slot 0) and on up to
// `helpers` more (slots 1 to `helpers`), each taking the next index still free. A helper that
// cannot be started leaves its share to the others. The first failure is thrown here once
// every thread has stopped.
template <class Work> void spreadOver(std::size_t count, std::size_t helpers, const Work& work) {
    std::atomic<std::size_t> next = 0;
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto takeTurns = [&](std::size_t slot) {
        try {
            for (std::size_t i = next++; i < count; i = next++) {
                work(i, slot);
            }
        } catch (...) {
            next = count;
            const std::lock_guard lock(failureLock);
            failure = failure ? failure : std::current_exception();
        }
    };
    std::vector<std::jthread> threads;
    try {
        for (std::size_t i = 0; i < helpers; ++i) {
            threads.emplace_back(takeTurns, i + 1);
        }
    } catch (const std::system_error&) {
        // Fewer hands; the work is the same.
    }
    takeTurns(0);
    threads.clear();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Day files are read and decoded side by side once there are enough of them to repay starting
// threads (a year takes a few hundred milliseconds on one). Their minutes go to shared blocks
// of memory, so the threads do not wait on each other's page faults and one per core pays.
std::size_t dayFileReadHelpers(std::size_t dayCount) {
    constexpr std::size_t daysPerHelper = 16;
    constexpr std::size_t mostHelpers = 7;
    const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
    return std::min({dayCount / daysPerHelper, mostHelpers, cores - 1});
}

bool isCurrent(std::span<const DerivedMinute> stored, const DateInterval& day) {
    return !stored.empty() && std::ranges::all_of(stored, [&](const DerivedMinute& minute) {
        return minute.algorithmVersion == AlgorithmVersion::current &&
               day.contains(minute.minuteStart);
    });
}

// The days of a read of a week or more share memory a block at a time: filling a block takes
// a page fault per 2 MB where a list per day takes one per 4 KB. A block is given back whole
// once none of its days is held, so whoever keeps a day keeps at most one block.
class SharedDayMemory {
public:
    explicit SharedDayMemory(std::size_t dayCount) : shared_(dayCount >= fewestDays) {}

    // Gives back what no block used; the blocks stay while their days are held.
    ~SharedDayMemory() {
        for (const auto& block : blocks_) {
            block->trim();
        }
    }

    // A copy of the minutes, in a shared block when there is one for them.
    SharedMinutes keep(std::span<const DerivedMinute> minutes) {
        static_assert(std::is_trivially_copyable_v<DerivedMinute> &&
                      std::is_trivially_destructible_v<DerivedMinute>);
        std::shared_ptr<PageArena> block;
        void* room = nullptr;
        if (shared_ && !minutes.empty() && minutes.size_bytes() <= blockSize) {
            const std::lock_guard lock(lock_);
            const auto place = [&] {
                return blocks_.back()->place(minutes.size_bytes(), alignof(DerivedMinute));
            };
            if (blocks_.empty() || (room = place()) == nullptr) {
                blocks_.push_back(std::make_shared<PageArena>(blockSize));
                room = place();
            }
            block = blocks_.back();
        }
        if (room == nullptr) {
            return std::vector(minutes.begin(), minutes.end());
        }
        auto* const first = static_cast<DerivedMinute*>(room);
        std::uninitialized_copy(minutes.begin(), minutes.end(), first);
        return SharedMinutes(std::move(block), std::span(first, minutes.size()));
    }

private:
    static constexpr std::size_t fewestDays = 7;
    // Two huge pages: about a month of full days.
    static constexpr std::size_t blockSize = std::size_t{4} << 20;

    const bool shared_;
    std::mutex lock_;
    std::vector<std::shared_ptr<PageArena>> blocks_;
};

DayMinutes::SharedSummary summaryWhen(bool wanted, std::span<const DerivedMinute> minutes) {
    return wanted ? std::make_shared<const DaySummary>(DaySummary::of(minutes)) : nullptr;
}

} // namespace

DayDerivation::DayDerivation(EventStore& eventStore, SessionMinuteStore& minuteStore,
                             DerivedMinuteStore& derivedStore,
                             PurposeOverrideStore& purposeOverrides,
                             SettingsController::SettingsProvider settingsProvider,
                             Calendar calendar)
    : eventStore_(eventStore), minuteStore_(minuteStore), derivedStore_(derivedStore),
      purposeOverrides_(purposeOverrides), settingsProvider_(std::move(settingsProvider)),
      calendar_(std::move(calendar)) {}

Calendar DayDerivation::calendar() const {
    const std::lock_guard lock(calendarLock_);
    return calendar_;
}

void DayDerivation::setCalendar(Calendar calendar) {
    const std::lock_guard lock(calendarLock_);
    calendar_ = std::move(calendar);
}

DateInterval DayDerivation::eventWindow(const DateInterval& interval) const {
    return {calendar().adding(CalendarUnit::day, -1, interval.start).value_or(interval.start),
            interval.end};
}

std::vector<DerivedMinute> DayDerivation::derive(const DateInterval& day, DayRows rows,
                                                 Date now) const {
    auto sessions = SessionLedger::focusSessions(rows.events, rows.minutes, now);
    auto mediaSessions = SessionLedger::mediaSessions(rows.events, now);
    return derive(day, std::move(rows), std::move(sessions), std::move(mediaSessions), now);
}

std::vector<DerivedMinute> DayDerivation::derive(const DateInterval& day, DayRows rows,
                                                 std::vector<FocusSession> sessions,
                                                 std::vector<MediaSession> mediaSessions,
                                                 Date now) const {
    DerivationInput input{day,
                          std::move(sessions),
                          std::move(rows.minutes),
                          std::move(mediaSessions),
                          std::move(rows.events),
                          {},
                          {}};
    applySettings(input);
    return DerivationPipeline::derive(input, now);
}

void DayDerivation::applySettings(DerivationInput& input) const {
    const AppSettings settings = settingsProvider_();
    input.purposeTable = shippedPurposeTable().overlaid(purposeOverrides_.load());
    input.idleMinutes = settings.validIdleMinutes();
    input.disabledMetrics = settings.disabledContextMetrics;
}

std::optional<std::vector<DerivedMinute>>
DayDerivation::currentStoredMinutes(const DateInterval& day) const {
    auto stored = derivedStore_.minutes(day.start);
    if (!isCurrent(stored, day)) {
        return std::nullopt;
    }
    return stored;
}

std::vector<DerivedMinute> DayDerivation::minutes(const DateInterval& day, Date now) const {
    const auto read = readDays(std::span(&day, 1), now, false);
    return {read.front().minutes.begin(), read.front().minutes.end()};
}

std::vector<DayMinutes> DayDerivation::minutesForDays(std::span<const DateInterval> days,
                                                      Date now) const {
    return readDays(days, now, true);
}

std::vector<DayMinutes> DayDerivation::readDays(std::span<const DateInterval> days, Date now,
                                                bool withSummaries) const {
    std::vector<std::optional<DayMinutes>> found(days.size());
    {
        SharedDayMemory memory(days.size());
        const std::size_t helpers = dayFileReadHelpers(days.size());
        // Each thread decodes into a list of its own that stays warm from day to day, works the
        // summary out there and copies the day once into its place.
        std::vector<std::vector<DerivedMinute>> decoded(helpers + 1);
        spreadOver(days.size(), helpers, [&](std::size_t i, std::size_t slot) {
            std::vector<DerivedMinute>& stored = decoded[slot];
            derivedStore_.readMinutes(days[i].start, stored);
            if (isCurrent(stored, days[i])) {
                found[i].emplace(days[i].start, memory.keep(stored),
                                 summaryWhen(withSummaries, stored));
            }
        });
    }
    std::vector<DateInterval> missing;
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (!found[i]) {
            missing.push_back(days[i]);
        }
    }
    std::ranges::sort(missing, {}, &DateInterval::start);
    // Not std::ranges::unique: clang cannot build its result from this standard library.
    missing.erase(std::unique(missing.begin(), missing.end(),
                              [](const DateInterval& a, const DateInterval& b) {
                                  return a.start == b.start;
                              }),
                  missing.end());

    // Earliest first, a few days at a time: each read of the logs covers at most a week, so
    // a year of missing days never holds more than a week of rows.
    std::map<Date, DayMinutes> derived;
    for (auto batch = missing.begin(); batch != missing.end();) {
        const auto batchEnd = std::find_if(batch, missing.end(), [&](const DateInterval& day) {
            return day.end - batch->start > maximumReadSpan;
        });
        const auto last = std::max(batchEnd, std::next(batch)) - 1;
        const DateInterval window{batch->start, last->end};
        auto minuteRead = besideThisThread([this, window] { return minuteStore_.minutes(window); });
        const RowsByDate events(eventStore_.events(eventWindow(window)));
        const RowsByDate minutes(minuteRead.get());
        for (; batch != last + 1; ++batch) {
            DayRows rows{events.in(eventWindow(*batch)), minutes.in(*batch)};
            const bool hasRows = !rows.events.empty() || !rows.minutes.empty();
            auto result = derive(*batch, std::move(rows), now);
            // A day without a row (before the first recorded event, or with the computer off)
            // derives to the same absent minutes at no cost: its file would only take room.
            if (hasRows) {
                derivedStore_.save(result, batch->start);
            }
            auto summary = summaryWhen(withSummaries, result);
            derived.emplace(batch->start,
                            DayMinutes(batch->start, std::move(result), std::move(summary)));
        }
    }

    // A day asked for twice and derived is held once.
    std::vector<DayMinutes> result;
    result.reserve(days.size());
    for (std::size_t i = 0; i < days.size(); ++i) {
        result.push_back(found[i] ? std::move(*found[i]) : derived.at(days[i].start));
    }
    return result;
}

} // namespace larkvale
