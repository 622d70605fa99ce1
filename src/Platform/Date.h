#pragma once

#include <chrono>
#include <cmath>
#include <ratio>
#include <type_traits>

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

/// `date` moved by `by`, held within the range of dates. `by` may be any whole number of
/// microseconds or coarser units, even a count from a damaged row too long to convert to
/// ticks.
template <class Rep, class Period>
requires std::is_integral_v<Rep> Date shifted(Date date, std::chrono::duration<Rep, Period> by) {
    using Ticks = Date::duration;
    using TicksPerUnit = std::ratio_divide<Period, Ticks::period>;
    static_assert(TicksPerUnit::den == 1, "whole ticks only");
    // Wide enough for any date plus any count of any unit.
    __extension__ typedef __int128 Wide;
    const Wide moved = Wide{date.time_since_epoch().count()} + Wide{by.count()} * TicksPerUnit::num;
    if (moved < Wide{Ticks::min().count()}) {
        return Date::min();
    }
    if (moved > Wide{Ticks::max().count()}) {
        return Date::max();
    }
    return Date(Ticks(static_cast<Ticks::rep>(moved)));
}

} // namespace larkvale
