#include "Components/TrendAxis.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace larkvale::TrendAxis {

namespace {

// A stride over a broken or enormous period stops here rather than running for ever.
constexpr std::size_t maximumMarks = 5000;

// Minutes are elapsed time counted from each local hour's start, so a repeated hour of a
// clock change gets its marks too.
void minuteSteps(int count, const DateInterval& period, const Calendar& calendar,
                 std::vector<Date>& out) {
    auto hour = calendar.interval(CalendarUnit::hour, period.start);
    const auto step = std::chrono::minutes(count);
    while (hour && hour->start <= period.end && out.size() < maximumMarks) {
        for (Date t = hour->start; t < hour->end; t += step) {
            out.push_back(t);
        }
        hour = calendar.interval(CalendarUnit::hour, hour->end);
    }
}

// Hours are wall-clock hours of each local day: 0:00, 3:00, ... whatever the day's length.
void hourSteps(int count, const DateInterval& period, const Calendar& calendar,
               std::vector<Date>& out) {
    const DateComponents first = calendar.components(calendar.startOfDay(period.start));
    for (int day = 0; out.size() < maximumMarks; ++day) {
        const auto start =
            calendar.date({.year = first.year, .month = first.month, .day = *first.day + day});
        if (!start || *start > period.end) {
            return;
        }
        for (int hour = 0; hour < 24; hour += count) {
            if (const auto t = calendar.date({.year = first.year,
                                              .month = first.month,
                                              .day = *first.day + day,
                                              .hour = hour})) {
                out.push_back(*t);
            }
        }
    }
}

// Days are counted within each month: the 1st, then every `count` days.
void daySteps(int count, const DateInterval& period, const Calendar& calendar,
              std::vector<Date>& out) {
    const DateComponents first = calendar.components(period.start);
    for (int month = 0; out.size() < maximumMarks; ++month) {
        const auto monthStart =
            calendar.date({.year = first.year, .month = *first.month + month, .day = 1});
        if (!monthStart || *monthStart > period.end) {
            return;
        }
        const int monthNumber = *calendar.components(*monthStart).month;
        for (int day = 1;; day += count) {
            const auto t =
                calendar.date({.year = first.year, .month = *first.month + month, .day = day});
            if (!t || calendar.components(*t).month != monthNumber) {
                break;
            }
            out.push_back(*t);
        }
    }
}

} // namespace

Stride stride(TrendRange range) {
    constexpr std::array<Stride, 4> strides = {
        Stride{CalendarUnit::minute, 10}, Stride{CalendarUnit::hour, 3},
        Stride{CalendarUnit::day, 1}, Stride{CalendarUnit::day, 7}};
    return strides[static_cast<std::size_t>(range)];
}

DisplayLocale::TimeText format(TrendRange range) {
    constexpr std::array<DisplayLocale::TimeText, 4> formats = {
        DisplayLocale::TimeText::hourMinute, DisplayLocale::TimeText::hour,
        DisplayLocale::TimeText::weekday, DisplayLocale::TimeText::dayOfMonth};
    return formats[static_cast<std::size_t>(range)];
}

std::vector<Date> strideDates(const Stride& stride, const DateInterval& period,
                              const Calendar& calendar) {
    std::vector<Date> dates;
    if (period.end < period.start || stride.count < 1) {
        return dates;
    }
    switch (stride.unit) {
    case CalendarUnit::minute:
        minuteSteps(stride.count, period, calendar, dates);
        break;
    case CalendarUnit::hour:
        hourSteps(stride.count, period, calendar, dates);
        break;
    default:
        daySteps(stride.count, period, calendar, dates);
        break;
    }
    // A skipped wall time moves forward onto the next step's instant: keep each once.
    std::erase_if(dates, [&](Date t) { return t < period.start || t > period.end; });
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    return dates;
}

std::vector<Mark> xMarks(TrendRange range, const DateInterval& period, const Calendar& calendar,
                         const DisplayLocale& locale) {
    std::vector<Mark> marks;
    for (const Date date : strideDates(stride(range), period, calendar)) {
        marks.push_back(Mark{date, locale.time(calendar.components(date), format(range))});
    }
    return marks;
}

} // namespace larkvale::TrendAxis
