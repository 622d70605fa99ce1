#include "Collection/ActivityLogger.h"

#include "Collection/NotificationEvent.h"

namespace larkvale {

void ActivityLogger::InterceptingSink::record(const Event& event) noexcept {
    logger_.absenceEvent(event);
    logger_.recorder_.record(event);
}

ActivityLogger::ActivityLogger(EventRecorder& recorder, SessionMinuteSink& minuteSink,
                               SettingsProvider settingsProvider,
                               PurposeTableProvider purposeTableProvider,
                               std::string deviceIdentifier, DesktopPorts ports, const Clock& clock,
                               MainQueue& mainQueue, LocalTimeZone& zone)
    : recorder_(recorder), settingsProvider_(settingsProvider), clock_(clock), zone_(zone),
      scheduler_(mainQueue, clock), sessions_(std::move(deviceIdentifier), settingsProvider,
                                              recorder, minuteSink, zone, mainQueue),
      media_(settingsProvider, recorder, zone, mainQueue),
      names_(ports.applications, ports.processes),
      elements_(ports.accessibility, clock, ports.processes.currentProcessIdentifier()),
      inspector_(elements_),
      accessibility_(ports.accessibility, elements_, inspector_,
                     [this](SessionStartReason reason, const FocusFields& focus) {
                         focusChanged(reason, focus);
                     }),
      audio_(ports.audio, names_, media_),
      video_(ports.powerAssertions, names_, media_, std::move(purposeTableProvider)),
      inputCounters_(ports.inputCounters), interaction_(inputCounters_, sessions_),
      focusSampler_(accessibility_, interaction_, sessions_),
      workspace_(
          sink_, ports.workspace, clock, zone,
          [this](const RunningApplication& application) {
              return accessibility_.follow(application);
          },
          [this](SessionStartReason reason, const FocusFields& focus) {
              focusChanged(reason, focus);
          }),
      distributedNotifications_(sink_, ports.presence, clock, zone),
      mediaSampler_(audio_.output(), video_.confirmed(), sessions_) {
    // Bounds every accessibility question of the process, so none can hold the main thread
    // for long.
    ports.accessibility.setMessagingTimeout(accessibilityTimeout);
    // One tick of an interval polls in this order, so the media sampler reads the sets the
    // audio and video pollers have just confirmed.
    scheduler_.add(interaction_);
    scheduler_.add(focusSampler_);
    scheduler_.add(audio_);
    scheduler_.add(video_);
    scheduler_.add(mediaSampler_);
    subscriptions_.add(
        media_.openAppSets().changed.connect([this](const MediaAppSets&) { publishMediaApps(); }));
    subscriptions_.add(accessibility_.snapshot().changed.connect(
        [this](const FocusSnapshot& snapshot) { publishFocus(snapshot); }));
}

ActivityLogger::~ActivityLogger() = default;

void ActivityLogger::start() {
    if (isRunning_.value()) {
        return;
    }
    isRunning_.set(true);
    absence_ = {};
    sink_.record(notificationEvent(EventKind::started, clock_.now(), zone_));
    accessibility_.start();
    workspace_.start();
    distributedNotifications_.start();
    scheduler_.start();
}

void ActivityLogger::stop() {
    if (!isRunning_.value()) {
        return;
    }
    const Date now = clock_.now();
    scheduler_.stop();
    sessions_.closeSession(SessionEndReason::loggingStopped, now);
    media_.closeAll(now);
    workspace_.stop();
    distributedNotifications_.stop();
    accessibility_.stop();
    audio_.reset();
    video_.reset();
    inputCounters_.clearPreviousReading();
    interaction_.clearInputSinceFocusSample();
    focusSampler_.clearCharacterBaseline();
    audioOutputApps_.set({});
    audioInputApps_.set({});
    videoApps_.set({});
    sink_.record(notificationEvent(EventKind::stopped, now, zone_));
    isRunning_.set(false);
}

void ActivityLogger::focusChanged(SessionStartReason reason, const FocusFields& focus) {
    if (absence_.any()) {
        return;
    }
    sessions_.focusChanged(focus, reason, clock_.now());
}

void ActivityLogger::absenceEvent(const Event& event) {
    const bool wasAbsent = absence_.any();
    switch (event.kind) {
    case EventKind::screenLocked:
        absence_.isLocked = true;
        break;
    case EventKind::screenUnlocked:
        absence_.isLocked = false;
        break;
    case EventKind::slept:
        absence_.isAsleep = true;
        break;
    case EventKind::woke:
        absence_.isAsleep = false;
        break;
    case EventKind::displaySlept:
        absence_.isDisplayAsleep = true;
        break;
    case EventKind::displayWoke:
        absence_.isDisplayAsleep = false;
        break;
    case EventKind::screensaverStarted:
        absence_.isScreensaverActive = true;
        break;
    case EventKind::screensaverStopped:
        absence_.isScreensaverActive = false;
        break;
    default:
        break;
    }

    if (event.kind == EventKind::slept) {
        scheduler_.stop();
        media_.closeAll(event.date);
        audio_.reset();
        video_.reset();
    } else if (event.kind == EventKind::woke) {
        scheduler_.start();
    }

    if (wasAbsent) {
        if (absence_.any()) {
            return;
        }
        // Back: whatever the counters saw while away is not the user's.
        inputCounters_.clearPreviousReading();
        interaction_.clearInputSinceFocusSample();
        workspace_.refocus(SessionStartReason::resumed);
        return;
    }
    switch (event.kind) {
    case EventKind::screenLocked:
        sessions_.closeSession(SessionEndReason::screenLocked, event.date);
        break;
    case EventKind::slept:
        sessions_.closeSession(SessionEndReason::slept, event.date);
        break;
    case EventKind::displaySlept:
        sessions_.closeSession(SessionEndReason::displaySlept, event.date);
        break;
    case EventKind::screensaverStarted:
        sessions_.closeSession(SessionEndReason::screensaverStarted, event.date);
        break;
    default:
        break;
    }
}

void ActivityLogger::publishFocus(const FocusSnapshot& snapshot) {
    std::optional<FocusFields> focus;
    if (snapshot.app) {
        FocusFields fields = snapshot.focusFields();
        if (!settingsProvider_().blocklist().matches(fields)) {
            focus = std::move(fields);
        }
    }
    currentFocus_.setIfChanged(std::move(focus));
}

void ActivityLogger::publishMediaApps() {
    const MediaAppSets shown = media_.openAppSets().value().honoring(settingsProvider_());
    audioOutputApps_.set(shown.audioOutputApps);
    audioInputApps_.set(shown.audioInputApps);
    videoApps_.set(shown.videoApps);
}

} // namespace larkvale
