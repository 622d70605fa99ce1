// Uploading a year of backlog (about 1,050,000 rows across both logs) to the loopback
// backend, which only counts the rows, so the figures are the client's: reading the tails a
// piece at a time, decoding, building the wire rows, encoding the requests and sending them.
// The cycle runs inline on the benchmark's thread: its CPU time is the client's alone, and
// "rowsPerSecond" is measured against it. maxRSS shows that memory follows a piece of the
// log, not the log (about 400 MB on disk).

#include "AppUpdateControl/UpdateControl.h"
#include "Core/ErrorReporter.h"
#include "OAuth/LarkvaleConnection.h"
#include "Platform/CurlHttpTransport.h"
#include "Platform/Testing/InMemoryCredentialStore.h"
#include "Platform/Testing/InlineBackgroundTasks.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Platform/Testing/ManualNetworkAvailability.h"
#include "Platform/Testing/RecordingBrowserOpener.h"
#include "Support/SyncBackend.h"
#include "Support/TestBackend.h"
#include "Sync/SyncManager.h"
#include "YearOfLogs.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

using namespace larkvale;
using namespace larkvale::bench;

constexpr const char* token = "tok-bench";

void BM_UploadAYearOfBacklog(benchmark::State& state) {
    auto& logs = YearOfLogs::shared();
    TestBackend backend;
    backend.stopRecording();
    SyncBackend syncBackend(backend, token);
    syncBackend.countRowsOnly();
    const Environment environment{{"BACKEND_URL", backend.baseURL()}};
    const auto http = std::make_shared<CurlHttpTransport>();
    ErrorReporter reporter({logs.directory / "reports", environment, "", http, "0.2.0", "OS"});
    ManualClock clock;
    ManualMainQueue mainQueue(clock);
    InlineBackgroundTasks tasks;
    ManualNetworkAvailability network;
    InMemoryCredentialStore store;
    store.save(LarkvaleConnection::tokenAccount, token);
    RecordingBrowserOpener browser;
    LarkvaleConnection connection(
        logs.layout.tokenURL(),
        {store, browser, tasks, mainQueue, reporter, environment, "", "larkvale-bench", http});
    UpdateControl updateControl("0.2.0");
    auto events = logs.open<EventLogFile>();
    auto minutes = logs.open<SessionMinuteLogFile>();
    SyncManager sync(*events, *minutes, connection, updateControl,
                     {mainQueue, tasks, clock, network, reporter, "0.2.0", environment, "", http,
                      SyncManager::defaultTailPieceBytes, [] { return "UTC"; }});

    std::int64_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        logs.syncState.save(SyncState{}); // everything unsent again
        state.ResumeTiming();
        sync.syncNow();
        mainQueue.runPending();
        if (sync.lastError().value()) {
            state.SkipWithError(sync.lastError().value()->c_str());
            return;
        }
        rows = sync.lastSyncedCount().value() + sync.lastSyncedMinuteCount().value();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["rowsPerSecond"] = benchmark::Counter(
        static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["logMB"] =
        static_cast<double>(std::filesystem::file_size(logs.layout.eventsURL()) +
                            std::filesystem::file_size(logs.layout.minutesURL())) /
        (1024.0 * 1024.0);
    reportMemory(state);
}
// Once on CPU time (the client's work), once on the wall clock (with the server's).
BENCHMARK(BM_UploadAYearOfBacklog)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_UploadAYearOfBacklog)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
