#pragma once

// The coordinator's stores as the app has them: real files in a fresh temporary directory.

#include "Core/ErrorReporter.h"
#include "Platform/Calendar.h"
#include "RecordingStores.h"
#include "Storage/DerivedDayStore.h"
#include "Storage/EventLogFile.h"
#include "Storage/PurposeOverridesFile.h"
#include "Storage/SessionMinuteLogFile.h"
#include "Storage/SettingsFile.h"
#include "Storage/SyncStateFile.h"
#include "Support/TemporaryDirectory.h"

#include <string>
#include <string_view>
#include <vector>

namespace larkvale {

struct FileStores {
    /// Days and rows read without a zone are those of `calendar`.
    explicit FileStores(const Calendar& calendar)
        : minuteLog{directory.path(), 65536, syncState, keepFailures,
                    [zone = calendar.timeZoneIdentifier()] { return zone; }},
          dayFiles{directory.path(), calendar, reporter} {}

    Support::TemporaryDirectory directory;
    /// What the logs reported failing; a healthy run reports nothing.
    std::vector<std::string> logFailures;
    LogFailureReport keepFailures = [this](std::string_view message, auto, auto) {
        logFailures.emplace_back(message);
    };
    ErrorReporter reporter{{directory.path(), {}, "", nullptr, "1.0", "Test OS"}};
    SyncStateFile syncState{directory.path()};
    EventLogFile eventLog{directory.path(), 65536, syncState, keepFailures};
    SessionMinuteLogFile minuteLog;
    DerivedDayStore dayFiles;
    /// The day files, with every save remembered.
    RecordingDerivedStore days{dayFiles};
    SettingsFile settingsFile{directory.path(), reporter};
    PurposeOverridesFile overrides{directory.path()};
};

} // namespace larkvale
