#pragma once

#include "Core/DerivedMinute.h"
#include "Core/Meters.h"
#include "Core/Sample.h"
#include "Platform/Date.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

/// The per-minute meters, the scores the dials show, and the figures the analytics share
/// with them. Indices are positions in one day's minutes; an index outside the list is the
/// caller's error.
namespace larkvale::MeterCalculator {

/// The minutes with their meters set from raw locked-in, productivity and deep-in-thought
/// scores (each smoothed) and chaos; nothing else changes. `samples` holds each minute's
/// sample in the same order.
std::vector<DerivedMinute> applyMeters(std::vector<DerivedMinute> minutes,
                                       std::span<const std::optional<Sample>> samples);
/// The same with a null pointer for a minute without sample, so a caller that holds its
/// samples elsewhere need not copy them.
std::vector<DerivedMinute> applyMeters(std::vector<DerivedMinute> minutes,
                                       std::span<const Sample* const> samples);
/// Sets the meters of the minutes from `from` on, those before keeping the ones they hold:
/// what applyMeters gives when those before are unchanged. A minute's meters read the minutes
/// up to `deepInThoughtWindowMinutes` after it, so a derivation that changed minutes from
/// some point on passes a `from` that far before it.
void applyMeters(std::span<DerivedMinute> minutes, std::span<const Sample* const> samples,
                 std::size_t from);

/// An away minute keeps its value; any other is averaged with up to four earlier minutes,
/// back to the first away one, each weighing 0.25 per minute back.
double smoothed(std::span<const double> values, std::size_t at,
                std::span<const DerivedMinute> minutes);

/// How often purposes and applications changed over the last 20 minutes, recent changes
/// weighing most. None for an absent minute or with fewer than 10 present minutes.
std::optional<double> chaos(std::size_t at, std::span<const DerivedMinute> minutes);

/// A quiet minute amid intense producing minutes up to ten minutes either side, fading over
/// a run of idle minutes. 0 without sample, while absent, talking or watching, and for a
/// break purpose.
double deepInThought(std::size_t at, std::span<const DerivedMinute> minutes,
                     const std::optional<Sample>& sample);

/// 0.8 to the number of idle minutes in a row ending at `at`; 1 for a minute that is not
/// idle and for an index below 0.
double idleDecay(std::int64_t at, std::span<const DerivedMinute> minutes);

/// The dials' scores (0 to 10) from the last minute that started before now; chaos without
/// a value shows 0. All zero when there is no such minute.
Meters meters(std::span<const DerivedMinute> minutes, Date now);

/// The minutes in an input mode ("typing", "clicking", "scrolling", "navigating").
std::int64_t activeMinutes(std::span<const DerivedMinute> minutes);

/// The values added in list order, then divided by their count; none for no values.
std::optional<double> mean(std::span<const double> values);

} // namespace larkvale::MeterCalculator
