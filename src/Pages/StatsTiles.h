#pragma once

#include "Algorithm/PeriodStats.h"
#include "Components/ShareBar.h"
#include "Components/StatTileModel.h"
#include "Core/TrendRange.h"
#include "Pages/Locale.h"
#include "Platform/Calendar.h"

#include <cstdint>
#include <string>
#include <vector>

namespace larkvale {

/// What the stats page shows of one period: three groups of tiles, three lists of bars.
struct StatsSections {
    std::vector<StatTileModel> time{};
    std::vector<StatTileModel> focus{};
    std::vector<StatTileModel> habits{};
    std::vector<ShareBar> modes{};
    std::vector<ShareBar> purposes{};
    std::vector<ShareBar> apps{};

    static const StatsSections& empty();

    bool operator==(const StatsSections&) const = default;
};

/// Turns a period's statistics into the stats page's tiles and share bars. Clock times and
/// weekdays are written on the calendar's clock in `locale`; grouped numbers in the user's
/// number locale unless one is given.
namespace StatsTiles {

/// 5 tiles for a day, 7 for longer ranges (the typical workday, active days, average day).
std::vector<StatTileModel> timeTiles(const PeriodStats& stats, TrendRange range,
                                     const Calendar& calendar,
                                     const Locale& locale = Locale::current());
std::vector<StatTileModel> focusTiles(const PeriodStats& stats);
/// 5 tiles for a day, 6 with the busiest weekday for longer ranges.
std::vector<StatTileModel>
habitTiles(const PeriodStats& stats, TrendRange range, const Calendar& calendar,
           const Locale& locale = Locale::current(),
           const Locale& numbers = Locale::current(Locale::Category::numbers));

/// Shares of the listed minutes; the value shows the unclamped percentage, the bar is held
/// to its track.
std::vector<ShareBar> modeBars(const PeriodStats& stats);
std::vector<ShareBar> purposeBars(const PeriodStats& stats);
/// Shares of the present minutes, not of the listed apps' sum.
std::vector<ShareBar> appBars(const PeriodStats& stats);

/// All six lists.
StatsSections sections(const PeriodStats& stats, TrendRange range, const Calendar& calendar);

/// "13%" of 0.125: whole percent, halves away from zero.
std::string percentText(double share);
/// "9:05 AM" of 545; the hour wraps at 24, so 1500 reads as 1:00 AM.
std::string clockText(std::int64_t minuteOfDay, const Calendar& calendar,
                      const Locale& locale = Locale::current());
/// The full weekday name of 1 = Sunday ... 7 = Saturday; "—" outside.
std::string weekdayText(std::int64_t weekday, const Calendar& calendar,
                        const Locale& locale = Locale::current());

} // namespace StatsTiles

} // namespace larkvale
