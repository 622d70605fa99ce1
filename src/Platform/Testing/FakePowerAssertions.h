#pragma once

#include "Platform/PowerAssertions.h"
#include "Platform/Testing/CallLog.h"

namespace larkvale {

/// The idle requests the test says are held. Logged as "assertionsByProcess"; a failed call
/// reads no list.
class FakePowerAssertions final : public PowerAssertions {
public:
    std::optional<std::vector<ProcessPowerAssertions>> assertionsByProcess() override {
        if (log.record("assertionsByProcess")) {
            return std::nullopt;
        }
        return held;
    }

    std::vector<ProcessPowerAssertions> held;
    CallLog log;
};

} // namespace larkvale
