#pragma once

#include "Platform/BackgroundTasks.h"
#include "Platform/BrowserOpener.h"
#include "Platform/HttpTransport.h"
#include "Platform/MainQueue.h"

#include <boost/json/object.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace larkvale {

/// The information dictionary's key naming where new versions are announced.
inline constexpr std::string_view updateFeedKey = "LarkvaleUpdateFeedURL";

/// What the feed announces. The feed is a JSON object of our own:
/// {"version": "1.5.0", "page": "https://example.com/download"}: the newest version as
/// dot-separated integers and the page where the user can fetch it. Nothing is downloaded
/// or run by the program; a newer version only leads the user to that page.
struct UpdateOffer {
    std::string version;
    std::string page;

    bool operator==(const UpdateOffer&) const = default;
};

/// The outcome of one look at the feed.
struct UpdateCheckResult {
    enum class Kind { upToDate, newer, failed };
    Kind kind = Kind::failed;
    /// Set for `newer`.
    std::optional<UpdateOffer> offer;
    /// Set for `failed`: what went wrong, for the user.
    std::string problem;
};

/// How the outcome reaches the user (dialogs in the program).
class UpdatePrompts {
public:
    virtual ~UpdatePrompts() = default;
    /// True when the user wants to see the download page.
    virtual bool offerUpdate(const UpdateOffer& offer, const std::string& currentVersion) = 0;
    virtual void reportUpToDate(const std::string& currentVersion) = 0;
    virtual void reportFailure(const std::string& problem) = 0;
};

/// True for an https address, or plain http to this machine (nothing leaves it).
bool isSafeFeedAddress(std::string_view address);

/// The feed address the information dictionary names, when it names a usable one: a text
/// that is https (or http to this machine). Anything else is refused.
std::optional<std::string> updateFeedAddress(const boost::json::object& info);

/// Reads a feed body; absent when it is not the feed's form, its version does not read
/// as a version or its page is not https.
std::optional<UpdateOffer> parseUpdateFeed(std::string_view body);

/// Compares the feed with the running version.
UpdateCheckResult evaluateUpdateFeed(int status, std::string_view body,
                                     std::string_view currentVersion);

/// Redirects a feed request follows at most.
inline constexpr int maximumFeedRedirects = 5;

/// Fetches the feed and evaluates it; blocking, so called off the main thread. A redirect to
/// an address that is not https (or http to this machine) fails the check.
UpdateCheckResult fetchUpdateFeed(HttpTransport& transport, const std::string& feedAddress,
                                  std::string_view currentVersion);

/// The update controller: looks at the feed in the background and offers the download page
/// of a newer version. Used on the main thread; one check at a time.
class UpdateChecker : public std::enable_shared_from_this<UpdateChecker> {
public:
    struct Services {
        MainQueue& mainQueue;
        BackgroundTasks& backgroundTasks;
        std::shared_ptr<HttpTransport> http;
        BrowserOpener& browser;
        UpdatePrompts& prompts;
    };

    UpdateChecker(Services services, std::string feedAddress, std::string currentVersion);

    /// The quiet check at start: speaks up only about a newer version.
    void checkInBackground();
    /// The user's check: also says when the program is up to date or the check failed.
    void checkForUpdates();

    bool isChecking() const { return checking_; }
    const std::string& feedAddress() const { return feedAddress_; }

private:
    void check(bool explicitly);
    void present(const UpdateCheckResult& result, bool explicitly);

    Services services_;
    std::string feedAddress_;
    std::string currentVersion_;
    bool checking_ = false;
};

/// Holds the update controller, present only when the information dictionary names a usable
/// feed.
struct AppUpdater {
    std::shared_ptr<UpdateChecker> controller;

    static AppUpdater make(const boost::json::object& info, UpdateChecker::Services services,
                           std::string currentVersion);
};

} // namespace larkvale
