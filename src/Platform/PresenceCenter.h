#pragma once

#include "Platform/ObserverToken.h"

#include <functional>
#include <string>
#include <string_view>

namespace larkvale {

/// A notice about the user's presence that the session posts for every process to hear:
/// the screen was locked or unlocked, the screensaver started or stopped.
struct PresenceNotice {
    /// One of PresenceCenter's names.
    std::string name;
    /// Who sent it, in the words of the bus it came over (a unique connection name on
    /// D-Bus).
    std::string sender;

    bool operator==(const PresenceNotice&) const = default;
};

/// Where presence notices are heard.
///
/// Only notices sent by the service that owns them are delivered (on D-Bus: signals whose
/// sender owns the lock or screensaver service name); anyone else's are dropped, since any
/// process could post one to end the user's sessions or invent presence. `sender` says
/// who sent a delivered notice.
///
/// Used on the main thread. Observers are called on the main thread from their registration
/// until their removal (never after removeObserver returns).
class PresenceCenter {
public:
    static constexpr std::string_view screenIsLocked = "com.apple.screenIsLocked";
    static constexpr std::string_view screenIsUnlocked = "com.apple.screenIsUnlocked";
    static constexpr std::string_view screensaverDidStart = "com.apple.screensaver.didstart";
    static constexpr std::string_view screensaverDidStop = "com.apple.screensaver.didstop";

    using Block = std::function<void(const PresenceNotice&)>;

    PresenceCenter() = default;
    PresenceCenter(const PresenceCenter&) = delete;
    PresenceCenter& operator=(const PresenceCenter&) = delete;
    virtual ~PresenceCenter() = default;

    /// Calls `block` with every later notice of that name. Each call registers anew.
    virtual ObserverToken addObserver(std::string_view name, Block block) = 0;
    /// Ends that registration; an unknown or removed token changes nothing.
    virtual void removeObserver(ObserverToken token) = 0;
};

} // namespace larkvale
