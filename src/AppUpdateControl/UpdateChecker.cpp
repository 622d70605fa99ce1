#include "AppUpdateControl/UpdateChecker.h"

#include "AppUpdateControl/UpdateControl.h"
#include "Platform/Text.h"

#include <boost/json/parse.hpp>
#include <boost/url/parse.hpp>
#include <boost/url/url.hpp>

namespace larkvale {

namespace {

// A version the feed may announce: dot-separated integers of digits only, each small
// enough to compare.
bool isVersionText(std::string_view text) {
    std::size_t pieceLength = 0;
    for (const char c : text) {
        if (c == '.') {
            if (pieceLength == 0) {
                return false;
            }
            pieceLength = 0;
        } else if (c >= '0' && c <= '9' && pieceLength < 18) {
            ++pieceLength;
        } else {
            return false;
        }
    }
    return pieceLength > 0;
}

} // namespace

namespace {

bool isWebAddress(std::string_view address, bool allowsLocalHttp) {
    const auto parsed = boost::urls::parse_absolute_uri(address);
    if (!parsed || parsed->encoded_host().empty()) {
        return false;
    }
    const auto scheme = parsed->scheme();
    return Text::equalsIgnoringAsciiCase(scheme, "https") ||
           (allowsLocalHttp && Text::equalsIgnoringAsciiCase(scheme, "http") &&
            isLoopbackHost(parsed->encoded_host()));
}

} // namespace

bool isSafeFeedAddress(std::string_view address) {
    return isWebAddress(address, true);
}

std::optional<std::string> updateFeedAddress(const boost::json::object& info) {
    const auto* value = info.if_contains(updateFeedKey);
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    std::string address(value->as_string());
    if (!isSafeFeedAddress(address)) {
        return std::nullopt;
    }
    return address;
}

std::optional<UpdateOffer> parseUpdateFeed(std::string_view body) {
    boost::system::error_code error;
    const auto parsed = boost::json::parse(body, error);
    if (error || !parsed.is_object()) {
        return std::nullopt;
    }
    const auto& object = parsed.as_object();
    const auto* version = object.if_contains("version");
    const auto* page = object.if_contains("page");
    if (version == nullptr || !version->is_string() || page == nullptr || !page->is_string()) {
        return std::nullopt;
    }
    UpdateOffer offer{std::string(version->as_string()), std::string(page->as_string())};
    if (!isVersionText(offer.version) || !isWebAddress(offer.page, false)) {
        return std::nullopt;
    }
    return offer;
}

UpdateCheckResult evaluateUpdateFeed(int status, std::string_view body,
                                     std::string_view currentVersion) {
    using Kind = UpdateCheckResult::Kind;
    if (status < 200 || status > 299) {
        return {Kind::failed, std::nullopt,
                "The update server answered with status " + std::to_string(status) + "."};
    }
    auto offer = parseUpdateFeed(body);
    if (!offer) {
        return {Kind::failed, std::nullopt,
                "The update server sent an answer Larkvale cannot read."};
    }
    if (!UpdateControl::isOlder(currentVersion, offer->version)) {
        return {Kind::upToDate, std::nullopt, {}};
    }
    return {Kind::newer, std::move(offer), {}};
}

UpdateCheckResult fetchUpdateFeed(HttpTransport& transport, const std::string& feedAddress,
                                  std::string_view currentVersion) {
    using Kind = UpdateCheckResult::Kind;
    HttpRequest request;
    request.method = "GET";
    request.url = feedAddress;
    request.headers.emplace_back("Accept", "application/json");
    request.timeout = Seconds(30);
    // Redirects are followed by hand so that the feed never leaves https on the way.
    request.followRedirects = false;
    try {
        for (int hops = 0; hops <= maximumFeedRedirects; ++hops) {
            const auto response = transport.send(request);
            const auto location = response.header("Location");
            if (response.status < 300 || response.status > 399 || !location) {
                return evaluateUpdateFeed(response.status, response.body, currentVersion);
            }
            const auto base = boost::urls::parse_absolute_uri(request.url);
            const auto reference = boost::urls::parse_uri_reference(*location);
            boost::urls::url next;
            if (!base || !reference || !boost::urls::resolve(*base, *reference, next).has_value() ||
                !isSafeFeedAddress(next.buffer())) {
                return {Kind::failed, std::nullopt,
                        "The update server sent Larkvale to an address that is not secure."};
            }
            request.url = std::string(next.buffer());
        }
        return {Kind::failed, std::nullopt, "The update server redirected too many times."};
    } catch (const HttpTransportError&) {
        return {Kind::failed, std::nullopt,
                "The update server could not be reached. Check your connection and try again."};
    }
}

UpdateChecker::UpdateChecker(Services services, std::string feedAddress, std::string currentVersion)
    : services_(std::move(services)), feedAddress_(std::move(feedAddress)),
      currentVersion_(std::move(currentVersion)) {}

void UpdateChecker::checkInBackground() {
    check(false);
}

void UpdateChecker::checkForUpdates() {
    check(true);
}

void UpdateChecker::check(bool explicitly) {
    if (checking_) {
        return;
    }
    checking_ = true;
    runInBackground(
        services_.backgroundTasks, services_.mainQueue,
        [http = services_.http, address = feedAddress_, version = currentVersion_] {
            return fetchUpdateFeed(*http, address, version);
        },
        [weak = weak_from_this(), explicitly](BackgroundResult<UpdateCheckResult> result) {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            self->checking_ = false;
            UpdateCheckResult outcome;
            try {
                outcome = result.value();
            } catch (const std::exception&) {
                outcome = {UpdateCheckResult::Kind::failed, std::nullopt,
                           "Larkvale could not check for updates."};
            }
            self->present(outcome, explicitly);
        });
}

void UpdateChecker::present(const UpdateCheckResult& result, bool explicitly) {
    switch (result.kind) {
    case UpdateCheckResult::Kind::newer:
        if (services_.prompts.offerUpdate(*result.offer, currentVersion_)) {
            services_.browser.open(result.offer->page);
        }
        break;
    case UpdateCheckResult::Kind::upToDate:
        if (explicitly) {
            services_.prompts.reportUpToDate(currentVersion_);
        }
        break;
    case UpdateCheckResult::Kind::failed:
        if (explicitly) {
            services_.prompts.reportFailure(result.problem);
        }
        break;
    }
}

AppUpdater AppUpdater::make(const boost::json::object& info, UpdateChecker::Services services,
                            std::string currentVersion) {
    const auto address = updateFeedAddress(info);
    if (!address) {
        return {};
    }
    return {
        std::make_shared<UpdateChecker>(std::move(services), *address, std::move(currentVersion))};
}

} // namespace larkvale
