#include "Storage/BlocklistPurge.h"

#include "Core/Blocklist.h"
#include "Platform/IdlePriority.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>

namespace larkvale::BlocklistPurge {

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
    // The user waits for this one: it runs at their priority, and takes over a prune under
    // way that it would otherwise queue behind.
    const IdlePriority::Awaited awaited;

    std::set<Uuid> blockedSessions;
    const RewriteOutcome outcome = events.rewrite([&](const Event& event) -> std::optional<Event> {
        if (!blocklist.matches(event)) {
            return event;
        }
        if (event.kind != EventKind::sessionStart) {
            return std::nullopt;
        }
        blockedSessions.insert(event.id);
        return blockedStart(event);
    });
    // A failed rewrite left the starts with their texts; their minutes then keep their
    // counts too.
    if (outcome != RewriteOutcome::rewritten) {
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
            return minute.focusedApp && blocklist.matches(*minute.focusedApp);
        });
    });
}

} // namespace larkvale::BlocklistPurge
