#pragma once

#include "Core/TrendRange.h"
#include "Pages/FormatDefaults.h"
#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Platform/DateInterval.h"

#include <string>
#include <vector>

/// The period a trends or stats chart shows: the range's period containing now moved by a
/// whole number of periods (0 the current one, -1 the one before), its label and its days.
namespace larkvale::TrendPeriods {

/// A whole calendar hour, day, week (from the calendar's first weekday) or month: the
/// current period's start moved by `offset` units, then the period containing that. The
/// current period when the calendar cannot move that far.
DateInterval period(TrendRange range, int offset, Date now, const Calendar& calendar);

/// "Today", "Yesterday", "This week", "Last week", "This month", "Last month" for offsets 0
/// and -1; otherwise the period's dates ("Mon, Mar 4", "Mar 3 – Mar 9", "March 2025"). An
/// hour reads "3 PM – 4 PM" at every offset, after its month and day ("Mar 4, 11 PM –
/// 12 AM") when it starts on another day than now. The dates are written in the user's
/// locale and zone (`defaults`); `calendar` decides only whether a day is now's.
std::string label(TrendRange range, int offset, const DateInterval& period, Date now,
                  const Calendar& calendar,
                  const FormatDefaults& defaults = FormatDefaults::current());

/// The starts of the calendar days the period touches, oldest first: the day containing
/// its start first, even when the period begins inside it.
std::vector<Date> dayStarts(const DateInterval& period, const Calendar& calendar);

} // namespace larkvale::TrendPeriods
