#pragma once

#include "Core/FocusFields.h"
#include "Core/SessionReasons.h"
#include "Platform/Date.h"
#include "Platform/Uuid.h"

#include <optional>
#include <string>

namespace larkvale {

/// What had focus from when to when, rebuilt from the events that opened and closed it.
struct FocusSession {
    /// The id of the "session_start" event that opened it.
    Uuid id;
    Date start;
    /// Absent while the session is open.
    std::optional<Date> end;
    /// All absent when the session is blocked.
    FocusFields fields;
    bool isBlocked = false;
    SessionStartReason startReason = SessionStartReason::appSwitch;
    /// Only when a "session_end" event says why.
    std::optional<SessionEndReason> endReason;

    bool isOpen() const { return !end; }
    const std::optional<std::string>& app() const { return fields.app; }

    /// `end`, or for an open session `now`, but never before `start`.
    Date endAssumingNow(Date now) const;
    Seconds duration(Date now) const;

    bool operator==(const FocusSession&) const = default;
};

} // namespace larkvale
