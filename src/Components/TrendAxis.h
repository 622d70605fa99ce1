#pragma once

#include "Components/DisplayLocale.h"
#include "Core/TrendRange.h"
#include "Platform/Calendar.h"
#include "Platform/DateInterval.h"

#include <string>
#include <vector>

/// The x axis of the trend charts: a mark (gridline, tick and label) at every step of a
/// calendar stride, taken in the local zone, so that a day with a clock change still has
/// its marks at 0:00, 3:00, 6:00 ... and simply one gap of two or four hours.
namespace larkvale::TrendAxis {

/// Every `count` `unit`s, aligned to the unit above (minutes within the hour, hours within
/// the day, days within the month).
struct Stride {
    CalendarUnit unit = CalendarUnit::day;
    int count = 1;

    friend bool operator==(const Stride&, const Stride&) = default;
};

/// Every 10 minutes, 3 hours, 1 day or 7 days.
Stride stride(TrendRange range);

/// Hour and minute, hour, abbreviated weekday, day of the month.
DisplayLocale::TimeText format(TrendRange range);

struct Mark {
    Date date;
    std::string label;

    friend bool operator==(const Mark&, const Mark&) = default;
};

/// The marks from the period's start to its end, both included, in time order.
std::vector<Mark> xMarks(TrendRange range, const DateInterval& period, const Calendar& calendar,
                         const DisplayLocale& locale);

/// The instants of a stride from `period.start` to `period.end`, both included.
std::vector<Date> strideDates(const Stride& stride, const DateInterval& period,
                              const Calendar& calendar);

} // namespace larkvale::TrendAxis
