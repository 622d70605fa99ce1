#include "Algorithm/DayBoundaries.h"

#include <chrono>

namespace larkvale::DayBoundaries {

DateInterval day(Date containing, const Calendar& calendar) {
    if (const auto interval = calendar.dayInterval(containing)) {
        return *interval;
    }
    const Date start = calendar.startOfDay(containing);
    // Near the clock's end the day stops there rather than wrapping round to its start.
    return {start, shifted(start, std::chrono::seconds(86'400))};
}

} // namespace larkvale::DayBoundaries
