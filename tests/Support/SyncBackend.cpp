#include "Support/SyncBackend.h"

#include "Platform/Json.h"
#include "Platform/JsonWriter.h"

#include <stdexcept>

namespace larkvale {

namespace {

TestBackend::Reply jsonReply(int status, std::string body) {
    return {status, std::move(body), {}, {}, false};
}

// How many times `key` starts a row object in `body`: the rows of an upload, counted
// without parsing it.
std::size_t occurrences(std::string_view body, std::string_view key) {
    std::size_t count = 0;
    for (auto at = body.find(key); at != std::string_view::npos; at = body.find(key, at + 1)) {
        ++count;
    }
    return count;
}

} // namespace

SyncBackend::SyncBackend(TestBackend& backend, std::string token, std::string minimumAppVersion)
    : token_(std::move(token)), minimumAppVersion_(std::move(minimumAppVersion)) {
    backend.handle(std::string(eventsPath),
                   [this](const auto& request) { return upload(request, eventsPath); });
    backend.handle(std::string(minutesPath),
                   [this](const auto& request) { return upload(request, minutesPath); });
}

void SyncBackend::setMinimumAppVersion(std::string version) {
    const std::lock_guard lock(mutex_);
    minimumAppVersion_ = std::move(version);
}

void SyncBackend::refuseAppVersion(std::string version) {
    const std::lock_guard lock(mutex_);
    refusedVersions_.insert(std::move(version));
}

void SyncBackend::intercept(Interceptor interceptor) {
    const std::lock_guard lock(mutex_);
    interceptor_ = std::move(interceptor);
}

void SyncBackend::countRowsOnly() {
    const std::lock_guard lock(mutex_);
    countsOnly_ = true;
}

std::map<std::string, boost::json::object> SyncBackend::events() const {
    const std::lock_guard lock(mutex_);
    return events_.rows;
}

std::map<std::string, boost::json::object> SyncBackend::minutes() const {
    const std::lock_guard lock(mutex_);
    return minutes_.rows;
}

std::size_t SyncBackend::rowsTaken(std::string_view path) const {
    const std::lock_guard lock(mutex_);
    return log(path).rowsTaken;
}

std::vector<std::size_t> SyncBackend::uploadSizes(std::string_view path) const {
    const std::lock_guard lock(mutex_);
    return log(path).uploadSizes;
}

const SyncBackend::Log& SyncBackend::log(std::string_view path) const {
    return path == eventsPath ? events_ : minutes_;
}

TestBackend::Reply SyncBackend::upload(const TestBackend::Request& request, std::string_view path) {
    if (request.header("Authorization") != "Token " + token_) {
        return jsonReply(401, R"({"detail":"Invalid token."})");
    }
    const bool isEvents = path == eventsPath;
    Log& log = isEvents ? events_ : minutes_;

    if (const std::unique_lock lock(mutex_); countsOnly_) {
        const std::size_t count =
            occurrences(request.body, isEvents ? R"({"client_event_id":)" : R"({"session_id":)");
        ++log.uploadsSeen;
        log.rowsTaken += count;
        JsonWriter reply;
        reply.beginObject()
            .field("accepted", count)
            .field("minimum_app_version", minimumAppVersion_)
            .endObject();
        return jsonReply(200, reply.take());
    }

    boost::json::value parsed;
    std::vector<std::pair<std::string, boost::json::object>> rows;
    std::string appVersion;
    try {
        parsed = Json::parse(request.body);
        const auto& body = Json::object(parsed);
        appVersion = Json::requiredString(body, "app_version");
        for (const auto& element : Json::requiredArray(body, isEvents ? "events" : "minutes")) {
            const auto& row = Json::object(element);
            std::string id = isEvents ? Json::requiredString(row, "client_event_id")
                                      : Json::requiredString(row, "session_id") + " " +
                                            Json::requiredString(row, "minute_start");
            rows.emplace_back(std::move(id), row);
        }
    } catch (const Json::DecodingError& error) {
        JsonWriter reply;
        reply.beginObject().field("detail", error.what()).endObject();
        return jsonReply(400, reply.take());
    }

    Interceptor interceptor;
    Upload upload{path, 0, rows.size()};
    {
        const std::lock_guard lock(mutex_);
        if (refusedVersions_.contains(appVersion)) {
            return jsonReply(400, R"({"app_version":["This version of the app is no longer )"
                                  R"(supported. Please update."]})");
        }
        upload.number = ++log.uploadsSeen;
        interceptor = interceptor_;
    }
    // Outside the lock: an interceptor may take its time or work on the client's files.
    const auto fault = interceptor ? interceptor(upload) : std::nullopt;

    const std::lock_guard lock(mutex_);
    if (!fault || fault->keepsRows) {
        for (auto& [id, row] : rows) {
            log.rows.insert_or_assign(std::move(id), std::move(row));
        }
    }
    if (fault) {
        return fault->reply;
    }
    log.rowsTaken += upload.rowCount;
    log.uploadSizes.push_back(upload.rowCount);
    JsonWriter reply;
    reply.beginObject()
        .field("accepted", upload.rowCount)
        .field("minimum_app_version", minimumAppVersion_)
        .endObject();
    return jsonReply(200, reply.take());
}

} // namespace larkvale
