#pragma once

#include "Platform/Date.h"

#include <optional>
#include <string>
#include <string_view>

/// Internet date-time text ("2024-03-01T09:30:00Z"), the form the system's records and
/// exports use. Whole seconds only; no locale involved.
namespace larkvale::Iso8601 {

/// "YYYY-MM-DDTHH:MM:SSZ" in UTC, the time floored to the whole second (also before 1970).
std::string format(Date date);

/// Local time at `offsetFromGMT` followed by its offset ("+01:00", "-05:30"; a zero offset
/// is written "Z"). The offset is rounded to the whole minute and the local time computed
/// with that rounded offset, so the text always names `date` floored to the second.
std::string format(Date date, Seconds offsetFromGMT);

/// The instant named by "YYYY-MM-DDTHH:MM:SS" followed by "Z" or "+HH:MM"/"-HH:MM". Nothing
/// for anything else: fractional seconds, lower-case "t" or "z", a missing zone, fields out
/// of range (month 13, Feb 30, hour 24, second 60), trailing text, or an instant a Date
/// cannot hold.
std::optional<Date> parse(std::string_view text);

} // namespace larkvale::Iso8601
