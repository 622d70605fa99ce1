#include "Algorithm/StreakCalculator.h"

#include "Algorithm/DaySummary.h"
#include "Algorithm/MeterCalculator.h"
#include "Algorithm/Weights.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace larkvale::StreakCalculator {

namespace {

constexpr auto window = static_cast<std::size_t>(Weights::streakWindowMinutes);

// Summed oldest to newest and then divided, every time: a running sum would drift, and ten
// minutes of 0.3 must average just under 0.3 as this order gives.
double windowAverage(std::span<const DerivedMinute> minutes, std::size_t last) {
    double sum = 0;
    for (std::size_t i = last + 1 - window; i <= last; ++i) {
        sum += minutes[i].meters.lockedIn;
    }
    return sum / static_cast<double>(Weights::streakWindowMinutes);
}

// The trailing window's sum kept as the window moves, which settles nearly every threshold
// test without summing ten minutes again. Only an average that lands within what the moving
// sum's rounding could have shifted it is summed again the exact way, so every decision is
// the one windowAverage gives. The sum starts afresh every so often, so rounding never piles
// up.
class TrailingWindow {
public:
    explicit TrailingWindow(std::span<const DerivedMinute> minutes) : minutes_(minutes) {}

    /// Moves the window to end at `last`; called for every position in order.
    void moveTo(std::size_t last) {
        if (++sinceResummed_ == resumEvery) {
            sinceResummed_ = 0;
            sum_ = 0;
            magnitude_ = 0;
            for (std::size_t i = last + 1 - std::min(last + 1, window); i <= last; ++i) {
                add(minutes_[i].meters.lockedIn);
            }
            largestMagnitude_ = magnitude_;
            return;
        }
        add(minutes_[last].meters.lockedIn);
        if (last >= window) {
            add(-minutes_[last - window].meters.lockedIn);
        }
        largestMagnitude_ = std::max(largestMagnitude_, magnitude_);
    }

    /// Whether the average of the window ending at `last` (the position moved to) lies
    /// above or below `threshold`.
    bool averageAbove(std::size_t last, double threshold) const {
        return compare(last, threshold) > 0;
    }
    bool averageBelow(std::size_t last, double threshold) const {
        return compare(last, threshold) < 0;
    }

private:
    static constexpr std::size_t resumEvery = 64;

    void add(double value) {
        sum_ += value;
        magnitude_ += std::abs(value);
    }

    int compare(std::size_t last, double threshold) const {
        const double moving = sum_ / static_cast<double>(Weights::streakWindowMinutes);
        // Far wider than the rounding of 128 additions of values up to this size.
        const double margin = 1e-9 * (1 + largestMagnitude_);
        if (moving - threshold > margin) {
            return 1;
        }
        if (threshold - moving > margin) {
            return -1;
        }
        const double exact = windowAverage(minutes_, last);
        return exact > threshold ? 1 : (exact < threshold ? -1 : 0);
    }

    std::span<const DerivedMinute> minutes_;
    double sum_ = 0;
    double magnitude_ = 0;
    double largestMagnitude_ = 0;
    std::size_t sinceResummed_ = 0;
};

double windowPeak(std::span<const DerivedMinute> minutes, std::size_t last) {
    double peak = minutes[last + 1 - window].meters.lockedIn;
    for (std::size_t i = last + 2 - window; i <= last; ++i) {
        peak = std::max(peak, minutes[i].meters.lockedIn);
    }
    return peak;
}

// Whether every day stepped through from the day after `earlier` up to `later` is a weekend
// day; two consecutive days are joined.
bool onlyWeekendBetween(Date earlier, Date later, const Calendar& calendar) {
    std::optional<Date> day = calendar.adding(CalendarUnit::day, 1, earlier);
    while (day) {
        if (*day >= later) {
            return true;
        }
        if (!calendar.isDateInWeekend(*day)) {
            return false;
        }
        day = calendar.adding(CalendarUnit::day, 1, *day);
    }
    return true;
}

} // namespace

LockedInStreak streak(std::span<const DerivedMinute> minutes, std::size_t from, std::size_t to,
                      double peak) {
    const Date end = to < minutes.size() ? minutes[to].minuteStart
                                         : minutes[to - 1].minuteStart + std::chrono::minutes(1);
    return LockedInStreak{minutes[from].minuteStart, end, peak};
}

std::vector<LockedInStreak> lockedInStreaks(std::span<const DerivedMinute> minutes) {
    std::vector<LockedInStreak> streaks;
    bool inStreak = false;
    std::size_t earliestWindowStart = 0;
    std::size_t streakStart = 0;
    double peak = 0;
    TrailingWindow trailing(minutes);
    for (std::size_t h = 0; h < minutes.size(); ++h) {
        const DerivedMinute& minute = minutes[h];
        trailing.moveTo(h);
        if (!inStreak) {
            if (h + 1 >= earliestWindowStart + window &&
                trailing.averageAbove(h, Weights::streakStartThreshold)) {
                inStreak = true;
                streakStart = h + 1 - window;
                peak = windowPeak(minutes, h);
            }
        } else if (isAway(minute.mode) || trailing.averageBelow(h, Weights::streakEndThreshold)) {
            streaks.push_back(streak(minutes, streakStart, h, peak));
            inStreak = false;
            // The ending minute may open the next start window.
            earliestWindowStart = h;
        } else {
            peak = std::max(peak, minute.meters.lockedIn);
        }
        // Only after its own start test: a start window may end with an away minute, but
        // every later window containing it is barred.
        if (isAway(minute.mode)) {
            earliestWindowStart = h + 1;
        }
    }
    if (inStreak) {
        streaks.push_back(streak(minutes, streakStart, minutes.size(), peak));
    }
    return streaks;
}

std::optional<LockedInStreak> currentStreak(std::span<const DerivedMinute> minutes) {
    if (minutes.empty()) {
        return std::nullopt;
    }
    return currentStreak(minutes, lockedInStreaks(minutes));
}

std::optional<LockedInStreak> currentStreak(std::span<const DerivedMinute> minutes,
                                            std::span<const LockedInStreak> streaks) {
    if (minutes.empty() || streaks.empty() ||
        streaks.back().end != minutes.back().minuteStart + std::chrono::minutes(1)) {
        return std::nullopt;
    }
    return streaks.back();
}

std::int64_t lockedInMinutes(std::span<const DerivedMinute> minutes) {
    std::int64_t total = 0;
    for (const LockedInStreak& found : lockedInStreaks(minutes)) {
        total += found.minutes();
    }
    return total;
}

std::vector<ActiveDayStreak> activeDayStreaks(std::span<const DayMinutes> days,
                                              const Calendar& calendar) {
    std::vector<Date> activeDays;
    for (const DayMinutes& day : days) {
        const std::int64_t active = day.summary() ? day.summary()->activeMinutes
                                                  : MeterCalculator::activeMinutes(day.minutes);
        if (active >= Weights::activeDayMinimumActiveMinutes) {
            activeDays.push_back(calendar.startOfDay(day.day));
        }
    }
    return activeDayStreaks(std::move(activeDays), calendar);
}

std::vector<ActiveDayStreak> activeDayStreaks(std::vector<Date> activeDays,
                                              const Calendar& calendar) {
    std::ranges::sort(activeDays);
    std::vector<ActiveDayStreak> streaks;
    if (activeDays.empty()) {
        return streaks;
    }
    ActiveDayStreak run{activeDays.front(), activeDays.front(), 1};
    for (std::size_t i = 1; i < activeDays.size(); ++i) {
        const Date day = activeDays[i];
        if (day <= run.lastDay) {
            continue; // the same day listed twice
        }
        if (onlyWeekendBetween(run.lastDay, day, calendar)) {
            run.lastDay = day;
            ++run.days;
        } else {
            streaks.push_back(run);
            run = ActiveDayStreak{day, day, 1};
        }
    }
    streaks.push_back(run);
    return streaks;
}

std::optional<ActiveDayStreak> currentActiveDayStreak(std::span<const DayMinutes> days, Date today,
                                                      const Calendar& calendar) {
    const auto streaks = activeDayStreaks(days, calendar);
    if (streaks.empty() ||
        !onlyWeekendBetween(streaks.back().lastDay, calendar.startOfDay(today), calendar)) {
        return std::nullopt;
    }
    return streaks.back();
}

} // namespace larkvale::StreakCalculator
