#include "Core/SessionLedger.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <unordered_map>

namespace larkvale::SessionLedger {
namespace {

/// The events by date, earliest first; equal dates keep their input order.
std::vector<const Event*> byDate(std::span<const Event> events) {
    std::vector<const Event*> sorted;
    sorted.reserve(events.size());
    for (const Event& event : events) {
        sorted.push_back(&event);
    }
    // Logs and today's rows are nearly always in date order already.
    const auto date = [](const Event* event) { return event->date; };
    if (!std::ranges::is_sorted(sorted, std::less<>(), date)) {
        std::ranges::stable_sort(sorted, std::less<>(), date);
    }
    return sorted;
}

/// What the first event (in date order) naming each session says, among those `closes`
/// accepts.
template <class Closes, class Says>
auto firstClosers(const std::vector<const Event*>& sorted, Closes closes, Says says) {
    std::unordered_map<Uuid, decltype(says(*sorted.front()))> closers;
    closers.reserve(sorted.size() / 2);
    for (const Event* event : sorted) {
        if (event->sessionIdentifier && closes(event->kind)) {
            closers.try_emplace(*event->sessionIdentifier, says(*event));
        }
    }
    return closers;
}

/// The last second each session's minutes saw input samples for.
SessionDates lastObservedTimes(std::span<const SessionMinute> minutes) {
    SessionDates observed;
    observed.reserve(minutes.size());
    for (const SessionMinute& minute : minutes) {
        const Date seen = observedUntil(minute);
        const auto [it, inserted] = observed.try_emplace(minute.sessionIdentifier, seen);
        if (!inserted) {
            it->second = std::max(it->second, seen);
        }
    }
    return observed;
}

} // namespace

FocusSession openedFocusSession(const Event& start) {
    return {
        .id = start.id,
        .start = start.date,
        .end = std::nullopt,
        // A blocked session never shows what had focus, whatever the event carries.
        .fields = start.isBlocked ? FocusFields::empty : start.focusFields(),
        .isBlocked = start.isBlocked,
        .startReason = start.startReason.value_or(SessionStartReason::appSwitch),
        .endReason = std::nullopt,
    };
}

void endFocusSession(FocusSession& session, const Closings& closings,
                     const SessionDates& lastObserved, bool staysOpen) {
    session.end = std::nullopt;
    session.endReason = std::nullopt;
    if (const auto closing = closings.find(session.id); closing != closings.end()) {
        session.end = closing->second.date;
        session.endReason = closing->second.reason;
    } else if (!staysOpen) {
        // Left without a "session_end" (a crash, or logging went away): it lasted as long as
        // its minutes saw it.
        const auto observed = lastObserved.find(session.id);
        session.end = observed == lastObserved.end() ? session.start
                                                     : std::max(observed->second, session.start);
    }
}

Date observedUntil(const SessionMinute& minute) {
    // A damaged row's count can be anything; the time stops at the clock's ends.
    return shifted(minute.minuteStart, std::chrono::seconds(minute.observedSeconds()));
}

std::optional<MediaSession> openedMediaSession(const Event& start) {
    // A read-back row may carry an empty name, which names no application either.
    if (!isMediaStart(start.kind) || !start.app || start.app->empty()) {
        return std::nullopt;
    }
    return MediaSession{
        .id = start.id,
        .stream = *mediaStream(start.kind),
        .app = *start.app,
        .start = start.date,
        .end = std::nullopt,
    };
}

void endMediaSession(MediaSession& session, const SessionDates& stops,
                     std::span<const Date> loggingStarts) {
    if (const auto stop = stops.find(session.id); stop != stops.end()) {
        session.end = stop->second;
    } else if (const auto next = std::ranges::upper_bound(loggingStarts, session.start);
               next != loggingStarts.end()) {
        session.end = *next;
    } else {
        session.end = std::nullopt;
    }
}

std::vector<FocusSession> focusSessions(std::span<const Event> events,
                                        std::span<const SessionMinute> minutes, Date /*now*/) {
    const auto sorted = byDate(events);
    const auto closings = firstClosers(
        sorted, [](EventKind kind) { return kind == EventKind::sessionEnd; },
        [](const Event& end) {
            return Closing{end.date, end.endReason};
        });
    const auto lastObserved = lastObservedTimes(minutes);

    std::vector<const Event*> starts;
    std::optional<Date> lastBoundary;
    for (const Event* event : sorted) {
        if (event->kind == EventKind::sessionStart) {
            starts.push_back(event);
        } else if (event->kind == EventKind::started || event->kind == EventKind::stopped) {
            lastBoundary = event->date;
        }
    }

    std::vector<FocusSession> sessions;
    sessions.reserve(starts.size());
    for (const Event* start : starts) {
        FocusSession session = openedFocusSession(*start);
        endFocusSession(session, closings, lastObserved,
                        start == starts.back() && !(lastBoundary && *lastBoundary > start->date));
        sessions.push_back(std::move(session));
    }
    return sessions;
}

std::vector<MediaSession> mediaSessions(std::span<const Event> events, Date /*now*/) {
    const auto sorted = byDate(events);
    const auto stops =
        firstClosers(sorted, isMediaStop, [](const Event& stop) { return stop.date; });

    std::vector<Date> loggingStarts;
    for (const Event* event : sorted) {
        if (event->kind == EventKind::started) {
            loggingStarts.push_back(event->date);
        }
    }

    std::vector<MediaSession> sessions;
    for (const Event* start : sorted) {
        auto session = openedMediaSession(*start);
        if (!session) {
            continue;
        }
        endMediaSession(*session, stops, loggingStarts);
        sessions.push_back(std::move(*session));
    }
    return sessions;
}

} // namespace larkvale::SessionLedger
