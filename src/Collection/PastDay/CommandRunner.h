#pragma once

#include "Collection/PastDay/CommandRunning.h"

namespace larkvale {

/// Runs system commands as child processes. Each command starts in a process group of its
/// own, with standard input and error on /dev/null and standard output on a pipe read while
/// it runs. At its time-out the whole group is asked to terminate, and killed after a short
/// grace, so neither a command that ignores the request nor a descendant that keeps the
/// output open can hold the caller longer than the time-out and two graces.
class CommandRunner final : public CommandRunning {
public:
    static constexpr Seconds defaultGrace{2};

    explicit CommandRunner(Seconds grace = defaultGrace) : grace_(grace) {}

    std::optional<std::string> standardOutput(const std::string& executablePath,
                                              const std::vector<std::string>& arguments,
                                              Seconds timeout) override;

    /// The output only when the command exited by itself, with status 0, before its
    /// time-out; invalid UTF-8 sequences become U+FFFD. A relative path is refused (no
    /// PATH search).
    static std::optional<std::string> runToCompletion(const std::string& executablePath,
                                                      const std::vector<std::string>& arguments,
                                                      Seconds timeout, Seconds grace);

private:
    Seconds grace_;
};

} // namespace larkvale
