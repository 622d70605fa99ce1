#pragma once

#include <array>
#include <string_view>

namespace larkvale::PlatformLinuxSecretModule {

inline constexpr std::string_view name = "PlatformLinuxSecret";

inline constexpr auto publicSurface = std::to_array<std::string_view>({
    "LibsecretCredentialStore(service, applicationName): the Secret Service through libsecret "
    "behind SecretServiceCredentialStore, in a module of its own that the program opens when "
    "it first finds, stores or removes a secret; the module's one entry point makes one",
});

} // namespace larkvale::PlatformLinuxSecretModule
