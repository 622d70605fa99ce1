#pragma once

// A storage directory in a temp dir with every store the coordinator and the history reach,
// as the composition root builds them, for tests and benchmarks over the real files.

#include "Core/ErrorReporter.h"
#include "Pages/Support/DayRows.h"
#include "Platform/Calendar.h"
#include "Storage/DerivedDayStore.h"
#include "Storage/EventLogFile.h"
#include "Storage/PurposeOverridesFile.h"
#include "Storage/SessionMinuteLogFile.h"
#include "Storage/SettingsFile.h"
#include "Storage/SyncStateFile.h"
#include "Support/TemporaryDirectory.h"

namespace larkvale::Support {

struct StorageDirectory {
    /// `logFailures`, when given, hears what the logs could not do; otherwise nobody does.
    explicit StorageDirectory(const Calendar& calendar, LogFailureReport logFailures = {})
        : reporter({directory.path(), {}, "", nullptr, "bench", "bench"}),
          syncState(directory.path()),
          eventLog(directory.path(), 65536, syncState, reportingTo(logFailures)),
          minuteLog(directory.path(), 65536, syncState, reportingTo(logFailures),
                    [zone = calendar.timeZoneIdentifier()] { return zone; }),
          dayFiles(directory.path(), calendar, reporter), settingsFile(directory.path(), reporter),
          overrides(directory.path()) {}

    void store(const DayRows& rows) {
        for (const auto& event : rows.events) {
            eventLog.append(event);
        }
        for (const auto& minute : rows.minutes) {
            minuteLog.append(minute);
        }
    }

    static LogFailureReport reportingTo(const LogFailureReport& report) {
        return report ? report : [](auto, auto, auto) {};
    }

    TemporaryDirectory directory;
    ErrorReporter reporter;
    SyncStateFile syncState;
    EventLogFile eventLog;
    SessionMinuteLogFile minuteLog;
    DerivedDayStore dayFiles;
    SettingsFile settingsFile;
    PurposeOverridesFile overrides;
};

} // namespace larkvale::Support
