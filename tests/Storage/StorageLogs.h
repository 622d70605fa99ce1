#pragma once

#include "Core/Testing/InMemoryEventStore.h"
#include "Core/Testing/InMemorySessionMinuteStore.h"
#include "Storage/EventLogFile.h"
#include "Storage/SessionMinuteLogFile.h"
#include "Storage/SyncStateFile.h"

#include <filesystem>
#include <string>
#include <vector>

// The two logs that pruning, the purge and the export run over, each built over a storage
// directory: the real log files, and the in-memory stores of the layers above.
namespace larkvale {

/// Both log files over one directory and one sync-state file, as the application builds
/// them; the failures they report are kept here.
struct FileLogs {
    explicit FileLogs(const std::filesystem::path& directory)
        : syncState(directory), eventLog(directory, 256, syncState, keep()),
          minuteLog(directory, 256, syncState, keep(), [] { return "Europe/Berlin"; }) {}

    EventStore& events() { return eventLog; }
    SessionMinuteStore& minutes() { return minuteLog; }
    // What was appended is in the files.
    void flush() {
        eventLog.flush();
        minuteLog.flush();
    }

    std::vector<std::string> reports;
    SyncStateFile syncState;
    EventLogFile eventLog;
    SessionMinuteLogFile minuteLog;

private:
    LogFailureReport keep() {
        return [this](std::string_view message, std::optional<std::string_view>,
                      std::string_view context) {
            reports.push_back(std::string(context) + ": " + std::string(message));
        };
    }
};

struct InMemoryLogs {
    explicit InMemoryLogs(const std::filesystem::path& /*directory*/) {}

    EventStore& events() { return eventStore; }
    SessionMinuteStore& minutes() { return minuteStore; }
    void flush() {}

    InMemoryEventStore eventStore;
    InMemorySessionMinuteStore minuteStore;
};

} // namespace larkvale
