#pragma once

#include "Platform/Date.h"
#include "Platform/Environment.h"
#include "Platform/HttpTransport.h"

#include <boost/url/url.hpp>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace larkvale {

/// The one way the system talks to its backend: JSON over HTTP under a base address, with
/// an optional access token. A value: copies share the transport, and a copy's token is
/// its own. Requests are synchronous, so they run off the main thread.
///
/// Every request carries "Accept: application/json"; one with a body also
/// "Content-Type: application/json"; one from a client with a token
/// "Authorization: Token <token>". A token goes only over https or to a loopback host.
/// Only http and https base addresses are accepted.
class APIClient {
public:
    /// Query items; sent sorted by name.
    using Query = std::map<std::string, std::string, std::less<>>;
    static constexpr Seconds requestTimeout{60};

    /// A client without a token. Throws APIClientError (invalidURL) unless `baseURL` is an
    /// absolute http or https address with a host.
    APIClient(std::string_view baseURL, std::shared_ptr<HttpTransport> transport);

    /// The base address is the environment's "BACKEND_URL" when set and not empty, else
    /// the configured backend address; requests go through the shared libcurl transport.
    /// Throws APIClientError (invalidURL) naming the address that does not qualify.
    static APIClient fromEnvironment(const Environment& environment);
    static APIClient fromEnvironment(const Environment& environment, std::string_view configuredURL,
                                     std::shared_ptr<HttpTransport> transport);

    const boost::urls::url& baseURL() const { return baseURL_; }
    const std::optional<std::string>& token() const { return token_; }
    void setToken(std::optional<std::string> token) { token_ = std::move(token); }

    /// The address of `path` under the base address: trailing slashes of `path` collapse
    /// into one, its segments are percent-encoded, and a non-empty query replaces the base
    /// address's own, sorted by name, with everything but unreserved characters encoded.
    std::string url(std::string_view path, const Query& query = {}) const;

    /// The 2xx reply body of a GET. Throws APIClientError (a status outside 2xx, an unsafe
    /// request) or HttpTransportError (no reply at all).
    std::string get(std::string_view path, const Query& query = {}) const;
    /// The 2xx reply body of a POST of `jsonBody`; throws as get does.
    std::string post(std::string_view path, std::string jsonBody) const;

private:
    std::string send(std::string method, std::string_view path, const Query& query,
                     std::optional<std::string> body) const;

    boost::urls::url baseURL_;
    std::optional<std::string> token_;
    std::shared_ptr<HttpTransport> transport_;
};

} // namespace larkvale
