#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/// Randomness for identifiers and names that must not be guessable.
namespace larkvale::SecureRandom {

/// `count` bytes from the operating system's cryptographic source (getrandom).
/// Throws std::runtime_error when that source fails; there is no weaker fallback.
std::vector<std::uint8_t> bytes(std::size_t count);

} // namespace larkvale::SecureRandom
