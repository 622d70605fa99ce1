#pragma once

#include "CollectionInfra/MediaAppSets.h"
#include "CollectionInfra/SettingsProvider.h"
#include "Core/EventSink.h"
#include "Core/MediaStream.h"
#include "Platform/Date.h"
#include "Platform/LocalTimeZone.h"
#include "Platform/MainQueue.h"
#include "Platform/Published.h"
#include "Platform/Uuid.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace larkvale {

/// Turns the media pollers' confirmed starts and stops into media sessions and their start
/// and stop events. A stream whose event type is switched off, or an application the
/// blocklist matches, gets no session; an open session is always stopped, whatever the
/// settings say by then. Main thread only.
class MediaSessionTracker {
public:
    /// Everything passed in must outlive the tracker.
    MediaSessionTracker(SettingsProvider settingsProvider, EventSink& events, LocalTimeZone& zone,
                        const MainQueue& mainQueue);

    MediaSessionTracker(const MediaSessionTracker&) = delete;
    MediaSessionTracker& operator=(const MediaSessionTracker&) = delete;

    /// Stops first, in the order given, then starts. A stop without an open session records
    /// nothing; a start replaces an open session of the same application without a stop.
    void update(MediaStream stream, const std::vector<std::string>& started,
                const std::vector<std::string>& stopped, Date at);

    /// Stops every open session at `at` (sleep, logging stopped).
    void closeAll(Date at);

    /// The applications with an open session of the stream.
    const std::set<std::string>& openApps(MediaStream stream) const {
        return openApps_.value().apps(stream);
    }

    /// The applications with an open session, per stream; published after the events of the
    /// change were recorded. Unfiltered: MediaAppSets::honoring() gives what may be shown.
    const Published<MediaAppSets>& openAppSets() const { return openApps_; }

private:
    void stop(MediaStream stream, const std::string& app, const Uuid& startId, Date at);

    const SettingsProvider settingsProvider_;
    EventSink& events_;
    LocalTimeZone& zone_;
    const MainQueue& mainQueue_;
    // Per stream, the open sessions by application with the id of their start event.
    std::map<MediaStream, std::map<std::string, Uuid>> openSessions_;
    Publisher<MediaAppSets> openApps_;
};

} // namespace larkvale
