#include "Collection/ProcessNames.h"

#include "Platform/Text.h"

#include <vector>

namespace larkvale {

ProcessNames::ProcessNames(RunningApplications& applications, ProcessTable& processes)
    : applications_(applications), processes_(processes) {}

std::string ProcessNames::name(const RunningApplication& application) {
    if (application.localizedName) {
        return *application.localizedName;
    }
    if (application.bundleIdentifier) {
        return *application.bundleIdentifier;
    }
    return pidName(application.processIdentifier);
}

std::string ProcessNames::pidName(std::int32_t processIdentifier) {
    return "pid " + std::to_string(processIdentifier);
}

std::optional<std::string> ProcessNames::runningSafariName() {
    for (const std::string_view identifier : safariBundleIdentifiers) {
        const auto running = applications_.runningApplications(identifier);
        if (!running.empty() && running.front().localizedName) {
            return running.front().localizedName;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ProcessNames::ancestorApplicationName(std::int32_t processIdentifier) {
    if (processIdentifier < 2) {
        return std::nullopt;
    }
    std::optional<std::string> fallback;
    int hopsLeft = ancestorHops;
    for (std::int32_t pid = processIdentifier; pid > 1;) {
        if (const auto application = applications_.runningApplication(pid)) {
            if (application->activationPolicy == ActivationPolicy::regular &&
                application->localizedName) {
                return application->localizedName;
            }
            if (!fallback) {
                fallback = application->localizedName;
            }
        }
        if (hopsLeft == 0) {
            break;
        }
        const auto parent = processes_.parentProcessIdentifier(pid);
        if (!parent) {
            break;
        }
        pid = *parent;
        --hopsLeft;
    }
    return fallback;
}

std::optional<std::string> ProcessNames::applicationName(std::string_view identifier) {
    if (const auto slash = identifier.rfind('/'); slash != std::string_view::npos) {
        identifier.remove_prefix(slash + 1);
    }
    if (identifier.ends_with(".desktop")) {
        identifier.remove_suffix(std::string_view(".desktop").size());
    }
    if (identifier.empty()) {
        return std::nullopt;
    }
    std::string lower = Text::lowercasedAscii(identifier);
    std::vector<std::string> tried{std::string(identifier)};
    if (lower != identifier) {
        tried.push_back(std::move(lower));
    }
    for (const std::string& candidate : tried) {
        for (const RunningApplication& running : applications_.runningApplications(candidate)) {
            if (running.localizedName) {
                return running.localizedName;
            }
        }
    }
    return std::nullopt;
}

} // namespace larkvale
