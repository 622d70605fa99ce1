#pragma once

#include "AppUpdateControl/UpdateControl.h"
#include "Collection/AccessibilityStatus.h"
#include "Components/Testing/FakeViewEnvironment.h"
#include "Core/ErrorReporter.h"
#include "Core/Testing/InMemoryPurposeOverrideStore.h"
#include "OAuth/LarkvaleConnection.h"
#include "Pages/Support/DerivationCoordinator.h"
#include "Platform/HttpTransport.h"
#include "Platform/Testing/FakeAccessibility.h"
#include "Platform/Testing/FakeDesktopActions.h"
#include "Platform/Testing/InMemoryCredentialStore.h"
#include "Platform/Testing/InlineBackgroundTasks.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Platform/Testing/ManualNetworkAvailability.h"
#include "Platform/Testing/RecordingBrowserOpener.h"
#include "Storage/DerivedDayStore.h"
#include "Storage/EventLogFile.h"
#include "Storage/SessionMinuteLogFile.h"
#include "Storage/SettingsController.h"
#include "Storage/SettingsFile.h"
#include "Storage/SyncStateFile.h"
#include "Sync/ProblemReporter.h"
#include "Sync/SyncManager.h"

#include <QObject>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <utility>

class QWidget;

namespace larkvale {

/// Answers every request itself with `status`, so nothing leaves the machine.
class SpecimenBackend final : public HttpTransport {
public:
    int status = 201;
    HttpResponse send(const HttpRequest&) override { return {status, "{}"}; }
};

/// What the page specimens' models run on: real storage files in a temporary directory that
/// goes with the specimen, the gallery's virtual time, background work done at once, and
/// fakes for the desktop, the keyring and the network (an upload is taken without a
/// server). Nothing here reaches the user's own storage or the backend.
struct SpecimenWorld {
    explicit SpecimenWorld(FakeViewEnvironment& environment, bool signedIn);
    SpecimenWorld(const SpecimenWorld&) = delete;
    SpecimenWorld& operator=(const SpecimenWorld&) = delete;

    /// Runs the uploads of a few events and hands the result to the main queue.
    void uploadSomeEvents();

    QTemporaryDir directory;
    std::filesystem::path path;
    ManualMainQueue& mainQueue;
    const Clock& clock;
    InlineBackgroundTasks background;
    std::shared_ptr<SpecimenBackend> backend;
    ErrorReporter errorReporter;
    SyncStateFile syncState;
    EventLogFile events;
    SessionMinuteLogFile minutes;
    DerivedDayStore dayFiles;
    SettingsFile settingsFile;
    SettingsController settings;
    InMemoryPurposeOverrideStore overrides;
    Emitter<const Event&> recorderEvents;
    DerivationCoordinator coordinator;
    FakeAccessibility accessibility;
    AccessibilityStatus accessibilityStatus;
    ScriptedSaveDialog saveDialog;
    RecordingDesktop desktop;
    FakeApplicationLifecycle application;
    InMemoryCredentialStore credentials;
    RecordingBrowserOpener browser;
    ManualNetworkAvailability network;
    UpdateControl updateControl;
    std::unique_ptr<LarkvaleConnection> connection;
    std::unique_ptr<SyncManager> sync;
    std::unique_ptr<ProblemReporter> problems;
};

/// Keeps what the specimen's models run on for as long as `owner` lives; made after the
/// page, so the page and its models go first.
class WorldKeeper final : public QObject {
public:
    WorldKeeper(QObject& owner, std::shared_ptr<void> kept)
        : QObject(&owner), kept_(std::move(kept)) {}

private:
    std::shared_ptr<void> kept_;
};

} // namespace larkvale
