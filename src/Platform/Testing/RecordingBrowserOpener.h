#pragma once

#include "Platform/BrowserOpener.h"

#include <vector>

namespace larkvale {

/// Remembers every address it was asked to open, and opens nothing.
class RecordingBrowserOpener final : public BrowserOpener {
public:
    /// False plays a desktop without a browser opener.
    bool succeeds = true;
    std::vector<std::string> openedURLs;
    /// The failure callback of the last open: calling it plays an opener that gave up later.
    Failure lastFailure;

    using BrowserOpener::open;
    bool open(const std::string& url, Failure failed) override {
        openedURLs.push_back(url);
        lastFailure = std::move(failed);
        return succeeds;
    }
};

} // namespace larkvale
