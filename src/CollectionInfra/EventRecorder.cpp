#include "CollectionInfra/EventRecorder.h"

#include "Core/EventKind.h"

#include <utility>

namespace larkvale {

EventRecorder::EventRecorder(SettingsProvider settingsProvider, EventStore& store,
                             const MainQueue& mainQueue)
    : settingsProvider_(std::move(settingsProvider)), store_(store), mainQueue_(mainQueue) {}

void EventRecorder::seed(std::optional<Event> lastEvent) {
    assertMainThread(mainQueue_);
    lastEvent_ = std::move(lastEvent);
}

bool EventRecorder::accepts(const Event& event) const {
    assertMainThread(mainQueue_);
    return accepts(event, settingsProvider_());
}

bool EventRecorder::accepts(const Event& event, const AppSettings& settings) const {
    // The tracker stops its media sessions whatever the settings say; dropping the stop of a
    // start that was kept would leave that stream playing in every later minute.
    const bool closesKeptStart = isMediaStop(event.kind) && event.sessionIdentifier &&
                                 openMediaStarts_.contains(*event.sessionIdentifier);
    if (!settings.isEnabled(event.eventType()) && !closesKeptStart) {
        return false;
    }
    if (settings.blocklist().matches(event)) {
        return false;
    }
    if (!lastEvent_) {
        return true;
    }
    return !(isPresence(event.kind) && lastEvent_->kind == event.kind);
}

void EventRecorder::record(const Event& event) noexcept {
    assertMainThread(mainQueue_);
    const bool accepted = accepts(event, settingsProvider_());
    if (isMediaStop(event.kind) && event.sessionIdentifier) {
        // Whether kept or dropped, this start has had its stop.
        openMediaStarts_.erase(*event.sessionIdentifier);
    }
    if (!accepted) {
        return;
    }
    if (isMediaStart(event.kind)) {
        openMediaStarts_.insert(event.id);
    }
    lastEvent_ = event;
    store_.append(event);
    pending_.push_back(event);
    announcePending();
}

void EventRecorder::announcePending() {
    // A subscriber that records an event is told of it after the event it is being told of,
    // and so is every other subscriber: events are announced in the order they were recorded.
    if (announcing_) {
        return;
    }
    announcing_ = true;
    while (!pending_.empty()) {
        const Event event = std::move(pending_.front());
        pending_.pop_front();
        recentEvents_.appendKeepingLast(event, recentEventsLimit);
        eventPublisher_.emit(event);
    }
    announcing_ = false;
}

} // namespace larkvale
