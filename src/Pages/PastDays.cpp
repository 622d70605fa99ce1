#include "Pages/PastDays.h"

#include "Algorithm/DayBoundaries.h"
#include "Algorithm/DaySummary.h"
#include "Pages/Support/DerivationCoordinator.h"

#include <algorithm>
#include <utility>

namespace larkvale {

DerivedDaySource DerivedDaySource::of(const DerivationCoordinator& coordinator) {
    return {coordinator.todayMinutes(), coordinator.history()};
}

PastDaysReader DerivedDaySource::reader() const {
    if (read) {
        return read;
    }
    return [history = history](std::span<const DateInterval> days, Date now) {
        return history->minutesForDays(days, now);
    };
}

std::shared_ptr<PastDayCache> PastDayCache::make() {
    return std::shared_ptr<PastDayCache>(new PastDayCache());
}

PastDayCache::Minutes PastDayCache::find(Date dayStart) const {
    const auto found = loaded_.find(dayStart);
    return found == loaded_.end() ? Minutes() : found->second.shared();
}

std::optional<DayMinutes> PastDayCache::findDay(Date dayStart) const {
    const auto found = loaded_.find(dayStart);
    return found == loaded_.end() ? std::nullopt : std::optional(found->second);
}

void PastDayCache::put(DayMinutes day) {
    const Date start = day.day;
    loaded_.insert_or_assign(start, std::move(day));
}

void PastDayCache::clear() {
    loaded_.clear();
    pending_.clear();
    ++generation_;
}

bool PastDayCache::isMissing(std::span<const Date> days, const Calendar& calendar) const {
    return std::ranges::any_of(
        days, [&](Date day) { return !loaded_.contains(DayBoundaries::day(day, calendar).start); });
}

std::vector<DateInterval> PastDayCache::claim(std::span<const Date> days,
                                              const Calendar& calendar) {
    std::vector<DateInterval> intervals;
    for (const Date day : days) {
        // Kept under the start the read gives back.
        const DateInterval interval = DayBoundaries::day(day, calendar);
        if (!loaded_.contains(interval.start) && pending_.insert(interval.start).second) {
            intervals.push_back(interval);
        }
    }
    return intervals;
}

void PastDayCache::startReading(std::vector<DateInterval> intervals, Date now,
                                const PastDaysReader& reader, PageServices services) {
    readPastDays(std::move(intervals), now, reader, shared_from_this(), services,
                 [generation = generation_](PastDayCache& cache, Days days) {
                     cache.finishReading(generation, std::move(days));
                 });
}

void PastDayCache::finishReading(std::uint64_t generation, Days days) {
    if (generation == generation_) {
        for (DayMinutes& day : days) {
            pending_.erase(day.day);
            put(std::move(day));
        }
    }
    // A page asks again from here, so it may wait anew.
    auto waiting = std::exchange(waiting_, {});
    for (auto& [model, wake] : waiting) {
        wake();
    }
}

} // namespace larkvale
