#pragma once

#include "Platform/Date.h"

#include <optional>
#include <string>
#include <string_view>

/// Internet date-time text ("2024-03-01T09:30:00Z"), the form the system's records and
/// exports use. Whole seconds only; no locale involved.
namespace larkvale::Iso8601 {

/// The first and last instants the text names: 0000-01-01T00:00:00Z and
/// 9999-12-31T23:59:59Z.
Date earliest();
Date latest();
/// `date` can be written and read back: within [earliest(), latest()] once floored to the
/// second.
bool isRepresentable(Date date);

/// "YYYY-MM-DDTHH:MM:SSZ" in UTC, the time floored to the whole second (also before 1970).
/// A date outside the representable range is written as the nearer end of it.
std::string format(Date date);

/// Local time at `offsetFromGMT` followed by its offset ("+01:00", "-05:30"; a zero offset
/// is written "Z"). The offset is rounded to the whole minute and the local time computed
/// with that rounded offset, so the text always names `date` floored to the second. Local
/// times outside the years 0000 to 9999 are written as the nearer end of them.
std::string format(Date date, Seconds offsetFromGMT);

/// The instant named by "YYYY-MM-DDTHH:MM:SS" followed by "Z" or "+HH:MM"/"-HH:MM". Nothing
/// for anything else: fractional seconds, lower-case "t" or "z", a missing zone, fields out
/// of range (month 13, Feb 30, hour 24, second 60), trailing text, or an instant outside
/// [earliest(), latest()] (an offset can move a wall time just past either end).
std::optional<Date> parse(std::string_view text);

} // namespace larkvale::Iso8601
