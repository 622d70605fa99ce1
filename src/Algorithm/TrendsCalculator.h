#pragma once

#include "Core/DerivedMinute.h"
#include "Platform/Calendar.h"

#include <cstdint>
#include <span>
#include <vector>

/// Trend charts, the daily rhythm, personal bests and recommendations over derived minutes.
namespace larkvale::TrendsCalculator {

/// The list of days, each a list of derived minutes.
using MinuteLists = std::span<const std::span<const DerivedMinute>>;

/// Up to two hours of the day (0 to 23), best first: the highest mean intensity of active
/// minutes with a work purpose; equal means go to the earlier hour.
std::vector<std::int64_t> peakWorkHours(MinuteLists days, const Calendar& calendar);

} // namespace larkvale::TrendsCalculator
