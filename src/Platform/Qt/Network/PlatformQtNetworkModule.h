#pragma once

#include <array>
#include <string_view>

namespace larkvale::PlatformQtNetworkModule {

inline constexpr std::string_view name = "PlatformQtNetwork";

inline constexpr auto publicSurface = std::to_array<std::string_view>({
    "NetworkInformationAvailability: availability from QNetworkInformation, in a module of "
    "its own that QtNetworkAvailability opens at the first question; the module's one entry "
    "point makes one where a backend loads",
});

} // namespace larkvale::PlatformQtNetworkModule
