#include "Pages/PastDays.h"

#include "Algorithm/DayBoundaries.h"
#include "Pages/Support/DerivationCoordinator.h"

#include <algorithm>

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

const std::vector<DerivedMinute>* PastDayCache::find(Date dayStart) const {
    const auto found = loaded_.find(dayStart);
    return found == loaded_.end() ? nullptr : &found->second;
}

void PastDayCache::put(Date dayStart, std::vector<DerivedMinute> minutes) {
    loaded_.insert_or_assign(dayStart, std::move(minutes));
}

std::optional<std::vector<DerivedMinute>> PastDayCache::take(Date dayStart) {
    auto node = loaded_.extract(dayStart);
    if (node.empty()) {
        return std::nullopt;
    }
    return std::move(node.mapped());
}

void PastDayCache::clear() {
    loaded_.clear();
    pending_.clear();
    ++generation_;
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

bool PastDayCache::keep(std::uint64_t generation, Days days) {
    if (generation != generation_) {
        return false;
    }
    for (auto& [day, minutes] : days) {
        put(day, std::move(minutes));
        pending_.erase(day);
    }
    return true;
}

PastDayCache::Days pairedDays(std::span<const DateInterval> intervals,
                              std::vector<std::vector<DerivedMinute>> lists) {
    PastDayCache::Days days;
    const std::size_t count = std::min(intervals.size(), lists.size());
    days.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        days.emplace_back(intervals[i].start, std::move(lists[i]));
    }
    return days;
}

} // namespace larkvale
