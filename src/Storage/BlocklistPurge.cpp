#include "Storage/BlocklistPurge.h"

#include "Core/Blocklist.h"
#include "Platform/Date.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <set>
#include <string>

namespace larkvale::BlocklistPurge {

namespace {

// Whether the event log now holds `blocked`. A store's rewrite replaces the whole log or,
// when it fails, leaves it as it was, but does not say which: finding the newest blocked
// start tells.
bool isStored(EventStore& events, const Event& blocked) {
    const auto there =
        events.events(DateInterval{blocked.date, shifted(blocked.date, std::chrono::seconds(1))});
    return std::ranges::find(there, blocked) != there.end();
}

} // namespace

Event blockedStart(const Event& start) {
    return Event({
        .id = start.id,
        .date = start.date,
        .timezone = start.timezone,
        .kind = EventKind::sessionStart,
        .startReason = start.startReason,
        .isBlocked = true,
    });
}

void purge(std::string_view term, EventStore& events, SessionMinuteStore& minutes,
           DerivedDayStore& days) {
    const Blocklist blocklist{std::string(term)};
    if (blocklist.isEmpty()) {
        return;
    }

    std::set<Uuid> blockedSessions;
    std::optional<Event> newestBlocked;
    events.rewrite([&](const Event& event) -> std::optional<Event> {
        if (!blocklist.matches(event)) {
            return event;
        }
        if (event.kind != EventKind::sessionStart) {
            return std::nullopt;
        }
        blockedSessions.insert(event.id);
        newestBlocked = blockedStart(event);
        return newestBlocked;
    });
    // A failed rewrite left the starts with their texts; their minutes then keep their
    // counts too.
    if (newestBlocked && !isStored(events, *newestBlocked)) {
        blockedSessions.clear();
    }

    if (!blockedSessions.empty()) {
        minutes.rewrite([&](const SessionMinute& minute) -> std::optional<SessionMinute> {
            if (blockedSessions.contains(minute.sessionIdentifier)) {
                return minute.countsOnly();
            }
            return minute;
        });
    }

    days.removeDays([&](std::span<const DerivedMinute> dayMinutes) {
        return std::ranges::any_of(dayMinutes, [&](const DerivedMinute& minute) {
            return blocklist.matches(std::array{minute.focusedApp});
        });
    });
}

} // namespace larkvale::BlocklistPurge
