#pragma once

#include "Collection/PastDay/CommandRunning.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace larkvale {

/// Stands in for the system's commands: records every call (from any thread) and answers
/// with what `respond` gives.
class RecordingCommandRunner final : public CommandRunning {
public:
    struct Call {
        std::string executablePath;
        std::vector<std::string> arguments;
        Seconds timeout;

        bool operator==(const Call&) const = default;
    };
    using Respond = std::function<std::optional<std::string>(const Call&)>;

    explicit RecordingCommandRunner(Respond respond) : respond_(std::move(respond)) {}

    std::optional<std::string> standardOutput(const std::string& executablePath,
                                              const std::vector<std::string>& arguments,
                                              Seconds timeout) override {
        const Call call{executablePath, arguments, timeout};
        {
            const std::lock_guard lock(mutex_);
            calls_.push_back(call);
        }
        return respond_(call);
    }

    std::vector<Call> calls() const {
        const std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    Respond respond_;
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
};

} // namespace larkvale
