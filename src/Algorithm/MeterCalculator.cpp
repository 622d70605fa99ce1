#include "Algorithm/MeterCalculator.h"

#include <algorithm>

namespace larkvale::MeterCalculator {

std::int64_t activeMinutes(std::span<const DerivedMinute> minutes) {
    return std::ranges::count_if(minutes,
                                 [](const DerivedMinute& minute) { return isActive(minute.mode); });
}

std::optional<double> mean(std::span<const double> values) {
    if (values.empty()) {
        return std::nullopt;
    }
    double sum = 0;
    for (double value : values) {
        sum += value;
    }
    return sum / static_cast<double>(values.size());
}

} // namespace larkvale::MeterCalculator
