#pragma once

#include "Core/RawValue.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace larkvale {

/// What a minute was for. The declared order breaks ties wherever purposes are ranked, and
/// lists, legends and chart series of purposes follow it. Maps keyed by purpose are ordered
/// (std::map or an array indexed by the case) so that this order, never a hash order,
/// reaches results and files.
enum class Purpose : std::uint8_t {
    build,
    design,
    write,
    communicate,
    meet,
    plan,
    research,
    learn,
    review,
    analyze,
    admin,
    entertainment,
    browse,
    utility,
    /// A minute whose purpose could not be resolved.
    unknown
};

template <> struct RawValues<Purpose> {
    static constexpr std::array<std::string_view, 15> values = {
        "build",  "design",  "write", "communicate",   "meet",   "plan",    "research", "learn",
        "review", "analyze", "admin", "entertainment", "browse", "utility", "unknown"};
};

} // namespace larkvale
