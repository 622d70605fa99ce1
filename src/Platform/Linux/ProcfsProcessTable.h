#pragma once

#include "Platform/ProcessTable.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace larkvale {

/// The process table of /proc: a process's parent is the fourth field of its "stat" line.
class ProcfsProcessTable final : public ProcessTable {
public:
    /// `processes` is where the table is read ("/proc", or a copy in tests).
    explicit ProcfsProcessTable(std::filesystem::path processes = "/proc");

    std::int32_t currentProcessIdentifier() override;
    std::optional<std::int32_t> parentProcessIdentifier(std::int32_t processIdentifier) override;

    /// The parent in one "stat" line: "pid (name) state ppid ...". The name may hold blanks
    /// and parentheses, so the fields are read after its last ")".
    static std::optional<std::int32_t> parentInStat(std::string_view stat);

private:
    std::filesystem::path processes_;
};

} // namespace larkvale
