#pragma once

#include <array>
#include <string_view>

namespace larkvale::ComponentsTestingModule {

inline constexpr std::string_view name = "ComponentsTesting";

inline constexpr auto publicSurface = std::to_array<std::string_view>({
    "FakeViewEnvironment: appearance, Reduce Motion and accent set by hand; advance(seconds)",
    "    moves the wall clock and fires the frames due on the way",
});

} // namespace larkvale::ComponentsTestingModule
