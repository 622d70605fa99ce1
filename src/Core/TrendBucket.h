#pragma once

#include "Core/Meter.h"
#include "Core/Mode.h"
#include "Core/Purpose.h"
#include "Platform/Date.h"

#include <cstdint>
#include <map>

namespace larkvale {

/// One bar of a trend chart over [start, end): derived minutes per mode and per purpose.
/// A mode or purpose without minutes has no entry; the maps iterate in declared case order.
struct TrendBucket {
    Date start;
    Date end;
    std::map<Mode, std::int64_t> minutesByMode{};
    std::map<Purpose, std::int64_t> minutesByPurpose{};

    Date id() const { return start; }

    bool operator==(const TrendBucket&) const = default;
};

/// One point of the meter trend lines over [start, end): per meter, the score of its
/// minutes on the 0 to 10 scale. A meter without values has no entry.
struct MeterTrendBucket {
    Date start;
    Date end;
    std::map<Meter, double> scores{};

    Date id() const { return start; }

    bool operator==(const MeterTrendBucket&) const = default;
};

} // namespace larkvale
