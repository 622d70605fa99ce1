#pragma once

#include <array>
#include <string_view>

namespace larkvale::CoreTestingModule {

inline constexpr std::string_view name = "CoreTesting";

inline constexpr std::array<std::string_view, 1> publicSurface = {
    "InMemorySettingsStore, InMemoryPurposeOverrideStore: settings and purpose overrides kept "
    "in memory (defaults and the empty table until saved); the settings store counts saves",
};

} // namespace larkvale::CoreTestingModule
