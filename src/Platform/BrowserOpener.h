#pragma once

#include <functional>
#include <string>

namespace larkvale {

/// Hands a web address to the user's default browser.
class BrowserOpener {
public:
    /// Runs on the main thread when the desktop's opener reports, after open() returned,
    /// that it could not show the address.
    using Failure = std::function<void()>;

    virtual ~BrowserOpener() = default;

    /// Asks the desktop to show `url`; returns at once. False when the request could not
    /// even be made (no opener installed). An opener that gives up later calls `failed`
    /// (when given); otherwise what the browser then does is not known here.
    virtual bool open(const std::string& url, Failure failed) = 0;
    bool open(const std::string& url) { return open(url, {}); }
};

} // namespace larkvale
