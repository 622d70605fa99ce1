#pragma once

#include <array>
#include <string_view>

namespace larkvale::PlatformLinuxModule {

inline constexpr std::string_view name = "PlatformLinux";

inline constexpr auto publicSurface = std::to_array<std::string_view>({
    "SecretServiceCredentialStore(service, applicationName): the CredentialStore of the "
    "desktop session's Secret Service (libsecret), one item per account in the default "
    "collection",
    "XdgBrowserOpener: the BrowserOpener that starts xdg-open without a shell, the http or "
    "https address as its one argument",
});

} // namespace larkvale::PlatformLinuxModule
