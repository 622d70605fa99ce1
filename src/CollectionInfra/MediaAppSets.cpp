#include "CollectionInfra/MediaAppSets.h"

#include "Core/EventKind.h"
#include "Core/RawValue.h"

namespace larkvale {

namespace {

template <class Sets> auto& appsOf(Sets& sets, MediaStream stream) {
    switch (stream) {
    case MediaStream::audioOutput:
        return sets.audioOutputApps;
    case MediaStream::audioInput:
        return sets.audioInputApps;
    case MediaStream::video:
        break;
    }
    return sets.videoApps;
}

} // namespace

std::set<std::string>& MediaAppSets::apps(MediaStream stream) {
    return appsOf(*this, stream);
}

const std::set<std::string>& MediaAppSets::apps(MediaStream stream) const {
    return appsOf(*this, stream);
}

MediaAppSets MediaAppSets::honoring(const AppSettings& settings) const {
    const Blocklist blocklist = settings.blocklist();
    MediaAppSets shown;
    for (const MediaStream stream : allCases<MediaStream>()) {
        if (!settings.isEnabled(eventType(startKind(stream)))) {
            continue;
        }
        for (const std::string& app : apps(stream)) {
            if (!blocklist.matches(app)) {
                shown.apps(stream).insert(app);
            }
        }
    }
    return shown;
}

} // namespace larkvale
