#pragma once

#include <string>

namespace larkvale {

/// Hands a web address to the user's default browser.
class BrowserOpener {
public:
    virtual ~BrowserOpener() = default;

    /// Asks the desktop to show `url`; returns at once. False when the request could not
    /// even be made (no opener installed); what the browser then does is not known here.
    virtual bool open(const std::string& url) = 0;
};

} // namespace larkvale
