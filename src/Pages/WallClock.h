#pragma once

#include "Platform/Calendar.h"
#include "Platform/Date.h"

#include <optional>

namespace larkvale {

/// What a wall time means when a clock change skips it (spring) or shows it twice (autumn).
namespace WallClock {

enum class Skipped {
    /// The first instant after the gap: 02:30 in a gap from 02:00 to 03:00 is 03:00.
    nextTime,
    /// Moved forward by the gap's length: 02:30 is 03:30.
    nextTimePreservingSmallerComponents,
    /// Moved back by the gap's length: 02:30 is 01:30.
    previousTimePreservingSmallerComponents,
    /// None.
    strict,
};

enum class Repeated {
    /// The earlier of the two instants (before the clocks went back).
    first,
    last,
};

/// The instant at which `calendar`'s clock shows the year, month, day, hour, minute and
/// second of `components` (a missing month or day is 1, a missing time 0; fields out of
/// range carry over). Empty without a year, outside the range of dates, or for a skipped
/// time under `strict`.
std::optional<Date> date(const Calendar& calendar, const DateComponents& components,
                         Skipped skipped, Repeated repeated);

} // namespace WallClock

} // namespace larkvale
