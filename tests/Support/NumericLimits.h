#pragma once

#include <cstdint>
#include <limits>

namespace larkvale::Support {

/// The limits of the counts a record holds, for the tests of where arithmetic saturates.
inline constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
inline constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();

/// The doubles that must never reach a drawing or a file: the tests feed them to every guard.
inline constexpr double nan = std::numeric_limits<double>::quiet_NaN();
inline constexpr double infinity = std::numeric_limits<double>::infinity();

} // namespace larkvale::Support
