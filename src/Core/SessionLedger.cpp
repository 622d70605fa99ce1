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

/// The first event (in date order) that names each session, among those `closes` accepts.
template <class Closes>
std::unordered_map<Uuid, const Event*> firstClosers(const std::vector<const Event*>& sorted,
                                                    Closes closes) {
    std::unordered_map<Uuid, const Event*> closers;
    closers.reserve(sorted.size() / 2);
    for (const Event* event : sorted) {
        if (event->sessionIdentifier && closes(event->kind)) {
            closers.try_emplace(*event->sessionIdentifier, event);
        }
    }
    return closers;
}

/// The last second each session's minutes saw input samples for.
std::unordered_map<Uuid, Date> lastObservedTimes(std::span<const SessionMinute> minutes) {
    std::unordered_map<Uuid, Date> observed;
    observed.reserve(minutes.size());
    for (const SessionMinute& minute : minutes) {
        // A damaged row's count can be anything; the time stops at the clock's ends.
        const Date seen =
            shifted(minute.minuteStart, std::chrono::seconds(minute.observedSeconds()));
        const auto [it, inserted] = observed.try_emplace(minute.sessionIdentifier, seen);
        if (!inserted) {
            it->second = std::max(it->second, seen);
        }
    }
    return observed;
}

} // namespace

std::vector<FocusSession> focusSessions(std::span<const Event> events,
                                        std::span<const SessionMinute> minutes, Date /*now*/) {
    const auto sorted = byDate(events);
    const auto ends =
        firstClosers(sorted, [](EventKind kind) { return kind == EventKind::sessionEnd; });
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
        FocusSession session{
            .id = start->id,
            .start = start->date,
            .end = std::nullopt,
            // A blocked session never shows what had focus, whatever the event carries.
            .fields = start->isBlocked ? FocusFields::empty : start->focusFields(),
            .isBlocked = start->isBlocked,
            .startReason = start->startReason.value_or(SessionStartReason::appSwitch),
            .endReason = std::nullopt,
        };
        if (const auto end = ends.find(start->id); end != ends.end()) {
            session.end = end->second->date;
            session.endReason = end->second->endReason;
        } else if (start != starts.back() || (lastBoundary && *lastBoundary > start->date)) {
            // Left without a "session_end" (a crash, or logging went away): it lasted as
            // long as its minutes saw it.
            const auto observed = lastObserved.find(start->id);
            session.end = observed == lastObserved.end() ? start->date
                                                         : std::max(observed->second, start->date);
        }
        sessions.push_back(std::move(session));
    }
    return sessions;
}

std::vector<MediaSession> mediaSessions(std::span<const Event> events, Date /*now*/) {
    const auto sorted = byDate(events);
    const auto stops = firstClosers(sorted, isMediaStop);

    std::vector<Date> loggingStarts;
    for (const Event* event : sorted) {
        if (event->kind == EventKind::started) {
            loggingStarts.push_back(event->date);
        }
    }

    std::vector<MediaSession> sessions;
    for (const Event* start : sorted) {
        // A read-back row may carry an empty name, which names no application either.
        if (!isMediaStart(start->kind) || !start->app || start->app->empty()) {
            continue;
        }
        MediaSession session{
            .id = start->id,
            .stream = *mediaStream(start->kind),
            .app = *start->app,
            .start = start->date,
            .end = std::nullopt,
        };
        if (const auto stop = stops.find(start->id); stop != stops.end()) {
            session.end = stop->second->date;
        } else if (const auto next = std::ranges::upper_bound(loggingStarts, start->date);
                   next != loggingStarts.end()) {
            session.end = *next;
        }
        sessions.push_back(std::move(session));
    }
    return sessions;
}

} // namespace larkvale::SessionLedger
