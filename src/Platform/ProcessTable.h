#pragma once

#include <cstdint>
#include <optional>

namespace larkvale {

/// The system's process table: who this process is and whose child a process is. Used on the
/// main thread; each answer is one quick look-up that never waits on another process.
class ProcessTable {
public:
    ProcessTable() = default;
    ProcessTable(const ProcessTable&) = delete;
    ProcessTable& operator=(const ProcessTable&) = delete;
    virtual ~ProcessTable() = default;

    /// This process.
    virtual std::int32_t currentProcessIdentifier() = 0;
    /// The parent of that process; none when the process is gone or cannot be read.
    virtual std::optional<std::int32_t> parentProcessIdentifier(std::int32_t processIdentifier) = 0;
};

} // namespace larkvale
