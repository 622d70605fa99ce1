#include "Algorithm/TrendsCalculator.h"

#include "Algorithm/StreakCalculator.h"
#include "Algorithm/Weights.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>

namespace larkvale::TrendsCalculator {

namespace {

constexpr std::size_t hoursPerDay = 24;
constexpr double meterScale = 10;

// The bucket holding the instant. The intervals are contiguous and ascending, so the last
// one starting at or before it is the only candidate.
std::optional<std::size_t> bucketIndex(const std::vector<DateInterval>& intervals, Date instant) {
    const auto after = std::ranges::upper_bound(intervals, instant, {}, &DateInterval::start);
    if (after == intervals.begin() || !(instant < std::prev(after)->end)) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(std::prev(after) - intervals.begin());
}

// Meter values added up in minute order, for the mean of each meter.
class MeterSums {
public:
    void add(const DerivedMinute& minute) {
        const MinuteMeters& meters = minute.meters;
        add(Meter::lockedIn, meters.lockedIn);
        add(Meter::productivity, meters.productivity);
        add(Meter::deepInThought, meters.deepInThought);
        if (meters.chaos) {
            add(Meter::chaos, *meters.chaos);
        }
    }

    std::map<Meter, double> scores() const {
        std::map<Meter, double> scores;
        for (Meter meter : allCases<Meter>()) {
            const auto index = static_cast<std::size_t>(meter);
            if (counts_[index] > 0) {
                scores.emplace(meter,
                               sums_[index] / static_cast<double>(counts_[index]) * meterScale);
            }
        }
        return scores;
    }

private:
    void add(Meter meter, double value) {
        sums_[static_cast<std::size_t>(meter)] += value;
        ++counts_[static_cast<std::size_t>(meter)];
    }

    std::array<double, caseCount<Meter>()> sums_{};
    std::array<std::int64_t, caseCount<Meter>()> counts_{};
};

} // namespace

DateInterval period(TrendRange range, Date containing, const Calendar& calendar) {
    if (const auto interval = calendar.interval(periodComponent(range), containing)) {
        return *interval;
    }
    if (const auto day = calendar.dayInterval(containing)) {
        return *day;
    }
    const Date start = calendar.startOfDay(containing);
    return {start, start + std::chrono::hours(24)};
}

std::vector<DateInterval> bucketIntervals(TrendRange range, const DateInterval& period, Date now,
                                          const Calendar& calendar) {
    std::vector<DateInterval> intervals;
    if (!(period.start < period.end)) {
        return intervals;
    }
    Date cursor = period.start;
    while (cursor < now) {
        const Date next = calendar.adding(bucketComponent(range), 1, cursor).value_or(period.end);
        if (next <= cursor) {
            break;
        }
        intervals.push_back({cursor, std::min(next, period.end)});
        cursor = next;
        if (cursor >= period.end) {
            break;
        }
    }
    return intervals;
}

std::vector<TrendBucket> buckets(std::span<const DerivedMinute> minutes, TrendRange range,
                                 const DateInterval& period, Date now, const Calendar& calendar) {
    const auto intervals = bucketIntervals(range, period, now, calendar);
    std::vector<TrendBucket> result;
    result.reserve(intervals.size());
    for (const DateInterval& interval : intervals) {
        result.push_back({interval.start, interval.end});
    }
    for (const DerivedMinute& minute : minutes) {
        if (const auto index = bucketIndex(intervals, minute.minuteStart)) {
            ++result[*index].minutesByMode[minute.mode];
            ++result[*index].minutesByPurpose[minute.purpose];
        }
    }
    return result;
}

std::vector<MeterTrendBucket> meterBuckets(std::span<const DerivedMinute> minutes, TrendRange range,
                                           const DateInterval& period, Date now,
                                           const Calendar& calendar) {
    const auto intervals = bucketIntervals(range, period, now, calendar);
    std::vector<MeterSums> sums(intervals.size());
    for (const DerivedMinute& minute : minutes) {
        if (minute.mode == Mode::absent) {
            continue;
        }
        if (const auto index = bucketIndex(intervals, minute.minuteStart)) {
            sums[*index].add(minute);
        }
    }
    std::vector<MeterTrendBucket> result;
    result.reserve(intervals.size());
    for (std::size_t i = 0; i < intervals.size(); ++i) {
        result.push_back({intervals[i].start, intervals[i].end, sums[i].scores()});
    }
    return result;
}

std::map<Meter, double> meterScores(std::span<const DerivedMinute> minutes) {
    MeterSums sums;
    for (const DerivedMinute& minute : minutes) {
        sums.add(minute);
    }
    return sums.scores();
}

std::vector<DailyRhythmPoint> dailyRhythm(MinuteLists days, const Calendar& calendar) {
    std::array<std::int64_t, hoursPerDay> active{};
    std::array<double, hoursPerDay> intensitySum{};
    std::array<std::int64_t, hoursPerDay> starts{};
    for (const auto& minutes : days) {
        for (const DerivedMinute& minute : minutes) {
            if (isActive(minute.mode)) {
                const auto hour = static_cast<std::size_t>(calendar.hour(minute.minuteStart));
                ++active[hour];
                intensitySum[hour] += minute.intensity;
            }
        }
        for (const LockedInStreak& streak : StreakCalculator::lockedInStreaks(minutes)) {
            ++starts[static_cast<std::size_t>(calendar.hour(streak.start))];
        }
    }
    const auto dayCount = static_cast<double>(days.size());
    const auto perDay = [&](std::int64_t total) {
        return days.empty() ? 0.0 : static_cast<double>(total) / dayCount;
    };
    std::vector<DailyRhythmPoint> points;
    points.reserve(hoursPerDay);
    for (std::size_t hour = 0; hour < hoursPerDay; ++hour) {
        points.push_back({
            .hour = static_cast<std::int64_t>(hour),
            .activeMinutesPerDay = perDay(active[hour]),
            .averageIntensity =
                active[hour] == 0 ? 0.0 : intensitySum[hour] / static_cast<double>(active[hour]),
            .lockedInStartsPerDay = perDay(starts[hour]),
        });
    }
    return points;
}

std::vector<std::int64_t> peakWorkHours(MinuteLists days, const Calendar& calendar) {
    std::array<std::int64_t, hoursPerDay> count{};
    std::array<double, hoursPerDay> intensitySum{};
    for (const auto& minutes : days) {
        for (const DerivedMinute& minute : minutes) {
            if (isActive(minute.mode) && Weights::workPurposes().contains(minute.purpose)) {
                const auto hour = static_cast<std::size_t>(calendar.hour(minute.minuteStart));
                ++count[hour];
                intensitySum[hour] += minute.intensity;
            }
        }
    }
    struct ScoredHour {
        std::int64_t hour;
        double score;
    };
    std::vector<ScoredHour> scored;
    for (std::size_t hour = 0; hour < hoursPerDay; ++hour) {
        if (count[hour] > 0) {
            scored.push_back({static_cast<std::int64_t>(hour),
                              intensitySum[hour] / static_cast<double>(count[hour])});
        }
    }
    // Stable, and the hours go in ascending: equal scores keep the earlier hour first.
    std::ranges::stable_sort(
        scored, [](const ScoredHour& a, const ScoredHour& b) { return a.score > b.score; });
    std::vector<std::int64_t> hours;
    for (const ScoredHour& entry : scored) {
        if (hours.size() == static_cast<std::size_t>(Weights::peakProductivityHourCount)) {
            break;
        }
        hours.push_back(entry.hour);
    }
    return hours;
}

} // namespace larkvale::TrendsCalculator
