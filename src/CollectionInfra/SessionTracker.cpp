#include "CollectionInfra/SessionTracker.h"

#include "Core/Event.h"
#include "Core/Saturating.h"
#include "Platform/Calendar.h"
#include "Platform/Uuid.h"

#include <algorithm>
#include <utility>

namespace larkvale {

namespace {

void add(std::int64_t& counter, std::int64_t amount) {
    counter = saturatingAdd(counter, amount);
}

void count(std::int64_t& counter, bool condition) {
    if (condition) {
        add(counter, 1);
    }
}

} // namespace

SessionTracker::SessionTracker(std::string deviceIdentifier, SettingsProvider settingsProvider,
                               EventSink& events, SessionMinuteSink& minutes, LocalTimeZone& zone,
                               const MainQueue& mainQueue)
    : deviceIdentifier_(std::move(deviceIdentifier)),
      settingsProvider_(std::move(settingsProvider)), events_(events), minutes_(minutes),
      zone_(zone), mainQueue_(mainQueue) {}

void SessionTracker::focusChanged(const FocusFields& focus, SessionStartReason reason, Date at) {
    assertMainThread(mainQueue_);
    const AppSettings settings = settingsProvider_();
    if (const auto type = eventType(reason); type && !settings.isEnabled(*type)) {
        return;
    }
    const bool blocked = settings.blocklist().matches(focus);
    if (openSession_ && openSession_->isBlocked == blocked &&
        (blocked || openSession_->fields == focus)) {
        return;
    }
    closeSession(SessionEndReason::focusChange, at);

    const FocusFields& fields = blocked ? FocusFields::empty : focus;
    const Event start({.id = Uuid::random(),
                       .date = at,
                       .timezone = zone_.identifier(),
                       .kind = EventKind::sessionStart,
                       .app = fields.app,
                       .title = fields.title,
                       .urlHost = fields.urlHost,
                       .documentPath = fields.documentPath,
                       .startReason = reason,
                       .isBlocked = blocked});
    events_.record(start);
    openSession_ = OpenSession{
        .id = start.id, .start = at, .fields = fields, .isBlocked = blocked, .startReason = reason};
    if (latestMedia_) {
        foldMedia(at);
    }
}

void SessionTracker::closeSession(SessionEndReason reason, Date at) {
    assertMainThread(mainQueue_);
    if (!openSession_) {
        return;
    }
    if (latestMedia_) {
        foldMedia(at);
    }
    if (openSession_->pendingMinute) {
        emit(*openSession_->pendingMinute, openSession_->isBlocked);
    }
    const Uuid closed = openSession_->id;
    openSession_.reset();
    events_.record(Event({.id = Uuid::random(),
                          .date = at,
                          .timezone = zone_.identifier(),
                          .kind = EventKind::sessionEnd,
                          .sessionIdentifier = closed,
                          .endReason = reason}));
}

void SessionTracker::recordInteraction(const InteractionDeltas& deltas, Date at) {
    update(at, [&](SessionMinute& row) {
        add(row.interactionSampleCount, 1);
        count(row.samplesWithInput, deltas.hasInput());
        count(row.samplesWithKeyPresses, deltas.keyPresses > 0);
        // Pointer travel alone is not a pointer action.
        count(row.samplesWithPointerActions, deltas.clicks > 0 || deltas.drags > 0);
        count(row.samplesWithScrollTicks, deltas.scrollTicks > 0);
        add(row.keyPresses, deltas.keyPresses);
        add(row.modifierPresses, deltas.modifierPresses);
        add(row.clicks, deltas.clicks);
        add(row.drags, deltas.drags);
        add(row.scrollTicks, deltas.scrollTicks);
        add(row.pasteboardChanges, deltas.pasteboardChanges);
        row.mouseDistance += deltas.mouseDistance;
    });
}

void SessionTracker::recordFocus(FocusedRole role, std::int64_t charactersAdded, Date at) {
    update(at, [&](SessionMinute& row) {
        add(row.focusSampleCount, 1);
        count(row.samplesWithTextFocus, role == FocusedRole::text);
        count(row.samplesWithContentFocus, role == FocusedRole::content);
        count(row.samplesWithControlFocus, role == FocusedRole::control);
        add(row.charactersAdded, std::max<std::int64_t>(charactersAdded, 0));
    });
}

void SessionTracker::recordMedia(const std::set<std::string>& outputApps,
                                 const std::set<std::string>& videoApps, Date at) {
    assertMainThread(mainQueue_);
    latestMedia_ = MediaState{outputApps, videoApps};
    if (openSession_) {
        foldMedia(at);
    }
}

void SessionTracker::foldMedia(Date at) {
    // A blocked session has no app, so its media is never in the foreground.
    const std::optional<std::string>& app = openSession_->fields.app;
    const MediaState& media = *latestMedia_;
    update(at, [&](SessionMinute& row) {
        add(row.mediaSampleCount, 1);
        if (app) {
            count(row.samplesWithForegroundAudio, media.outputApps.contains(*app));
            count(row.samplesWithForegroundVideo, media.videoApps.contains(*app));
        }
    });
}

template <class Change> void SessionTracker::update(Date at, const Change& change) {
    assertMainThread(mainQueue_);
    if (!openSession_) {
        return;
    }
    // The zone of this sample: a row that began before a zone change leaves when the next
    // sample lands in another minute of the new zone.
    const Calendar& calendar = zone_.calendar();
    const auto minute = calendar.interval(CalendarUnit::minute, at);
    const Date minuteStart = minute ? minute->start : at;

    std::optional<SessionMinute>& pending = openSession_->pendingMinute;
    if (pending && pending->minuteStart != minuteStart) {
        emit(*pending, openSession_->isBlocked);
        pending.reset();
    }
    if (!pending) {
        pending.emplace(openSession_->id, minuteStart, calendar.timeZoneIdentifier(),
                        deviceIdentifier_);
    }
    change(*pending);
}

void SessionTracker::emit(const SessionMinute& minute, bool isBlocked) {
    const AppSettings settings = settingsProvider_();
    const SessionMinute row = isBlocked ? minute.countsOnly() : minute;
    minutes_.record(row.clearing(settings.disabledContextMetrics));
}

} // namespace larkvale
