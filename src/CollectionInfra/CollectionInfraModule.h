#pragma once

#include <array>
#include <string_view>

namespace larkvale::CollectionInfraModule {

inline constexpr std::string_view name = "CollectionInfra";

// One entry a line; a line that continues the one before it begins with four blanks.
inline constexpr auto publicSurface = std::to_array<std::string_view>({
    "Collector: start() registers observers, stop() removes them; both idempotent",
    "Poller: interval(), poll(at); every poller of one interval shares a tick and its instant",
    "EventRecorder(settingsProvider, store, mainQueue): the EventSink every event enters by;",
    "    record(event) drops switched-off types, blocklisted events and a presence kind",
    "    repeating the last kept event's, appends the rest to the log, then announces them",
    "EventRecorder keeps a media stop that closes a start it kept, even when its type was",
    "    switched off meanwhile",
    "EventRecorder: seed(lastEvent) once at launch with the newest stored event, lastEvent(),",
    "    accepts(event); recentEvents() published, the last 1000 kept events, newest last",
    "EventRecorder::eventPublisher(): only kept events, each once, after storing, in the",
    "    order recorded, also when a subscriber records or disconnects while being told",
    "PollScheduler(mainQueue, clock): add(poller), start(), stop(); one repeating timer per",
    "    distinct interval with a tenth of it as tolerance, the first tick one interval after",
    "    start; pollers of one interval polled in the order added",
    "InteractionDeltas: one input-counter poll (keys, modifiers, clicks, drags, scroll ticks,",
    "    pointer travel, pasteboard changes); hasInput()",
    "SessionTracker(deviceIdentifier, settingsProvider, events, minutes, zone, mainQueue):",
    "    focus sessions and their rows, one per session and calendar minute",
    "SessionTracker::focusChanged(focus, reason, at) closes the open session first; ignores",
    "    window and title changes switched off and the same focus again; blocklisted focus",
    "    opens a blocked session without fields, whose rows keep only their sample counts",
    "SessionTracker::closeSession(reason, at); recordInteraction, recordFocus and recordMedia",
    "    add samples keyed by the calendar minute in the zone set at each sample; the latest",
    "    media state is also folded in when a session opens and when it closes",
    "MediaSessionTracker(settingsProvider, events, zone, mainQueue): update(stream, started,",
    "    stopped, at) stops before it starts; closeAll(at); openApps(stream)",
    "MediaSessionTracker::openAppSets() published: the open sessions' applications",
    "ConfirmedAppSet: update(observed) confirms a start or stop on two consecutive polls,",
    "    changes in code-point order; apps(), reset()",
    "MediaAppSets: three sets by stream; honoring(settings) empties switched-off streams and",
    "    leaves out blocklisted applications",
    "WebPageHost::host(address): the host of http and https addresses only",
});

} // namespace larkvale::CollectionInfraModule
