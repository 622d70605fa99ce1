#pragma once

#include "Support/PrivateBus.h"
#include "Support/TemporaryDirectory.h"

#include <map>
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
    /// Why the keyring is not there, for the message of a failed test.
    const std::string& problem() const { return problem_; }

    /// An item as another keyring client, or an earlier build, leaves it.
    struct Item {
        std::map<std::string, std::string> attributes;
        std::string secret;
        std::string label;
    };
    /// Puts `item` into the default collection through the service's own interface; the
    /// service's error, or empty.
    std::string plant(const Item& item);
    /// Puts `item` into a new collection of its own and locks that collection, so that only
    /// an unlock dialog could open it again; the service's error, or empty.
    std::string plantLocked(const Item& item);

private:
    void start();
    TemporaryDirectory directory_;
    PrivateBus bus_;
    pid_t keyring_ = -1;
    std::string problem_;
};

} // namespace larkvale::Support
