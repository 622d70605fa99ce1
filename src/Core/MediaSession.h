#pragma once

#include "Core/MediaStream.h"
#include "Platform/Date.h"
#include "Platform/Uuid.h"

#include <optional>
#include <string>

namespace larkvale {

/// One application using one media stream (playing audio, recording, playing video) from
/// when to when.
struct MediaSession {
    /// The id of the media start event that opened it.
    Uuid id;
    MediaStream stream;
    std::string app;
    Date start;
    /// Absent while the session is open.
    std::optional<Date> end;

    bool isOpen() const { return !end; }

    /// `end`, or for an open session `now`, but never before `start`.
    Date endAssumingNow(Date now) const;
    /// Whether the session ran at `date`: from its start up to, not including, its end.
    bool covers(Date date, Date now) const;

    bool operator==(const MediaSession&) const = default;
};

} // namespace larkvale
