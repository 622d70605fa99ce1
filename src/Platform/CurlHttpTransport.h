#pragma once

#include "Platform/HttpTransport.h"

#include <cstddef>
#include <memory>

namespace larkvale {

/// HTTP through libcurl, with the rules every request of the system needs:
/// - http and https only, for the request and for every redirect;
/// - TLS 1.2 or later with certificate and host-name verification;
/// - redirects followed here rather than by libcurl (at most `maximumRedirects`; none when
///   the request says so, and then the redirect itself is the response), and the
///   credential headers ("Authorization", "Cookie", "Proxy-Authorization") dropped as soon
///   as one leads to another origin (scheme, host or port): libcurl would resend custom
///   headers to wherever the server points;
/// - a method, header name or header value with control characters is refused, so nothing
///   can be smuggled into the request;
/// - replies beyond `maximumReplyBytes` are abandoned;
/// - loopback hosts are reached directly, never through a proxy named in the environment.
/// Error messages never quote header values.
class CurlHttpTransport final : public HttpTransport {
public:
    static constexpr int maximumRedirects = 10;
    static constexpr std::size_t maximumReplyBytes = std::size_t{64} * 1024 * 1024;

    CurlHttpTransport();

    /// The transport the running program shares, made on first use.
    static std::shared_ptr<CurlHttpTransport> shared();

    /// Safe to call from several threads at once; each call uses its own connection.
    HttpResponse send(const HttpRequest& request) override;
};

} // namespace larkvale
