#pragma once

#include "Core/Event.h"
#include "Core/FocusSession.h"
#include "Core/MediaSession.h"
#include "Core/SessionMinute.h"
#include "Platform/Date.h"
#include "Platform/Uuid.h"

#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

/// Rebuilds sessions from the event log, which stores only the events that open and close
/// them. The inputs need not be sorted and may hold events of any kind. Sessions that have
/// not ended come back open whatever `now` is; callers close them with `endAssumingNow`.
namespace larkvale::SessionLedger {

/// One session per "session_start", in the order of those events by date (equal dates keep
/// their input order). The first "session_end" naming a session gives its end and reason,
/// even an end before its start. Without one, the newest start stays open unless logging
/// started or stopped after it; any other start ends at the later of its start and the
/// last second its minutes observed.
std::vector<FocusSession> focusSessions(std::span<const Event> events,
                                        std::span<const SessionMinute> minutes, Date now);

/// One session per media start that names an application, in the order of those events by
/// date. It ends at the first stop naming it (of any stream, even before its start), else
/// at the next "started" after it (the process that watched it was gone), else it is open.
std::vector<MediaSession> mediaSessions(std::span<const Event> events, Date now);

// The rules for one session, shared with IncrementalSessionLedger.

/// What the first "session_end" naming a session says.
struct Closing {
    Date date;
    std::optional<SessionEndReason> reason;
};

/// The first "session_end" (by date) naming each session; the last second each session's
/// minutes observed; the first media stop naming each media session.
using Closings = std::unordered_map<Uuid, Closing>;
using SessionDates = std::unordered_map<Uuid, Date>;

/// The session a "session_start" opens, not ended yet.
FocusSession openedFocusSession(const Event& start);
/// Ends `session` at its closing; without one, at the later of its start and the last second
/// its minutes observed, unless it `staysOpen` (the newest start, no logging boundary after it).
void endFocusSession(FocusSession& session, const Closings& closings,
                     const SessionDates& lastObserved, bool staysOpen);
/// The last second `minute` saw input samples for.
Date observedUntil(const SessionMinute& minute);

/// The session a media start opens, not ended yet; none when it names no application.
std::optional<MediaSession> openedMediaSession(const Event& start);
/// Ends `session` at its stop, else at the first of `loggingStarts` (sorted) after its start.
void endMediaSession(MediaSession& session, const SessionDates& stops,
                     std::span<const Date> loggingStarts);

} // namespace larkvale::SessionLedger
