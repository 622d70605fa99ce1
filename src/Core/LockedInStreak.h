#pragma once

#include "Platform/Date.h"

#include <chrono>
#include <cstdint>

namespace larkvale {

/// A run of locked-in minutes within one day.
struct LockedInStreak {
    Date start;
    Date end;
    /// The highest per-minute locked-in value in the run.
    double peak = 0;

    Date id() const { return start; }

    /// Whole minutes from start to end, floored towards minus infinity (negative when end
    /// comes before start).
    std::int64_t minutes() const {
        return std::chrono::floor<std::chrono::minutes>(end - start).count();
    }

    bool operator==(const LockedInStreak&) const = default;
};

} // namespace larkvale
