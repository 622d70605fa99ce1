#pragma once

#include "Platform/Calendar.h"
#include "Platform/FileDescriptor.h"
#include "Platform/Lifetime.h"
#include "Platform/MainQueue.h"

#include <optional>
#include <string>
#include <thread>

namespace larkvale {

/// The time zone the computer is set to now, for code that stamps what it records with the
/// zone of that moment. Each call honours TZ as it is then; a change of the system zone
/// (/etc/localtime, /etc/timezone) is reported by the kernel to a thread of this object's
/// own, which tells the main queue, so the zone is found again only after a change and a
/// steady zone costs one getenv per call. Where /etc cannot be watched, the zone is looked
/// up again at every call. Found as `Calendar::currentTimeZoneIdentifier()` finds it;
/// "UTC" when none can be.
///
/// Used on the main thread only.
class LocalTimeZone {
public:
    /// Starts watching /etc. The queue must outlive this object.
    explicit LocalTimeZone(MainQueue& mainQueue);
    ~LocalTimeZone();
    LocalTimeZone(const LocalTimeZone&) = delete;
    LocalTimeZone& operator=(const LocalTimeZone&) = delete;

    /// The Gregorian calendar in the zone set now (default week rules: only its clock units
    /// are meant to be used). Valid until the next call.
    const Calendar& calendar();
    /// The identifier of the zone set now.
    const std::string& identifier() { return calendar().timeZoneIdentifier(); }

private:
    void watch();

    MainQueue& mainQueue_;
    // Changes to the entries of /etc; wakes the watcher to stop.
    FileDescriptor etcChanges_;
    FileDescriptor stopWatching_;
    // Main thread only: whether /etc is watched, and whether the zone files changed since
    // the zone was last found.
    bool isWatching_ = false;
    bool systemZoneChanged_ = true;
    std::optional<std::string> tz_;
    std::optional<Calendar> calendar_;
    Lifetime lifetime_;
    // Last: started once everything it uses is in place.
    std::thread watcher_;
};

} // namespace larkvale
