#include "Collection/PastDay/ApplicationNameResolver.h"

namespace larkvale {

namespace {

constexpr std::string_view bundleSuffix = ".app";

std::string lastPart(std::string_view bundleIdentifier) {
    const std::size_t end = bundleIdentifier.find_last_not_of('.');
    if (end == std::string_view::npos) {
        return std::string(bundleIdentifier);
    }
    const std::size_t dot = bundleIdentifier.rfind('.', end);
    const std::size_t start = dot == std::string_view::npos ? 0 : dot + 1;
    return std::string(bundleIdentifier.substr(start, end + 1 - start));
}

} // namespace

ApplicationNameResolver::ApplicationNameResolver(
    std::span<const WorkspaceApplication> runningApplications,
    const ApplicationWorkspace& workspace)
    : workspace_(workspace) {
    for (const WorkspaceApplication& running : runningApplications) {
        if (running.bundleIdentifier && running.localizedName) {
            runningNames_.try_emplace(*running.bundleIdentifier, *running.localizedName);
        }
    }
}

PastDayApp ApplicationNameResolver::app(const std::string& bundleIdentifier,
                                        const std::optional<std::filesystem::path>& bundleURL) {
    if (const auto known = resolved_.find(bundleIdentifier); known != resolved_.end()) {
        return known->second;
    }
    std::string name;
    if (const auto running = runningNames_.find(bundleIdentifier); running != runningNames_.end()) {
        name = running->second;
    } else if (auto installed = installedName(workspace_, bundleURL, bundleIdentifier)) {
        name = std::move(*installed);
    } else {
        name = lastPart(bundleIdentifier);
    }
    return resolved_.try_emplace(bundleIdentifier, bundleIdentifier, std::move(name)).first->second;
}

std::optional<std::string>
ApplicationNameResolver::installedName(const ApplicationWorkspace& workspace,
                                       const std::optional<std::filesystem::path>& bundleURL,
                                       std::string_view bundleIdentifier) {
    const std::optional<std::filesystem::path> location =
        bundleURL ? bundleURL : workspace.urlForApplication(bundleIdentifier);
    if (!location) {
        return std::nullopt;
    }
    std::optional<std::string> name = workspace.displayName(*location);
    if (name && name->ends_with(bundleSuffix)) {
        name->resize(name->size() - bundleSuffix.size());
    }
    if (!name || name->empty()) {
        return std::nullopt;
    }
    return name;
}

} // namespace larkvale
