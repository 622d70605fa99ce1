#pragma once

#include "Core/RawValue.h"

#include <array>
#include <string_view>

namespace larkvale {

/// Names the four meters of Meters and MinuteMeters, in their field order. Labels and
/// colours belong to the interface.
enum class Meter { lockedIn, productivity, deepInThought, chaos };

template <> struct RawValues<Meter> {
    static constexpr std::array<std::string_view, 4> values = {"lockedIn", "productivity",
                                                               "deepInThought", "chaos"};
};

} // namespace larkvale
