#pragma once

#include "AppUpdateControl/UpdateControl.h"
#include "Core/ErrorReporter.h"
#include "OAuth/LarkvaleConnection.h"
#include "Platform/CurlHttpTransport.h"
#include "Platform/Iso8601.h"
#include "Platform/Json.h"
#include "Platform/Testing/InMemoryCredentialStore.h"
#include "Platform/Testing/InlineBackgroundTasks.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Platform/Testing/ManualNetworkAvailability.h"
#include "Platform/Testing/RecordingBrowserOpener.h"
#include "Platform/Testing/ThreadBackgroundTasks.h"
#include "Storage/EventLogFile.h"
#include "Storage/SessionMinuteLogFile.h"
#include "Storage/StorageLayout.h"
#include "Storage/SyncStateFile.h"
#include "Support/SignInBackend.h"
#include "Support/SyncBackend.h"
#include "Support/TemporaryDirectory.h"
#include "Support/TestBackend.h"
#include "Sync/SyncManager.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace larkvale {

/// A sync manager over real log files in a temp directory, uploading to the loopback
/// backend on virtual time: background work inline (or on real threads after
/// `useThreads()`), the main queue and clock driven by the test.
class SyncFixture : public ::testing::Test {
protected:
    static constexpr const char* token = "tok-sync";
    static constexpr const char* scheme = "larkvale-test";
    static constexpr const char* runningVersion = "0.2.0";

    Support::TemporaryDirectory storage;
    TestBackend backend;
    SyncBackend syncBackend{backend, token};
    SignInBackend signInBackend{backend, scheme, token};
    Environment environment{{"BACKEND_URL", backend.baseURL()}};
    std::shared_ptr<CurlHttpTransport> http = std::make_shared<CurlHttpTransport>();
    ErrorReporter reporter{{storage / "reports", environment, "", http, runningVersion, "Test OS"}};

    ManualClock clock{dateFromUnixSeconds(1'700'000'000)};
    ManualMainQueue mainQueue{clock};
    InlineBackgroundTasks inlineTasks;
    ManualNetworkAvailability network;
    InMemoryCredentialStore store;
    RecordingBrowserOpener browser;

    SyncStateFile syncState{storage.path()};
    EventLogFile events{storage.path(), EventLogFile::defaultReadChunkSize, syncState,
                        reportTo(reporter)};
    SessionMinuteLogFile minutes{storage.path(), SessionMinuteLogFile::defaultReadChunkSize,
                                 syncState, reportTo(reporter), [] { return "Europe/Berlin"; }};
    UpdateControl updateControl{runningVersion};
    /// What the manager gives a minute row read without a zone.
    std::string currentTimeZone = "Europe/Berlin";
    std::unique_ptr<ThreadBackgroundTasks> threads;
    std::unique_ptr<LarkvaleConnection> connection;
    std::unique_ptr<SyncManager> sync;

    void SetUp() override { reporter.start(); }

    static LogFailureReport reportTo(ErrorReporter& errorReporter) {
        return [&errorReporter](std::string_view message, std::optional<std::string_view> detail,
                                std::string_view context) {
            errorReporter.report(message, detail, context);
        };
    }

    BackgroundTasks& tasks() {
        return threads ? static_cast<BackgroundTasks&>(*threads) : inlineTasks;
    }

    /// Background work on real threads from here on; call before making anything.
    void useThreads() { threads = std::make_unique<ThreadBackgroundTasks>(); }

    /// The connection, holding the token or not, and the manager over it (not started).
    void makeSync(bool signedIn = true,
                  std::size_t tailPieceBytes = SyncManager::defaultTailPieceBytes) {
        if (signedIn) {
            store.save(LarkvaleConnection::tokenAccount, token);
        }
        connection = std::make_unique<LarkvaleConnection>(
            StorageLayout(storage.path()).tokenURL(),
            LarkvaleConnection::Services{store, browser, tasks(), mainQueue, reporter, environment,
                                         "", scheme, http});
        // The stored token is loaded before the manager starts, as at a launch whose
        // keyring answers at once.
        settle();
        sync = std::make_unique<SyncManager>(
            events, minutes, *connection, updateControl,
            SyncManager::Services{mainQueue, tasks(), clock, network, reporter, runningVersion,
                                  environment, "", http, tailPieceBytes,
                                  [this] { return currentTimeZone; }});
    }

    /// Lets the background work finish and the main queue take its results, without moving
    /// time.
    void settle() {
        if (threads) {
            threads->waitUntilIdle();
        }
        mainQueue.runPending();
    }

    /// Moves virtual time, firing the timer's ticks, and settles after each step.
    void advance(double seconds) {
        mainQueue.advance(Seconds(seconds));
        settle();
    }

    void syncNow() {
        sync->syncNow();
        settle();
    }

    /// Signs in through the backend's browser page, as the user does.
    void signIn() {
        connection->signIn();
        ASSERT_FALSE(browser.openedURLs.empty());
        HttpRequest page{"GET", browser.openedURLs.back(), {}, std::nullopt};
        page.followRedirects = false;
        const auto callback = http->send(page).header("Location");
        ASSERT_TRUE(callback);
        connection->handleCallback(*callback);
        settle();
        ASSERT_TRUE(connection->isSignedIn().value());
    }

    static Event event(int number) {
        return Event({
            .id = Uuid::random(),
            .date = dateFromUnixSeconds(1'699'990'000 + number),
            .timezone = "Europe/Berlin",
            .kind = EventKind::sessionStart,
            .app = "Editor",
            .title = "Notes " + std::to_string(number),
            .startReason = SessionStartReason::appSwitch,
        });
    }

    static SessionMinute minute(int number) {
        SessionMinute row(Uuid::random(), dateFromUnixSeconds(1'699'990'020 + 60 * number),
                          "Europe/Berlin", "device-1");
        row.interactionSampleCount = 60;
        row.keyPresses = number;
        row.mouseDistance = 10.5;
        return row;
    }

    /// Appends `count` events and returns their ids.
    std::vector<std::string> appendEvents(int count, int first = 0) {
        std::vector<std::string> ids;
        for (int i = first; i < first + count; ++i) {
            const Event row = event(i);
            events.append(row);
            ids.push_back(row.id.string());
        }
        events.flush();
        return ids;
    }

    /// Appends `count` minutes and returns their keys as the backend keeps them.
    std::vector<std::string> appendMinutes(int count, int first = 0) {
        std::vector<std::string> keys;
        for (int i = first; i < first + count; ++i) {
            const SessionMinute row = minute(i);
            minutes.append(row);
            keys.push_back(row.sessionIdentifier.string() + " " + Iso8601::format(row.minuteStart));
        }
        minutes.flush();
        return keys;
    }

    std::vector<TestBackend::Request> uploads() const {
        auto all = backend.requests(SyncBackend::eventsPath);
        for (auto& request : backend.requests(SyncBackend::minutesPath)) {
            all.push_back(std::move(request));
        }
        return all;
    }

    /// The names of the error reports sent so far.
    std::vector<std::string> reportNames() {
        reporter.waitUntilIdle();
        return backend.errorReportNames();
    }

    static std::vector<std::string> keysOf(const std::map<std::string, boost::json::object>& rows) {
        std::vector<std::string> keys;
        for (const auto& [key, row] : rows) {
            keys.push_back(key);
        }
        return keys;
    }

    static std::vector<std::string> sorted(std::vector<std::string> keys) {
        std::sort(keys.begin(), keys.end());
        return keys;
    }
};

} // namespace larkvale
