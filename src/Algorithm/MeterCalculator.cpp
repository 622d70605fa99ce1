#include "Algorithm/MeterCalculator.h"

#include "Algorithm/RunningMean.h"

#include <algorithm>

namespace larkvale::MeterCalculator {

std::int64_t activeMinutes(std::span<const DerivedMinute> minutes) {
    return std::ranges::count_if(minutes,
                                 [](const DerivedMinute& minute) { return isActive(minute.mode); });
}

std::optional<double> mean(std::span<const double> values) {
    RunningMean result;
    for (double value : values) {
        result.add(value);
    }
    return result.value();
}

} // namespace larkvale::MeterCalculator
