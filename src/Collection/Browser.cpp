#include "Collection/Browser.h"

#include <array>
#include <string_view>

namespace larkvale {

namespace {

constexpr std::array<std::string_view, 2> safariIdentifiers = {"com.apple.Safari",
                                                               "com.apple.SafariTechnologyPreview"};

// Identifiers that begin with one of these. The desktop-entry ids of the same browsers on
// Linux (packages, Flatpak, Snap) follow the reverse-domain ones.
constexpr auto chromiumPrefixes = std::to_array<std::string_view>({
    "com.google.Chrome",
    "company.thebrowser.Browser",
    "com.brave.Browser",
    "com.microsoft.edgemac",
    "com.vivaldi.Vivaldi",
    "com.operasoftware.Opera",
    "google-chrome",
    "chromium",
    "org.chromium.Chromium",
    "brave-browser",
    "microsoft-edge",
    "com.microsoft.Edge",
    "vivaldi",
    "opera",
    "com.opera.Opera",
});

constexpr auto firefoxPrefixes = std::to_array<std::string_view>({
    "org.mozilla.",
    "firefox",
    "librewolf",
    "io.gitlab.librewolf-community",
    "waterfox",
    "net.waterfox.",
    "icecat",
    "org.gnu.icecat",
    "floorp",
    "one.ablaze.floorp",
});

bool beginsWithAny(const std::string& identifier, auto prefixes) {
    for (const std::string_view prefix : prefixes) {
        if (identifier.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<Browser> browserFor(const std::optional<std::string>& bundleIdentifier) {
    if (!bundleIdentifier) {
        return std::nullopt;
    }
    for (const std::string_view safari : safariIdentifiers) {
        if (*bundleIdentifier == safari) {
            return Browser::safari;
        }
    }
    if (beginsWithAny(*bundleIdentifier, chromiumPrefixes)) {
        return Browser::chromium;
    }
    if (beginsWithAny(*bundleIdentifier, firefoxPrefixes)) {
        return Browser::firefox;
    }
    return std::nullopt;
}

} // namespace larkvale
