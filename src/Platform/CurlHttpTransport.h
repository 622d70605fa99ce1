#pragma once

#include "Platform/HttpTransport.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>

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
///
/// libcurl and its TLS libraries live in a module of their own (PlatformCurl), opened at
/// the first request: a program that sends nothing never maps them. A module that cannot
/// be opened, or is not one of ours, makes every request fail with an HttpTransportError.
class CurlHttpTransport final : public HttpTransport {
public:
    static constexpr int maximumRedirects = 10;
    static constexpr std::size_t maximumReplyBytes = std::size_t{64} * 1024 * 1024;

    /// The module's entry point: a C function taking nothing and returning a new
    /// HttpTransport, or null when it cannot make one. Its name changes with anything that
    /// crosses between program and module, so a module of another kind is refused.
    static constexpr const char* moduleEntry = "larkvale_curl_transport_v1";

    /// Uses the module at `defaultModule()`.
    CurlHttpTransport();
    /// Uses the module at `module`, an absolute path.
    explicit CurlHttpTransport(std::filesystem::path module);

    /// The transport the running program shares, made on first use.
    static std::shared_ptr<CurlHttpTransport> shared();

    /// The module file where LoadableModule::location puts it.
    static std::filesystem::path defaultModule();

    /// Safe to call from several threads at once; each call uses its own connection.
    HttpResponse send(const HttpRequest& request) override;

private:
    HttpTransport& loaded();

    std::filesystem::path module_;
    std::mutex mutex_;
    std::unique_ptr<HttpTransport> loaded_;
};

} // namespace larkvale
