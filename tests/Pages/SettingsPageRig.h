#pragma once

// The Settings page model over real storage files in a temporary directory, on virtual time,
// with background work run inline and handed back through the manual main queue.

#include "Collection/AccessibilityStatus.h"
#include "Core/ErrorReporter.h"
#include "Pages/SettingsPageModel.h"
#include "Pages/Support/DerivationCoordinator.h"
#include "PagesFixtures.h"
#include "Platform/CurlHttpTransport.h"
#include "Platform/Testing/FakeAccessibility.h"
#include "Platform/Testing/FakeDesktopActions.h"
#include "Platform/Testing/InlineBackgroundTasks.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Storage/DerivedDayStore.h"
#include "Storage/EventLogFile.h"
#include "Storage/PurposeOverridesFile.h"
#include "Storage/SessionMinuteLogFile.h"
#include "Storage/SettingsController.h"
#include "Storage/SettingsFile.h"
#include "Storage/SyncStateFile.h"
#include "Support/TemporaryDirectory.h"
#include "Support/TestBackend.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace larkvale {

/// The model's stores and services, real where they touch files, fakes for the desktop.
class SettingsPageRig {
public:
    SettingsPageRig() { reporter.start(); }

    /// `status`, when given, stands in for the fake accessibility's.
    std::shared_ptr<SettingsPageModel> makeModel(AccessibilityStatus* status = nullptr) {
        auto made =
            SettingsPageModel::create({settings, StorageLayout(storage.path()), eventLog, minuteLog,
                                       dayFiles, coordinator, pages_fixtures::newYork()},
                                      {mainQueue, background, clock, reporter,
                                       status != nullptr ? *status : accessibilityStatus,
                                       saveDialog, desktop, desktop, application, "1.4.2"});
        mainQueue.runPending();
        return made;
    }

    // The settings as the file on disk holds them; defaults when there is none.
    AppSettings savedSettings() { return settingsFile.load(); }

    static Event sessionStart(std::uint8_t id, Date date, std::string app, std::string title) {
        return Event({.id = pages_fixtures::uuid(id),
                      .date = date,
                      .timezone = "America/New_York",
                      .kind = EventKind::sessionStart,
                      .app = std::move(app),
                      .title = std::move(title),
                      .sessionIdentifier = pages_fixtures::uuid(id),
                      .startReason = SessionStartReason::appSwitch});
    }

    static SessionMinute minuteOf(std::uint8_t session, Date start) {
        SessionMinute minute(pages_fixtures::uuid(session), start, "America/New_York", "device-1");
        minute.interactionSampleCount = 60;
        minute.keyPresses = 42;
        return minute;
    }

    std::vector<std::string> reportNames() {
        reporter.waitUntilIdle();
        return backend.errorReportNames();
    }

    Support::TemporaryDirectory storage;
    TestBackend backend;
    ErrorReporter reporter{{storage / "reports",
                            {{"BACKEND_URL", backend.baseURL()}},
                            "",
                            std::make_shared<CurlHttpTransport>(),
                            "1.4.2",
                            "Test OS"}};
    std::vector<std::string> logFailures;
    LogFailureReport keepFailures = [this](std::string_view message, auto, auto) {
        logFailures.emplace_back(message);
    };
    SyncStateFile syncState{storage.path()};
    EventLogFile eventLog{storage.path(), 65536, syncState, keepFailures};
    SessionMinuteLogFile minuteLog{storage.path(), 65536, syncState, keepFailures,
                                   [] { return "America/New_York"; }};
    DerivedDayStore dayFiles{storage.path(), pages_fixtures::newYork(), reporter};
    SettingsFile settingsFile{storage.path(), reporter};
    PurposeOverridesFile overrides{storage.path()};
    Emitter<const Event&> recorderEvents;
    ManualClock clock{pages_fixtures::at(2025, 3, 7, 14, 0)};
    ManualMainQueue mainQueue{clock};
    InlineBackgroundTasks background;
    SettingsController settings{settingsFile, mainQueue};
    DerivationCoordinator coordinator{eventLog,
                                      minuteLog,
                                      dayFiles,
                                      settings,
                                      overrides,
                                      recorderEvents,
                                      pages_fixtures::newYork(),
                                      {mainQueue, background, clock}};
    FakeAccessibility accessibility;
    AccessibilityStatus accessibilityStatus{accessibility};
    ScriptedSaveDialog saveDialog;
    RecordingDesktop desktop;
    FakeApplicationLifecycle application;
};

} // namespace larkvale
