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

#include <gtest/gtest.h>
#include <memory>

namespace larkvale {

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
