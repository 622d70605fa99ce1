#include "Core/APIClient.h"

#include "Core/APIClientError.h"
#include "Core/AppConfig.h"
#include "Platform/CurlHttpTransport.h"
#include "Platform/Text.h"

#include <algorithm>
#include <boost/url/encode.hpp>
#include <boost/url/parse.hpp>
#include <boost/url/rfc/pchars.hpp>
#include <boost/url/rfc/unreserved_chars.hpp>

namespace larkvale {

namespace {

boost::urls::url parseBaseURL(std::string_view text) {
    auto parsed = boost::urls::parse_uri(text);
    // Scheme checks ignore case, but the address itself is kept exactly as written.
    if (!parsed ||
        !(Text::equalsIgnoringAsciiCase(parsed->scheme(), "http") ||
          Text::equalsIgnoringAsciiCase(parsed->scheme(), "https")) ||
        parsed->encoded_host().empty()) {
        throw APIClientError::invalidURL(text);
    }
    return boost::urls::url(*parsed);
}

// Names and values keep only unreserved characters: "+" stays "%2B", so a server that
// reads the query as a form never turns it into a space.
std::string encodedQuery(const APIClient::Query& query) {
    std::string encoded;
    for (const auto& [name, value] : query) {
        if (!encoded.empty()) {
            encoded += '&';
        }
        encoded += boost::urls::encode(name, boost::urls::unreserved_chars);
        encoded += '=';
        encoded += boost::urls::encode(value, boost::urls::unreserved_chars);
    }
    return encoded;
}

} // namespace

APIClient::APIClient(std::string_view baseURL, std::shared_ptr<HttpTransport> transport)
    : baseURL_(parseBaseURL(baseURL)), transport_(std::move(transport)) {}

APIClient APIClient::fromEnvironment(const Environment& environment) {
    return fromEnvironment(environment, AppConfig::current().backendURLString(),
                           CurlHttpTransport::shared());
}

APIClient APIClient::fromEnvironment(const Environment& environment, std::string_view configuredURL,
                                     std::shared_ptr<HttpTransport> transport) {
    const auto variable = environment.find("BACKEND_URL");
    const bool useVariable = variable != environment.end() && !variable->second.empty();
    return APIClient(useVariable ? std::string_view(variable->second) : configuredURL,
                     std::move(transport));
}

std::string APIClient::url(std::string_view path, const Query& query) const {
    std::string_view stripped = path;
    while (stripped.ends_with('/')) {
        stripped.remove_suffix(1);
    }
    const bool isDirectory = stripped.size() != path.size();

    std::string joined(baseURL_.encoded_path());
    while (joined.ends_with('/')) {
        joined.pop_back();
    }
    std::size_t start = 0;
    while (start <= stripped.size()) {
        const auto end = std::min(stripped.find('/', start), stripped.size());
        if (end > start) {
            joined += '/';
            joined += boost::urls::encode(stripped.substr(start, end - start), boost::urls::pchars);
        }
        start = end + 1;
    }
    if (isDirectory) {
        joined += '/';
    }

    boost::urls::url result = baseURL_;
    result.set_encoded_path(joined);
    if (!query.empty()) {
        result.set_encoded_query(encodedQuery(query));
    }
    return std::string(result.buffer());
}

std::string APIClient::get(std::string_view path, const Query& query) const {
    return send("GET", path, query, std::nullopt);
}

std::string APIClient::post(std::string_view path, std::string jsonBody) const {
    return send("POST", path, {}, std::move(jsonBody));
}

std::string APIClient::send(std::string method, std::string_view path, const Query& query,
                            std::optional<std::string> body) const {
    HttpRequest request;
    request.method = std::move(method);
    request.url = url(path, query);
    request.timeout = requestTimeout;
    request.headers.emplace_back("Accept", "application/json");
    if (token_) {
        // Error texts name the host, never the token.
        if (!isSafeHeaderValue(*token_)) {
            throw APIClientError::refusedRequest(
                "Refused to send an access token that contains control characters");
        }
        if (!Text::equalsIgnoringAsciiCase(baseURL_.scheme(), "https") &&
            !isLoopbackHost(baseURL_.encoded_host())) {
            throw APIClientError::refusedRequest(
                "Refused to send the access token unencrypted to " +
                std::string(baseURL_.encoded_host()) + "; the backend address must use https");
        }
        request.headers.emplace_back("Authorization", "Token " + *token_);
    }
    if (body) {
        request.headers.emplace_back("Content-Type", "application/json");
        request.body = std::move(body);
    }

    auto response = transport_->send(request);
    if (response.status < 100 || response.status > 999) {
        throw APIClientError::notAnHTTPResponse();
    }
    if (response.status < 200 || response.status > 299) {
        throw APIClientError::httpError(
            response.status, Text::isValidUtf8(response.body) ? std::move(response.body) : "");
    }
    return std::move(response.body);
}

} // namespace larkvale
