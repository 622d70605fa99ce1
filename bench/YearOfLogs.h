#pragma once

// The two logs at the size a year of use gives them (about 550,000 events and 500,000
// session minutes), built once per benchmark program in a temp directory and removed at
// exit; `threeYears()` holds three times as much.

#include "Platform/FileDescriptor.h"
#include "Storage/EventLogFile.h"
#include "Storage/SessionMinuteLogFile.h"
#include "Storage/StorageLayout.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <type_traits>

namespace larkvale::bench {

namespace fs = std::filesystem;

inline constexpr int days = 365;
inline constexpr int eventsPerDay = 1'507;
inline constexpr int minutesPerDay = 1'370;
inline constexpr int secondsPerDay = 86'400;
inline const Date yearStart = dateFromUnixSeconds(1'704'067'200); // 2024-01-01T00:00:00Z

inline Date at(std::int64_t seconds) {
    return yearStart + std::chrono::seconds(seconds);
}

// Events of the waking hours, 07:00 to 23:00: mostly focus changes, now and then a lock.
inline Event eventNumber(int i, const Uuid& previous) {
    const int day = i / eventsPerDay;
    const int step = i % eventsPerDay;
    const Date date = at(std::int64_t{day} * secondsPerDay + 7 * 3600 + step * 38);
    if (i % 97 == 0) {
        return Event({.id = Uuid::random(),
                      .date = date,
                      .timezone = "Europe/Berlin",
                      .kind = EventKind::screenLocked});
    }
    if (i % 2 == 1) {
        return Event({.id = Uuid::random(),
                      .date = date,
                      .timezone = "Europe/Berlin",
                      .kind = EventKind::sessionEnd,
                      .sessionIdentifier = previous,
                      .endReason = SessionEndReason::focusChange});
    }
    return Event({.id = Uuid::random(),
                  .date = date,
                  .timezone = "Europe/Berlin",
                  .kind = EventKind::sessionStart,
                  .app = "Firefox",
                  .title = "Quarterly planning - Budget 2024/Q" + std::to_string(i % 4 + 1),
                  .urlHost = "docs.example.com",
                  .startReason = SessionStartReason::appSwitch});
}

// One minute of a session, every minute from 01:00 on.
inline SessionMinute minuteNumber(int i, const Uuid& session) {
    const int day = i / minutesPerDay;
    const int step = i % minutesPerDay;
    SessionMinute minute(session, at(std::int64_t{day} * secondsPerDay + 3600 + step * 60),
                         "Europe/Berlin", "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    minute.interactionSampleCount = 60;
    minute.samplesWithInput = 41;
    minute.samplesWithKeyPresses = 30;
    minute.keyPresses = 180 + i % 50;
    minute.clicks = i % 7;
    minute.mouseDistance = 412.5;
    minute.focusSampleCount = 12;
    minute.samplesWithTextFocus = 9;
    minute.charactersAdded = 140;
    minute.mediaSampleCount = 4;
    return minute;
}

// Writes `count` rows through one reused writer, a megabyte at a time.
template <class Row>
void writeLog(const fs::path& file, int count, const std::function<Row(int)>& rowNumber) {
    const auto out = FileDescriptor::open(file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    JsonWriter writer;
    std::string buffer;
    for (int i = 0; i < count; ++i) {
        writer.reset();
        rowNumber(i).encode(writer);
        buffer += writer.text();
        buffer += '\n';
        if (buffer.size() >= (1 << 20) || i + 1 == count) {
            if (!out.writeAll(buffer)) {
                throw std::runtime_error("could not write " + file.string());
            }
            buffer.clear();
        }
    }
}

// The year of logs, built at the first use and removed at exit.
class YearOfLogs {
public:
    static YearOfLogs& shared() {
        static YearOfLogs logs(1);
        return logs;
    }

    static YearOfLogs& threeYears() {
        static YearOfLogs logs(3);
        return logs;
    }

    YearOfLogs(const YearOfLogs&) = delete;
    YearOfLogs& operator=(const YearOfLogs&) = delete;

    ~YearOfLogs() {
        std::error_code ignored;
        fs::remove_all(directory, ignored);
    }

    // Opens the log the way the composition root does, with failures ignored here.
    template <class LogFileType> std::unique_ptr<LogFileType> open() {
        const LogFailureReport ignore = [](auto, auto, auto) {};
        if constexpr (std::is_same_v<LogFileType, SessionMinuteLogFile>) {
            return std::make_unique<LogFileType>(directory, LogFileType::defaultReadChunkSize,
                                                 syncState, ignore, [] { return "UTC"; });
        } else {
            return std::make_unique<LogFileType>(directory, LogFileType::defaultReadChunkSize,
                                                 syncState, ignore);
        }
    }

    static DateInterval day(int index) {
        return {at(std::int64_t{index} * secondsPerDay),
                at(std::int64_t{index + 1} * secondsPerDay)};
    }

    // Puts the upload cursor of `log` just before its last `rows` lines.
    void leaveUnsynced(SyncedLog log, const fs::path& file, int rows) {
        const auto reader = FileDescriptor::open(file, O_RDONLY);
        const auto status = reader.status();
        std::uint64_t cursor = status->size;
        for (int lines = 0; lines <= rows;) {
            const auto byte = reader.readAt(cursor - 1, 1);
            lines += byte && *byte == "\n" ? 1 : 0;
            if (lines <= rows) {
                --cursor;
            }
        }
        SyncState state = syncState.load();
        state.set(log, {cursor, state.of(log).generation, status->identifier});
        syncState.save(state);
    }

    const fs::path directory = makeDirectory();
    const StorageLayout layout{directory};
    SyncStateFile syncState{directory};

    // Writes both logs anew (after a rewrite changed them), with nothing uploaded.
    void build() {
        fs::remove(layout.eventsOrderURL());
        fs::remove(layout.minutesOrderURL());
        syncState.save(SyncState{});
        Uuid previous = Uuid::random();
        writeLog<Event>(layout.eventsURL(), years * days * eventsPerDay, [&](int i) {
            auto event = eventNumber(i, previous);
            previous = event.id;
            return event;
        });
        Uuid session = Uuid::random();
        writeLog<SessionMinute>(layout.minutesURL(), years * days * minutesPerDay, [&](int i) {
            if (i % 25 == 0) {
                session = Uuid::random();
            }
            return minuteNumber(i, session);
        });
    }

    /// The instant the logs' rows end.
    Date end() const { return at(std::int64_t{years} * days * secondsPerDay); }

    const int years;

private:
    explicit YearOfLogs(int yearsOfRows) : years(yearsOfRows) { build(); }

    static fs::path makeDirectory() {
        std::string pattern = (fs::temp_directory_path() / "larkvale-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("could not create a temporary directory");
        }
        return pattern;
    }
};

/// The peak memory of the whole process so far, as the counter "maxRSS_MB".
inline void reportMemory(benchmark::State& state) {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["maxRSS_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

} // namespace larkvale::bench
