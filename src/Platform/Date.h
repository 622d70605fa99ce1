#pragma once

#include <chrono>
#include <cmath>

namespace larkvale {

/// An instant of the system clock, counted in microseconds: every date the records can
/// name (the years 0000 to 9999) fits with room to spare, which nanoseconds (1677 to 2262)
/// would not.
using Date = std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;

/// Seconds as the rules compute them (fractions allowed).
using Seconds = std::chrono::duration<double>;

/// A system clock reading as a Date, floored to the microsecond.
inline Date toDate(std::chrono::system_clock::time_point instant) {
    return std::chrono::floor<Date::duration>(instant);
}

/// The instant `seconds` after the Unix epoch, held within the range of dates (NaN is the
/// epoch).
inline Date dateFromUnixSeconds(double seconds) {
    using Ticks = Date::duration;
    // 2^63 ticks: the first count past the range (the largest count is not a double).
    constexpr double tickEnd = 9223372036854775808.0;
    const double ticks = std::round(seconds * Ticks::period::den);
    if (!(ticks > -tickEnd)) {
        return std::isnan(ticks) ? Date() : Date::min();
    }
    if (ticks >= tickEnd) {
        return Date::max();
    }
    return Date(Ticks(static_cast<Ticks::rep>(ticks)));
}

/// Seconds since the Unix epoch, with the clock's sub-second precision.
inline double unixSeconds(Date date) {
    return std::chrono::duration_cast<Seconds>(date.time_since_epoch()).count();
}

/// `date` moved by `by`, held within the range of dates.
inline Date shifted(Date date, Date::duration by) {
    if (by.count() < 0) {
        return date < Date::min() - by ? Date::min() : date + by;
    }
    return date > Date::max() - by ? Date::max() : date + by;
}

} // namespace larkvale
