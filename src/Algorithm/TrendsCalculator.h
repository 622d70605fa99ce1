#pragma once

#include "Algorithm/DayMinutes.h"
#include "Algorithm/Weights.h"
#include "Core/DailyRhythmPoint.h"
#include "Core/DerivedMinute.h"
#include "Core/Meter.h"
#include "Core/PersonalBest.h"
#include "Core/Recommendation.h"
#include "Core/TrendBucket.h"
#include "Core/TrendRange.h"
#include "Platform/Calendar.h"
#include "Platform/DateInterval.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

/// Trend charts, the daily rhythm, personal bests and recommendations over derived minutes.
namespace larkvale::TrendsCalculator {

/// The list of days, each a list of derived minutes.
using MinuteLists = std::span<const std::span<const DerivedMinute>>;

/// The hour, day, week (from the calendar's first weekday) or month containing the date.
DateInterval period(TrendRange range, Date containing, const Calendar& calendar);

/// Minutes per mode and per purpose in each bucket of the period up to now, in time order.
/// Every minute counts, "absent" and "unknown" included; minutes outside the period are
/// ignored; a bucket without minutes has empty counts.
std::vector<TrendBucket> buckets(std::span<const DerivedMinute> minutes, TrendRange range,
                                 const DateInterval& period, Date now, const Calendar& calendar);

/// Meter scores (0 to 10) of each bucket of the period up to now, leaving "absent" minutes
/// out.
std::vector<MeterTrendBucket> meterBuckets(std::span<const DerivedMinute> minutes, TrendRange range,
                                           const DateInterval& period, Date now,
                                           const Calendar& calendar);

/// 24 points, hour 0 first: active minutes and locked-in streak starts per listed day, and
/// the mean intensity of the hour's active minutes.
std::vector<DailyRhythmPoint> dailyRhythm(MinuteLists days, const Calendar& calendar);

/// Six rows, each with its value ready to display and the date it was reached: the longest
/// locked-in streak, the most locked-in time, the highest productivity, the most time deep
/// in thought, the most active time (each the best day, ties to the earliest day) and the
/// longest active-day streak. Empty for no days.
std::vector<PersonalBest> personalBests(std::span<const DayMinutes> days, const Calendar& calendar);

/// Up to four recommendations in a fixed order (meetings in peak hours, fewer context
/// switches, batch admin, take breaks); none with fewer than five active days.
std::vector<Recommendation> recommendations(std::span<const DayMinutes> days,
                                            const Calendar& calendar);

/// "45m", "2h", "1h 5m".
std::string durationLabel(std::int64_t minutes);

/// The bucket boundaries of both bucket functions: steps of the range's bucket unit from
/// the period's start, the last cut at the period's end. A bucket starting at or after now
/// is left out; the one containing now is whole.
std::vector<DateInterval> bucketIntervals(TrendRange range, const DateInterval& period, Date now,
                                          const Calendar& calendar);

/// Per meter, the mean of the minutes' values times 10; a meter without values (chaos) has
/// no entry.
std::map<Meter, double> meterScores(std::span<const DerivedMinute> minutes);

/// Up to two hours of the day (0 to 23), best first: the highest mean intensity of active
/// minutes with a work purpose; equal means go to the earlier hour.
std::vector<std::int64_t> peakWorkHours(MinuteLists days, const Calendar& calendar);

/// peakWorkHours taken up minute by minute, so a caller that walks the days for other
/// figures too reads each day once.
class PeakWorkHours {
public:
    /// `hour` is the minute's hour of day in the calendar.
    void add(const DerivedMinute& minute, std::size_t hour) {
        if (isActive(minute.mode) && Weights::isWorkPurpose(minute.purpose)) {
            ++count_[hour];
            intensitySum_[hour] += minute.intensity;
        }
    }
    std::vector<std::int64_t> hours() const;

private:
    std::array<std::int64_t, 24> count_{};
    std::array<double, 24> intensitySum_{};
};

/// dailyRhythm taken up minute by minute and streak by streak, for the same reason.
class DailyRhythmTally {
public:
    /// An active minute and its hour of day.
    void addActive(const DerivedMinute& minute, std::size_t hour) {
        ++active_[hour];
        intensitySum_[hour] += minute.intensity;
    }
    /// The hour of day of a locked-in streak's start.
    void addStreakStart(std::size_t hour) { ++starts_[hour]; }
    /// Every listed day counts, active or not.
    std::vector<DailyRhythmPoint> points(std::size_t dayCount) const;

private:
    std::array<std::int64_t, 24> active_{};
    std::array<double, 24> intensitySum_{};
    std::array<std::int64_t, 24> starts_{};
};

} // namespace larkvale::TrendsCalculator
