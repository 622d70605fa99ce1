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

XdgBrowserOpener::XdgBrowserOpener(std::string program) : program_(std::move(program)) {}

bool XdgBrowserOpener::open(const std::string& url) {
    return isWebAddress(url) && DetachedProcess::start(program_, {url});
}

} // namespace larkvale
