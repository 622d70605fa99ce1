#pragma once

#include "Support/PrivateBus.h"
#include "Support/TemporaryDirectory.h"

#include <string>
#include <sys/types.h>

namespace larkvale::Support {

/// A private D-Bus session bus with an unlocked GNOME Keyring on it, for tests of the
/// Secret Service: the user's own session bus and keyrings are never touched (the keyring
/// lives in a temporary home). Points this process's DBUS_SESSION_BUS_ADDRESS at the
/// private bus, so make one per process, before anything talks to the session bus.
class KeyringSession {
public:
    /// The process's session, started on first use and stopped when the process exits.
    static KeyringSession& forThisProcess();

    /// Starts both daemons and waits until the keyring serves a default collection.
    KeyringSession();
    /// Stops both daemons.
    ~KeyringSession();

    KeyringSession(const KeyringSession&) = delete;
    KeyringSession& operator=(const KeyringSession&) = delete;

    bool isRunning() const { return problem_.empty(); }
    /// Why the keyring is not there, for the message of a skipped test.
    const std::string& problem() const { return problem_; }

private:
    void start();
    TemporaryDirectory directory_;
    PrivateBus bus_;
    pid_t keyring_ = -1;
    std::string problem_;
};

} // namespace larkvale::Support
