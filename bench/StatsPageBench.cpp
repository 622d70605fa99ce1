// The stats page over a year of stored day files (365 heavy days, every minute of each at the
// computer): how long a change of period takes until the page is complete, with the day
// files read on a real background thread, and the longest single piece of main-thread work
// on the way (goal: complete under 150 ms, no main-thread piece over 16 ms).
//
// The stats page offers a day, a week and a month, so a year is looked at as the month range
// switched to and then paged back through the twelve months, each read once.

#include "Algorithm/DayBoundaries.h"
#include "Algorithm/DerivationPipeline.h"
#include "Algorithm/TrendsCalculator.h"
#include "Core/AppSettings.h"
#include "HeavyDay.h"
#include "Pages/StatsPageModel.h"
#include "Pages/Support/DayDerivation.h"
#include "Pages/TrendPeriods.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Platform/Testing/ThreadBackgroundTasks.h"
#include "StorageDirectory.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

namespace {

using namespace larkvale;
using Clock = std::chrono::steady_clock;

const Calendar& berlin() {
    static const Calendar calendar("Europe/Berlin", 2, 4);
    return calendar;
}

// The heavy day's minutes moved onto `day`; a 23-hour day leaves its last hour out.
std::vector<DerivedMinute> movedTo(const std::vector<DerivedMinute>& heavy, Date heavyStart,
                                   const DateInterval& day) {
    std::vector<DerivedMinute> moved;
    moved.reserve(heavy.size());
    for (DerivedMinute minute : heavy) {
        minute.minuteStart = day.start + (minute.minuteStart - heavyStart);
        if (day.contains(minute.minuteStart)) {
            moved.push_back(std::move(minute));
        }
    }
    return moved;
}

// 365 stored days before today, today at noon on the 31st of December 2024.
struct YearOfDayFiles : bench::StorageDirectory {
    YearOfDayFiles() : StorageDirectory(berlin()) {
        const DerivationInput input = bench::heavyDay();
        const std::vector<DerivedMinute> heavy = DerivationPipeline::derive(input, input.day.end);
        const DateInterval today = DayBoundaries::day(now, berlin());
        for (int back = 365; back >= 1; --back) {
            const DateInterval day = DayBoundaries::day(
                *berlin().adding(CalendarUnit::day, -back, today.start), berlin());
            dayFiles.save(movedTo(heavy, input.day.start, day), day.start);
        }
        std::vector<DerivedMinute> sofar = movedTo(heavy, input.day.start, today);
        std::erase_if(sofar,
                      [this](const DerivedMinute& minute) { return minute.minuteStart >= now; });
        todayMinutes.assign(std::move(sofar));
    }

    const Date now = *berlin().date({.year = 2024, .month = 12, .day = 31, .hour = 12});
    ListPublisher<DerivedMinute> todayMinutes;
    Publisher<AppSettings> settings;
    std::shared_ptr<const DayDerivation> history = std::make_shared<DayDerivation>(
        eventLog, minuteLog, dayFiles, overrides, [] { return AppSettings(); }, berlin());
};

struct Page;
void warmUp(YearOfDayFiles& stored);

// Made once, and one month shown once on a page of its own, so that what a process does
// once (formatters, zone data) is not counted against a switch.
YearOfDayFiles& year() {
    static YearOfDayFiles stored;
    static const bool warm = (warmUp(stored), true);
    (void)warm;
    return stored;
}

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Times one step of the page until it is complete: the call on the main thread, then each
// result handed back, until no read is left.
struct Run {
    double totalMs = 0;
    double longestMainMs = 0;
    double mainMs = 0;
};

template <class Step>
void measure(Run& run, ManualMainQueue& mainQueue, ThreadBackgroundTasks& background,
             const StatsPageModel& model, Step step) {
    const auto started = Clock::now();
    // Main-thread pieces in the thread's CPU time: on a shared machine the wall clock would
    // count the time others' work held the core.
    const auto timed = [&](auto work) {
        const double from = threadCpuMs();
        work();
        const double ms = threadCpuMs() - from;
        run.mainMs += ms;
        run.longestMainMs = std::max(run.longestMainMs, ms);
    };
    timed(step);
    while (model.isLoading().value()) {
        background.waitUntilIdle();
        timed([&] { mainQueue.runPending(); });
    }
    run.totalMs += std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

void report(benchmark::State& state, const Run& run) {
    state.counters["longest_main_ms"] = run.longestMainMs;
    state.counters["main_ms"] = benchmark::Counter(run.mainMs, benchmark::Counter::kAvgIterations);
}

// A page seen for the first time this run: nothing read yet, today on screen.
struct Page {
    explicit Page(YearOfDayFiles& stored)
        : clock(stored.now), mainQueue(clock),
          model(StatsPageModel::create({stored.todayMinutes, stored.history}, stored.settings,
                                       {mainQueue, background, clock})) {
        model->pageDidAppear();
    }

    ManualClock clock;
    ManualMainQueue mainQueue;
    ThreadBackgroundTasks background{1};
    std::shared_ptr<StatsPageModel> model;
};

void warmUp(YearOfDayFiles& stored) {
    Page page(stored);
    Run run;
    measure(run, page.mainQueue, page.background, *page.model,
            [&] { page.model->setRange(TrendRange::month); });
}

void SwitchToMonth(benchmark::State& state) {
    YearOfDayFiles& stored = year();
    Run run;
    for (auto _ : state) {
        Page page(stored);
        const Run before = run;
        measure(run, page.mainQueue, page.background, *page.model,
                [&] { page.model->setRange(TrendRange::month); });
        state.SetIterationTime((run.totalMs - before.totalMs) / 1000);
    }
    report(state, run);
}

void SwitchToMonthThenPageBackThroughTheYear(benchmark::State& state) {
    YearOfDayFiles& stored = year();
    Run run;
    double longestSwitchMs = 0;
    for (auto _ : state) {
        Page page(stored);
        const Run before = run;
        double previous = run.totalMs;
        measure(run, page.mainQueue, page.background, *page.model,
                [&] { page.model->setRange(TrendRange::month); });
        longestSwitchMs = std::max(longestSwitchMs, run.totalMs - previous);
        for (int month = 1; month < 12; ++month) {
            previous = run.totalMs;
            measure(run, page.mainQueue, page.background, *page.model,
                    [&] { page.model->goBack(); });
            longestSwitchMs = std::max(longestSwitchMs, run.totalMs - previous);
        }
        state.SetIterationTime((run.totalMs - before.totalMs) / 1000);
    }
    report(state, run);
    state.counters["longest_switch_ms"] = longestSwitchMs;
}

// Back to months already read: no read, the main thread alone.
void ReturnToAMonthAlreadyRead(benchmark::State& state) {
    YearOfDayFiles& stored = year();
    Page page(stored);
    Run warm;
    measure(warm, page.mainQueue, page.background, *page.model,
            [&] { page.model->setRange(TrendRange::month); });
    measure(warm, page.mainQueue, page.background, *page.model, [&] { page.model->goBack(); });
    Run run;
    for (auto _ : state) {
        const Run before = run;
        measure(run, page.mainQueue, page.background, *page.model,
                [&] { page.model->goForward(); });
        measure(run, page.mainQueue, page.background, *page.model, [&] { page.model->goBack(); });
        state.SetIterationTime((run.totalMs - before.totalMs) / 2000);
    }
    report(state, run);
}

// The reading alone, as the page's reader does it in the background for the month.
void ReadTheMonthsDayFiles(benchmark::State& state) {
    YearOfDayFiles& stored = year();
    const DateInterval month = TrendsCalculator::period(TrendRange::month, stored.now, berlin());
    std::vector<DateInterval> days;
    for (const Date day : TrendPeriods::dayStarts(month, berlin())) {
        if (day < berlin().startOfDay(stored.now)) {
            days.push_back(DayBoundaries::day(day, berlin()));
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(stored.history->minutesForDays(days, stored.now));
    }
    state.counters["days"] = static_cast<double>(days.size());
}

} // namespace

BENCHMARK(ReadTheMonthsDayFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(SwitchToMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(SwitchToMonthThenPageBackThroughTheYear)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(ReturnToAMonthAlreadyRead)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
