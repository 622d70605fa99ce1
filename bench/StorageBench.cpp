// Reads and rewrites of a year of logs: the newest page of events, one day by interval, an
// unsynced tail of 500 rows, and a rewrite that changes nothing; then appends made while a
// prune or a blocklist purge rewrites three years of logs on another thread, each append
// timed on the wall clock (the worst one is what the main thread would wait; the rows are
// written on the logs' own threads). The heap and the idle thread are set up as the program
// sets them up. maxRSS shows that reads never bring a whole log into memory.

#include "Core/ErrorReporter.h"
#include "Platform/Files.h"
#include "Platform/HeapMemory.h"
#include "Platform/IdlePriority.h"
#include "Storage/BlocklistPurge.h"
#include "Storage/DerivedDayStore.h"
#include "Storage/Pruner.h"
#include "YearOfLogs.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/resource.h>
#include <thread>
#include <type_traits>
#include <unistd.h>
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

// Every row decoded and offered to the transform, which keeps it: the new file would equal
// the old one, so nothing is written and the log stays (a prune with nothing old enough).
template <class LogFileType> void BM_RewriteThatChangesNothing(benchmark::State& state) {
    auto log = YearOfLogs::shared().open<LogFileType>();
    for (auto _ : state) {
        log->rewrite([](const auto& row) { return std::optional(row); });
    }
    reportMemory(state);
}
BENCHMARK(BM_RewriteThatChangesNothing<EventLogFile>)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RewriteThatChangesNothing<SessionMinuteLogFile>)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// How long the calling thread has waited on a run queue, in milliseconds: runnable, but
// another task had the core. Zero where the kernel keeps no scheduling statistics.
class RunQueueWait {
public:
    RunQueueWait()
        : file_(FileDescriptor::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)) {}

    double milliseconds() const {
        std::array<char, 128> text{};
        const auto read = file_ ? ::pread(file_.get(), text.data(), text.size() - 1, 0) : -1;
        unsigned long long onCore = 0;
        unsigned long long waiting = 0;
        if (read <= 0 || std::sscanf(text.data(), "%llu %llu", &onCore, &waiting) != 2) {
            return 0;
        }
        return static_cast<double>(waiting) / 1e6;
    }

private:
    FileDescriptor file_;
};

// Appends one row to each log in turn, one every two milliseconds (far more often than a
// recorder does), for as long as `maintenance` rewrites three years of logs on another
// thread. Reports the worst, 99th-percentile and median append. Each append is followed by
// the same line appended to a file no log operation touches, on this thread: its worst is
// what the disk and the machine alone would make a write on the main thread wait.
// `rewritesEach`: how many log rewrites one run of `maintenance` makes.
template <class Maintenance>
void appendsDuring(benchmark::State& state, const Maintenance& maintenance, int rewritesEach) {
    auto& logs = YearOfLogs::threeYears();
    std::vector<double> waits;
    double worstUnrelated = 0;
    // An append that slept (a voluntary switch: a lock, the disk) waited for something; one
    // that was only preempted waited for a core of a busy machine.
    int slept = 0;
    double worstSlept = 0;
    double worstNotSwitched = 0;
    double worstAt = 0;
    double worst = 0;
    // The part of the worst append spent runnable without a core, and the worst append less
    // that part: what an append takes when nothing preempts it.
    double worstQueued = 0;
    double worstUnqueued = 0;
    const RunQueueWait runQueue;
    double maintenanceSeconds = 0;
    double orderSeconds = 0;
    int rewrites = 0;
    for (auto _ : state) {
        rewrites += rewritesEach;
        state.PauseTiming();
        logs.build();
        auto events = logs.open<EventLogFile>();
        auto minutes = logs.open<SessionMinuteLogFile>();
        // The launch's first read notes each log's order once (no side file yet).
        const auto noting = Clock::now();
        benchmark::DoNotOptimize(events->events(YearOfLogs::day(0)));
        benchmark::DoNotOptimize(minutes->minutes(YearOfLogs::day(0)));
        orderSeconds = milliseconds(Clock::now() - noting) / 1000;
        state.ResumeTiming();

        std::atomic<bool> running = true;
        const auto started = Clock::now();
        std::jthread worker([&] {
            maintenance(logs, *events, *minutes);
            maintenanceSeconds = milliseconds(Clock::now() - started) / 1000;
            running = false;
        });
        const Uuid session = Uuid::random();
        for (int i = 0; running; ++i) {
            const std::int64_t second = logs.years * days * secondsPerDay + i;
            rusage switchesBefore{};
            ::getrusage(RUSAGE_THREAD, &switchesBefore);
            const double queuedBefore = runQueue.milliseconds();
            const auto before = Clock::now();
            if (i % 2 == 0) {
                Event event = eventNumber(i, session);
                event.date = at(second);
                events->append(event);
            } else {
                SessionMinute minute = minuteNumber(i, session);
                minute.minuteStart = at(second);
                minutes->append(minute);
            }
            waits.push_back(milliseconds(Clock::now() - before));
            const double queued = runQueue.milliseconds() - queuedBefore;
            worstUnqueued = std::max(worstUnqueued, waits.back() - queued);
            rusage switchesAfter{};
            ::getrusage(RUSAGE_THREAD, &switchesAfter);
            if (switchesAfter.ru_nvcsw > switchesBefore.ru_nvcsw) {
                ++slept;
                worstSlept = std::max(worstSlept, waits.back());
            } else if (switchesAfter.ru_nivcsw == switchesBefore.ru_nivcsw) {
                worstNotSwitched = std::max(worstNotSwitched, waits.back());
            }
            if (waits.back() > worst) {
                worst = waits.back();
                worstQueued = queued;
                worstAt = milliseconds(before - started) / 1000;
            }
            const auto unrelated = Clock::now();
            Files::appendLine(logs.directory / "unrelated.jsonl",
                              "{\"row\":" + std::to_string(i) + "}");
            worstUnrelated = std::max(worstUnrelated, milliseconds(Clock::now() - unrelated));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::sort(waits.begin(), waits.end());
    const auto percentile = [&](double p) {
        return waits.empty() ? 0.0 : waits[static_cast<std::size_t>(p * (waits.size() - 1))];
    };
    state.counters["appends"] = static_cast<double>(waits.size());
    state.counters["rewrites"] = static_cast<double>(rewrites);
    state.counters["worstAppendMs"] = waits.empty() ? 0.0 : waits.back();
    state.counters["p99AppendMs"] = percentile(0.99);
    state.counters["medianAppendMs"] = percentile(0.5);
    state.counters["worstAppendAtSeconds"] = worstAt;
    state.counters["worstUnrelatedAppendMs"] = worstUnrelated;
    state.counters["appendsThatSlept"] = slept;
    state.counters["worstSleptAppendMs"] = worstSlept;
    state.counters["worstUnswitchedAppendMs"] = worstNotSwitched;
    state.counters["worstAppendQueuedMs"] = worstQueued;
    state.counters["worstUnqueuedAppendMs"] = worstUnqueued;
    state.counters["rewriteSeconds"] = maintenanceSeconds;
    state.counters["orderNotingSeconds"] = orderSeconds;
    reportMemory(state);
}

// The same appends with nothing else going on: what the machine itself adds.
void BM_AppendWithNothingElseGoingOn(benchmark::State& state) {
    appendsDuring(
        state,
        [](YearOfLogs&, EventStore&, SessionMinuteStore&) {
            std::this_thread::sleep_for(std::chrono::seconds(10));
        },
        0);
}
BENCHMARK(BM_AppendWithNothingElseGoingOn)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The launch's prune: two of the three years are older than the cutoff. Five prunes, each
// rewriting both logs: the worst append over ten rewrites.
void BM_AppendDuringPruneOfThreeYears(benchmark::State& state) {
    appendsDuring(
        state,
        [](YearOfLogs& logs, EventStore& events, SessionMinuteStore& minutes) {
            Pruner::prune(events, minutes, logs.layout,
                          shifted(logs.end(), -std::chrono::days(365)), Calendar::utc());
        },
        2);
}
BENCHMARK(BM_AppendDuringPruneOfThreeYears)->Unit(benchmark::kSecond)->Iterations(5)->UseRealTime();

// A blocked term that a quarter of the session starts hold: every log line is read, and the
// event log written anew.
void BM_AppendDuringPurgeOfThreeYears(benchmark::State& state) {
    appendsDuring(
        state,
        [](YearOfLogs& logs, EventStore& events, SessionMinuteStore& minutes) {
            ErrorReporter reporter({logs.directory / "reports", {}, "", nullptr, "0.2.0", "OS"});
            DerivedDayStore days(logs.directory, Calendar::utc(), reporter);
            BlocklistPurge::purge("2024/Q3", events, minutes, days);
        },
        1); // no minute belongs to a blocked session: that log is read, not written
}
BENCHMARK(BM_AppendDuringPurgeOfThreeYears)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // As the program does, so that an append's allocations meet the heap it meets there.
    HeapMemory::limitPools();
    IdlePriority::start();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
