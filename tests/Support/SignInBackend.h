#pragma once

#include "Support/TestBackend.h"

#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace larkvale {

/// The backend's side of the browser sign-in, served by a TestBackend:
/// - GET "/desktop-auth?state=S&challenge=C" answers 302 to
///   "<scheme>://auth/callback?code=<a new code>&state=S" and remembers C for that code;
/// - POST "/api/exchange_desktop_auth_code/" with {"code", "code_verifier"} answers
///   {"token": <token>} when the lowercase hexadecimal SHA-256 of the verifier is the
///   code's challenge and the code was never presented before; anything else is 400.
///   Every code is used up by its first exchange, successful or not.
class SignInBackend {
public:
    SignInBackend(TestBackend& backend, std::string callbackScheme, std::string token);

    SignInBackend(const SignInBackend&) = delete;
    SignInBackend& operator=(const SignInBackend&) = delete;

    /// Exchanges answered with the token.
    std::size_t tokensIssued() const;
    /// Exchanges refused: unknown or used code, wrong verifier, malformed body.
    std::size_t exchangesRefused() const;

private:
    TestBackend::Reply signInPage(const TestBackend::Request& request);
    TestBackend::Reply exchange(const TestBackend::Request& request);

    const std::string callbackScheme_;
    const std::string token_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> challengeByCode_;
    std::size_t nextCode_ = 1;
    std::size_t tokensIssued_ = 0;
    std::size_t exchangesRefused_ = 0;
};

} // namespace larkvale
