#pragma once

#include <array>
#include <string_view>

namespace larkvale::PlatformCurlModule {

inline constexpr std::string_view name = "PlatformCurl";

inline constexpr auto publicSurface = std::to_array<std::string_view>({
    "LibcurlTransport: the HTTP exchanges behind CurlHttpTransport, in a module of their own "
    "that the program opens at its first request; the module's one entry point makes one",
});

} // namespace larkvale::PlatformCurlModule
