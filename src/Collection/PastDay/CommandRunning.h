#pragma once

#include "Platform/Date.h"

#include <optional>
#include <string>
#include <vector>

namespace larkvale {

/// Runs one system command to its end and hands back what it printed. The real one is
/// CommandRunner; tests stand in for the commands with a recording one.
class CommandRunning {
public:
    virtual ~CommandRunning() = default;

    /// The standard output of the executable at the absolute `executablePath` started with
    /// `arguments` (as they are: no shell, no quoting), as valid UTF-8; none when it could not
    /// start, failed, or ran past `timeout`. Blocks the calling thread until then. Safe to
    /// call from several threads at once.
    virtual std::optional<std::string> standardOutput(const std::string& executablePath,
                                                      const std::vector<std::string>& arguments,
                                                      Seconds timeout) = 0;
};

} // namespace larkvale
