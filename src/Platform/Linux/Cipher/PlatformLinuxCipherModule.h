#pragma once

#include <array>
#include <string_view>

namespace larkvale::PlatformLinuxCipherModule {

inline constexpr std::string_view name = "PlatformLinuxCipher";

inline constexpr auto publicSurface = std::to_array<std::string_view>({
    "OpenSslSecretCipher: the Secret Service session encryption behind SecretServiceCipher, in "
    "a module of its own that the program opens when it first encrypts a session; the "
    "module's one entry point hands over its functions",
});

} // namespace larkvale::PlatformLinuxCipherModule
