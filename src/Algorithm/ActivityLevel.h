#pragma once

#include "Core/RawValue.h"

#include <array>
#include <string_view>

namespace larkvale {

/// A coarse level of keyboard or mouse activity in a minute.
enum class ActivityLevel { low, medium, high };

template <> struct RawValues<ActivityLevel> {
    static constexpr std::array<std::string_view, 3> values = {"low", "medium", "high"};
};

} // namespace larkvale
