#pragma once

#include "Platform/Calendar.h"
#include "Platform/Date.h"

#include <cstddef>

namespace larkvale {

/// The calendar's hour of day for instants asked for mostly in time order, as the minutes of
/// a day are: the calendar is asked again only when an instant leaves the hour of the last
/// one, so a year of minutes costs one zone lookup an hour instead of one a minute.
class HoursOfDay {
public:
    explicit HoursOfDay(const Calendar& calendar) : calendar_(calendar) {}

    std::size_t operator()(Date date) {
        if (!(start_ <= date && date < end_)) {
            hour_ = static_cast<std::size_t>(calendar_.hour(date));
            const auto hour = calendar_.interval(CalendarUnit::hour, date);
            start_ = hour && hour->contains(date) ? hour->start : date;
            end_ = hour && hour->contains(date) ? hour->end : date;
        }
        return hour_;
    }

private:
    const Calendar& calendar_;
    Date start_{};
    Date end_{};
    std::size_t hour_ = 0;
};

} // namespace larkvale
