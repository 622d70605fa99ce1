#include "Algorithm/TrendsCalculator.h"

#include "Algorithm/DayBoundaries.h"
#include "Algorithm/DaySummary.h"
#include "Algorithm/HoursOfDay.h"
#include "Algorithm/MeterCalculator.h"
#include "Algorithm/RunningMean.h"
#include "Algorithm/StreakCalculator.h"
#include "Algorithm/Weights.h"
#include "Platform/Text.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>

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

// The mean of each meter over the minutes added, in minute order.
class MeterMeans {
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
            if (const auto mean = means_[static_cast<std::size_t>(meter)].value()) {
                scores.emplace(meter, *mean * meterScale);
            }
        }
        return scores;
    }

private:
    void add(Meter meter, double value) { means_[static_cast<std::size_t>(meter)].add(value); }

    std::array<RunningMean, caseCount<Meter>()> means_{};
};

constexpr double minutesPerHour = 60;

// What the personal bests read of one day.
struct DayFigures {
    Date day;
    std::int64_t longestStreakMinutes = 0;
    std::int64_t lockedInMinutes = 0;
    double productiveHours = 0;
    double deepInThoughtHours = 0;
    std::int64_t activeMinutes = 0;
};

DayFigures dayFigures(const DayMinutes& day, DaySummary& scratch) {
    const DaySummary& summary = summaryOf(day, scratch);
    return {
        .day = day.day,
        .longestStreakMinutes = summary.longestLockedInStreakMinutes,
        .lockedInMinutes = summary.lockedInMinutes,
        .productiveHours = summary.productivitySum / minutesPerHour,
        .deepInThoughtHours = summary.deepInThoughtSum / minutesPerHour,
        .activeMinutes = summary.activeMinutes,
    };
}

std::string hoursLabel(double hours) {
    return Text::format("%.1f h", hours);
}

// The best day by one figure: the greatest value, the earliest day on ties whatever the
// list order; dated only when the best value reads as more than none (0.04 h of
// productivity reads "0.0 h": no best to celebrate "new this week").
template <class Value>
PersonalBest bestDay(std::string id, std::string title, const std::vector<DayFigures>& days,
                     Value DayFigures::*figure, std::string (*label)(Value)) {
    const DayFigures* best = &days.front();
    for (const DayFigures& day : days) {
        if (day.*figure > best->*figure || (day.*figure == best->*figure && day.day < best->day)) {
            best = &day;
        }
    }
    const Value value = best->*figure;
    std::string text = label(value);
    const bool isBest = value > 0 && text != label(Value{});
    return PersonalBest{std::move(id), std::move(title), std::move(text),
                        isBest ? std::optional(best->day) : std::nullopt};
}

PersonalBest longestActiveDayStreak(const std::vector<DayFigures>& days, const Calendar& calendar) {
    std::vector<Date> activeDays;
    for (const DayFigures& day : days) {
        if (day.activeMinutes >= Weights::activeDayMinimumActiveMinutes) {
            activeDays.push_back(calendar.startOfDay(day.day));
        }
    }
    std::optional<ActiveDayStreak> best;
    for (const ActiveDayStreak& streak :
         StreakCalculator::activeDayStreaks(std::move(activeDays), calendar)) {
        if (!best || streak.days > best->days) {
            best = streak;
        }
    }
    const std::int64_t count = best ? best->days : 0;
    return PersonalBest{"longest-active-day-streak", "Longest active-day streak",
                        count == 1 ? "1 day" : std::to_string(count) + " days",
                        best ? std::optional(best->lastDay) : std::nullopt};
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) {
            text += separator;
        }
        text += part;
    }
    return text;
}

std::optional<Recommendation> meetingsInPeakHours(std::vector<std::int64_t> peakHours,
                                                  std::int64_t callMinutes) {
    if (callMinutes < Weights::meetingMinutesInPeakHoursThreshold) {
        return std::nullopt;
    }
    std::ranges::sort(peakHours);
    std::vector<std::string> hourTexts;
    for (std::int64_t hour : peakHours) {
        hourTexts.push_back(Text::format("%02d:00", static_cast<int>(hour)));
    }
    return Recommendation{"meetings-in-peak-hours", "Move meetings out of your peak hours",
                          std::to_string(callMinutes) + " minutes of calls fell inside " +
                              joined(hourTexts, " and ") + ", your most productive hours."};
}

// Two application names, the one that sorts first in `first`.
struct AppPair {
    std::string first;
    std::string second;

    auto operator<=>(const AppPair&) const = default;
};

std::optional<Recommendation>
fewerContextSwitches(std::int64_t chaoticDays, const std::vector<DaySummary::AppSwitch>& switches) {
    if (chaoticDays == 0) {
        return std::nullopt;
    }
    std::vector<std::pair<AppPair, std::int64_t>> ranked;
    ranked.reserve(switches.size());
    for (const DaySummary::AppSwitch& entry : switches) {
        ranked.push_back({AppPair{*entry.first, *entry.second}, entry.count});
    }
    std::ranges::sort(ranked, [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    std::vector<std::string> named;
    for (const auto& [pair, count] : ranked) {
        if (named.size() == static_cast<std::size_t>(Weights::namedContextSwitchPairs)) {
            break;
        }
        named.push_back(pair.first + " and " + pair.second);
    }
    const std::string suffix =
        named.empty() ? "" : " Most frequent switches: " + joined(named, "; ") + ".";
    return Recommendation{"fewer-context-switches", "Fewer context switches",
                          std::to_string(chaoticDays) + " day" + (chaoticDays == 1 ? "" : "s") +
                              " averaged a chaos " +
                              Text::format("above %.1f out of %d across the day.",
                                           Weights::chaosRecommendationThreshold * meterScale,
                                           static_cast<int>(meterScale)) +
                              suffix};
}

std::optional<Recommendation> batchAdmin(std::optional<std::int64_t> mostRuns) {
    if (!mostRuns || *mostRuns <= Weights::adminRunsRecommendationThreshold) {
        return std::nullopt;
    }
    return Recommendation{"batch-admin", "Batch admin",
                          "Admin work was split into up to " + std::to_string(*mostRuns) +
                              " separate stretches in one day. " +
                              "Try grouping it into a single block."};
}

std::optional<Recommendation> takeBreaks(std::int64_t longest) {
    if (static_cast<double>(longest) <
        Weights::continuousWorkHoursRecommendationThreshold * minutesPerHour) {
        return std::nullopt;
    }
    return Recommendation{"take-breaks", "Take breaks",
                          Text::format("Your longest stretch without a break was %.1f hours.",
                                       static_cast<double>(longest) / minutesPerHour)};
}

} // namespace

std::string durationLabel(std::int64_t minutes) {
    if (minutes > -60 && minutes < 60) {
        return std::to_string(minutes) + "m";
    }
    // Both truncated towards zero.
    const std::int64_t hours = minutes / 60;
    const std::int64_t rest = minutes % 60;
    if (rest == 0) {
        return std::to_string(hours) + "h";
    }
    return std::to_string(hours) + "h " + std::to_string(rest) + "m";
}

std::vector<PersonalBest> personalBests(std::span<const DayMinutes> days,
                                        const Calendar& calendar) {
    if (days.empty()) {
        return {};
    }
    std::vector<DayFigures> figures;
    figures.reserve(days.size());
    DaySummary scratch;
    for (const DayMinutes& day : days) {
        figures.push_back(dayFigures(day, scratch));
    }
    return {
        bestDay("longest-locked-in-streak", "Longest locked-in streak", figures,
                &DayFigures::longestStreakMinutes, durationLabel),
        bestDay("most-locked-in-time", "Most locked-in time in a day", figures,
                &DayFigures::lockedInMinutes, durationLabel),
        bestDay("highest-productivity-day", "Highest productivity day", figures,
                &DayFigures::productiveHours, hoursLabel),
        bestDay("most-deep-in-thought-time", "Most time deep in thought", figures,
                &DayFigures::deepInThoughtHours, hoursLabel),
        bestDay("most-active-time", "Most active time in a day", figures,
                &DayFigures::activeMinutes, durationLabel),
        longestActiveDayStreak(figures, calendar),
    };
}

std::vector<Recommendation> recommendations(std::span<const DayMinutes> days,
                                            const Calendar& calendar) {
    // One walk over the days gathers what every recommendation reads, each day while it is
    // still in the cache; inactive days count too.
    std::int64_t activeDays = 0;
    PeakWorkHours peak;
    std::array<std::int64_t, hoursPerDay> callsByHour{};
    std::int64_t chaoticDays = 0;
    std::vector<DaySummary::AppSwitch> switches;
    std::optional<std::int64_t> mostAdminRuns;
    std::int64_t longestStretch = 0;
    HoursOfDay hourOf(calendar);
    DaySummary scratch;
    for (const DayMinutes& day : days) {
        for (const DerivedMinute& minute : day.minutes) {
            const std::size_t hour = hourOf(minute.minuteStart);
            peak.add(minute, hour);
            callsByHour[hour] += minute.mode == Mode::talking ? 1 : 0;
        }
        const DaySummary& summary = summaryOf(day, scratch);
        activeDays += summary.activeMinutes >= Weights::activeDayMinimumActiveMinutes ? 1 : 0;
        if (summary.isChaotic) {
            ++chaoticDays;
            for (const DaySummary::AppSwitch& entry : summary.workAppSwitches) {
                DaySummary::addAppSwitches(switches, entry.first, entry.second, entry.count);
            }
        }
        mostAdminRuns = std::max(mostAdminRuns.value_or(0), summary.adminRuns);
        longestStretch = std::max(longestStretch, summary.longestStretchWithoutBreak);
    }
    if (activeDays < Weights::recommendationMinimumActiveDays) {
        return {};
    }
    auto peakHours = peak.hours();
    std::int64_t callMinutes = 0;
    for (const std::int64_t hour : peakHours) {
        callMinutes += callsByHour[static_cast<std::size_t>(hour)];
    }
    std::vector<Recommendation> found;
    for (auto recommendation : {meetingsInPeakHours(std::move(peakHours), callMinutes),
                                fewerContextSwitches(chaoticDays, switches),
                                batchAdmin(mostAdminRuns), takeBreaks(longestStretch)}) {
        if (recommendation) {
            found.push_back(std::move(*recommendation));
        }
    }
    return found;
}

DateInterval period(TrendRange range, Date containing, const Calendar& calendar) {
    if (const auto interval = calendar.interval(periodComponent(range), containing)) {
        return *interval;
    }
    return DayBoundaries::day(containing, calendar);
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
    std::vector<MeterMeans> means(intervals.size());
    for (const DerivedMinute& minute : minutes) {
        if (minute.mode == Mode::absent) {
            continue;
        }
        if (const auto index = bucketIndex(intervals, minute.minuteStart)) {
            means[*index].add(minute);
        }
    }
    std::vector<MeterTrendBucket> result;
    result.reserve(intervals.size());
    for (std::size_t i = 0; i < intervals.size(); ++i) {
        result.push_back({intervals[i].start, intervals[i].end, means[i].scores()});
    }
    return result;
}

std::map<Meter, double> meterScores(std::span<const DerivedMinute> minutes) {
    MeterMeans means;
    for (const DerivedMinute& minute : minutes) {
        means.add(minute);
    }
    return means.scores();
}

std::vector<DailyRhythmPoint> dailyRhythm(MinuteLists days, const Calendar& calendar) {
    DailyRhythmTally tally;
    HoursOfDay hourOf(calendar);
    for (const auto& minutes : days) {
        for (const DerivedMinute& minute : minutes) {
            if (isActive(minute.mode)) {
                tally.addActive(minute, hourOf(minute.minuteStart));
            }
        }
        for (const LockedInStreak& streak : StreakCalculator::lockedInStreaks(minutes)) {
            tally.addStreakStart(hourOf(streak.start));
        }
    }
    return tally.points(days.size());
}

std::vector<DailyRhythmPoint> DailyRhythmTally::points(std::size_t dayCount) const {
    const auto perDay = [&](std::int64_t total) {
        return dayCount == 0 ? 0.0 : static_cast<double>(total) / static_cast<double>(dayCount);
    };
    std::vector<DailyRhythmPoint> points;
    points.reserve(hoursPerDay);
    for (std::size_t hour = 0; hour < hoursPerDay; ++hour) {
        points.push_back({
            .hour = static_cast<std::int64_t>(hour),
            .activeMinutesPerDay = perDay(active_[hour]),
            .averageIntensity =
                active_[hour] == 0 ? 0.0 : intensitySum_[hour] / static_cast<double>(active_[hour]),
            .lockedInStartsPerDay = perDay(starts_[hour]),
        });
    }
    return points;
}

std::vector<std::int64_t> PeakWorkHours::hours() const {
    struct ScoredHour {
        std::int64_t hour;
        double score;
    };
    std::vector<ScoredHour> scored;
    for (std::size_t hour = 0; hour < hoursPerDay; ++hour) {
        if (count_[hour] > 0) {
            scored.push_back({static_cast<std::int64_t>(hour),
                              intensitySum_[hour] / static_cast<double>(count_[hour])});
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

std::vector<std::int64_t> peakWorkHours(MinuteLists days, const Calendar& calendar) {
    PeakWorkHours peak;
    HoursOfDay hourOf(calendar);
    for (const auto& minutes : days) {
        for (const DerivedMinute& minute : minutes) {
            peak.add(minute, hourOf(minute.minuteStart));
        }
    }
    return peak.hours();
}

} // namespace larkvale::TrendsCalculator
