#include "CollectionInfra/MediaSessionTracker.h"

#include "Core/Event.h"
#include "Core/EventKind.h"

#include <utility>

namespace larkvale {

MediaSessionTracker::MediaSessionTracker(SettingsProvider settingsProvider, EventSink& events,
                                         LocalTimeZone& zone, const MainQueue& mainQueue)
    : settingsProvider_(std::move(settingsProvider)), events_(events), zone_(zone),
      mainQueue_(mainQueue) {}

void MediaSessionTracker::update(MediaStream stream, const std::vector<std::string>& started,
                                 const std::vector<std::string>& stopped, Date at) {
    assertMainThread(mainQueue_);
    MediaAppSets open = openApps_.value();
    auto& sessions = openSessions_[stream];
    for (const std::string& app : stopped) {
        if (const auto session = sessions.find(app); session != sessions.end()) {
            const Uuid startId = session->second;
            sessions.erase(session);
            open.apps(stream).erase(app);
            stop(stream, app, startId, at);
        }
    }

    const AppSettings settings = settingsProvider_();
    if (settings.isEnabled(eventType(startKind(stream)))) {
        const Blocklist blocklist = settings.blocklist();
        for (const std::string& app : started) {
            if (blocklist.matches(app)) {
                continue;
            }
            const Event start({.id = Uuid::random(),
                               .date = at,
                               .timezone = zone_.identifier(),
                               .kind = startKind(stream),
                               .app = app});
            events_.record(start);
            sessions.insert_or_assign(app, start.id);
            open.apps(stream).insert(app);
        }
    }
    openApps_.setIfChanged(std::move(open));
}

void MediaSessionTracker::closeAll(Date at) {
    assertMainThread(mainQueue_);
    for (auto& [stream, sessions] : openSessions_) {
        // Taken out first: recording a stop may reach code that asks for the open apps.
        const auto closing = std::exchange(sessions, {});
        for (const auto& [app, startId] : closing) {
            stop(stream, app, startId, at);
        }
    }
    openApps_.setIfChanged(MediaAppSets{});
}

void MediaSessionTracker::stop(MediaStream stream, const std::string& app, const Uuid& startId,
                               Date at) {
    events_.record(Event({.id = Uuid::random(),
                          .date = at,
                          .timezone = zone_.identifier(),
                          .kind = stopKind(stream),
                          .app = app,
                          .sessionIdentifier = startId}));
}

} // namespace larkvale
