#include "Platform/Testing/CallLog.h"

#include <algorithm>
#include <utility>

namespace larkvale {

bool CallLog::record(std::string call) {
    bool fails = false;
    for (Failure& failure : failures_) {
        if (!call.starts_with(failure.prefix) || failure.remaining == 0) {
            continue;
        }
        fails = true;
        if (failure.remaining) {
            --*failure.remaining;
        }
        break;
    }
    calls_.push_back(std::move(call));
    return fails;
}

std::vector<std::string> CallLog::callsStartingWith(std::string_view prefix) const {
    std::vector<std::string> found;
    std::ranges::copy_if(calls_, std::back_inserter(found),
                         [prefix](const std::string& call) { return call.starts_with(prefix); });
    return found;
}

std::size_t CallLog::count(std::string_view prefix) const {
    return static_cast<std::size_t>(std::ranges::count_if(
        calls_, [prefix](const std::string& call) { return call.starts_with(prefix); }));
}

void CallLog::failCalls(std::string prefix, std::optional<int> times) {
    failures_.push_back({std::move(prefix), times});
}

} // namespace larkvale
