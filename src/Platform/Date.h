#pragma once

#include <chrono>

namespace larkvale {

/// An instant, as the system clock counts it.
using Date = std::chrono::system_clock::time_point;

/// Seconds as the rules compute them (fractions allowed).
using Seconds = std::chrono::duration<double>;

/// The instant `seconds` after the Unix epoch.
inline Date dateFromUnixSeconds(double seconds) {
    return Date(std::chrono::duration_cast<Date::duration>(Seconds(seconds)));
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
