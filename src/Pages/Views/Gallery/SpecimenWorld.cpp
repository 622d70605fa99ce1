#include "Pages/Views/Gallery/SpecimenWorld.h"

#include "Platform/HttpTransport.h"
#include "Storage/StorageLayout.h"

#include <chrono>
#include <stdexcept>

namespace larkvale {

namespace {

constexpr const char* version = "1.4.2";
constexpr const char* token = "specimen-token";
constexpr const char* backendURL = "https://backend.invalid/";

std::filesystem::path pathOf(const QTemporaryDir& directory) {
    if (!directory.isValid()) {
        throw std::runtime_error("larkvale-gallery could not make a temporary directory");
    }
    return directory.path().toStdString();
}

LogFailureReport ignoreFailures() {
    return [](std::string_view, std::optional<std::string_view>, std::string_view) {};
}

Calendar galleryCalendar() {
    return Calendar("America/New_York");
}

} // namespace

SpecimenWorld::SpecimenWorld(FakeViewEnvironment& environment, bool signedIn)
    : path(pathOf(directory)), mainQueue(environment.mainQueue()), clock(environment.manualClock()),
      backend(std::make_shared<SpecimenBackend>()),
      errorReporter({path / "reports", {}, backendURL, backend, version, "Gallery"}),
      syncState(path),
      events(path, EventLogFile::defaultReadChunkSize, syncState, ignoreFailures()),
      minutes(path, SessionMinuteLogFile::defaultReadChunkSize, syncState, ignoreFailures(),
              [] { return "America/New_York"; }),
      dayFiles(path, galleryCalendar(), errorReporter), settingsFile(path, errorReporter),
      settings(settingsFile, mainQueue),
      coordinator(events, minutes, dayFiles, settings, overrides, recorderEvents, galleryCalendar(),
                  {mainQueue, background, clock}),
      accessibilityStatus(accessibility), updateControl(version) {
    if (signedIn) {
        credentials.save(LarkvaleConnection::tokenAccount, token);
    }
    connection = std::make_unique<LarkvaleConnection>(
        StorageLayout(path).tokenURL(), LarkvaleConnection::Services{credentials,
                                                                     browser,
                                                                     background,
                                                                     mainQueue,
                                                                     errorReporter,
                                                                     {},
                                                                     backendURL,
                                                                     "larkvale-gallery",
                                                                     backend});
    mainQueue.runPending();
    auto accepted = [](std::size_t count) {
        return SyncManager::SyncResponse{static_cast<std::int64_t>(count), "0.0.1"};
    };
    sync = std::make_unique<SyncManager>(
        events, minutes, *connection, updateControl,
        SyncManager::Services{mainQueue,
                              background,
                              clock,
                              network,
                              errorReporter,
                              version,
                              {},
                              "",
                              nullptr,
                              SyncManager::defaultTailPieceBytes,
                              [] { return "America/New_York"; }},
        SyncManager::Transport{[accepted](const SyncManager::EventSyncRequest& request) {
                                   return accepted(request.events.size());
                               },
                               [accepted](const SyncManager::MinuteSyncRequest& request) {
                                   return accepted(request.minutes.size());
                               }});
    problems = std::make_unique<ProblemReporter>(*connection, *sync, updateControl,
                                                 ProblemReporter::Services{mainQueue,
                                                                           background,
                                                                           errorReporter,
                                                                           version,
                                                                           "Debian GNU/Linux 12",
                                                                           {},
                                                                           backendURL,
                                                                           backend});
}

void SpecimenWorld::uploadSomeEvents() {
    for (int i = 0; i < 12; ++i) {
        events.append(Event({.id = Uuid::random(),
                             .date = clock.now() - std::chrono::minutes(30 - i),
                             .timezone = "America/New_York",
                             .kind = EventKind::sessionStart,
                             .app = "Editor",
                             .startReason = SessionStartReason::appSwitch}));
    }
    sync->syncNow();
    mainQueue.runPending();
}

} // namespace larkvale
