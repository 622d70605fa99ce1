#include "Core/APIClientError.h"

namespace larkvale {

APIClientError::APIClientError(Kind kind, const std::string& description)
    : std::runtime_error(description), kind_(kind) {}

APIClientError APIClientError::invalidURL(std::string_view text) {
    APIClientError error(Kind::invalidURL, "Invalid backend URL: " + std::string(text));
    error.invalidText_ = text;
    return error;
}

APIClientError APIClientError::httpError(int statusCode, std::string body) {
    APIClientError error(Kind::httpError, "HTTP " + std::to_string(statusCode) + ": " + body);
    error.statusCode_ = statusCode;
    error.body_ = std::move(body);
    return error;
}

APIClientError APIClientError::notAnHTTPResponse() {
    return APIClientError(Kind::notAnHTTPResponse, "Response was not an HTTP response");
}

APIClientError APIClientError::refusedRequest(std::string_view reason) {
    return APIClientError(Kind::refusedRequest, std::string(reason));
}

} // namespace larkvale
