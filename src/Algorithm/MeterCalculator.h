#pragma once

#include "Core/DerivedMinute.h"

#include <cstdint>
#include <optional>
#include <span>

/// The per-minute meters and the figures the analytics share with them.
namespace larkvale::MeterCalculator {

/// The minutes in an input mode ("typing", "clicking", "scrolling", "navigating").
std::int64_t activeMinutes(std::span<const DerivedMinute> minutes);

/// The values added in list order, then divided by their count; none for no values.
std::optional<double> mean(std::span<const double> values);

} // namespace larkvale::MeterCalculator
