#pragma once

#include <cstdint>

namespace larkvale {

/// One hour of the day in the averaged daily profile.
struct DailyRhythmPoint {
    /// 0 to 23 in the calendar used.
    std::int64_t hour = 0;
    double activeMinutesPerDay = 0;
    double averageIntensity = 0;
    double lockedInStartsPerDay = 0;

    std::int64_t id() const { return hour; }

    bool operator==(const DailyRhythmPoint&) const = default;
};

} // namespace larkvale
