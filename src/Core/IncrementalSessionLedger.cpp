#include "Core/IncrementalSessionLedger.h"

#include <algorithm>
#include <iterator>

namespace larkvale {
namespace {

// Where a session starting at `date` goes: after every session that starts before or at the
// same time, as a start taken in later comes later in the input.
template <class Session>
std::size_t insertionPoint(const std::vector<Session>& sessions, Date date) {
    return static_cast<std::size_t>(std::ranges::upper_bound(sessions, date, {}, &Session::start) -
                                    sessions.begin());
}

template <class Session>
std::size_t firstStartingAt(const std::vector<Session>& sessions, Date date) {
    return static_cast<std::size_t>(std::ranges::lower_bound(sessions, date, {}, &Session::start) -
                                    sessions.begin());
}

// Keeps the earliest of the dates given for `id`; true when `date` is that now.
bool keepEarliest(SessionLedger::SessionDates& dates, const Uuid& id, Date date) {
    const auto [it, inserted] = dates.try_emplace(id, date);
    if (!inserted && date < it->second) {
        it->second = date;
        return true;
    }
    return inserted;
}

} // namespace

void IncrementalSessionLedger::update(const RowBlocks<Event>& events,
                                      const RowBlocks<SessionMinute>& minutes) {
    if (!whole_ || events.size() < eventsTaken_ || minutes.size() < minutesTaken_) {
        reset();
    }
    begin();
    // In the order given, which is the rebuild's order between equal dates; otherwise the
    // order does not matter: starts are placed by date, and the earliest closing counts.
    for (const Event& event : events.from(eventsTaken_)) {
        takeEvent(event, Placement::after);
    }
    for (const SessionMinute& minute : minutes.from(minutesTaken_)) {
        takeMinute(minute);
    }
    settle();
    eventsTaken_ = events.size();
    minutesTaken_ = minutes.size();
}

void IncrementalSessionLedger::take(const Event& event, Placement placement) {
    if (!taking_) {
        begin();
    }
    takeEvent(event, placement);
}

void IncrementalSessionLedger::take(const SessionMinute& minute) {
    if (!taking_) {
        begin();
    }
    takeMinute(minute);
}

void IncrementalSessionLedger::begin() {
    if (!whole_) {
        reset();
    }
    whole_ = false;
    taking_ = true;
    focusFrom_ = focus_.size();
    mediaFrom_ = media_.size();
}

void IncrementalSessionLedger::settle() {
    if (!taking_) {
        // Nothing taken since: nothing changed.
        focusFrom_ = focus_.size();
        mediaFrom_ = media_.size();
        return;
    }
    for (std::size_t i = focusFrom_; i < focus_.size(); ++i) {
        FocusSession& session = focus_[i];
        const bool newest = i + 1 == focus_.size();
        SessionLedger::endFocusSession(session, closings_, lastObserved_,
                                       newest &&
                                           !(lastBoundary_ && *lastBoundary_ > session.start));
    }
    for (std::size_t i = mediaFrom_; i < media_.size(); ++i) {
        SessionLedger::endMediaSession(media_[i], stops_, loggingStarts_);
    }
    taking_ = false;
    whole_ = true;
}

void IncrementalSessionLedger::takeEvent(const Event& event, Placement placement) {
    const bool before = placement == Placement::before;
    // Among equal starts, one taken before the rest goes first.
    const auto place = [before](const auto& sessions, Date date) {
        return before ? firstStartingAt(sessions, date) : insertionPoint(sessions, date);
    };
    switch (event.kind) {
    case EventKind::sessionStart: {
        const std::size_t at = place(focus_, event.date);
        // The newest start so far stays open; once another follows, it ends.
        focusFrom(focus_.empty() ? 0 : std::min(at, focus_.size() - 1));
        focus_.insert(focus_.begin() + static_cast<std::ptrdiff_t>(at),
                      SessionLedger::openedFocusSession(event));
        keepEarliest(earliestFocusStart_, event.id, event.date);
        return;
    }
    case EventKind::sessionEnd:
        if (event.sessionIdentifier) {
            const SessionLedger::Closing closing{event.date, event.endReason};
            const auto [it, inserted] = closings_.try_emplace(*event.sessionIdentifier, closing);
            // Of equal dates the one first in the input closes.
            if (inserted || event.date < it->second.date ||
                (before && event.date == it->second.date)) {
                it->second = closing;
                focusFromSession(*event.sessionIdentifier);
            }
        }
        return;
    case EventKind::started:
    case EventKind::stopped:
        if (!lastBoundary_ || event.date > *lastBoundary_) {
            lastBoundary_ = event.date;
            focusFrom(focus_.empty() ? 0 : focus_.size() - 1);
        }
        if (event.kind == EventKind::started) {
            // Media sessions without a stop end at the first "started" after them: those
            // from the one before this on may end here now.
            const auto at = std::ranges::upper_bound(loggingStarts_, event.date);
            mediaFrom(at == loggingStarts_.begin() ? 0 : firstStartingAt(media_, *std::prev(at)));
            loggingStarts_.insert(at, event.date);
        }
        return;
    default:
        break;
    }
    if (auto session = SessionLedger::openedMediaSession(event)) {
        const std::size_t at = place(media_, event.date);
        mediaFrom(at);
        media_.insert(media_.begin() + static_cast<std::ptrdiff_t>(at), std::move(*session));
        keepEarliest(earliestMediaStart_, event.id, event.date);
    } else if (isMediaStop(event.kind) && event.sessionIdentifier &&
               keepEarliest(stops_, *event.sessionIdentifier, event.date)) {
        mediaFromSession(*event.sessionIdentifier);
    }
}

void IncrementalSessionLedger::takeMinute(const SessionMinute& minute) {
    const Date seen = SessionLedger::observedUntil(minute);
    const auto [it, inserted] = lastObserved_.try_emplace(minute.sessionIdentifier, seen);
    if (inserted || seen > it->second) {
        it->second = seen;
        focusFromSession(minute.sessionIdentifier);
    }
}

void IncrementalSessionLedger::focusFromSession(const Uuid& id) {
    if (const auto start = earliestFocusStart_.find(id); start != earliestFocusStart_.end()) {
        focusFrom(firstStartingAt(focus_, start->second));
    }
}

void IncrementalSessionLedger::mediaFromSession(const Uuid& id) {
    if (const auto start = earliestMediaStart_.find(id); start != earliestMediaStart_.end()) {
        mediaFrom(firstStartingAt(media_, start->second));
    }
}

} // namespace larkvale
