#include "Support/TestBackend.h"

#include "Platform/HttpTransport.h"
#include "Platform/Json.h"
#include "Platform/Text.h"

#include <algorithm>
#include <httplib.h>
#include <stdexcept>

namespace larkvale {

namespace {

// cpp-httplib files the peer's addresses among the request headers; they were never sent.
bool isSentHeader(std::string_view name) {
    return name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" &&
           name != "LOCAL_PORT";
}

} // namespace

std::optional<std::string> TestBackend::Request::header(std::string_view name) const {
    return findHeader(headers, name);
}

TestBackend::TestBackend() : server_(std::make_unique<httplib::Server>()) {
    reply("/api/report_error/", Reply{201, "{}", {}, {}, false});
    reply("/api/report_desktop_problem/", Reply{201, "{}", {}, {}, false});

    const auto route = [this](const httplib::Request& in, httplib::Response& out) {
        Request request;
        request.method = in.method;
        const auto question = in.target.find('?');
        request.path = in.target.substr(0, question);
        if (question != std::string::npos) {
            request.query = in.target.substr(question + 1);
        }
        for (const auto& [name, value] : in.headers) {
            if (isSentHeader(name)) {
                request.headers.emplace_back(name, value);
            }
        }
        request.body = in.body;

        const Reply reply = answer(request);
        if (reply.delay.count() > 0) {
            std::unique_lock lock(mutex_);
            stopping_.wait_for(lock, reply.delay, [this] { return isStopping_; });
        }
        out.status = reply.status;
        std::string contentType = "application/json";
        for (const auto& [name, value] : reply.headers) {
            if (Text::equalsIgnoringAsciiCase(name, "Content-Type")) {
                contentType = value;
            } else {
                out.set_header(name, value);
            }
        }
        if (reply.dropConnection) {
            // Promises a body, then gives up: the server closes the connection mid-reply.
            out.set_content_provider(
                reply.body.size() + 1024, contentType,
                [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            return;
        }
        out.set_content(reply.body, contentType);
    };
    server_->Get(".*", route);
    server_->Post(".*", route);
    server_->Put(".*", route);
    server_->Patch(".*", route);
    server_->Delete(".*", route);

    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("the test backend could not bind a port on 127.0.0.1");
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Requests wait in the listen backlog meanwhile, but stop() before the loop runs would
    // be lost, so the constructor waits for it.
    while (!server_->is_running()) {
        std::this_thread::yield();
    }
}

TestBackend::~TestBackend() {
    {
        const std::lock_guard lock(mutex_);
        isStopping_ = true;
    }
    stopping_.notify_all();
    server_->stop();
    thread_.join();
}

std::string TestBackend::baseURL() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

void TestBackend::handle(std::string path, Handler handler) {
    const std::lock_guard lock(mutex_);
    handlers_.insert_or_assign(std::move(path), std::move(handler));
}

void TestBackend::reply(std::string path, Reply reply) {
    handle(std::move(path), [reply = std::move(reply)](const Request&) { return reply; });
}

void TestBackend::replyToOtherPaths(Reply reply) {
    const std::lock_guard lock(mutex_);
    otherPaths_ = std::move(reply);
}

void TestBackend::stopRecording() {
    const std::lock_guard lock(mutex_);
    isRecording_ = false;
}

std::vector<TestBackend::Request> TestBackend::requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<TestBackend::Request> TestBackend::requests(std::string_view path) const {
    const std::lock_guard lock(mutex_);
    std::vector<Request> matching;
    std::copy_if(requests_.begin(), requests_.end(), std::back_inserter(matching),
                 [&](const Request& request) { return request.path == path; });
    return matching;
}

std::vector<std::string> TestBackend::errorReportNames() const {
    std::vector<std::string> names;
    for (const auto& request : requests("/api/report_error/")) {
        names.push_back(Json::requiredString(Json::object(Json::parse(request.body)), "name"));
    }
    return names;
}

TestBackend::Reply TestBackend::answer(const Request& request) {
    Handler handler;
    {
        const std::lock_guard lock(mutex_);
        if (isRecording_) {
            requests_.push_back(request);
        }
        if (const auto found = handlers_.find(request.path); found != handlers_.end()) {
            handler = found->second;
        } else if (otherPaths_) {
            return *otherPaths_;
        }
    }
    if (!handler) {
        return Reply{404, "not found", {{"Content-Type", "text/plain"}}, {}, false};
    }
    return handler(request);
}

} // namespace larkvale
