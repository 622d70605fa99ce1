#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace larkvale {

/// The backend client's own failures; `what()` is the readable description.
class APIClientError : public std::runtime_error {
public:
    enum class Kind {
        /// "Invalid backend URL: <text>"
        invalidURL,
        /// "HTTP <status>: <body>"
        httpError,
        /// "Response was not an HTTP response"
        notAnHTTPResponse,
        /// The request would have been unsafe to send (a token in the clear, control
        /// characters in a header); the description says which. Nothing was sent.
        refusedRequest,
    };

    static APIClientError invalidURL(std::string_view text);
    static APIClientError httpError(int statusCode, std::string body);
    static APIClientError notAnHTTPResponse();
    static APIClientError refusedRequest(std::string_view reason);

    Kind kind() const { return kind_; }
    /// The offending text of invalidURL.
    const std::string& invalidText() const { return invalidText_; }
    /// The status of httpError, 0 for the other kinds.
    int statusCode() const { return statusCode_; }
    /// The reply body of httpError as UTF-8 text (empty when it was not valid UTF-8).
    const std::string& body() const { return body_; }

private:
    APIClientError(Kind kind, const std::string& description);

    Kind kind_;
    std::string invalidText_;
    int statusCode_ = 0;
    std::string body_;
};

} // namespace larkvale
