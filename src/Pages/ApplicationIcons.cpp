#include "Pages/ApplicationIcons.h"

#include "Platform/DesktopEntry.h"

#include <filesystem>

namespace larkvale {

DesktopApplicationIcons::DesktopApplicationIcons(const ApplicationWorkspace& workspace)
    : workspace_(workspace) {}

std::optional<AppIconName> DesktopApplicationIcons::icon(std::string_view bundleIdentifier) const {
    if (!DesktopEntry::isId(bundleIdentifier)) {
        return std::nullopt;
    }
    const auto location = workspace_.urlForApplication(bundleIdentifier);
    if (!location) {
        return std::nullopt;
    }
    const auto entry = DesktopEntry::read(*location, {});
    if (!entry || entry->icon.empty()) {
        return std::nullopt;
    }
    // A relative path would be looked up against wherever the program happens to run.
    const std::filesystem::path icon(entry->icon);
    if (!icon.is_absolute() && entry->icon.find('/') != std::string::npos) {
        return std::nullopt;
    }
    return AppIconName{entry->icon};
}

} // namespace larkvale
