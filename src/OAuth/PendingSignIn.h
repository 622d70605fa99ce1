#pragma once

#include <string>

namespace larkvale {

/// A sign-in waiting for its browser callback.
struct PendingSignIn {
    /// 32 lowercase hexadecimal digits (16 random bytes), echoed back by the callback.
    std::string state;
    /// 64 lowercase hexadecimal digits (32 random bytes); only its SHA-256 leaves the
    /// machine before the code exchange.
    std::string codeVerifier;

    bool operator==(const PendingSignIn&) const = default;
};

} // namespace larkvale
