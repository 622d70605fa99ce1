#pragma once

#include <limits>

namespace larkvale::Support {

/// The doubles that must never reach a drawing or a file: the tests feed them to every guard.
inline constexpr double nan = std::numeric_limits<double>::quiet_NaN();
inline constexpr double infinity = std::numeric_limits<double>::infinity();

} // namespace larkvale::Support
