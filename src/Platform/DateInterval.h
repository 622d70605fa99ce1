#pragma once

#include "Platform/Date.h"

namespace larkvale {

/// A stretch of time from `start` up to, not including, `end`.
struct DateInterval {
    Date start;
    Date end;

    Seconds duration() const { return end - start; }
    bool contains(Date date) const { return start <= date && date < end; }

    bool operator==(const DateInterval&) const = default;
};

} // namespace larkvale
