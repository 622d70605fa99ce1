#pragma once

#include <array>
#include <string_view>

namespace larkvale::PlatformModule {

inline constexpr std::string_view name = "Platform";

inline constexpr std::array<std::string_view, 1> publicSurface = {
    "Date: a point in time; durations in seconds as Seconds",
};

} // namespace larkvale::PlatformModule
