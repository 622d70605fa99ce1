#pragma once

#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Platform/DateInterval.h"

/// The one rule for which instants make up a calendar day, shared by the derivation and by
/// whoever decides which day to derive.
namespace larkvale::DayBoundaries {

/// The calendar's day containing the date (23 or 25 hours across a clock change); when the
/// calendar has none, 86,400 s from its start of that day.
DateInterval day(Date containing, const Calendar& calendar);

} // namespace larkvale::DayBoundaries
