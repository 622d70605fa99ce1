#include "Algorithm/StatsCalculator.h"

#include "Algorithm/DaySummary.h"
#include "Algorithm/HoursOfDay.h"
#include "Algorithm/MeterCalculator.h"
#include "Algorithm/RunningMean.h"
#include "Algorithm/TrendsCalculator.h"
#include "Algorithm/Weights.h"
#include "Core/Saturating.h"

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>

namespace larkvale::StatsCalculator {

namespace {

constexpr double minutesPerHour = 60;
constexpr double chaosScale = 10;

bool isPresent(const DerivedMinute& minute) {
    return !isAway(minute.mode);
}

bool hasBreakPurpose(const DerivedMinute& minute) {
    return Weights::isBreakPurpose(minute.purpose);
}

// Ranks the non-zero counts of a case-indexed table; ties in declared case order.
template <class E, std::size_t N>
std::vector<RankedMinutes<E>> rankedCases(const std::array<std::int64_t, N>& counts) {
    std::vector<RankedMinutes<E>> entries;
    for (E value : allCases<E>()) {
        if (const auto minutes = counts[static_cast<std::size_t>(value)]; minutes > 0) {
            entries.push_back({value, minutes});
        }
    }
    sortRanked(entries, std::less<E>());
    return entries;
}

// Minutes per application. Neighbouring minutes mostly share theirs, so a run is counted
// first and looked up once; names are held once each, so a name is found by identity.
class AppMinutes {
public:
    using Counts = std::unordered_map<const std::string*, std::int64_t>;

    void add(AppName app) {
        if (runLength_ > 0 && app == runApp_) {
            ++runLength_;
            return;
        }
        flush();
        runApp_ = app;
        runLength_ = 1;
    }

    const Counts& counts() {
        flush();
        return counts_;
    }

private:
    void flush() {
        if (runLength_ > 0) {
            counts_[runApp_.operator->()] += runLength_;
            runLength_ = 0;
        }
    }

    Counts counts_;
    AppName runApp_;
    std::int64_t runLength_ = 0;
};

std::vector<RankedMinutes<std::string>> topApps(const AppMinutes::Counts& counts) {
    std::vector<RankedMinutes<std::string>> entries;
    entries.reserve(counts.size());
    for (const auto& [app, minutes] : counts) {
        entries.push_back({*app, minutes});
    }
    sortRanked(entries, std::less<std::string>());
    if (entries.size() > static_cast<std::size_t>(Weights::statsTopAppCount)) {
        entries.resize(static_cast<std::size_t>(Weights::statsTopAppCount));
    }
    return entries;
}

// Active minutes per listed day of each weekday (1 = Sunday).
class WeekdayActivity {
public:
    void add(int weekday, std::int64_t activeMinutes) {
        total_[static_cast<std::size_t>(weekday)] += activeMinutes;
        ++dayCount_[static_cast<std::size_t>(weekday)];
    }

    std::optional<std::int64_t> busiest() const {
        std::optional<std::int64_t> best;
        double bestScore = 0;
        for (std::size_t weekday = 1; weekday <= 7; ++weekday) {
            if (total_[weekday] <= 0) {
                continue;
            }
            const double score =
                static_cast<double>(total_[weekday]) / static_cast<double>(dayCount_[weekday]);
            if (!best || score > bestScore) { // in weekday order, so the lower number wins a tie
                best = static_cast<std::int64_t>(weekday);
                bestScore = score;
            }
        }
        return best;
    }

private:
    std::array<std::int64_t, 8> total_{};
    std::array<std::int64_t, 8> dayCount_{};
};

std::optional<double> timesTen(std::optional<double> value) {
    return value ? std::optional(*value * chaosScale) : std::nullopt;
}

std::optional<double> share(std::int64_t part, std::int64_t whole) {
    if (whole == 0) {
        return std::nullopt;
    }
    return static_cast<double>(part) / static_cast<double>(whole);
}

} // namespace

std::int64_t longestStretchWithoutBreak(std::span<const DerivedMinute> minutes) {
    return DaySummary::of(minutes).longestStretchWithoutBreak;
}

std::int64_t appSwitches(std::span<const DerivedMinute> minutes) {
    return DaySummary::of(minutes).appSwitches;
}

std::int64_t minuteOfDay(Date date, const Calendar& calendar) {
    const DateComponents components = calendar.components(date);
    return std::int64_t{components.hour.value_or(0)} * 60 + components.minute.value_or(0);
}

std::optional<std::int64_t> firstActiveMinuteOfDay(std::span<const DerivedMinute> minutes,
                                                   const Calendar& calendar) {
    const auto found = std::ranges::find_if(
        minutes, [](const DerivedMinute& minute) { return isActive(minute.mode); });
    if (found == minutes.end()) {
        return std::nullopt;
    }
    return minuteOfDay(found->minuteStart, calendar);
}

std::optional<std::int64_t> lastActiveMinuteOfDay(std::span<const DerivedMinute> minutes,
                                                  const Calendar& calendar) {
    const auto found =
        std::ranges::find_if(minutes.rbegin(), minutes.rend(),
                             [](const DerivedMinute& minute) { return isActive(minute.mode); });
    if (found == minutes.rend()) {
        return std::nullopt;
    }
    return minuteOfDay(found->minuteStart, calendar) + 1;
}

std::optional<std::int64_t> roundedMean(std::span<const std::int64_t> values) {
    if (values.empty()) {
        return std::nullopt;
    }
    std::int64_t sum = 0;
    for (std::int64_t value : values) {
        sum = saturatingAdd(sum, value);
    }
    // std::round goes half away from zero: 540.5 is 541, -540.5 is -541.
    const double mean = std::round(static_cast<double>(sum) / static_cast<double>(values.size()));
    // Only a saturated sum reaches 2^63, which no int64 holds.
    constexpr double limit = 9'223'372'036'854'775'808.0;
    if (mean >= limit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(mean);
}

std::optional<std::int64_t> mostFrequent(std::span<const std::int64_t> values) {
    std::map<std::int64_t, std::int64_t> counts;
    for (std::int64_t value : values) {
        ++counts[value];
    }
    std::optional<std::int64_t> best;
    std::int64_t bestCount = 0;
    for (const auto& [value, count] : counts) { // ascending, so the smallest wins a tie
        if (count > bestCount) {
            best = value;
            bestCount = count;
        }
    }
    return best;
}

std::optional<std::int64_t> busiestWeekday(std::span<const DayMinutes> days,
                                           const Calendar& calendar) {
    WeekdayActivity activity;
    for (const DayMinutes& day : days) {
        activity.add(calendar.weekday(day.day), MeterCalculator::activeMinutes(day.minutes));
    }
    return activity.busiest();
}

namespace {

// The stats, and the rhythm too when asked for one.
PeriodStats walk(std::span<const DayMinutes> days, const Calendar& calendar,
                 TrendsCalculator::DailyRhythmTally* rhythm) {
    PeriodStats stats;
    std::array<std::int64_t, caseCount<Mode>()> modeCounts{};
    std::array<std::int64_t, caseCount<Purpose>()> purposeCounts{};
    AppMinutes appMinutes;
    std::vector<double> activeDayMinutes;
    std::vector<std::int64_t> firstActiveMinutes;
    std::vector<std::int64_t> lastActiveMinutes;
    std::vector<std::int64_t> streakStartHours;
    RunningMean chaos;
    RunningMean activeIntensity;
    double productivitySum = 0;
    double deepInThoughtSum = 0;
    std::int64_t producingMinutes = 0;
    std::int64_t switches = 0;
    // Gathered in the same walk, so each day is read while it is still in the cache.
    TrendsCalculator::PeakWorkHours peakHours;
    WeekdayActivity weekdays;
    HoursOfDay hourOf(calendar);
    DaySummary scratch;

    // Counted in locals: the result is memory the compiler cannot tell apart from the
    // minutes', so counting in it would store every minute.
    std::int64_t presentMinutes = 0;
    std::int64_t workMinutes = 0;
    std::int64_t breakMinutes = 0;
    std::int64_t callMinutes = 0;
    std::int64_t watchingMinutes = 0;
    std::int64_t charactersAdded = 0;
    for (const DayMinutes& day : days) {
        std::int64_t dayActiveMinutes = 0;
        bool tracked = false;
        for (const DerivedMinute& minute : day.minutes) {
            const std::size_t hour = hourOf(minute.minuteStart);
            peakHours.add(minute, hour);
            const bool present = isPresent(minute);
            if (minute.mode != Mode::absent) {
                ++modeCounts[static_cast<std::size_t>(minute.mode)];
            }
            if (present) {
                tracked = true;
                ++presentMinutes;
                if (Weights::isWorkPurpose(minute.purpose)) {
                    ++workMinutes;
                } else if (hasBreakPurpose(minute)) {
                    ++breakMinutes;
                }
                if (minute.purpose != Purpose::unknown) {
                    ++purposeCounts[static_cast<std::size_t>(minute.purpose)];
                }
                if (minute.focusedApp) {
                    appMinutes.add(minute.focusedApp);
                }
            }
            if (isActive(minute.mode)) {
                ++dayActiveMinutes;
                activeIntensity.add(minute.intensity);
                if (rhythm != nullptr) {
                    rhythm->addActive(minute, hour);
                }
                if (family(minute.mode) == ModeFamily::producing) {
                    ++producingMinutes;
                }
            }
            callMinutes += minute.mode == Mode::talking ? 1 : 0;
            watchingMinutes += minute.mode == Mode::watching ? 1 : 0;
            productivitySum += minute.meters.productivity;
            deepInThoughtSum += minute.meters.deepInThought;
            if (minute.meters.chaos) {
                chaos.add(*minute.meters.chaos);
            }
            charactersAdded = saturatingAdd(charactersAdded, minute.charactersAdded);
        }

        weekdays.add(calendar.weekday(day.day), dayActiveMinutes);
        stats.activeMinutes += dayActiveMinutes;
        stats.trackedDays += tracked ? 1 : 0;
        if (dayActiveMinutes >= Weights::activeDayMinimumActiveMinutes) {
            ++stats.activeDays;
            activeDayMinutes.push_back(static_cast<double>(dayActiveMinutes));
            firstActiveMinutes.push_back(*firstActiveMinuteOfDay(day.minutes, calendar));
            lastActiveMinutes.push_back(*lastActiveMinuteOfDay(day.minutes, calendar));
        }
        const DaySummary& summary = summaryOf(day, scratch);
        stats.lockedInMinutes += summary.lockedInMinutes;
        stats.lockedInStreakCount += static_cast<std::int64_t>(summary.lockedInStreaks.size());
        stats.longestLockedInStreakMinutes =
            std::max(stats.longestLockedInStreakMinutes, summary.longestLockedInStreakMinutes);
        for (const LockedInStreak& streak : summary.lockedInStreaks) {
            const std::size_t hour = hourOf(streak.start);
            streakStartHours.push_back(static_cast<std::int64_t>(hour));
            if (rhythm != nullptr) {
                rhythm->addStreakStart(hour);
            }
        }
        stats.longestStretchWithoutBreakMinutes =
            std::max(stats.longestStretchWithoutBreakMinutes, summary.longestStretchWithoutBreak);
        switches += summary.appSwitches;
    }

    stats.presentMinutes = presentMinutes;
    stats.workMinutes = workMinutes;
    stats.breakMinutes = breakMinutes;
    stats.callMinutes = callMinutes;
    stats.watchingMinutes = watchingMinutes;
    stats.charactersAdded = charactersAdded;
    stats.averageActiveMinutesPerActiveDay = MeterCalculator::mean(activeDayMinutes);
    stats.averageFirstActiveMinuteOfDay = roundedMean(firstActiveMinutes);
    stats.averageLastActiveMinuteOfDay = roundedMean(lastActiveMinutes);
    stats.productiveHours = productivitySum / minutesPerHour;
    stats.deepInThoughtHours = deepInThoughtSum / minutesPerHour;
    stats.averageChaosScore = timesTen(chaos.value());
    if (stats.presentMinutes > 0) {
        stats.appSwitchesPerPresentHour = static_cast<double>(switches) * minutesPerHour /
                                          static_cast<double>(stats.presentMinutes);
    }
    stats.producingShareOfActive = share(producingMinutes, stats.activeMinutes);
    stats.averageActiveIntensity = activeIntensity.value();
    if (const auto peak = peakHours.hours(); !peak.empty()) {
        stats.peakProductivityHour = peak.front();
    }
    stats.mostLikelyLockInHour = mostFrequent(streakStartHours);
    stats.busiestWeekday = weekdays.busiest();
    stats.minutesByMode = rankedCases<Mode>(modeCounts);
    stats.minutesByPurpose = rankedCases<Purpose>(purposeCounts);
    stats.topApps = topApps(appMinutes.counts());
    return stats;
}

} // namespace

PeriodStats stats(std::span<const DayMinutes> days, const Calendar& calendar) {
    return walk(days, calendar, nullptr);
}

StatsAndRhythm statsAndRhythm(std::span<const DayMinutes> days, const Calendar& calendar) {
    TrendsCalculator::DailyRhythmTally rhythm;
    PeriodStats stats = walk(days, calendar, &rhythm);
    return {std::move(stats), rhythm.points(days.size())};
}

} // namespace larkvale::StatsCalculator
