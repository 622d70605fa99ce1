#pragma once

#include "Platform/Calendar.h"
#include "Platform/Date.h"

#include <optional>
#include <string>
#include <string_view>

/// The dates in the system's logs and lists that past days are rebuilt from:
/// "2026-11-06 11:43:39 -0800" and "2026-11-06 11:43:39.123456-0800" (the offset in the text
/// naming the zone), and internet date-times with a fraction ("2026-11-06T19:43:39.25Z").
namespace larkvale::LogTimestamp {

/// The instant named by "yyyy-MM-dd HH:mm:ss", then a "." and exactly `fractionDigits`
/// digits (nothing when 0), then `zoneSeparator`, then "+HHMM" or "-HHMM". Nothing for any
/// other text: fields out of range, other zone forms, or anything before or after.
std::optional<Date> parse(std::string_view text, int fractionDigits,
                          std::string_view zoneSeparator);

/// "yyyy-MM-ddTHH:mm:ss", optionally "." and digits (any number; beyond nine ignored), then
/// "Z" or "+HH:MM"/"-HH:MM".
std::optional<Date> parseInternetDateTime(std::string_view text);

/// "yyyy-MM-dd HH:mm:ss+HHMM": `date` as wall time in the calendar's zone, floored to the
/// second, the offset rounded to the minute.
std::string format(Date date, const Calendar& calendar);

} // namespace larkvale::LogTimestamp
