#pragma once

#include "Platform/BrowserOpener.h"
#include "Platform/MainQueue.h"

#include <memory>
#include <mutex>
#include <string>

namespace larkvale {

/// Opens web addresses with the desktop's `xdg-open`, started directly (never through a
/// shell) with the address as its one argument. Only http and https addresses without
/// control characters are handed over, so nothing else can start a program of the
/// desktop's choosing or pass for an option. An opener that ends with a failure status
/// (no browser, no handler) is reported through the failure callback.
class XdgBrowserOpener final : public BrowserOpener {
public:
    /// `program`: a name looked up on PATH or a path; tests point it at a stand-in.
    /// Failures are posted to `mainQueue`, which must outlive this opener.
    explicit XdgBrowserOpener(MainQueue& mainQueue, std::string program = "xdg-open");
    ~XdgBrowserOpener() override;

    XdgBrowserOpener(const XdgBrowserOpener&) = delete;
    XdgBrowserOpener& operator=(const XdgBrowserOpener&) = delete;

    using BrowserOpener::open;
    /// False when the address is refused or the program could not be started.
    bool open(const std::string& url, Failure failed) override;

private:
    // Where an opener that ends after this object is gone finds nobody to tell.
    struct Mailbox {
        std::mutex mutex;
        MainQueue* queue;
    };

    std::string program_;
    std::shared_ptr<Mailbox> mailbox_;
};

} // namespace larkvale
