#include "Platform/SecureRandom.h"

#include <cerrno>
#include <stdexcept>
#include <sys/random.h>

namespace larkvale::SecureRandom {

std::vector<std::uint8_t> bytes(std::size_t count) {
    std::vector<std::uint8_t> out(count);
    // The kernel's source directly, which is what OpenSSL's generator seeds from: a
    // process that only collects then never loads the crypto library's tables.
    for (std::size_t offset = 0; offset < count;) {
        const ssize_t read = ::getrandom(out.data() + offset, count - offset, 0);
        if (read < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::runtime_error("secure random source failed");
        }
        offset += static_cast<std::size_t>(read);
    }
    return out;
}

} // namespace larkvale::SecureRandom
