#include "Platform/Testing/FakeRunningApplications.h"

#include <algorithm>
#include <string>

namespace larkvale {

std::optional<RunningApplication>
FakeRunningApplications::runningApplication(std::int32_t processIdentifier) {
    if (log.record("runningApplication " + std::to_string(processIdentifier))) {
        return std::nullopt;
    }
    const auto found =
        std::ranges::find(applications, processIdentifier, &RunningApplication::processIdentifier);
    if (found == applications.end()) {
        return std::nullopt;
    }
    return *found;
}

std::vector<RunningApplication>
FakeRunningApplications::runningApplications(std::string_view bundleIdentifier) {
    if (log.record("runningApplications " + std::string(bundleIdentifier))) {
        return {};
    }
    std::vector<RunningApplication> found;
    std::ranges::copy_if(applications, std::back_inserter(found),
                         [bundleIdentifier](const RunningApplication& application) {
                             return application.bundleIdentifier == bundleIdentifier;
                         });
    return found;
}

} // namespace larkvale
