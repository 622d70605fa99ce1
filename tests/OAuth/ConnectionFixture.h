#pragma once

#include "Core/ErrorReporter.h"
#include "OAuth/LarkvaleConnection.h"
#include "Platform/CurlHttpTransport.h"
#include "Platform/Testing/InMemoryCredentialStore.h"
#include "Platform/Testing/InlineBackgroundTasks.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Platform/Testing/RecordingBrowserOpener.h"
#include "Storage/StorageLayout.h"
#include "Support/TemporaryDirectory.h"
#include "Support/TestBackend.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace larkvale {

/// A keyring that notes which threads call it and, while locked, holds every call until it
/// is unlocked, as a keyring does while it asks the user for the password.
class WatchedKeyring final : public CredentialStore {
public:
    enum State { locked, unlocked };

    WatchedKeyring(CredentialStore& store, State state) : store_(store), locked_(state == locked) {}

    std::optional<std::string> read(std::string_view account) override {
        enter();
        return store_.read(account);
    }
    void save(std::string_view account, std::string_view secret) override {
        enter();
        store_.save(account, secret);
    }
    void remove(std::string_view account) override {
        enter();
        store_.remove(account);
    }

    void unlock() {
        const std::lock_guard guard(mutex_);
        locked_ = false;
        unlocked_.notify_all();
    }
    std::vector<std::thread::id> callers() {
        const std::lock_guard guard(mutex_);
        return callers_;
    }

private:
    void enter() {
        std::unique_lock guard(mutex_);
        callers_.push_back(std::this_thread::get_id());
        unlocked_.wait(guard, [this] { return !locked_; });
    }

    CredentialStore& store_;
    std::mutex mutex_;
    std::condition_variable unlocked_;
    bool locked_;
    std::vector<std::thread::id> callers_;
};

/// A connection on fakes for the desktop (store, browser, threads, random bytes) and the
/// real loopback backend for HTTP and error reports.
class ConnectionFixture : public ::testing::Test {
protected:
    static constexpr const char* scheme = "larkvale-test";

    Support::TemporaryDirectory storage;
    TestBackend backend;
    InMemoryCredentialStore store;
    /// The store connections are made with.
    CredentialStore* credentialStore = &store;
    RecordingBrowserOpener browser;
    InlineBackgroundTasks tasks;
    ManualClock clock;
    ManualMainQueue mainQueue{clock};
    ErrorReporter reporter{{storage / "reports",
                            {{"BACKEND_URL", backend.baseURL()}},
                            "",
                            std::make_shared<CurlHttpTransport>(),
                            "0.2.0",
                            "Test OS"}};
    Environment environment{{"BACKEND_URL", backend.baseURL()}};
    std::string configuredBackendURL;
    // Each random byte is the one before plus one, from 0: fixed state and verifier.
    std::uint8_t nextRandomByte = 0;
    bool randomFails = false;

    void SetUp() override { reporter.start(); }

    std::filesystem::path tokenFile() const { return StorageLayout(storage.path()).tokenURL(); }

    LarkvaleConnection::Services services() { return services(*credentialStore, tasks); }

    LarkvaleConnection::Services services(CredentialStore& keyring, BackgroundTasks& background) {
        return {keyring,
                browser,
                background,
                mainQueue,
                reporter,
                environment,
                configuredBackendURL,
                scheme,
                std::make_shared<CurlHttpTransport>(),
                [this](std::size_t count) {
                    if (randomFails) {
                        throw std::runtime_error("no entropy");
                    }
                    std::vector<std::uint8_t> bytes(count);
                    for (auto& byte : bytes) {
                        byte = nextRandomByte++;
                    }
                    return bytes;
                }};
    }

    /// A connection whose stored token has been loaded.
    std::unique_ptr<LarkvaleConnection> makeConnection() {
        auto connection = std::make_unique<LarkvaleConnection>(tokenFile(), services());
        mainQueue.runPending();
        return connection;
    }

    /// The exchange endpoint answers `reply` to every code.
    void exchangeReplies(TestBackend::Reply reply) {
        backend.reply("/api/exchange_desktop_auth_code/", std::move(reply));
    }

    std::vector<TestBackend::Request> exchanges() const {
        return backend.requests("/api/exchange_desktop_auth_code/");
    }

    /// The names of the error reports sent so far.
    std::vector<std::string> reportNames() {
        reporter.waitUntilIdle();
        return backend.errorReportNames();
    }

    /// Every report's whole body, to search for what must never be in one.
    std::string allReports() {
        reporter.waitUntilIdle();
        std::string all;
        for (const auto& request : backend.requests("/api/report_error/")) {
            all += request.body;
        }
        return all;
    }
};

} // namespace larkvale
