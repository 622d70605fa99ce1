// A year of history with no day files (after an algorithm change, or after a purge removed
// them): the history reads the year of logs (YearOfLogs.h), derives every day and writes its
// file, as the trends and stats pages ask for a year. Goal: under 4 s, and the process's peak
// memory under 130 MB, the year's derived minutes that are handed back included.
//
// Its own program, so the peak memory is this work's alone.

#include "Core/ErrorReporter.h"
#include "Pages/Support/DayDerivation.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Storage/DerivedDayStore.h"
#include "Storage/PurposeOverridesFile.h"
#include "Storage/SettingsController.h"
#include "Storage/SettingsFile.h"
#include "YearOfLogs.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <vector>

namespace {

using namespace larkvale;
using namespace larkvale::bench;

const Calendar& berlin() {
    static const Calendar calendar("Europe/Berlin", 2, 4);
    return calendar;
}

void YearOfMissingHistory(benchmark::State& state) {
    auto& logs = YearOfLogs::shared();
    auto events = logs.open<EventLogFile>();
    auto minutes = logs.open<SessionMinuteLogFile>();
    ErrorReporter reporter({logs.directory, {}, "", nullptr, "bench", "bench"});
    DerivedDayStore dayFiles(logs.directory, berlin(), reporter);
    SettingsFile settingsFile(logs.directory, reporter);
    PurposeOverridesFile overrides(logs.directory);
    ManualClock clock{Date{}};
    ManualMainQueue mainQueue{clock};
    SettingsController settings(settingsFile, mainQueue);
    const DayDerivation history(*events, *minutes, dayFiles, overrides, settings.settingsProvider(),
                                berlin());

    // The calendar days of the logs' year.
    std::vector<DateInterval> days;
    Date start = berlin().startOfDay(YearOfLogs::day(0).start + std::chrono::hours(12));
    for (int i = 0; i < larkvale::bench::days; ++i) {
        days.push_back(*berlin().dayInterval(start));
        start = days.back().end;
    }
    const Date now = days.back().end + std::chrono::hours(12);

    std::size_t derived = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dayFiles.derivedDirectory());
        std::filesystem::create_directories(dayFiles.derivedDirectory());
        state.ResumeTiming();
        const auto year = history.minutesForDays(days, now);
        derived = 0;
        for (const auto& day : year) {
            derived += day.minutes.size();
        }
    }
    state.counters["days"] = static_cast<double>(days.size());
    state.counters["minutes"] = static_cast<double>(derived);
    reportMemory(state);
}

} // namespace

BENCHMARK(YearOfMissingHistory)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
