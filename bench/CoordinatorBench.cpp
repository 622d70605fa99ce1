// The coordinator's costs on the real storage files. On the main thread: one finished minute
// taken in on a heavy day (HeavyDay.h), which appends it to the session-minute log and keeps
// it, and later publishes the derivation to a subscriber (goal: under 1 ms per row). In the
// background, for each minute: the day's sessions rebuilt and the whole day derived from its
// log rows, and the day file rewritten. The history deriving 30 missing heavy days (a month's
// trends or stats after an algorithm change), storing each (goal: under 1 s). The parts that
// are not the coordinator's own, the day file write and the log reads, are measured alone.

#include "Algorithm/DerivationPipeline.h"
#include "HeavyDay.h"
#include "Pages/Support/DayDerivation.h"
#include "Pages/Support/DerivationCoordinator.h"
#include "Platform/ConnectionBag.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Platform/Testing/ThreadBackgroundTasks.h"
#include "Storage/SettingsController.h"
#include "StorageDirectory.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <ranges>
#include <vector>

namespace {

using namespace larkvale;
using std::chrono::hours;
using std::chrono::minutes;

const Calendar& berlin() {
    static const Calendar calendar("Europe/Berlin", 2, 4);
    return calendar;
}

// The coordinator's storage directory, in Berlin.
struct Storage : bench::StorageDirectory {
    Storage() : StorageDirectory(berlin()) {}
};

void MinuteIntake(benchmark::State& state) {
    const DerivationInput heavy = bench::heavyDay();
    const DayRows rows = bench::heavyDayLogRows(heavy);
    // Again the day's last minute (its rows add up): the whole day stays to be derived.
    const SessionMinute last =
        *std::ranges::find_if(rows.minutes | std::views::reverse, [&](const auto& minute) {
            return heavy.day.contains(minute.minuteStart);
        });
    Storage storage;
    storage.store(rows);

    ManualClock clock(heavy.day.end - std::chrono::seconds(30));
    ManualMainQueue mainQueue(clock);
    ThreadBackgroundTasks background(1);
    SettingsController settings(storage.settingsFile, mainQueue);
    const Emitter<const Event&> recorderEvents;
    DerivationCoordinator coordinator(storage.eventLog, storage.minuteLog, storage.dayFiles,
                                      settings, storage.overrides, recorderEvents, berlin(),
                                      {mainQueue, background, clock});
    const auto settle = [&] {
        do {
            background.waitUntilIdle();
        } while (mainQueue.runPending() > 0);
    };
    coordinator.loadToday();
    settle();

    // A page model's share of the work: it reads what is published, and holds today's
    // minutes and sessions as the pages do.
    std::size_t seen = 0;
    ConnectionBag views;
    auto heldMinutes = coordinator.todayMinutes().snapshot();
    auto heldSessions = coordinator.todaySessions().snapshot();
    views.add(coordinator.todayMinutes().changed.connect([&](const auto& v) {
        seen += v.rows.size();
        heldMinutes = coordinator.todayMinutes().snapshot();
    }));
    views.add(coordinator.todaySessions().changed.connect([&](const auto& v) {
        seen += v.rows.size();
        heldSessions = coordinator.todaySessions().snapshot();
    }));
    views.add(coordinator.todayBucketsChanged().connect(
        [&](const ListChange&) { seen += coordinator.todayBuckets().size(); }));
    views.add(coordinator.meters().changed.connect([&](const auto&) { ++seen; }));

    using Clock = std::chrono::steady_clock;
    Clock::duration intake{};
    Clock::duration publish{};
    Clock::duration elsewhere{};
    for (auto _ : state) {
        // On the main thread: the row is stored, kept and handed to the background.
        const auto started = Clock::now();
        coordinator.record(last);
        const auto recorded = Clock::now();
        background.waitUntilIdle();
        const auto derived = Clock::now();
        // On the main thread again: the result is published to the page model.
        mainQueue.runPending();
        const auto published = Clock::now();
        intake += recorded - started;
        elsewhere += derived - recorded;
        publish += published - derived;
        state.SetIterationTime(
            std::chrono::duration<double>((recorded - started) + (published - derived)).count());
    }
    benchmark::DoNotOptimize(seen);
    const auto perRow = [&](Clock::duration total) {
        return std::chrono::duration<double, std::milli>(total).count() /
               static_cast<double>(state.iterations());
    };
    state.counters["intake_ms"] = perRow(intake);
    state.counters["publish_ms"] = perRow(publish);
    state.counters["background_ms"] = perRow(elsewhere);
    state.counters["rows"] = static_cast<double>(coordinator.todayBuckets().rows().size());
    state.counters["events"] = static_cast<double>(rows.events.size());
    state.counters["minutes"] = static_cast<double>(coordinator.todayMinutes().value().size());
}

// What the background does for each minute: the day's sessions rebuilt from its log rows,
// then the whole day derived from them (the purpose overrides read and laid over the shipped
// table, as every derivation does).
void DeriveHeavyDayFromLogRows(benchmark::State& state) {
    const DerivationInput heavy = bench::heavyDay();
    const DayRows rows = bench::heavyDayLogRows(heavy);
    Storage storage;
    ManualClock clock{Date{}};
    ManualMainQueue mainQueue{clock};
    SettingsController settings{storage.settingsFile, mainQueue};
    const DayDerivation history{storage.eventLog,  storage.minuteLog,           storage.dayFiles,
                                storage.overrides, settings.settingsProvider(), berlin()};
    const Date now = heavy.day.end + minutes(5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(history.derive(heavy.day, rows, now));
    }
    state.counters["events"] = static_cast<double>(rows.events.size());
    state.counters["rows"] = static_cast<double>(rows.minutes.size());
}

// The intake's write alone: the gap between its time and its CPU time is the wait for the
// disk to confirm the file.
void SaveHeavyDay(benchmark::State& state) {
    const DerivationInput heavy = bench::heavyDay();
    const auto derived = DerivationPipeline::derive(heavy, heavy.day.end);
    Storage storage;
    for (auto _ : state) {
        storage.dayFiles.save(derived, heavy.day.start);
    }
}

// 31 heavy days in the logs, built once: the first lends its evening to the 30 after it.
struct MonthOfDays {
    static constexpr int missingDays = 30;

    static MonthOfDays& shared() {
        static MonthOfDays month;
        return month;
    }

    MonthOfDays() {
        for (int index = 0; index <= missingDays; ++index) {
            const DerivationInput heavy = bench::heavyDay(index);
            storage.store(bench::heavyDayLogRows(heavy));
            if (index > 0) {
                days.push_back(heavy.day);
            }
        }
    }

    Storage storage;
    std::vector<DateInterval> days;
    ManualClock clock{Date{}};
    ManualMainQueue mainQueue{clock};
    SettingsController settings{storage.settingsFile, mainQueue};
    const DayDerivation history{storage.eventLog,  storage.minuteLog,           storage.dayFiles,
                                storage.overrides, settings.settingsProvider(), berlin()};
};

void DeriveMissingDays(benchmark::State& state) {
    auto& month = MonthOfDays::shared();
    const Date now = month.days.back().end + hours(12);
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& day : month.days) {
            month.storage.dayFiles.save({}, day.start); // missing again
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(month.history.minutesForDays(month.days, now));
    }
    state.counters["days"] = MonthOfDays::missingDays;
}

// The part of it that reads the logs.
void ReadMissingDaysRows(benchmark::State& state) {
    auto& month = MonthOfDays::shared();
    const DateInterval window{month.days.front().start, month.days.back().end};
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = month.storage.eventLog.events(month.history.eventWindow(window)).size() +
               month.storage.minuteLog.minutes(window).size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

} // namespace

BENCHMARK(MinuteIntake)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(200)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(DeriveHeavyDayFromLogRows)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(SaveHeavyDay)->Unit(benchmark::kMillisecond);
BENCHMARK(DeriveMissingDays)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadMissingDaysRows)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
