// The activity stream over a year of logs: its first page and a reload, split into what runs
// on the main thread (the reported time) and what runs in the background.

#include "Core/ErrorReporter.h"
#include "Pages/ActivityPageModel.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualContinuousTimers.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Platform/Testing/ThreadBackgroundTasks.h"
#include "Storage/DerivedDayStore.h"
#include "Storage/PurposeOverridesFile.h"
#include "Storage/SettingsController.h"
#include "Storage/SettingsFile.h"
#include "Support/TemporaryDirectory.h"
#include "YearOfLogs.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace larkvale {
namespace {

using bench::YearOfLogs;
using Steady = std::chrono::steady_clock;

// Everything the page is built on, over the year of logs, an hour before its last midnight.
struct Stream {
    Stream()
        : events(logs.open<EventLogFile>()), minutes(logs.open<SessionMinuteLogFile>()),
          clock(logs.end() - std::chrono::hours(1)) {
        coordinator.loadToday();
        settle();
    }

    void settle() {
        do {
            background.waitUntilIdle();
        } while (mainQueue.runPending() > 0);
    }

    std::shared_ptr<ActivityPageModel> makeModel() { return makeModel(*events, *minutes); }
    std::shared_ptr<ActivityPageModel> makeModel(EventStore& eventLog,
                                                 SessionMinuteStore& minuteLog) {
        auto model = ActivityPageModel::make(
            {recorderEvents, eventLog, minuteLog, dayFiles, coordinator, settings, toasts},
            {mainQueue, background, clock, [] { return true; }});
        model->pageDidAppear();
        return model;
    }

    YearOfLogs& logs = YearOfLogs::shared();
    std::unique_ptr<EventLogFile> events;
    std::unique_ptr<SessionMinuteLogFile> minutes;
    Support::TemporaryDirectory directory;
    ErrorReporter reporter{{directory.path(), {}, "", nullptr, "bench", "bench"}};
    DerivedDayStore dayFiles{directory.path(), Calendar::utc(), reporter};
    SettingsFile settingsFile{directory.path(), reporter};
    PurposeOverridesFile overrides{directory.path()};
    ManualClock clock;
    ManualMainQueue mainQueue{clock};
    ThreadBackgroundTasks background{1};
    SettingsController settings{settingsFile, mainQueue};
    Emitter<const Event&> recorderEvents;
    ManualContinuousTimers timers{mainQueue};
    ToastCenter toasts{timers};
    DerivationCoordinator coordinator{
        *events,         *minutes,
        dayFiles,        settings,
        overrides,       recorderEvents,
        Calendar::utc(), DerivationCoordinator::Services{mainQueue, background, clock}};
};

// Main-thread and background time over a benchmark's iterations.
class Timing {
public:
    // One piece of work: `onMain` before the background runs and the results handed back
    // after it count as the main thread's.
    template <class OnMain> void measure(benchmark::State& state, Stream& stream, OnMain onMain) {
        const auto started = Steady::now();
        onMain();
        const auto asked = Steady::now();
        stream.background.waitUntilIdle();
        const auto read = Steady::now();
        while (stream.mainQueue.runPending() > 0) {
            stream.background.waitUntilIdle();
        }
        const auto shown = Steady::now();
        main_ += (asked - started) + (shown - read);
        background_ += read - asked;
        state.SetIterationTime(
            std::chrono::duration<double>((asked - started) + (shown - read)).count());
    }

    void report(benchmark::State& state, const ActivityPageModel& model) const {
        const auto perIteration = [&](Steady::duration total) {
            return std::chrono::duration<double, std::milli>(total).count() /
                   static_cast<double>(state.iterations());
        };
        state.counters["main_ms"] = perIteration(main_);
        state.counters["background_ms"] = perIteration(background_);
        state.counters["rows"] = static_cast<double>(model.totalRowCount().value());
    }

private:
    Steady::duration main_{};
    Steady::duration background_{};
};

// A model that has read `pages` pages of events.
std::shared_ptr<ActivityPageModel> pagedModel(Stream& stream, std::int64_t pages) {
    auto model = stream.makeModel();
    stream.settle();
    for (std::int64_t page = 1; page < pages; ++page) {
        model->loadMore();
        stream.settle();
    }
    return model;
}

// The first page as at launch, over logs just opened (argument 1), or again over logs that
// have read it before (0).
void FirstPage(benchmark::State& state) {
    Stream stream;
    Timing timing;
    std::shared_ptr<ActivityPageModel> model;
    std::unique_ptr<EventLogFile> events;
    std::unique_ptr<SessionMinuteLogFile> minutes;
    for (auto _ : state) {
        model.reset();
        if (state.range(0) == 1) {
            state.PauseTiming();
            events = stream.logs.open<EventLogFile>();
            minutes = stream.logs.open<SessionMinuteLogFile>();
            state.ResumeTiming();
        }
        timing.measure(state, stream, [&] {
            model = events ? stream.makeModel(*events, *minutes) : stream.makeModel();
        });
    }
    timing.report(state, *model);
}

// A blocklist change reads as many events again as the page shows: the first page, or ten.
void Reload(benchmark::State& state) {
    Stream stream;
    const auto model = pagedModel(stream, state.range(0));
    Timing timing;
    bool blocked = false;
    for (auto _ : state) {
        timing.measure(state, stream, [&] {
            // Delivered on the next turn, which starts the reload.
            if (blocked) {
                stream.settings.removeBlocklistTerm("Nothing is named this");
            } else {
                stream.settings.addBlocklistTerm("Nothing is named this");
            }
            blocked = !blocked;
            stream.mainQueue.runPending();
        });
    }
    timing.report(state, *model);
}

// Every recorded event rebuilds the whole stream on the main thread: one page, or ten.
void LiveEvent(benchmark::State& state) {
    Stream stream;
    const auto model = pagedModel(stream, state.range(0));
    Timing timing;
    Date date = stream.clock.now();
    for (auto _ : state) {
        date += std::chrono::seconds(1);
        const Event event({.id = Uuid::random(),
                           .date = date,
                           .timezone = "Europe/Berlin",
                           .kind = EventKind::sessionStart,
                           .app = "Firefox",
                           .title = "Release notes",
                           .startReason = SessionStartReason::appSwitch});
        timing.measure(state, stream, [&] { stream.recorderEvents.emit(event); });
    }
    timing.report(state, *model);
}

BENCHMARK(FirstPage)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Reload)->Arg(1)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LiveEvent)->Arg(1)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace larkvale

BENCHMARK_MAIN();
