#pragma once

#include "Platform/PowerAssertions.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale {

/// The processes that keep the display awake: what playing video looks like from outside.
namespace DisplaySleepAssertions {

inline constexpr std::array<std::string_view, 2> countedTypes = {
    PowerAssertions::preventUserIdleDisplaySleep, PowerAssertions::noDisplaySleepAssertion};

struct Holder {
    std::int32_t processIdentifier = 0;
    /// The process name of its first counted request.
    std::optional<std::string> processName;

    bool operator==(const Holder&) const = default;
};

/// One per process holding a counted request, in the system's order; none when the list
/// cannot be read.
std::vector<Holder> holders(PowerAssertions& assertions);

} // namespace DisplaySleepAssertions
} // namespace larkvale
