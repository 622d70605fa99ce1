#include "Sync/SyncManager.h"

#include "AppUpdateControl/UpdateControl.h"
#include "Core/APIClient.h"
#include "Core/APIClientError.h"
#include "Core/ErrorReporter.h"
#include "Core/Saturating.h"
#include "OAuth/LarkvaleConnection.h"
#include "Platform/Json.h"
#include "Storage/SyncCursorLog.h"
#include "Sync/RowBatching.h"

#include <algorithm>
#include <limits>
#include <span>
#include <stdexcept>

namespace larkvale {

// Named outside the anonymous namespace: the manager's cycle result holds it.
struct CycleTotals {
    std::int64_t acceptedEvents = 0;
    std::int64_t acceptedMinutes = 0;
};

namespace {

template <class Row>
std::string requestBody(const std::string& appVersion, std::string_view key,
                        std::span<const Row> rows) {
    JsonWriter writer;
    writer.beginObject().field("app_version", appVersion).key(key).beginArray();
    for (const Row& row : rows) {
        row.encode(writer);
    }
    writer.endArray().endObject();
    return writer.take();
}

// What one cycle needs, copied out of the manager so that the cycle never touches it.
struct CycleSetup {
    SyncCursorLog& events;
    SyncCursorLog& minutes;
    SyncManager::Transport transport;
    std::string token;
    std::string appVersion;
    std::size_t tailPieceBytes = 0;
    // What a minute row read without a zone takes.
    JSONCoding::DecodingContext minutesContext;
    // Hands each reply's minimum version to the main thread, in reply order.
    std::function<void(std::string)> noteMinimumAppVersion;
    std::shared_ptr<const std::atomic<bool>> stopping;

    bool isStopping() const { return stopping->load(); }
};

struct LogUpload {
    bool foundBatches = false;
    std::int64_t accepted = 0;
};

// The upload position of a log could not be saved: left alone, the rows just sent would be
// sent again every minute without anyone noticing.
class CursorNotStoredError : public std::runtime_error {
public:
    explicit CursorNotStoredError(const std::string& reason)
        : std::runtime_error("The upload position could not be saved: " + reason) {}
};

// Uploads one log a piece at a time until a read finds no complete line, a cursor advance
// is refused (the log was rewritten: the rest is read afresh by the next cycle) or the
// manager goes away. Throws the error of a failed request, or of a cursor that could not be
// stored; advances made before it stay.
template <JSONCoding::Codable Source, class Transform, class Post>
LogUpload uploadLog(SyncCursorLog& log, const CycleSetup& setup,
                    const JSONCoding::DecodingContext& context, Transform transform, Post post) {
    LogUpload upload;
    std::size_t pieceBytes = setup.tailPieceBytes;
    while (!setup.isStopping()) {
        const SyncCursorLog::Tail piece = log.unsyncedTail(pieceBytes);
        auto batches =
            RowBatching::batches<Source>(piece.data, 0, SyncManager::batchSize, transform, context);
        if (batches.empty()) {
            break;
        }
        upload.foundBatches = true;
        // Only the log's very last batch may run short: a short last batch of a piece that
        // stopped before the log's end is read again with the lines after it, and a piece too
        // small for one full batch (long rows) is read again twice as long.
        if (!piece.reachesEnd &&
            batches.back().rows.size() < static_cast<std::size_t>(SyncManager::batchSize)) {
            if (batches.size() == 1) {
                pieceBytes = pieceBytes > std::numeric_limits<std::size_t>::max() / 2
                                 ? std::numeric_limits<std::size_t>::max()
                                 : pieceBytes * 2;
                continue;
            }
            batches.pop_back();
        }
        pieceBytes = setup.tailPieceBytes;
        for (auto& batch : batches) {
            if (setup.isStopping()) {
                return upload;
            }
            if (!batch.rows.empty()) {
                const auto reply = post(std::move(batch.rows));
                upload.accepted = saturatingAdd(upload.accepted, reply.accepted);
                setup.noteMinimumAppVersion(reply.minimumAppVersion);
            }
            // A batch without rows still moves the cursor past the lines it covers.
            const auto advance = log.advanceSyncCursor(batch.byteCount, piece.generation);
            if (advance.outcome == SyncCursorLog::Advance::Outcome::notStored) {
                throw CursorNotStoredError(advance.failure);
            }
            if (!advance) {
                return upload;
            }
        }
    }
    return upload;
}

// The events first: a failure there leaves the minutes for the next cycle. None when
// neither log held a complete line.
std::optional<CycleTotals> runCycle(const CycleSetup& setup) {
    const LogUpload events = uploadLog<Event>(
        setup.events, setup, {}, [](Event&& event) { return WireEvent(std::move(event)); },
        [&](std::vector<WireEvent>&& rows) {
            return setup.transport.postEvents({setup.token, setup.appVersion, std::move(rows)});
        });
    const LogUpload minutes = uploadLog<SessionMinute>(
        setup.minutes, setup, setup.minutesContext,
        [](SessionMinute&& minute) { return WireMinute(std::move(minute)); },
        [&](std::vector<WireMinute>&& rows) {
            return setup.transport.postMinutes({setup.token, setup.appVersion, std::move(rows)});
        });
    if (!events.foundBatches && !minutes.foundBatches) {
        return std::nullopt;
    }
    return CycleTotals{events.accepted, minutes.accepted};
}

bool isVersionRejection(const APIClientError& error) {
    return error.kind() == APIClientError::Kind::httpError && error.statusCode() == 400 &&
           error.body().find("app_version") != std::string::npos;
}

} // namespace

struct SyncManager::CycleResult {
    std::optional<CycleTotals> totals;
};

std::string SyncManager::EventSyncRequest::body() const {
    return requestBody<WireEvent>(appVersion, "events", events);
}

std::string SyncManager::MinuteSyncRequest::body() const {
    return requestBody<WireMinute>(appVersion, "minutes", minutes);
}

SyncManager::SyncResponse SyncManager::SyncResponse::decode(std::string_view reply) {
    const auto parsed = Json::parse(reply);
    const auto& object = Json::object(parsed);
    return {Json::requiredInt64(object, "accepted"),
            Json::requiredString(object, "minimum_app_version")};
}

SyncManager::Transport SyncManager::Transport::backend(Environment environment,
                                                       std::string configuredBackendURL,
                                                       std::shared_ptr<HttpTransport> http) {
    auto post = [environment = std::move(environment),
                 configuredBackendURL = std::move(configuredBackendURL), http = std::move(http)](
                    std::string_view path, const std::string& token, std::string body) {
        // Made anew each time, so that a changed "BACKEND_URL" counts from the next request.
        APIClient client = APIClient::fromEnvironment(environment, configuredBackendURL, http);
        client.setToken(token);
        return SyncResponse::decode(client.post(path, std::move(body)));
    };
    return {[post](const EventSyncRequest& request) {
                return post(eventsPath, request.token, request.body());
            },
            [post](const MinuteSyncRequest& request) {
                return post(minutesPath, request.token, request.body());
            }};
}

SyncManager::SyncManager(SyncCursorLog& events, SyncCursorLog& minutes,
                         LarkvaleConnection& connection, UpdateControl& updateControl,
                         Services services)
    : SyncManager(
          events, minutes, connection, updateControl, services,
          Transport::backend(services.environment, services.configuredBackendURL, services.http)) {}

SyncManager::SyncManager(SyncCursorLog& events, SyncCursorLog& minutes,
                         LarkvaleConnection& connection, UpdateControl& updateControl,
                         Services services, Transport transport)
    : events_(events), minutes_(minutes), connection_(connection), updateControl_(updateControl),
      services_(std::move(services)), transport_(std::move(transport)) {}

SyncManager::~SyncManager() {
    stopping_->store(true);
}

void SyncManager::start() {
    assertMainThread(services_.mainQueue);
    if (started_) {
        return;
    }
    started_ = true;
    const auto& signedIn = connection_.isSignedIn();
    const auto onSignedIn = [this](bool isSignedIn) {
        // Repeats of the same value are not a new sign-in.
        if (lastSignedIn_ == isSignedIn) {
            return;
        }
        lastSignedIn_ = isSignedIn;
        if (isSignedIn) {
            watchNetwork();
            syncNow();
        }
    };
    subscriptions_.add(signedIn.changed.connect(onSignedIn));
    onSignedIn(signedIn.value());

    timer_ = services_.mainQueue.scheduleRepeating(syncInterval, Seconds(0), [this] { syncNow(); });
}

// Only a signed-in user's cycles need the network's state, so it is first asked for at the
// first sign-in: a signed-out launch never loads what watching the network takes.
void SyncManager::watchNetwork() {
    if (isWatchingNetwork_) {
        return;
    }
    isWatchingNetwork_ = true;
    const auto& network = services_.network.isAvailable();
    isNetworkAvailable_ = network.value();
    // A network that comes back starts no cycle by itself; the next tick does.
    subscriptions_.add(network.changed.connect(
        [this](const bool& available) { isNetworkAvailable_ = available; }));
}

void SyncManager::syncNow() {
    assertMainThread(services_.mainQueue);
    if (isSyncing_ || updateControl_.updateRequired().value() || !isNetworkAvailable_ ||
        services_.clock.now() < retryNotBefore_) {
        return;
    }
    const auto& token = connection_.token();
    if (!token) {
        return;
    }
    isSyncing_ = true;

    auto noteMinimumAppVersion = [&mainQueue = services_.mainQueue,
                                  note = lifetime_.guard([this](const std::string& version) {
                                      updateControl_.noteMinimumAppVersion(version);
                                  })](std::string version) {
        mainQueue.post([note, version = std::move(version)] { note(version); });
    };
    runInBackground(
        services_.backgroundTasks, services_.mainQueue,
        [setup = CycleSetup{events_,
                            minutes_,
                            transport_,
                            *token,
                            services_.appVersion,
                            services_.tailPieceBytes,
                            {services_.currentTimeZone ? services_.currentTimeZone() : ""},
                            std::move(noteMinimumAppVersion),
                            stopping_}] { return CycleResult{runCycle(setup)}; },
        lifetime_.guard([this](BackgroundResult<CycleResult> result) { finishCycle(result); }));
}

Seconds SyncManager::retryDelay(std::int64_t failuresBefore) {
    // Past the fourth doubling the cap holds; no shift is ever wider than that.
    constexpr std::int64_t lastDoubling = 4;
    const std::int64_t doublings = std::clamp<std::int64_t>(failuresBefore, 0, lastDoubling);
    return std::min(syncInterval * static_cast<double>(std::int64_t{1} << doublings),
                    maximumRetryDelay);
}

void SyncManager::finishCycle(BackgroundResult<CycleResult>& result) {
    if (!result.hasValue()) {
        handleFailure(result.error());
        isSyncing_ = false;
        return;
    }
    const auto& totals = result.value().totals;
    if (!totals) {
        // Nothing was there to upload: not a cycle anyone needs to hear about.
        isSyncing_ = false;
        return;
    }
    consecutiveFailures_ = 0;
    lastSyncDate_.set(services_.clock.now());
    lastSyncedCount_.set(totals->acceptedEvents);
    lastSyncedMinuteCount_.set(totals->acceptedMinutes);
    lastError_.set(std::nullopt);
    isSyncing_ = false;
}

void SyncManager::handleFailure(std::exception_ptr failure) {
    std::string description = "The upload failed";
    const auto backOff = [&] {
        const std::int64_t failuresBefore = consecutiveFailures_;
        consecutiveFailures_ = saturatingAdd(failuresBefore, 1);
        retryNotBefore_ =
            services_.clock.now() + std::chrono::round<Date::duration>(retryDelay(failuresBefore));
        lastError_.set(description);
    };
    try {
        std::rethrow_exception(failure);
    } catch (const APIClientError& error) {
        if (isVersionRejection(error)) {
            // The gate stops every later cycle; backing off or reporting would add nothing.
            const std::string message(UpdateControl::defaultMessage);
            updateControl_.noteUpdateRequired(message);
            lastError_.set(message);
            return;
        }
        description = error.what();
        backOff();
        services_.errorReporter.report(error, reportContext);
    } catch (const std::exception& error) {
        description = error.what();
        backOff();
        services_.errorReporter.report(error, reportContext);
    } catch (...) {
        backOff();
        services_.errorReporter.report(description, std::nullopt, reportContext);
    }
}

} // namespace larkvale
