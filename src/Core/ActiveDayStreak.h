#pragma once

#include "Platform/Date.h"

#include <cstdint>

namespace larkvale {

/// A run of active days, from the start of `firstDay` to the start of `lastDay`.
struct ActiveDayStreak {
    Date firstDay;
    Date lastDay;
    std::int64_t days = 0;

    Date id() const { return firstDay; }

    bool operator==(const ActiveDayStreak&) const = default;
};

} // namespace larkvale
