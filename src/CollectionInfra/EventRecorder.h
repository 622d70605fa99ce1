#pragma once

#include "CollectionInfra/SettingsProvider.h"
#include "Core/Event.h"
#include "Core/EventSink.h"
#include "Core/EventStore.h"
#include "Platform/MainQueue.h"
#include "Platform/PublishedList.h"
#include "Platform/Signal.h"
#include "Platform/Uuid.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <set>

namespace larkvale {

/// The one place where events enter the system. It drops an event whose type is switched
/// off, that matches the blocklist, or whose presence kind (lock, sleep, display sleep,
/// screensaver, each way) repeats that of the last kept event; every kept event is appended
/// to the event log, listed in recentEvents() and then sent on eventPublisher().
///
/// A media stop that closes a media start it kept is kept even when its type has been
/// switched off meanwhile, so no kept start is left open in the log.
///
/// Main thread only. A subscriber may record events or disconnect while it is told of one:
/// events are still announced one at a time, in the order they were recorded.
class EventRecorder final : public EventSink {
public:
    static constexpr std::size_t recentEventsLimit = 1000;

    /// Reads and writes nothing yet. The store and queue must outlive the recorder.
    EventRecorder(SettingsProvider settingsProvider, EventStore& store, const MainQueue& mainQueue);

    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    /// The event the repeat filter compares the next one with; called once at launch with
    /// the newest stored event. Touches neither the log nor the published events.
    void seed(std::optional<Event> lastEvent);

    /// The last kept event, or the seed.
    const std::optional<Event>& lastEvent() const { return lastEvent_; }

    /// Whether the event would be kept now.
    bool accepts(const Event& event) const;

    /// Keeps, stores and announces the event, or drops it without a trace.
    void record(const Event& event) noexcept override;

    /// The kept events, oldest first, at most `recentEventsLimit`; one change per event.
    const PublishedList<Event>& recentEvents() const { return recentEvents_; }

    /// Every kept event once, after it was stored and listed.
    const Signal<const Event&>& eventPublisher() const { return eventPublisher_; }

private:
    bool accepts(const Event& event, const AppSettings& settings) const;
    void announcePending();

    const SettingsProvider settingsProvider_;
    EventStore& store_;
    const MainQueue& mainQueue_;
    std::optional<Event> lastEvent_;
    // Ids of kept media starts whose stop has not come yet.
    std::set<Uuid> openMediaStarts_;
    ListPublisher<Event> recentEvents_;
    Emitter<const Event&> eventPublisher_;
    // Recorded while an announcement was under way; announced after it.
    std::deque<Event> pending_;
    bool announcing_ = false;
};

} // namespace larkvale
