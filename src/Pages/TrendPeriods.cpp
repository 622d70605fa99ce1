#include "Pages/TrendPeriods.h"

#include "Algorithm/TrendsCalculator.h"
#include "Pages/DateFormatter.h"
#include "Pages/PageText.h"

#include <chrono>

namespace larkvale::TrendPeriods {

namespace {

std::string monthDayText(Date date, const FormatDefaults& defaults) {
    return DateFormatter("MMMd", defaults.locale).string(date, defaults.calendar);
}

std::string hourText(Date date, const FormatDefaults& defaults) {
    return DateFormatter("j", defaults.locale).string(date, defaults.calendar);
}

std::string joined(const std::string& from, const std::string& to) {
    return from + std::string(PageText::rangeJoiner) + to;
}

} // namespace

DateInterval period(TrendRange range, int offset, Date now, const Calendar& calendar) {
    const DateInterval base = TrendsCalculator::period(range, now, calendar);
    if (offset == 0) {
        return base;
    }
    const std::optional<Date> moved = calendar.adding(periodComponent(range), offset, base.start);
    return moved ? TrendsCalculator::period(range, *moved, calendar) : base;
}

std::string label(TrendRange range, int offset, const DateInterval& period, Date now,
                  const Calendar& calendar, const FormatDefaults& defaults) {
    switch (range) {
    case TrendRange::hour: {
        const std::string text =
            joined(hourText(period.start, defaults), hourText(period.end, defaults));
        return calendar.isDate(period.start, now)
                   ? text
                   : monthDayText(period.start, defaults) + ", " + text;
    }
    case TrendRange::day:
        if (offset == 0 || offset == -1) {
            return offset == 0 ? "Today" : "Yesterday";
        }
        return DateFormatter("EEEMMMd", defaults.locale).string(period.start, defaults.calendar);
    case TrendRange::week:
        if (offset == 0 || offset == -1) {
            return offset == 0 ? "This week" : "Last week";
        }
        // The week's last day: its exclusive end less a second.
        return joined(monthDayText(period.start, defaults),
                      monthDayText(period.end - std::chrono::seconds(1), defaults));
    case TrendRange::month:
        if (offset == 0 || offset == -1) {
            return offset == 0 ? "This month" : "Last month";
        }
        return DateFormatter("MMMMy", defaults.locale).string(period.start, defaults.calendar);
    }
    return {};
}

std::vector<Date> dayStarts(const DateInterval& period, const Calendar& calendar) {
    std::vector<Date> starts;
    std::optional<Date> day = calendar.startOfDay(period.start);
    while (day && *day < period.end && (starts.empty() || *day > starts.back())) {
        starts.push_back(*day);
        day = calendar.adding(CalendarUnit::day, 1, *day);
    }
    return starts;
}

} // namespace larkvale::TrendPeriods
