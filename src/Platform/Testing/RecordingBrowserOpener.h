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

    bool open(const std::string& url) override {
        openedURLs.push_back(url);
        return succeeds;
    }
};

} // namespace larkvale
