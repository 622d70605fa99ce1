#pragma once

#include "Platform/ProcessTable.h"
#include "Platform/Testing/CallLog.h"

#include <map>

namespace larkvale {

/// A process table the test fills in: parents by process. Logged as
/// "parentProcessIdentifier <pid>"; a failed call finds no parent.
class FakeProcessTable final : public ProcessTable {
public:
    std::int32_t currentProcessIdentifier() override { return current; }
    std::optional<std::int32_t> parentProcessIdentifier(std::int32_t processIdentifier) override;

    std::int32_t current = 4242;
    std::map<std::int32_t, std::int32_t> parents;
    CallLog log;
};

} // namespace larkvale
