#pragma once

#include <cstdint>

namespace larkvale::AlgorithmVersion {

/// Stamped into every derived minute; a stored day with another version is derived again.
inline constexpr std::int64_t current = 14;

} // namespace larkvale::AlgorithmVersion
