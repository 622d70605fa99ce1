#pragma once

#include <array>
#include <string_view>

namespace larkvale::PagesViewsModule {

inline constexpr std::string_view name = "PagesViews";

// One entry a line; a line that continues the one before it begins with four blanks.
inline constexpr auto publicSurface = std::to_array<std::string_view>({});

} // namespace larkvale::PagesViewsModule
