#pragma once

#include "Collection/PastDay/ApplicationWorkspace.h"

#include <map>

namespace larkvale {

/// A workspace made of values: the running applications, the installed ones by identifier
/// with their locations, and the display name of each location.
struct StaticApplicationWorkspace final : ApplicationWorkspace {
    std::vector<WorkspaceApplication> running{};
    /// Location of an installed application by identifier (what urlForApplication finds).
    std::map<std::string, std::filesystem::path, std::less<>> installed{};
    /// Identifier of the application at a location (what bundleIdentifier finds).
    std::map<std::filesystem::path, std::string> bundles{};
    std::map<std::filesystem::path, std::string> displayNames{};

    std::vector<WorkspaceApplication> runningApplications() const override { return running; }

    std::optional<std::string>
    bundleIdentifier(const std::filesystem::path& bundleURL) const override {
        return lookup(bundles, bundleURL);
    }

    std::optional<std::filesystem::path>
    urlForApplication(std::string_view bundleIdentifier) const override {
        return lookup(installed, bundleIdentifier);
    }

    std::optional<std::string> displayName(const std::filesystem::path& location) const override {
        return lookup(displayNames, location);
    }

private:
    template <typename Map, typename Key>
    static std::optional<typename Map::mapped_type> lookup(const Map& map, const Key& key) {
        const auto found = map.find(key);
        if (found == map.end()) {
            return std::nullopt;
        }
        return found->second;
    }
};

} // namespace larkvale
