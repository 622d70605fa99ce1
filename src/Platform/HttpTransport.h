#pragma once

#include "Platform/Date.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace larkvale {

struct HttpRequest {
    std::string method;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::string> body;
    Seconds timeout{60};
};

struct HttpResponse {
    int status = 0;
    std::string body;
};

/// The request never produced a response: no connection, a TLS failure or a time-out.
class HttpTransportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One HTTP exchange. Synchronous, so it is called off the main thread.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;

    /// Every HTTP status, 4xx and 5xx included, is a response; throws HttpTransportError
    /// when there is none.
    virtual HttpResponse send(const HttpRequest& request) = 0;
};

} // namespace larkvale
