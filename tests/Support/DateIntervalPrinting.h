#pragma once

#include "Platform/DateInterval.h"

#include <ostream>

namespace larkvale {

// Readable failures: seconds since the Unix epoch.
inline void PrintTo(const DateInterval& interval, std::ostream* out) {
    *out << "[" << unixSeconds(interval.start) << ", " << unixSeconds(interval.end) << ")";
}

} // namespace larkvale
