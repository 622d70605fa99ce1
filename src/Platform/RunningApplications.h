#pragma once

#include "Platform/RunningApplication.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace larkvale {

/// Finds running applications by process or by identifier. A process that is not an
/// application of the session (a shell, a daemon) is not found. Used on the main thread;
/// answers come from what the desktop already knows and never wait on an application.
class RunningApplications {
public:
    RunningApplications() = default;
    RunningApplications(const RunningApplications&) = delete;
    RunningApplications& operator=(const RunningApplications&) = delete;
    virtual ~RunningApplications() = default;

    /// The application of that process; none when the process is not one.
    virtual std::optional<RunningApplication>
    runningApplication(std::int32_t processIdentifier) = 0;
    /// Every running application with exactly that identifier, in the desktop's order.
    virtual std::vector<RunningApplication>
    runningApplications(std::string_view bundleIdentifier) = 0;
};

} // namespace larkvale
