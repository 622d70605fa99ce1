#pragma once

#include "Support/TemporaryDirectory.h"

#include <string>
#include <sys/types.h>

namespace larkvale::Support {

/// A private dbus-daemon that knows no services to start on demand, so only what a test
/// puts on it answers. Serves as a session bus or as a stand-in for the system bus.
class PrivateBus {
public:
    /// Starts the daemon; check isRunning() (and problem()) before use.
    PrivateBus();
    /// Stops the daemon.
    ~PrivateBus();

    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool isRunning() const { return problem_.empty(); }
    /// Why the bus is not there, for a failure message.
    const std::string& problem() const { return problem_; }
    /// The address clients connect to.
    const std::string& address() const { return address_; }
    /// The directory it lives in, free for the test's other files.
    const TemporaryDirectory& directory() const { return directory_; }

private:
    TemporaryDirectory directory_;
    pid_t daemon_ = -1;
    std::string address_;
    std::string problem_;
};

} // namespace larkvale::Support
