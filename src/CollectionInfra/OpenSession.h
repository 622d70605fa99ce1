#pragma once

#include "Core/FocusFields.h"
#include "Core/SessionMinute.h"
#include "Core/SessionReasons.h"
#include "Platform/Date.h"
#include "Platform/Uuid.h"

#include <optional>

namespace larkvale {

/// The focus session open now.
struct OpenSession {
    /// The id of its "session_start" event.
    Uuid id;
    Date start;
    /// Empty for a blocked session.
    FocusFields fields;
    /// The focus matched the blocklist when the session opened.
    bool isBlocked = false;
    SessionStartReason startReason = SessionStartReason::appSwitch;
    /// The row of the current minute, still being filled; none until the session's first
    /// sample.
    std::optional<SessionMinute> pendingMinute{};

    bool operator==(const OpenSession&) const = default;
};

} // namespace larkvale
