#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale {

/// What a fake port was asked, in order, one text per call ("copyAttributeValue 42:window
/// AXTitle"), and which calls the test wants to fail.
class CallLog {
public:
    /// Notes a call; true when the test asked for this call to fail.
    bool record(std::string call);

    const std::vector<std::string>& calls() const { return calls_; }
    /// The calls whose text begins with `prefix`, in order.
    std::vector<std::string> callsStartingWith(std::string_view prefix) const;
    std::size_t count(std::string_view prefix) const;
    void clear() { calls_.clear(); }

    /// The next `times` calls whose text begins with `prefix` fail; every one when `times`
    /// is not given.
    void failCalls(std::string prefix, std::optional<int> times = std::nullopt);
    void stopFailing() { failures_.clear(); }

private:
    struct Failure {
        std::string prefix;
        std::optional<int> remaining;
    };

    std::vector<std::string> calls_;
    std::vector<Failure> failures_;
};

} // namespace larkvale
