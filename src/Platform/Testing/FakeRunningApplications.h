#pragma once

#include "Platform/RunningApplications.h"
#include "Platform/Testing/CallLog.h"

#include <vector>

namespace larkvale {

/// The applications the test says run. Logged as "runningApplication <pid>" and
/// "runningApplications <identifier>"; a failed call finds nothing.
class FakeRunningApplications final : public RunningApplications {
public:
    std::optional<RunningApplication> runningApplication(std::int32_t processIdentifier) override;
    std::vector<RunningApplication> runningApplications(std::string_view bundleIdentifier) override;

    std::vector<RunningApplication> applications;
    CallLog log;
};

} // namespace larkvale
