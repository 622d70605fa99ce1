#pragma once

#include "Storage/EventLogFile.h"
#include "Storage/SessionMinuteLogFile.h"
#include "Storage/StorageLayout.h"
#include "Support/LogStoreContract.h"
#include "Support/TemporaryDirectory.h"

#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// The two log files as the tests open them: over a temp directory and one sync-state file,
// with failure reports kept for the test to look at.
namespace larkvale::LogFileTesting {

struct Report {
    std::string message;
    std::string context;

    bool operator==(const Report&) const = default;
};

/// Each open() is a new instance over the same directory, as after a restart.
template <class LogFileType> struct LogFileFactory {
    using File = LogFileType;

    std::shared_ptr<LogFileType> open(std::int64_t readChunkSize = 256) {
        return openIn(directory.path(), readChunkSize);
    }

    /// A log over another storage directory, sharing this one's sync state and reports.
    std::shared_ptr<LogFileType> openIn(const std::filesystem::path& storage,
                                        std::int64_t readChunkSize) {
        LogFailureReport report = [this](std::string_view message, std::optional<std::string_view>,
                                         std::string_view context) {
            reports.push_back({std::string(message), std::string(context)});
        };
        if constexpr (std::is_same_v<LogFileType, SessionMinuteLogFile>) {
            return std::make_shared<LogFileType>(storage, readChunkSize, syncState,
                                                 std::move(report),
                                                 [this] { return currentTimeZone; });
        } else {
            return std::make_shared<LogFileType>(storage, readChunkSize, syncState,
                                                 std::move(report));
        }
    }

    Support::TemporaryDirectory directory;
    SyncStateFile syncState{directory.path()};
    std::vector<Report> reports;
    /// What a minute row read without a zone takes.
    std::string currentTimeZone = "Europe/Berlin";
};

using EventLogFileFactory = LogFileFactory<EventLogFile>;
using SessionMinuteLogFileFactory = LogFileFactory<SessionMinuteLogFile>;

/// The contract's rows of each log, with what the file tests need besides.
struct EventLogRows : contract::EventLog<EventLogFileFactory> {
    static constexpr SyncedLog log = SyncedLog::events;
    static constexpr const char* dateKey = "date";
    static std::filesystem::path file(const StorageLayout& layout) { return layout.eventsURL(); }
    static std::filesystem::path orderFile(const StorageLayout& layout) {
        return layout.eventsOrderURL();
    }
    /// Events always encode.
    static std::optional<Event> unencodable() { return std::nullopt; }
};

struct SessionMinuteLogRows : contract::SessionMinuteLog<SessionMinuteLogFileFactory> {
    static constexpr SyncedLog log = SyncedLog::minutes;
    static constexpr const char* dateKey = "minuteStart";
    static std::filesystem::path file(const StorageLayout& layout) { return layout.minutesURL(); }
    static std::filesystem::path orderFile(const StorageLayout& layout) {
        return layout.minutesOrderURL();
    }
    static std::optional<SessionMinute> unencodable() {
        auto minute = row(1, 0);
        minute.mouseDistance = std::numeric_limits<double>::infinity();
        return minute;
    }
};

/// Both logs, for the typed suites that run over each.
using RowLogs = ::testing::Types<EventLogRows, SessionMinuteLogRows>;

/// The labels the rows carry, in the order given.
template <class Log> std::vector<int> labels(const std::vector<typename Log::Row>& rows) {
    std::vector<int> result;
    for (const auto& row : rows) {
        result.push_back(Log::label(row));
    }
    return result;
}

} // namespace larkvale::LogFileTesting
