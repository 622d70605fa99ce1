#include "Platform/SecureRandom.h"

#include <algorithm>
#include <climits>
#include <openssl/rand.h>
#include <stdexcept>

namespace larkvale::SecureRandom {

std::vector<std::uint8_t> bytes(std::size_t count) {
    std::vector<std::uint8_t> out(count);
    // RAND_bytes takes an int count; larger requests go in chunks.
    for (std::size_t offset = 0; offset < count;) {
        const int chunk = static_cast<int>(std::min<std::size_t>(count - offset, INT_MAX));
        if (RAND_bytes(out.data() + offset, chunk) != 1) {
            throw std::runtime_error("secure random source failed");
        }
        offset += static_cast<std::size_t>(chunk);
    }
    return out;
}

} // namespace larkvale::SecureRandom
