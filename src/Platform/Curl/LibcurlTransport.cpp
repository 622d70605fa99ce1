#include "Platform/Curl/LibcurlTransport.h"

#include "Platform/CurlHttpTransport.h"
#include "Platform/Text.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <curl/curl.h>
#include <initializer_list>
#include <string_view>

namespace larkvale {

namespace {

using Clock = std::chrono::steady_clock;

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

void initializeCurl() {
    // libcurl's global set-up is not thread-safe on every build: done once, before any
    // other call into libcurl, by whichever request comes first.
    static const bool initialized = [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            throw HttpTransportError("Could not initialize libcurl");
        }
        return true;
    }();
    (void)initialized;
}

// An HTTP token (RFC 9110): what a method or a header name may consist of.
bool isToken(std::string_view text) {
    static constexpr std::string_view punctuation = "!#$%&'*+-.^_`|~";
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               punctuation.find(c) != std::string_view::npos;
    });
}

// Where a request goes, as far as origins and proxies are concerned.
struct Target {
    std::string scheme;
    std::string host;
    std::string port;

    bool sameOrigin(const Target& other) const {
        return Text::equalsIgnoringAsciiCase(scheme, other.scheme) &&
               Text::equalsIgnoringAsciiCase(host, other.host) && port == other.port;
    }
};

std::string urlPart(CURLU* url, CURLUPart part, unsigned int flags) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK || text == nullptr) {
        return {};
    }
    std::string copy(text);
    curl_free(text);
    return copy;
}

// The target of an http or https address; anything else is refused with `refusal`.
Target httpTarget(const std::string& address, const char* refusal) {
    const std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    // Control characters have no place in an address either (it becomes the request line).
    if (!url || !isSafeHeaderValue(address) ||
        curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) {
        throw HttpTransportError(refusal);
    }
    Target target{urlPart(url.get(), CURLUPART_SCHEME, 0), urlPart(url.get(), CURLUPART_HOST, 0),
                  urlPart(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT)};
    if (!Text::equalsIgnoringAsciiCase(target.scheme, "http") &&
        !Text::equalsIgnoringAsciiCase(target.scheme, "https")) {
        throw HttpTransportError(refusal);
    }
    return target;
}

void checkRequest(const HttpRequest& request) {
    if (!isToken(request.method)) {
        throw HttpTransportError("Refused a request whose method is not a plain word");
    }
    for (const auto& [name, value] : request.headers) {
        if (!isToken(name) || !isSafeHeaderValue(value)) {
            // The name only: the value may be a credential.
            throw HttpTransportError("Refused a request header with control characters: " +
                                     (isToken(name) ? name : std::string("(unnamed)")));
        }
    }
}

void removeHeaders(HttpRequest& request, std::initializer_list<std::string_view> names) {
    std::erase_if(request.headers, [&](const auto& header) {
        return std::any_of(names.begin(), names.end(), [&](std::string_view name) {
            return Text::equalsIgnoringAsciiCase(header.first, name);
        });
    });
}

struct ReplyBuffer {
    std::string body;
    HttpHeaders headers;
    bool tooLarge = false;
};

std::string_view withoutBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// libcurl hands over one header line at a time, the status line of each response first.
std::size_t receiveHeader(char* data, std::size_t size, std::size_t count, void* context) {
    auto* reply = static_cast<ReplyBuffer*>(context);
    const std::size_t bytes = size * count;
    const std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
        reply->headers.clear(); // an interim response's headers are not the reply's
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        reply->headers.emplace_back(line.substr(0, colon), withoutBlanks(line.substr(colon + 1)));
    }
    return bytes;
}

std::size_t receive(char* data, std::size_t size, std::size_t count, void* context) {
    auto* reply = static_cast<ReplyBuffer*>(context);
    const std::size_t bytes = size * count;
    if (bytes > CurlHttpTransport::maximumReplyBytes - reply->body.size()) {
        reply->tooLarge = true;
        return 0; // makes libcurl stop with a write error
    }
    reply->body.append(data, bytes);
    return bytes;
}

struct Exchange {
    int status = 0;
    std::string body;
    HttpHeaders headers;
    std::string redirectTo;
};

template <class Value> void set(CURL* easy, CURLoption option, Value value) {
    if (curl_easy_setopt(easy, option, value) != CURLE_OK) {
        throw HttpTransportError("Could not set up the request");
    }
}

std::unique_ptr<curl_slist, HeaderListDeleter> headerList(const HttpRequest& request) {
    std::unique_ptr<curl_slist, HeaderListDeleter> list;
    auto append = [&](const std::string& line) {
        curl_slist* appended = curl_slist_append(list.get(), line.c_str());
        if (appended == nullptr) {
            throw HttpTransportError("Could not set up the request headers");
        }
        if (!list) {
            list.reset(appended);
        }
    };
    for (const auto& [name, value] : request.headers) {
        // "Name:" alone would tell libcurl to drop the header; "Name;" sends it empty.
        append(value.empty() ? name + ";" : name + ": " + value);
    }
    if (!findHeader(request.headers, "Expect")) {
        append("Expect:"); // no "100-continue" round trip before larger bodies
    }
    return list;
}

Exchange perform(const HttpRequest& request, const Target& target, Clock::duration timeLeft) {
    const std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
    if (!handle) {
        throw HttpTransportError("Could not set up the request");
    }
    CURL* easy = handle.get();
    const auto headers = headerList(request);
    std::array<char, CURL_ERROR_SIZE> errorText{};
    ReplyBuffer reply;

    set(easy, CURLOPT_URL, request.url.c_str());
    set(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    set(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(easy, CURLOPT_FOLLOWLOCATION, 0L);
    set(easy, CURLOPT_NOSIGNAL, 1L);
    set(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    set(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    set(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(timeLeft).count();
    set(easy, CURLOPT_TIMEOUT_MS,
        static_cast<long>(std::max<decltype(milliseconds)>(1, milliseconds)));
    set(easy, CURLOPT_HTTPHEADER, headers.get());
    set(easy, CURLOPT_ERRORBUFFER, errorText.data());
    set(easy, CURLOPT_WRITEFUNCTION, &receive);
    set(easy, CURLOPT_WRITEDATA, static_cast<void*>(&reply));
    set(easy, CURLOPT_HEADERFUNCTION, &receiveHeader);
    set(easy, CURLOPT_HEADERDATA, static_cast<void*>(&reply));
    if (isLoopbackHost(target.host)) {
        set(easy, CURLOPT_PROXY, "");
    }

    if (request.body) {
        set(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
        set(easy, CURLOPT_POSTFIELDS, request.body->data());
        if (request.method != "POST") {
            set(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        }
    } else if (request.method == "GET") {
        set(easy, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        set(easy, CURLOPT_NOBODY, 1L);
    } else if (request.method == "POST") {
        set(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{0});
        set(easy, CURLOPT_POSTFIELDS, "");
    } else {
        set(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    const CURLcode result = curl_easy_perform(easy);
    if (result != CURLE_OK) {
        if (reply.tooLarge) {
            throw HttpTransportError("The reply was larger than 64 MiB");
        }
        throw HttpTransportError(errorText[0] != '\0' ? errorText.data()
                                                      : curl_easy_strerror(result));
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    const char* redirectTo = nullptr;
    curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &redirectTo);
    return {static_cast<int>(status), std::move(reply.body), std::move(reply.headers),
            redirectTo != nullptr ? std::string(redirectTo) : std::string()};
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

HttpResponse LibcurlTransport::send(const HttpRequest& request) {
    initializeCurl();
    checkRequest(request);
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(request.timeout);
    HttpRequest current = request;
    Target target =
        httpTarget(current.url, "Refused a request to an address that is not http or https");
    for (int redirects = 0;; ++redirects) {
        const auto timeLeft = deadline - Clock::now();
        if (timeLeft <= Clock::duration::zero()) {
            throw HttpTransportError("The request timed out");
        }
        Exchange exchange = perform(current, target, timeLeft);
        if (!request.followRedirects || !isRedirect(exchange.status) ||
            exchange.redirectTo.empty()) {
            return {exchange.status, std::move(exchange.body), std::move(exchange.headers)};
        }
        if (redirects == CurlHttpTransport::maximumRedirects) {
            throw HttpTransportError("The request was redirected too many times");
        }
        Target next = httpTarget(exchange.redirectTo,
                                 "Refused a redirect to an address that is not http or https");
        if (!next.sameOrigin(target)) {
            removeHeaders(current, {"Authorization", "Cookie", "Proxy-Authorization"});
        }
        // What browsers and libcurl do: 303 always, and 301/302 after a POST, continue as GET.
        if ((exchange.status == 303 && current.method != "HEAD") ||
            ((exchange.status == 301 || exchange.status == 302) && current.method == "POST")) {
            current.method = "GET";
            current.body.reset();
            removeHeaders(current, {"Content-Type", "Content-Length"});
        }
        current.url = std::move(exchange.redirectTo);
        target = std::move(next);
    }
}

} // namespace larkvale

// The module's entry point, looked up by name (CurlHttpTransport::moduleEntry). It is a C
// function, so a failure comes back as null rather than as an exception.
extern "C" __attribute__((visibility("default"))) larkvale::HttpTransport*
larkvale_curl_transport_v1() noexcept {
    try {
        return new larkvale::LibcurlTransport();
    } catch (...) {
        return nullptr;
    }
}
