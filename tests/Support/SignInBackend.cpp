#include "Support/SignInBackend.h"

#include "Platform/Json.h"

#include <array>
#include <boost/url/parse_query.hpp>
#include <cstdio>
#include <openssl/evp.h>

namespace larkvale {

namespace {

TestBackend::Reply badRequest(std::string why) {
    return {400, std::move(why), {{"Content-Type", "text/plain"}}, {}, false};
}

// Written apart from the application's own, so a wrong challenge form cannot pass on both
// sides.
std::string sha256LowercaseHex(const std::string& text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        std::array<char, 3> pair{};
        std::snprintf(pair.data(), pair.size(), "%02x", digest[i]);
        hex += pair.data();
    }
    return hex;
}

} // namespace

SignInBackend::SignInBackend(TestBackend& backend, std::string callbackScheme, std::string token)
    : callbackScheme_(std::move(callbackScheme)), token_(std::move(token)) {
    backend.handle("/desktop-auth", [this](const auto& request) { return signInPage(request); });
    backend.handle("/api/exchange_desktop_auth_code/",
                   [this](const auto& request) { return exchange(request); });
}

std::size_t SignInBackend::tokensIssued() const {
    const std::lock_guard lock(mutex_);
    return tokensIssued_;
}

std::size_t SignInBackend::exchangesRefused() const {
    const std::lock_guard lock(mutex_);
    return exchangesRefused_;
}

TestBackend::Reply SignInBackend::signInPage(const TestBackend::Request& request) {
    const auto query = boost::urls::parse_query(request.query);
    if (!query) {
        return badRequest("unreadable query");
    }
    std::string state;
    std::string challenge;
    for (const auto& param : *query) {
        if (param.key == "state" && state.empty()) {
            state = param.value.decode();
        } else if (param.key == "challenge" && challenge.empty()) {
            challenge = param.value.decode();
        }
    }
    if (state.empty() || challenge.size() != 64) {
        return badRequest("state and challenge are required");
    }
    const std::lock_guard lock(mutex_);
    const std::string code = "code-" + std::to_string(nextCode_++);
    challengeByCode_[code] = challenge;
    // The state goes back as it came: hexadecimal digits need no encoding.
    return {302,
            "",
            {{"Location", callbackScheme_ + "://auth/callback?code=" + code + "&state=" + state},
             {"Content-Type", "text/plain"}},
            {},
            false};
}

TestBackend::Reply SignInBackend::exchange(const TestBackend::Request& request) {
    std::string code;
    std::string verifier;
    try {
        const auto parsed = Json::parse(request.body);
        const auto& body = Json::object(parsed);
        code = Json::requiredString(body, "code");
        verifier = Json::requiredString(body, "code_verifier");
    } catch (const Json::DecodingError& error) {
        const std::lock_guard lock(mutex_);
        ++exchangesRefused_;
        return badRequest(error.what());
    }
    const std::lock_guard lock(mutex_);
    const auto found = challengeByCode_.find(code);
    if (found == challengeByCode_.end()) {
        ++exchangesRefused_;
        return badRequest("unknown or used code");
    }
    const std::string challenge = found->second;
    challengeByCode_.erase(found);
    if (sha256LowercaseHex(verifier) != challenge) {
        ++exchangesRefused_;
        return badRequest("verifier does not match the challenge");
    }
    ++tokensIssued_;
    return {200, R"({"token":")" + token_ + "\"}", {}, {}, false};
}

} // namespace larkvale
