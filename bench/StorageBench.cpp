// Reads and rewrites of a year of logs: the newest page of events, one day by interval, an
// unsynced tail of 500 rows, and a full rewrite. maxRSS shows that reads never bring a
// whole log into memory.

#include "YearOfLogs.h"

#include <benchmark/benchmark.h>
#include <optional>
#include <type_traits>
#include <vector>

namespace {

using namespace larkvale;
using namespace larkvale::bench;

// Opening the log and asking for its newest page, as the recorder and the activity page do
// at start: one chunk from the end of the file.
void BM_NewestPageOfEvents(benchmark::State& state) {
    auto& logs = YearOfLogs::shared();
    for (auto _ : state) {
        state.PauseTiming();
        auto log = logs.open<EventLogFile>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(log->events(std::nullopt, 50));
    }
    reportMemory(state);
}
BENCHMARK(BM_NewestPageOfEvents)->Unit(benchmark::kMicrosecond);

// The newest page again, from the read cache: only the file's end is looked at.
void BM_NewestPageOfEventsCached(benchmark::State& state) {
    auto log = YearOfLogs::shared().open<EventLogFile>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(log->events(std::nullopt, 50));
    }
    reportMemory(state);
}
BENCHMARK(BM_NewestPageOfEventsCached)->Unit(benchmark::kMicrosecond);

std::vector<Event> rowsIn(EventLogFile& log, const DateInterval& interval) {
    return log.events(interval);
}

std::vector<SessionMinute> rowsIn(SessionMinuteLogFile& log, const DateInterval& interval) {
    return log.minutes(interval);
}

template <class LogFileType> void BM_OneDay(benchmark::State& state) {
    auto log = YearOfLogs::shared().open<LogFileType>();
    std::size_t count = 0;
    for (auto _ : state) {
        count = rowsIn(*log, YearOfLogs::day(182)).size();
    }
    state.counters["rows"] = static_cast<double>(count);
    reportMemory(state);
}
BENCHMARK(BM_OneDay<EventLogFile>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneDay<SessionMinuteLogFile>)->Unit(benchmark::kMillisecond);

template <class LogFileType> void BM_UnsyncedTailOf500Rows(benchmark::State& state) {
    auto& logs = YearOfLogs::shared();
    auto log = logs.open<LogFileType>();
    const bool events = std::is_same_v<LogFileType, EventLogFile>;
    logs.leaveUnsynced(events ? SyncedLog::events : SyncedLog::minutes,
                       events ? logs.layout.eventsURL() : logs.layout.minutesURL(), 500);
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = log->unsyncedTail().data.size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    reportMemory(state);
}
BENCHMARK(BM_UnsyncedTailOf500Rows<EventLogFile>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnsyncedTailOf500Rows<SessionMinuteLogFile>)->Unit(benchmark::kMillisecond);

// Every row decoded, offered to the transform and written to a new file (kept as it was, as
// a purge that matches nothing does), then renamed over the log.
template <class LogFileType> void BM_FullRewrite(benchmark::State& state) {
    auto log = YearOfLogs::shared().open<LogFileType>();
    for (auto _ : state) {
        log->rewrite([](const auto& row) { return std::optional(row); });
    }
    reportMemory(state);
}
BENCHMARK(BM_FullRewrite<EventLogFile>)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FullRewrite<SessionMinuteLogFile>)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
