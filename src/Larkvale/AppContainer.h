#pragma once

#include "AppUpdateControl/UpdateChecker.h"
#include "AppUpdateControl/UpdateControl.h"
#include "Collection/AccessibilityStatus.h"
#include "Collection/ActivityLogger.h"
#include "Collection/DesktopPorts.h"
#include "Collection/PurposeTableProvider.h"
#include "CollectionInfra/EventRecorder.h"
#include "Components/ToastCenter.h"
#include "Core/ErrorReporter.h"
#include "Larkvale/AppNavigation.h"
#include "OAuth/LarkvaleConnection.h"
#include "Pages/AccountPageModel.h"
#include "Pages/AccountUpsellModel.h"
#include "Pages/ActivityPageModel.h"
#include "Pages/ApplicationIcons.h"
#include "Pages/LogRewrites.h"
#include "Pages/PastDayPreviewModel.h"
#include "Pages/PastDayReading.h"
#include "Pages/ReportProblemModel.h"
#include "Pages/SettingsPageModel.h"
#include "Pages/StatsPageModel.h"
#include "Pages/Subscriptions.h"
#include "Pages/Support/DerivationCoordinator.h"
#include "Pages/TrendsPageModel.h"
#include "Platform/BackgroundTasks.h"
#include "Platform/BrowserOpener.h"
#include "Platform/Clock.h"
#include "Platform/ContinuousTimers.h"
#include "Platform/CredentialStore.h"
#include "Platform/DesktopActions.h"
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
#include "Sync/ProblemReporter.h"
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
    /// The desktop the pages act on and read from.
    struct PageDesktop {
        /// Times the toasts, on a clock that runs on through sleep.
        ContinuousTimers& continuousTimers;
        AccessibilityStatus& accessibility;
        SaveDialog& saveDialog;
        FolderRevealer& folderRevealer;
        SystemSettingsOpener& systemSettings;
        ApplicationLifecycle& application;
        PastDayReading& pastDayReading;
        const ApplicationIcons& applicationIcons;
        std::string operatingSystemVersion;
    };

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
        PageDesktop pages;
        /// The information dictionary (the update feed) and how update checks speak; without
        /// prompts there is no update controller.
        boost::json::object bundleInfo = {};
        UpdatePrompts* updatePrompts = nullptr;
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

    /// The 24-hour preview's model, made when asked: only a launch that shows the preview
    /// window needs it. It goes with the last holder (the window): a window shown again reads
    /// the 24 hours anew anyway.
    std::shared_ptr<PastDayPreviewModel> pastDayPreviewModel();
    bool hasPastDayPreviewModel() const { return !pastDayPreviewModel_.expired(); }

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
    /// Holds the update controller only when the information dictionary names a feed.
    const AppUpdater updater;
    SyncManager sync;
    ToastCenter toasts;
    AppNavigation navigation;
    /// Where the end of every purge reaches the pages that keep what they read.
    LogRewrites logRewrites;

private:
    const DerivedDaySource pastDaySource_;

public:
    const std::shared_ptr<ActivityPageModel> activityModel;
    const std::shared_ptr<TrendsPageModel> trendsModel;
    const std::shared_ptr<StatsPageModel> statsModel;
    const std::shared_ptr<SettingsPageModel> settingsModel;
    const std::shared_ptr<AccountPageModel> accountModel;
    const std::shared_ptr<AccountUpsellModel> accountUpsellModel;
    ProblemReporter problemReporter;
    const std::shared_ptr<ReportProblemModel> reportProblemModel;

private:
    bool seedRecorder();
    PageServices pageServices();
    void followLogRewrites();

    std::weak_ptr<PastDayPreviewModel> pastDayPreviewModel_;
    Subscriptions rewriteFollowers_;

    bool hasStarted_ = false;
    bool hasScheduledPruning_ = false;
};

} // namespace larkvale
