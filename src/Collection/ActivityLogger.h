#pragma once

#include "Collection/AccessibilityCollector.h"
#include "Collection/AccessibilityElements.h"
#include "Collection/AudioPoller.h"
#include "Collection/DesktopPorts.h"
#include "Collection/DistributedNotificationCollector.h"
#include "Collection/FocusInspector.h"
#include "Collection/FocusSampler.h"
#include "Collection/InputCounterPoller.h"
#include "Collection/InteractionSampler.h"
#include "Collection/MediaSampler.h"
#include "Collection/ProcessNames.h"
#include "Collection/PurposeTableProvider.h"
#include "Collection/VideoPoller.h"
#include "Collection/WorkspaceCollector.h"
#include "CollectionInfra/Collector.h"
#include "CollectionInfra/EventRecorder.h"
#include "CollectionInfra/MediaSessionTracker.h"
#include "CollectionInfra/PollScheduler.h"
#include "CollectionInfra/SessionTracker.h"
#include "CollectionInfra/SettingsProvider.h"
#include "Core/FocusFields.h"
#include "Core/SessionMinuteSink.h"
#include "Platform/Clock.h"
#include "Platform/ConnectionBag.h"
#include "Platform/LocalTimeZone.h"
#include "Platform/MainQueue.h"
#include "Platform/Published.h"

#include <optional>
#include <set>
#include <string>

namespace larkvale {

/// Live collection as one unit: builds and wires every collector, poller and tracker, runs
/// the poll scheduler, and keeps no session open while the user is away (screen locked,
/// screensaver, display asleep, system asleep). Publishes what has focus and which
/// applications play audio, record audio and play video. Main thread only.
class ActivityLogger final : public Collector {
public:
    /// The messaging time-out of every accessibility question of the process.
    static constexpr Seconds accessibilityTimeout{1.0};

    /// Builds everything and starts nothing. Every reference must outlive the logger.
    ActivityLogger(EventRecorder& recorder, SessionMinuteSink& minuteSink,
                   SettingsProvider settingsProvider, PurposeTableProvider purposeTableProvider,
                   std::string deviceIdentifier, DesktopPorts ports, const Clock& clock,
                   MainQueue& mainQueue, LocalTimeZone& zone);
    ~ActivityLogger() override;

    ActivityLogger(const ActivityLogger&) = delete;
    ActivityLogger& operator=(const ActivityLogger&) = delete;

    /// Records "started" and opens the first session for the frontmost application.
    void start() override;
    /// Closes the open session and the media sessions, then records "stopped".
    void stop() override;

    const Published<bool>& isRunning() const { return isRunning_; }
    /// What has focus now; none when nothing does or it matches the blocklist.
    const Published<std::optional<FocusFields>>& currentFocus() const { return currentFocus_; }
    const Published<std::set<std::string>>& audioOutputApps() const { return audioOutputApps_; }
    const Published<std::set<std::string>>& audioInputApps() const { return audioInputApps_; }
    const Published<std::set<std::string>>& videoApps() const { return videoApps_; }

    /// Whether the user is away now.
    bool isAbsent() const { return absence_.any(); }
    const AccessibilityCollector& accessibility() const { return accessibility_; }

private:
    struct AbsenceState {
        bool isLocked = false;
        bool isScreensaverActive = false;
        bool isDisplayAsleep = false;
        bool isAsleep = false;

        bool any() const { return isLocked || isScreensaverActive || isDisplayAsleep || isAsleep; }
    };

    // Where the workspace and presence events go: the absence rules see each event before the
    // recorder may drop it.
    class InterceptingSink final : public EventSink {
    public:
        explicit InterceptingSink(ActivityLogger& logger) : logger_(logger) {}
        void record(const Event& event) noexcept override;

    private:
        ActivityLogger& logger_;
    };

    void focusChanged(SessionStartReason reason, const FocusFields& focus);
    void absenceEvent(const Event& event);
    void publishFocus(const FocusSnapshot& snapshot);
    void publishMediaApps();

    EventRecorder& recorder_;
    const SettingsProvider settingsProvider_;
    const Clock& clock_;
    LocalTimeZone& zone_;
    Publisher<bool> isRunning_{false};
    Publisher<std::optional<FocusFields>> currentFocus_;
    Publisher<std::set<std::string>> audioOutputApps_;
    Publisher<std::set<std::string>> audioInputApps_;
    Publisher<std::set<std::string>> videoApps_;
    PollScheduler scheduler_;
    InterceptingSink sink_{*this};
    SessionTracker sessions_;
    MediaSessionTracker media_;
    AbsenceState absence_;
    ProcessNames names_;
    AccessibilityElements elements_;
    FocusInspector inspector_;
    AccessibilityCollector accessibility_;
    AudioPoller audio_;
    VideoPoller video_;
    InputCounterPoller inputCounters_;
    InteractionSampler interaction_;
    FocusSampler focusSampler_;
    WorkspaceCollector workspace_;
    DistributedNotificationCollector distributedNotifications_;
    MediaSampler mediaSampler_;
    ConnectionBag subscriptions_;
};

} // namespace larkvale
