#include "Platform/Linux/XdgBrowserOpener.h"

#include "Platform/HttpTransport.h"
#include "Platform/Text.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ; // NOLINT: the process environment, as POSIX declares it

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

// Owns a posix_spawnattr_t for the length of one spawn.
class SpawnAttributes {
public:
    SpawnAttributes() { ok_ = ::posix_spawnattr_init(&attributes_) == 0; }
    ~SpawnAttributes() {
        if (ok_) {
            ::posix_spawnattr_destroy(&attributes_);
        }
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    // The browser must not inherit what this process blocked or ignored.
    bool resetSignals() {
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        return ok_ && ::posix_spawnattr_setsigmask(&attributes_, &none) == 0 &&
               ::posix_spawnattr_setsigdefault(&attributes_, &all) == 0 &&
               ::posix_spawnattr_setflags(&attributes_,
                                          POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    }

    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_{};
    bool ok_ = false;
};

} // namespace

XdgBrowserOpener::XdgBrowserOpener(std::string program) : program_(std::move(program)) {}

bool XdgBrowserOpener::open(const std::string& url) {
    if (!isWebAddress(url)) {
        return false;
    }
    SpawnAttributes attributes;
    if (!attributes.resetSignals()) {
        return false;
    }
    std::string program = program_;
    std::string argument = url;
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, program.c_str(), nullptr, attributes.get(), arguments, environ) !=
        0) {
        return false;
    }
    // xdg-open may run as long as the browser it starts; reap it whenever it ends.
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) == -1 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace larkvale
