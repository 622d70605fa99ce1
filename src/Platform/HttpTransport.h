#pragma once

#include "Platform/Date.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace larkvale {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method;
    std::string url;
    HttpHeaders headers;
    std::optional<std::string> body;
    Seconds timeout{60};
    /// False: a redirect comes back as the response (its "Location" among the headers)
    /// instead of being followed, e.g. one that leads out of HTTP into the application.
    bool followRedirects = true;
};

struct HttpResponse {
    int status = 0;
    std::string body;
    /// The final response's headers in arrival order, names as sent.
    HttpHeaders headers = {};

    /// The first header of that name, in any case.
    std::optional<std::string> header(std::string_view name) const;
};

/// The first header of that name, in any case.
std::optional<std::string> findHeader(const HttpHeaders& headers, std::string_view name);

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

/// True for "localhost" (any case), 127.0.0.0/8 and ::1 (brackets allowed): hosts whose
/// traffic never leaves the machine, so a plain-HTTP request to them exposes nothing.
bool isLoopbackHost(std::string_view host);

/// False when `value` holds a control character (NUL, CR, LF, tab, DEL, ...): sent as a
/// header it could end the header early or start another.
bool isSafeHeaderValue(std::string_view value);

} // namespace larkvale
