#pragma once

#include "Core/Event.h"
#include "Core/SessionMinute.h"
#include "Platform/Calendar.h"
#include "Platform/Text.h"

#include <optional>
#include <string>

// Small rows for the tests of what reads and rewrites the logs.
namespace larkvale::LogRows {

/// A readable identifier: 00000000-0000-4000-8000-<n in twelve digits>.
inline Uuid uuid(int n) {
    return *Uuid::parse(Text::format("00000000-0000-4000-8000-%012d", n));
}

/// The zone of the rows' wall times.
inline const Calendar berlin("Europe/Berlin");

inline Date utc(std::int64_t unixSeconds) {
    return dateFromUnixSeconds(static_cast<double>(unixSeconds));
}

/// A session start (app switch) when `kind` is sessionStart; any other kind carries the id
/// of session `session` when given.
inline Event event(int id, Date date, EventKind kind, std::optional<std::string> app = {},
                   std::optional<std::string> title = {},
                   std::optional<int> session = std::nullopt) {
    const bool starts = kind == EventKind::sessionStart;
    return Event({
        .id = uuid(id),
        .date = date,
        .timezone = "Europe/Berlin",
        .kind = kind,
        .app = app,
        .title = title,
        .sessionIdentifier = session ? std::optional(uuid(*session)) : std::nullopt,
        .startReason = starts ? std::optional(SessionStartReason::appSwitch) : std::nullopt,
        .endReason = kind == EventKind::sessionEnd ? std::optional(SessionEndReason::focusChange)
                                                   : std::nullopt,
    });
}

/// A minute of session `session` with a few counters of every kind set.
inline SessionMinute minute(int session, Date start) {
    SessionMinute row(uuid(session), start, "Europe/Berlin", "DEVICE");
    row.interactionSampleCount = 60;
    row.samplesWithInput = 20;
    row.keyPresses = 90;
    row.mouseDistance = 12.5;
    row.focusSampleCount = 12;
    row.samplesWithTextFocus = 10;
    row.charactersAdded = 80;
    row.mediaSampleCount = 4;
    row.samplesWithForegroundAudio = 4;
    return row;
}

} // namespace larkvale::LogRows
