#pragma once

#include "Core/Event.h"
#include "Core/FocusSession.h"
#include "Core/MediaSession.h"
#include "Core/SessionMinute.h"

#include <utility>
#include <variant>
#include <vector>

namespace larkvale {

/// One row of the activity stream before it is written out: a focus session with the
/// session minutes recorded for it, a stretch of microphone or video use, or a system
/// event.
struct StreamRow {
    struct Session {
        FocusSession session;
        /// Possibly none.
        std::vector<SessionMinute> buckets;

        bool operator==(const Session&) const = default;
    };

    std::variant<Session, MediaSession, Event> content;

    static StreamRow session(FocusSession session, std::vector<SessionMinute> buckets) {
        return {Session{std::move(session), std::move(buckets)}};
    }
    static StreamRow media(MediaSession media) { return {std::move(media)}; }
    static StreamRow event(Event event) { return {std::move(event)}; }

    bool operator==(const StreamRow&) const = default;
};

} // namespace larkvale
