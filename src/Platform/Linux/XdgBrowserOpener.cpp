#include "Platform/Linux/XdgBrowserOpener.h"

#include "Platform/HttpTransport.h"
#include "Platform/Linux/DetachedProcess.h"
#include "Platform/Text.h"

namespace larkvale {

namespace {

bool isWebAddress(std::string_view url) {
    const auto colon = url.find("://");
    if (colon == std::string_view::npos || !isSafeHeaderValue(url)) {
        return false;
    }
    const auto scheme = url.substr(0, colon);
    return Text::equalsIgnoringAsciiCase(scheme, "http") ||
           Text::equalsIgnoringAsciiCase(scheme, "https");
}

} // namespace

XdgBrowserOpener::XdgBrowserOpener(MainQueue& mainQueue, std::string program)
    : program_(std::move(program)), mailbox_(std::make_shared<Mailbox>()) {
    mailbox_->queue = &mainQueue;
}

XdgBrowserOpener::~XdgBrowserOpener() {
    const std::lock_guard lock(mailbox_->mutex);
    mailbox_->queue = nullptr;
}

bool XdgBrowserOpener::open(const std::string& url, Failure failed) {
    if (!isWebAddress(url)) {
        return false;
    }
    DetachedProcess::Ended ended;
    if (failed) {
        // xdg-open ends with a status above zero when it found no browser or the browser
        // would not start.
        ended = [mailbox = mailbox_, failed = std::move(failed)](int status) {
            if (status == 0) {
                return;
            }
            const std::lock_guard lock(mailbox->mutex);
            if (mailbox->queue != nullptr) {
                mailbox->queue->post(failed);
            }
        };
    }
    return DetachedProcess::start(program_, {url}, std::move(ended));
}

} // namespace larkvale
