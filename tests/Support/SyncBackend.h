#pragma once

#include "Support/TestBackend.h"

#include <boost/json/object.hpp>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale {

/// The backend's side of the uploads, served by a TestBackend. It takes
/// POST "/api/sync_desktop_activity/" {"app_version", "events": [...]} and
/// POST "/api/sync_desktop_minutes/" {"app_version", "minutes": [...]} from a client
/// carrying "Authorization: Token <token>", keeps every row once by its id (an event by
/// "client_event_id", a minute by "session_id" and "minute_start"; a row sent again replaces
/// the one kept) and answers {"accepted": <rows in the upload>, "minimum_app_version": ...}.
/// Another token is 401; a body without "app_version" or the rows' array, or a row without
/// its id, is 400; an application version it was told to refuse is 400 naming
/// "app_version", as the real backend words it.
class SyncBackend {
public:
    static constexpr std::string_view eventsPath = "/api/sync_desktop_activity/";
    static constexpr std::string_view minutesPath = "/api/sync_desktop_minutes/";

    /// What an upload gets instead of the usual answer.
    struct Fault {
        TestBackend::Reply reply;
        /// The rows are kept all the same, as by a backend whose answer got lost.
        bool keepsRows = false;
    };

    /// One upload as it arrives, numbered per path from 1.
    struct Upload {
        std::string_view path;
        std::size_t number = 0;
        std::size_t rowCount = 0;
    };

    /// Asked about every upload with a valid token before anything is kept; runs on the
    /// server's thread, where it may also act on the client's files meanwhile.
    using Interceptor = std::function<std::optional<Fault>(const Upload&)>;

    SyncBackend(TestBackend& backend, std::string token, std::string minimumAppVersion = "0.1.0");

    SyncBackend(const SyncBackend&) = delete;
    SyncBackend& operator=(const SyncBackend&) = delete;

    void setMinimumAppVersion(std::string version);
    /// Uploads sent with `version` are refused with 400 naming "app_version".
    void refuseAppVersion(std::string version);
    void intercept(Interceptor interceptor);
    /// Keeps no rows and reads no JSON: counts each upload's rows by their id keys and
    /// accepts them all, so that a benchmark measures the client rather than this server.
    void countRowsOnly();

    /// The rows kept, by id.
    std::map<std::string, boost::json::object> events() const;
    std::map<std::string, boost::json::object> minutes() const;
    /// Rows of every upload taken (answered 200) of the path, duplicates included.
    std::size_t rowsTaken(std::string_view path) const;
    /// The rows of each upload taken, in arrival order.
    std::vector<std::size_t> uploadSizes(std::string_view path) const;

private:
    struct Log {
        std::map<std::string, boost::json::object> rows;
        std::vector<std::size_t> uploadSizes;
        std::size_t rowsTaken = 0;
        std::size_t uploadsSeen = 0;
    };

    TestBackend::Reply upload(const TestBackend::Request& request, std::string_view path);
    const Log& log(std::string_view path) const;

    const std::string token_;
    mutable std::mutex mutex_;
    std::string minimumAppVersion_;
    std::set<std::string> refusedVersions_;
    Interceptor interceptor_;
    bool countsOnly_ = false;
    Log events_;
    Log minutes_;
};

} // namespace larkvale
