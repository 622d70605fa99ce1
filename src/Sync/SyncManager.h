#pragma once

#include "Platform/BackgroundTasks.h"
#include "Platform/Clock.h"
#include "Platform/ConnectionBag.h"
#include "Platform/Date.h"
#include "Platform/Environment.h"
#include "Platform/HttpTransport.h"
#include "Platform/JsonWriter.h"
#include "Platform/Lifetime.h"
#include "Platform/MainQueue.h"
#include "Platform/NetworkAvailability.h"
#include "Platform/Published.h"
#include "Platform/Timer.h"
#include "Sync/WireEvent.h"
#include "Sync/WireMinute.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale {

class ErrorReporter;
class LarkvaleConnection;
class SyncCursorLog;
class UpdateControl;

/// Uploads, once the user has signed in, every row appended to the event log and the
/// session-minute log since the last upload, and alone moves the two upload cursors.
///
/// Every 60 seconds, and whenever the connection reports a sign-in, a cycle starts unless
/// one is running, the minimum-version gate is closed, the network is down, a back-off is
/// in force or no token is held. The cycle runs off the main thread: it reads each log's
/// tail a bounded piece at a time, cuts it into batches of 500 wire rows, posts them (the
/// events first), hands each reply's minimum version to the gate, and moves the log's cursor
/// batch by batch for as long as the log was not rewritten since the piece was read. A log
/// rewritten meanwhile keeps the rest for the next cycle, read afresh from the new file.
/// Ordinary failures back off 60, 120, 240, 480 and then 900 seconds; a refusal of the
/// application version closes the gate instead.
///
/// Everything but the cycle itself runs, and everything is published, on the main thread.
class SyncManager {
public:
    /// One batch of events as the backend takes it; the token travels in the header.
    struct EventSyncRequest {
        std::string token;
        std::string appVersion;
        std::vector<WireEvent> events;

        /// {"app_version", "events"}.
        std::string body() const;
    };

    /// One batch of session minutes.
    struct MinuteSyncRequest {
        std::string token;
        std::string appVersion;
        std::vector<WireMinute> minutes;

        /// {"app_version", "minutes"}.
        std::string body() const;
    };

    /// The backend's answer to one batch.
    struct SyncResponse {
        std::int64_t accepted = 0;
        std::string minimumAppVersion;

        /// Both "accepted" (an integer) and "minimum_app_version" (a text) are required;
        /// further keys are ignored. Throws Json::DecodingError.
        static SyncResponse decode(std::string_view reply);

        bool operator==(const SyncResponse&) const = default;
    };

    /// The two backend calls. Each runs off the main thread and throws when its request
    /// fails; the error's text is what `lastError` shows.
    struct Transport {
        std::function<SyncResponse(const EventSyncRequest&)> postEvents;
        std::function<SyncResponse(const MinuteSyncRequest&)> postMinutes;

        /// POSTs to "api/sync_desktop_activity/" and "api/sync_desktop_minutes/" through a
        /// backend client made anew for every request (from "BACKEND_URL" in `environment`,
        /// else `configuredBackendURL`) that carries the request's token.
        static Transport backend(Environment environment, std::string configuredBackendURL,
                                 std::shared_ptr<HttpTransport> http);
    };

    /// What the manager works with; the composition root passes the real ones.
    struct Services {
        MainQueue& mainQueue;
        BackgroundTasks& backgroundTasks;
        const Clock& clock;
        NetworkAvailability& network;
        ErrorReporter& errorReporter;
        /// Sent with every batch.
        std::string appVersion;
        /// For the backend transport: "BACKEND_URL" is looked up here at every request.
        Environment environment;
        std::string configuredBackendURL;
        std::shared_ptr<HttpTransport> http;
        /// How much of a log one read takes: a backlog of months passes through memory a
        /// piece at a time.
        std::size_t tailPieceBytes = defaultTailPieceBytes;
        /// The identifier of the zone current now, asked as each cycle starts: a minute row
        /// without a zone is sent with it (the composition root passes the system's). When
        /// empty, such rows go without one.
        std::function<std::string()> currentTimeZone;
    };

    static constexpr std::int64_t batchSize = 500;
    static constexpr Seconds syncInterval{60};
    static constexpr Seconds maximumRetryDelay{900};
    static constexpr std::size_t defaultTailPieceBytes = std::size_t{4} << 20;
    static constexpr std::string_view eventsPath = "api/sync_desktop_activity/";
    static constexpr std::string_view minutesPath = "api/sync_desktop_minutes/";
    static constexpr std::string_view reportContext = "sync";

    /// Starts nothing. The logs, the connection and the gate must outlive the manager, and
    /// the logs also any cycle still running when it goes.
    SyncManager(SyncCursorLog& events, SyncCursorLog& minutes, LarkvaleConnection& connection,
                UpdateControl& updateControl, Services services);
    SyncManager(SyncCursorLog& events, SyncCursorLog& minutes, LarkvaleConnection& connection,
                UpdateControl& updateControl, Services services, Transport transport);
    /// A cycle still running stops after the request in flight; its result is dropped.
    ~SyncManager();

    SyncManager(const SyncManager&) = delete;
    SyncManager& operator=(const SyncManager&) = delete;

    /// When the last successful cycle ended.
    const Published<std::optional<Date>>& lastSyncDate() const { return lastSyncDate_; }
    /// The events the backend accepted in the last successful cycle.
    const Published<std::int64_t>& lastSyncedCount() const { return lastSyncedCount_; }
    /// The minutes the backend accepted in the last successful cycle.
    const Published<std::int64_t>& lastSyncedMinuteCount() const { return lastSyncedMinuteCount_; }
    /// The last failure's text, or the update-required message; none after a success.
    const Published<std::optional<std::string>>& lastError() const { return lastError_; }

    bool isNetworkAvailable() const { return isNetworkAvailable_; }
    bool isSyncing() const { return isSyncing_; }
    /// Ordinary failures since the last successful cycle.
    std::int64_t consecutiveFailures() const { return consecutiveFailures_; }
    /// No cycle starts before this moment.
    Date retryNotBefore() const { return retryNotBefore_; }

    /// Watches the sign-in (a cycle at once when already signed in), the network from the
    /// first sign-in on, and the clock (a cycle attempt every 60 seconds, the first 60 seconds
    /// from now). Later calls do nothing.
    void start();

    /// Starts one cycle when allowed and returns at once.
    void syncNow();

    /// The back-off after the `failuresBefore`+1st ordinary failure in a row: 60 seconds
    /// doubled for each earlier one, at most 900.
    static Seconds retryDelay(std::int64_t failuresBefore);

private:
    struct CycleResult;

    void watchNetwork();
    void finishCycle(BackgroundResult<CycleResult>& result);
    void handleFailure(std::exception_ptr failure);

    SyncCursorLog& events_;
    SyncCursorLog& minutes_;
    LarkvaleConnection& connection_;
    UpdateControl& updateControl_;
    Services services_;
    Transport transport_;

    Publisher<std::optional<Date>> lastSyncDate_;
    Publisher<std::int64_t> lastSyncedCount_{0};
    Publisher<std::int64_t> lastSyncedMinuteCount_{0};
    Publisher<std::optional<std::string>> lastError_;

    bool started_ = false;
    Timer timer_;
    ConnectionBag subscriptions_;
    bool isWatchingNetwork_ = false;
    bool isNetworkAvailable_ = true;
    std::optional<bool> lastSignedIn_;
    bool isSyncing_ = false;
    std::int64_t consecutiveFailures_ = 0;
    Date retryNotBefore_ = Date::min();

    // Guards work posted back from a cycle: a manager gone meanwhile ignores it. A running
    // cycle watches `stopping_` between its requests.
    Lifetime lifetime_;
    std::shared_ptr<std::atomic<bool>> stopping_ = std::make_shared<std::atomic<bool>>(false);
};

} // namespace larkvale
