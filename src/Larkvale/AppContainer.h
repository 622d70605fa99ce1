#pragma once

#include "AppUpdateControl/UpdateControl.h"
#include "Collection/ActivityLogger.h"
#include "Collection/DesktopPorts.h"
#include "Collection/PurposeTableProvider.h"
#include "CollectionInfra/EventRecorder.h"
#include "Core/ErrorReporter.h"
#include "OAuth/LarkvaleConnection.h"
#include "Pages/Support/DerivationCoordinator.h"
#include "Platform/BackgroundTasks.h"
#include "Platform/BrowserOpener.h"
#include "Platform/Clock.h"
#include "Platform/CredentialStore.h"
#include "Platform/Environment.h"
#include "Platform/HttpTransport.h"
#include "Platform/LocalTimeZone.h"
#include "Platform/MainQueue.h"
#include "Platform/NetworkAvailability.h"
#include "Storage/DerivedDayStore.h"
#include "Storage/EventLogFile.h"
#include "Storage/PurposeOverridesFile.h"
#include "Storage/SessionMinuteLogFile.h"
#include "Storage/SettingsController.h"
#include "Storage/SettingsFile.h"
#include "Storage/StorageLayout.h"
#include "Storage/SyncStateFile.h"
#include "Sync/SyncManager.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace larkvale {

class SystemServices;

/// The one place where the system is put together: one instance of every store and service,
/// built in a fixed order, wired to what each needs and kept for the life of the process.
/// Builds and starts nothing else; the launch starts collection, today's load and sync.
/// Main thread only.
class AppContainer {
public:
    /// What the container is built over; `shared()` passes the desktop's real ones. Every
    /// reference must outlive the container.
    struct Services {
        MainQueue& mainQueue;
        BackgroundTasks& backgroundTasks;
        const Clock& clock;
        LocalTimeZone& zone;
        NetworkAvailability& network;
        CredentialStore& credentialStore;
        BrowserOpener& browser;
        ErrorReporter& errorReporter;
        std::shared_ptr<HttpTransport> http;
        DesktopPorts desktop;
        Environment environment;
        std::filesystem::path storageDirectory;
        std::string configuredBackendURL;
        std::string callbackScheme;
        std::string appVersion;
    };

    /// Each log reads its file in pieces of this size.
    static constexpr std::int64_t readChunkSize = 65536;

    explicit AppContainer(Services services);
    // Never destroyed in the program: a static would go after the Qt application at exit.
    ~AppContainer();

    AppContainer(const AppContainer&) = delete;
    AppContainer& operator=(const AppContainer&) = delete;

    /// The program's instance over the real desktop, made on the first call on the main
    /// thread; later calls return it.
    static AppContainer& shared();
    /// The real adapters `shared()` is built over.
    static SystemServices& system();

    /// The built-in purpose table overlaid with the overrides file, read anew at each call.
    PurposeTableProvider purposeTableProvider();

    /// Hands the removal of everything older than one calendar year to a background task,
    /// once per process: a later call does nothing, unless the cutoff could not be worked
    /// out.
    void pruneOldDataInBackground();

    /// Starts reporting errors, loading today, collecting and syncing; once per process.
    void start();
    /// Stops collection (the last minute and "stopped" are written), then writes a pending
    /// settings save at once.
    void stop();

    bool hasStarted() const { return hasStarted_; }
    bool hasScheduledPruning() const { return hasScheduledPruning_; }

private:
    Services services_;

public:
    // In construction order.
    const StorageLayout layout;

private:
    SyncStateFile syncState_;

public:
    EventLogFile eventStore;
    SessionMinuteLogFile minuteStore;

private:
    DerivedDayStore derivedStore_;
    SettingsFile settingsFile_;

public:
    SettingsController settings;
    PurposeOverridesFile purposeOverrides;
    EventRecorder recorder;

private:
    // Seeds the recorder's repeat filter before anything can record.
    const bool recorderSeeded_;

public:
    DerivationCoordinator coordinator;
    const std::string deviceIdentifier;
    ActivityLogger logger;
    LarkvaleConnection connection;
    UpdateControl updateControl;
    SyncManager sync;

private:
    bool seedRecorder();

    bool hasStarted_ = false;
    bool hasScheduledPruning_ = false;
};

} // namespace larkvale
