#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace larkvale {

/// A real HTTP server on 127.0.0.1 (a free port), on a thread of its own, standing in for
/// the backend: it records every request and answers each path as the test says.
/// A path nobody set answers 404 "not found" unless replyToOtherPaths says otherwise.
class TestBackend {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    struct Request {
        std::string method;
        /// As sent, still percent-encoded.
        std::string path;
        /// As sent, without the "?"; empty without one.
        std::string query;
        Headers headers;
        std::string body;

        /// The first header of that name, in any case.
        std::optional<std::string> header(std::string_view name) const;
    };

    struct Reply {
        int status = 200;
        std::string body = "{}";
        /// "Content-Type" defaults to "application/json".
        Headers headers;
        /// Waits this long before answering (cut short when the backend stops).
        std::chrono::milliseconds delay{0};
        /// Sends the headers, then closes the connection before the promised body.
        bool dropConnection = false;
    };

    using Handler = std::function<Reply(const Request&)>;

    /// Listening when the constructor returns. Known paths answer at once:
    /// "/api/report_error/" and "/api/report_desktop_problem/" with 201.
    TestBackend();
    ~TestBackend();

    TestBackend(const TestBackend&) = delete;
    TestBackend& operator=(const TestBackend&) = delete;

    int port() const { return port_; }
    /// "http://127.0.0.1:<port>/"
    std::string baseURL() const;

    /// Answers requests for `path` (e.g. "/api/x/", exactly as sent) with `handler`,
    /// called on a server thread.
    void handle(std::string path, Handler handler);
    /// Answers requests for `path` with `reply`.
    void reply(std::string path, Reply reply);
    /// Answers requests for every path without a handler of its own with `reply`.
    void replyToOtherPaths(Reply reply);

    /// Stops recording requests (requests() then stays as it is), for a benchmark that
    /// would otherwise keep every body it sends.
    void stopRecording();

    /// Every request so far, in arrival order.
    std::vector<Request> requests() const;
    /// The requests for one path.
    std::vector<Request> requests(std::string_view path) const;
    /// The "name" of each error report received at "/api/report_error/", in arrival order.
    std::vector<std::string> errorReportNames() const;

private:
    Reply answer(const Request& request);

    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::thread thread_;

    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool isStopping_ = false;
    std::map<std::string, Handler, std::less<>> handlers_;
    std::optional<Reply> otherPaths_;
    std::vector<Request> requests_;
    bool isRecording_ = true;
};

} // namespace larkvale
