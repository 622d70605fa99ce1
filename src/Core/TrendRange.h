#pragma once

#include "Core/RawValue.h"
#include "Platform/Calendar.h"

#include <array>
#include <string_view>

namespace larkvale {

/// The period a trend chart covers: an hour, a day, a week or a month.
enum class TrendRange { hour, day, week, month };

template <> struct RawValues<TrendRange> {
    static constexpr std::array<std::string_view, 4> values = {"1h", "1d", "1w", "1m"};
};

/// The calendar unit of the whole period: hour, day, week of year or month.
constexpr CalendarUnit periodComponent(TrendRange range) {
    constexpr std::array<CalendarUnit, 4> units = {CalendarUnit::hour, CalendarUnit::day,
                                                   CalendarUnit::weekOfYear, CalendarUnit::month};
    return units[static_cast<std::size_t>(range)];
}

/// The calendar unit of one bucket of the period: minute, hour, day or day.
constexpr CalendarUnit bucketComponent(TrendRange range) {
    constexpr std::array<CalendarUnit, 4> units = {CalendarUnit::minute, CalendarUnit::hour,
                                                   CalendarUnit::day, CalendarUnit::day};
    return units[static_cast<std::size_t>(range)];
}

} // namespace larkvale
