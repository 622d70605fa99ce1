#include "Pages/StatsTiles.h"

#include "Components/Palette.h"
#include "Core/RawValue.h"
#include "Pages/DateFormatter.h"
#include "Pages/DurationText.h"
#include "Pages/NumberText.h"
#include "Pages/PageText.h"
#include "Platform/Text.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace larkvale {

const StatsSections& StatsSections::empty() {
    static const StatsSections none;
    return none;
}

namespace StatsTiles {

namespace {

std::string minutesText(std::int64_t minutes) {
    return DurationText::wholeMinutes(minutes);
}

const std::string missing(PageText::missingMark);

// Rounded half away from zero and held to what a whole number can hold; not a number is 0.
std::int64_t roundedWhole(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double limit = 9.2e18;
    return static_cast<std::int64_t>(std::round(std::clamp(value, -limit, limit)));
}

template <class T, class Text> std::string orMissing(const std::optional<T>& value, Text text) {
    return value ? text(*value) : missing;
}

bool isDay(TrendRange range) {
    return range == TrendRange::day;
}

template <class Key, class Id, class Label, class Color>
std::vector<ShareBar> bars(const std::vector<RankedMinutes<Key>>& entries, std::int64_t total,
                           Id id, Label label, Color color) {
    std::vector<ShareBar> made;
    made.reserve(entries.size());
    for (const RankedMinutes<Key>& entry : entries) {
        const double share =
            total > 0 ? static_cast<double>(entry.minutes) / static_cast<double>(total) : 0.0;
        made.emplace_back(id(entry.key), label(entry.key),
                          minutesText(entry.minutes) + std::string(PageText::dotJoiner) +
                              percentText(share),
                          share, color(entry.key));
    }
    return made;
}

template <class Key> std::int64_t sumOf(const std::vector<RankedMinutes<Key>>& entries) {
    std::int64_t sum = 0;
    for (const RankedMinutes<Key>& entry : entries) {
        sum += entry.minutes;
    }
    return sum;
}

} // namespace

std::string percentText(double share) {
    return std::to_string(roundedWhole(share * 100)) + "%";
}

std::string clockText(std::int64_t minuteOfDay, const Calendar& calendar, const Locale& locale) {
    const auto hour = static_cast<int>((minuteOfDay / 60) % 24);
    const auto minute = static_cast<int>(minuteOfDay % 60);
    const std::optional<Date> date =
        calendar.date({.year = 2000, .month = 1, .day = 1, .hour = hour, .minute = minute});
    return date ? DateFormatter("jmm", locale).string(*date, calendar) : missing;
}

std::string weekdayText(std::int64_t weekday, const Calendar&, const Locale& locale) {
    const auto symbols = DateFormatter::weekdaySymbols(locale);
    if (weekday < 1 || weekday > static_cast<std::int64_t>(symbols.size())) {
        return missing;
    }
    return symbols[static_cast<std::size_t>(weekday - 1)];
}

std::vector<StatTileModel> timeTiles(const PeriodStats& stats, TrendRange range,
                                     const Calendar& calendar, const Locale& locale) {
    const auto clock = [&](std::int64_t minute) { return clockText(minute, calendar, locale); };
    std::vector<StatTileModel> tiles = {
        {"present", "At the computer", minutesText(stats.presentMinutes),
         minutesText(stats.activeMinutes) + " active", std::nullopt},
        {"work", "Work", minutesText(stats.workMinutes),
         stats.presentMinutes > 0 ? percentText(static_cast<double>(stats.workMinutes) /
                                                static_cast<double>(stats.presentMinutes)) +
                                        " of your time"
                                  : "Work purposes",
         std::nullopt},
        {"breaks", "Breaks", minutesText(stats.breakMinutes), "Entertainment, browsing, utilities",
         std::nullopt},
        {"calls", "Calls", minutesText(stats.callMinutes),
         minutesText(stats.watchingMinutes) + " watching", std::nullopt},
        {"workday", isDay(range) ? "Workday" : "Typical workday",
         orMissing(stats.averageFirstActiveMinuteOfDay, clock),
         stats.averageLastActiveMinuteOfDay ? "to " + clock(*stats.averageLastActiveMinuteOfDay)
                                            : "No active day yet",
         std::nullopt},
    };
    if (!isDay(range)) {
        tiles.push_back({"active-days", "Active days", std::to_string(stats.activeDays),
                         std::to_string(stats.trackedDays) + " tracked", std::nullopt});
        tiles.push_back(
            {"average-active-day", "Average active day",
             orMissing(stats.averageActiveMinutesPerActiveDay,
                       [](double minutes) { return minutesText(roundedWhole(minutes)); }),
             "Active time on active days", std::nullopt});
    }
    return tiles;
}

std::vector<StatTileModel> focusTiles(const PeriodStats& stats) {
    const auto oneDecimal = [](double value) { return Text::formatFixed(value, 1); };
    return {
        {"locked-in", "Locked in", minutesText(stats.lockedInMinutes),
         std::to_string(stats.lockedInStreakCount) +
             (stats.lockedInStreakCount == 1 ? " streak" : " streaks"),
         std::nullopt},
        {"longest-streak", "Longest streak", minutesText(stats.longestLockedInStreakMinutes),
         "Locked in without a gap", std::nullopt},
        {"productive-hours", "Productive hours", oneDecimal(stats.productiveHours) + " h",
         "Productivity meter, summed", std::nullopt},
        {"deep-in-thought", "Deep in thought", oneDecimal(stats.deepInThoughtHours) + " h",
         "Deep-thought meter, summed", std::nullopt},
        {"longest-without-break", "Longest without a break",
         minutesText(stats.longestStretchWithoutBreakMinutes), "Within one day", std::nullopt},
        {"chaos", "Average chaos", orMissing(stats.averageChaosScore, oneDecimal),
         "Out of 10, lower is calmer", std::nullopt},
        {"app-switches", "App switches",
         orMissing(stats.appSwitchesPerPresentHour,
                   [](double value) { return Text::formatFixed(value, 0); }),
         "Per hour at the computer", std::nullopt},
    };
}

std::vector<StatTileModel> habitTiles(const PeriodStats& stats, TrendRange range,
                                      const Calendar& calendar, const Locale& locale,
                                      const Locale& numbers) {
    const auto hourClock = [&](std::int64_t hour) {
        return clockText(hour * 60, calendar, locale);
    };
    std::vector<StatTileModel> tiles = {
        {"peak-productivity-hour", "Highest productivity at",
         orMissing(stats.peakProductivityHour, hourClock), "Most intense work hour", std::nullopt},
        {"lock-in-hour", "Most likely to lock in at",
         orMissing(stats.mostLikelyLockInHour, hourClock), "Where streaks start", std::nullopt},
    };
    if (!isDay(range)) {
        tiles.push_back(
            {"busiest-weekday", "Busiest weekday",
             orMissing(stats.busiestWeekday,
                       [&](std::int64_t day) { return weekdayText(day, calendar, locale); }),
             "Most active time on average", std::nullopt});
    }
    tiles.push_back({"producing-share", "Producing",
                     orMissing(stats.producingShareOfActive, percentText),
                     "Typing and clicking vs. reading", std::nullopt});
    tiles.push_back({"intensity", "Average intensity",
                     orMissing(stats.averageActiveIntensity, percentText), "Across active minutes",
                     std::nullopt});
    tiles.push_back({"characters", "Characters typed",
                     NumberText::grouped(stats.charactersAdded, numbers), "Text added while typing",
                     std::nullopt});
    return tiles;
}

std::vector<ShareBar> modeBars(const PeriodStats& stats) {
    return bars(
        stats.minutesByMode, sumOf(stats.minutesByMode),
        [](Mode mode) { return std::string(rawValue(mode)); },
        [](Mode mode) { return Palette::label(mode); },
        [](Mode mode) { return Palette::color(mode); });
}

std::vector<ShareBar> purposeBars(const PeriodStats& stats) {
    return bars(
        stats.minutesByPurpose, sumOf(stats.minutesByPurpose),
        [](Purpose purpose) { return std::string(rawValue(purpose)); },
        [](Purpose purpose) { return Palette::label(purpose); },
        [](Purpose purpose) { return Palette::color(purpose); });
}

std::vector<ShareBar> appBars(const PeriodStats& stats) {
    return bars(
        stats.topApps, stats.presentMinutes, [](const std::string& app) { return app; },
        [](const std::string& app) { return app; },
        [](const std::string&) { return Palette::activity; });
}

StatsSections sections(const PeriodStats& stats, TrendRange range, const Calendar& calendar) {
    return {timeTiles(stats, range, calendar),
            focusTiles(stats),
            habitTiles(stats, range, calendar),
            modeBars(stats),
            purposeBars(stats),
            appBars(stats)};
}

} // namespace StatsTiles

} // namespace larkvale
