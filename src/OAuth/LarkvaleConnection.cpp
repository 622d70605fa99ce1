#include "OAuth/LarkvaleConnection.h"

#include "Core/APIClient.h"
#include "Core/ErrorReporter.h"
#include "OAuth/SignInCallback.h"
#include "Platform/Files.h"
#include "Platform/Json.h"
#include "Platform/JsonWriter.h"
#include "Platform/Text.h"

#include <boost/url/parse.hpp>
#include <boost/url/url.hpp>
#include <glib.h>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace larkvale {

namespace {

constexpr std::string_view signInContext = "sign in";
constexpr std::string_view exchangeContext = "sign-in code exchange";
constexpr std::string_view storeContext = "credential store";

std::string lowercaseHex(const std::uint8_t* bytes, std::size_t count) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 0x0F];
    }
    return hex;
}

// Compares in time independent of where the texts differ, so a callback's timing tells
// nothing about the pending state.
bool sameSecret(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Every byte is read and the differences only gathered, so the loop cannot stop early.
    volatile unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        difference = difference | static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

// The code exchange, off the main thread; the token, or an exception whose text holds no
// token.
std::string exchangeCode(const APIClient& client, const std::string& code,
                         const std::string& codeVerifier) {
    JsonWriter body;
    body.beginObject().field("code", code).field("code_verifier", codeVerifier).endObject();
    const std::string reply = client.post(LarkvaleConnection::exchangePath, body.take());
    std::string token = Json::requiredString(Json::object(Json::parse(reply)), "token");
    if (!LarkvaleConnection::isUsableToken(token)) {
        throw std::runtime_error(
            "The backend's sign-in reply held an unusable token (empty or with control "
            "characters)");
    }
    return token;
}

} // namespace

LarkvaleConnection::LarkvaleConnection(std::filesystem::path tokenURL, Services services)
    : tokenURL_(std::move(tokenURL)), services_(std::move(services)) {
    const std::uint64_t generation = tokenGeneration_;
    inKeyringOrder([store = &services_.credentialStore, reporter = &services_.errorReporter,
                    tokenURL = tokenURL_] { return loadToken(*store, *reporter, tokenURL); },
                   [this, generation](BackgroundResult<LoadedToken> loaded) {
                       if (!loaded.hasValue()) {
                           reportFailure(loaded.error(), storeContext);
                           return;
                       }
                       // A sign-in or sign-out meanwhile is newer than what the store held.
                       if (generation == tokenGeneration_) {
                           cachedToken_ = std::move(loaded.value().token);
                           isSignedIn_.set(cachedToken_.has_value());
                           // The token is still stored; the user must not think it gone.
                           if (loaded.value().keyringLocked) {
                               lastError_.set(std::string(keyringLockedMessage));
                           }
                       }
                   });
}

LarkvaleConnection::~LarkvaleConnection() = default;

LarkvaleConnection::LoadedToken
LarkvaleConnection::loadToken(CredentialStore& store, ErrorReporter& reporter,
                              const std::filesystem::path& tokenURL) {
    std::optional<std::string> fileToken;
    if (const auto contents = Files::readAll(tokenURL); contents && Text::isValidUtf8(*contents)) {
        if (auto trimmed = Text::trimmed(*contents); isUsableToken(trimmed)) {
            fileToken = std::move(trimmed);
        }
    }
    if (fileToken) {
        // The file goes only once the store has shown that it holds the token; until then
        // the file is what keeps the user signed in at the next launch.
        try {
            store.save(tokenAccount, *fileToken);
            if (store.read(tokenAccount) != fileToken) {
                throw CredentialStoreError("the credential store did not keep the token");
            }
        } catch (const CredentialStoreError& error) {
            reporter.report(error, storeContext);
            return {std::move(fileToken)};
        }
        removeTokenFile(tokenURL, reporter);
        return {std::move(fileToken)};
    }

    try {
        auto stored = store.read(tokenAccount);
        if (stored && isUsableToken(*stored)) {
            return {std::move(stored)};
        }
    } catch (const CredentialStoreLockedError&) {
        // The user's answer to the unlock dialog, not a fault: shown, not reported.
        return {std::nullopt, true};
    } catch (const CredentialStoreError& error) {
        reporter.report(error, storeContext);
    }
    return {};
}

void LarkvaleConnection::removeTokenFile(const std::filesystem::path& tokenURL,
                                         ErrorReporter& reporter) {
    std::error_code removeError;
    if (!std::filesystem::remove(tokenURL, removeError) && removeError) {
        reporter.report("could not remove the former token file", removeError.message(),
                        storeContext);
    }
}

void LarkvaleConnection::enqueueKeyringJob(std::function<void()> start) {
    keyringJobs_.push_back(std::move(start));
    if (!keyringBusy_) {
        startNextKeyringJob();
    }
}

void LarkvaleConnection::startNextKeyringJob() {
    if (keyringJobs_.empty()) {
        keyringBusy_ = false;
        return;
    }
    keyringBusy_ = true;
    auto start = std::move(keyringJobs_.front());
    keyringJobs_.pop_front();
    start();
}

void LarkvaleConnection::reportFailure(std::exception_ptr failure, std::string_view context) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        services_.errorReporter.report(error, context);
    } catch (...) {
        services_.errorReporter.report("unknown failure", std::nullopt, context);
    }
}

void LarkvaleConnection::signIn() {
    assertMainThread(services_.mainQueue);
    const std::uint64_t attempt = ++signInAttempt_;
    const auto url = beginSignIn();
    if (!url) {
        endWait();
        return;
    }
    signInWait_.set(SignInWait{*url, false});
    waitLimit_ = services_.mainQueue.postAfter(callbackWaitLimit, lifetime_.guard([this, attempt] {
        if (attempt == signInAttempt_ && signInWait_.value()) {
            // The pending sign-in stays: a callback that still comes completes it.
            signInWait_.set(std::nullopt);
            lastError_.set(std::string(noCallbackMessage));
        }
    }));
    const auto failed = lifetime_.guard([this, attempt] { browserFailed(attempt); });
    if (!services_.browser.open(*url, failed)) {
        browserFailed(attempt);
    }
}

void LarkvaleConnection::browserFailed(std::uint64_t attempt) {
    // A browser that gives up after its sign-in has come back, or been replaced, changes
    // nothing.
    if (attempt != signInAttempt_ || !signInWait_.value()) {
        return;
    }
    auto wait = *signInWait_.value();
    wait.browserFailed = true;
    signInWait_.set(std::move(wait));
    lastError_.set(std::string(browserFailedMessage));
}

void LarkvaleConnection::cancelSignIn() {
    assertMainThread(services_.mainQueue);
    ++signInAttempt_;
    pendingSignIn_.reset();
    endWait();
    lastError_.set(std::nullopt);
}

void LarkvaleConnection::endWait() {
    waitLimit_.cancel();
    signInWait_.set(std::nullopt);
}

std::optional<std::string> LarkvaleConnection::beginSignIn() {
    assertMainThread(services_.mainQueue);
    lastError_.set(std::nullopt);
    std::optional<APIClient> client;
    try {
        client.emplace(APIClient::fromEnvironment(
            services_.environment, services_.configuredBackendURL, services_.transport));
    } catch (const std::exception& error) {
        lastError_.set(error.what());
        services_.errorReporter.report(error, signInContext);
        return std::nullopt;
    }

    PendingSignIn pending;
    try {
        pending.state = randomHex(16, services_.randomBytes);
        pending.codeVerifier = randomHex(32, services_.randomBytes);
    } catch (const std::exception& error) {
        // Never a weaker state or verifier: no sign-in at all.
        lastError_.set("Could not start the sign-in: the secure random source failed");
        services_.errorReporter.report(error, signInContext);
        return std::nullopt;
    }
    pendingSignIn_ = pending;

    const std::string pageAddress = client->url(signInPagePath);
    const auto page = boost::urls::parse_uri(pageAddress);
    if (!page) {
        lastError_.set("Could not build sign-in URL");
        return std::nullopt;
    }
    boost::urls::url url(*page);
    // Both are hexadecimal digits: nothing to encode, and the order is the backend's.
    url.set_encoded_query("state=" + pending.state +
                          "&challenge=" + sha256Hex(pending.codeVerifier));
    return std::string(url.buffer());
}

void LarkvaleConnection::handleCallback(std::string_view url) {
    assertMainThread(services_.mainQueue);
    const auto callback = SignInCallback::parse(url, services_.callbackScheme);
    if (!callback) {
        return;
    }
    if (callback->code && callback->state && pendingSignIn_ &&
        sameSecret(*callback->state, pendingSignIn_->state)) {
        // Single use: a replayed callback finds nothing pending.
        const PendingSignIn pending = std::move(*pendingSignIn_);
        pendingSignIn_.reset();
        endWait();
        exchange(*callback->code, pending.codeVerifier);
        return;
    }
    lastError_.set(std::string(callbackMismatchMessage));
    services_.errorReporter.report("callback did not match the pending request", std::nullopt,
                                   signInContext);
}

void LarkvaleConnection::exchange(std::string code, std::string codeVerifier) {
    runInBackground(
        services_.backgroundTasks, services_.mainQueue,
        [environment = services_.environment, backendURL = services_.configuredBackendURL,
         transport = services_.transport, code = std::move(code),
         codeVerifier = std::move(codeVerifier)] {
            const auto client = APIClient::fromEnvironment(environment, backendURL, transport);
            return exchangeCode(client, code, codeVerifier);
        },
        lifetime_.guard([this](BackgroundResult<std::string> result) {
            if (result.hasValue()) {
                finishExchange(nullptr, std::move(result.value()));
            } else {
                finishExchange(result.error(), std::nullopt);
            }
        }));
}

void LarkvaleConnection::finishExchange(std::exception_ptr failure,
                                        std::optional<std::string> token) {
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            lastError_.set(error.what());
            services_.errorReporter.report(error, exchangeContext);
        } catch (...) {
            lastError_.set("The sign-in failed");
            services_.errorReporter.report("unknown failure", std::nullopt, exchangeContext);
        }
        return;
    }
    cachedToken_ = *token;
    ++tokenGeneration_;
    isSignedIn_.set(true);
    lastError_.set(std::nullopt);
    saveToken(*token);
}

void LarkvaleConnection::saveToken(const std::string& token) {
    inKeyringOrder(
        [store = &services_.credentialStore, reporter = &services_.errorReporter, token] {
            try {
                store->save(tokenAccount, token);
                return true;
            } catch (const CredentialStoreError& error) {
                reporter->report(error, storeContext);
                return false;
            }
        },
        // Never a plain file instead: the sign-in lasts for this run only, and the user is
        // told so.
        showingFailure("Signed in for this session only: the system keyring could not save the "
                       "sign-in"));
}

void LarkvaleConnection::signOut() {
    assertMainThread(services_.mainQueue);
    cachedToken_.reset();
    ++tokenGeneration_;
    isSignedIn_.set(false);
    inKeyringOrder(
        [store = &services_.credentialStore, reporter = &services_.errorReporter,
         tokenURL = tokenURL_] {
            bool forgotten = true;
            try {
                store->remove(tokenAccount);
            } catch (const CredentialStoreError& error) {
                reporter->report(error, storeContext);
                forgotten = false;
            }
            removeTokenFile(tokenURL, *reporter);
            return forgotten;
        },
        // Otherwise the user would find themselves signed in again at the next launch.
        showingFailure("The system keyring could not forget the sign-in; it may come back at "
                       "the next launch"));
}

std::function<void(BackgroundResult<bool>)>
LarkvaleConnection::showingFailure(std::string message) {
    return [this, generation = tokenGeneration_,
            message = std::move(message)](BackgroundResult<bool> succeeded) {
        if (succeeded.hasValue() && succeeded.value()) {
            return;
        }
        if (!succeeded.hasValue()) {
            reportFailure(succeeded.error(), storeContext);
        }
        // A sign-in or sign-out since has made it moot.
        if (generation == tokenGeneration_) {
            lastError_.set(message);
        }
    };
}

std::string LarkvaleConnection::randomHex(std::size_t byteCount, const RandomBytes& randomBytes) {
    const auto bytes = randomBytes(byteCount);
    if (bytes.size() != byteCount) {
        throw std::runtime_error("the secure random source gave too few bytes");
    }
    return lowercaseHex(bytes.data(), bytes.size());
}

std::string LarkvaleConnection::sha256Hex(std::string_view text) {
    // GLib's digest: GLib is in every launch already (Qt's event loop), while the crypto
    // library would be linked, relocated and resident for this one sign-in step.
    const std::unique_ptr<gchar, decltype(&g_free)> hex(
        g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(text.data()),
                                    text.size()),
        &g_free);
    if (!hex) {
        throw std::runtime_error("SHA-256 is not available");
    }
    return hex.get();
}

bool LarkvaleConnection::isUsableToken(std::string_view token) {
    return !token.empty() && Text::isValidUtf8(token) && isSafeHeaderValue(token);
}

} // namespace larkvale
