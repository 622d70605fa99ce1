// The Activity page over a heavy day of 2,000 events with 20 pages loaded: what one event
// arriving, and one keystroke in the search, cost on the main thread from the model's
// update through the table's edits to the page's changed parts painted into the window's
// backing store. Goals with the page: one event under 0.5 ms, one keystroke under 3 ms
// (the median; the worst of the run is reported beside it).
//
// Frames are painted at the display scale of QT_SCALE_FACTOR, 2 unless set.

#include "Components/Testing/FakeViewEnvironment.h"
#include "Components/ToastCenter.h"
#include "Components/Views/DataTable.h"
#include "Components/Views/SearchField.h"
#include "Core/ErrorReporter.h"
#include "Core/Testing/InMemoryEventStore.h"
#include "Core/Testing/InMemoryPurposeOverrideStore.h"
#include "Core/Testing/InMemorySessionMinuteStore.h"
#include "Core/Testing/InMemorySettingsStore.h"
#include "HeavyDay.h"
#include "Pages/ActivityPageModel.h"
#include "Pages/Support/DerivationCoordinator.h"
#include "Pages/Views/ActivityPage.h"
#include "PaintingMain.h"
#include "Platform/Testing/InlineBackgroundTasks.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualContinuousTimers.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Storage/DerivedDayStore.h"
#include "Storage/SettingsController.h"
#include "Support/TemporaryDirectory.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <memory>
#include <valgrind/callgrind.h>
#include <vector>

namespace larkvale {
namespace {

const Calendar berlin("Europe/Berlin", 2, 4);

// The heavy day in the logs, an hour before its midnight, with the page shown.
struct ShownDay {
    // `loaded`: the model made and 20 pages read, then the page shown when `withPage`.
    explicit ShownDay(bool withPage = true, bool loaded = true) {
        DerivationInput day = bench::heavyDay();
        clock.set(day.day.end - std::chrono::hours(1));
        // Each session opened by its own start event, named as the session is, so that its
        // minutes and the search find it.
        auto dayEvents = day.events.rows();
        std::erase_if(dayEvents,
                      [](const Event& event) { return event.kind == EventKind::sessionStart; });
        for (const FocusSession& session : day.sessions) {
            dayEvents.push_back(Event({.id = session.id,
                                       .date = session.start,
                                       .timezone = "Europe/Berlin",
                                       .kind = EventKind::sessionStart,
                                       .app = session.fields.app,
                                       .title = session.fields.title,
                                       .urlHost = session.fields.urlHost,
                                       .startReason = SessionStartReason::appSwitch}));
        }
        // The log holds them as they were recorded.
        std::ranges::stable_sort(dayEvents, {}, &Event::date);
        for (const Event& event : dayEvents) {
            events.append(event);
        }
        for (const SessionMinute& minute : day.minutes) {
            minutes.append(minute);
        }
        coordinator.loadToday();
        settle();
        if (loaded) {
            load(withPage);
        }
    }

    void load(bool withPage) {
        model = ActivityPageModel::make(
            {recorded, events, minutes, dayFiles, coordinator, settings, toasts},
            {mainQueue, background, clock, [] { return true; }});
        // On screen from the start, as when the window is open while the pages are read.
        model->pageDidAppear();
        settle();
        for (int read = 1; read < 20; ++read) {
            model->loadMore();
            settle();
        }
        if (!withPage) {
            return;
        }
        page = std::make_unique<ActivityPage>(model, environment);
        page->resize(1040, 760);
        page->show();
        QApplication::processEvents();
        page->repaint();
    }

    void settle() {
        while (mainQueue.runPending() > 0) {
        }
    }

    Support::TemporaryDirectory directory;
    ErrorReporter reporter{{directory.path(), {}, "", nullptr, "bench", "bench"}};
    InMemoryEventStore events;
    InMemorySessionMinuteStore minutes;
    DerivedDayStore dayFiles{directory.path(), berlin, reporter};
    InMemoryPurposeOverrideStore overrides;
    InMemorySettingsStore settingsStore;
    ManualClock clock;
    ManualMainQueue mainQueue{clock};
    InlineBackgroundTasks background;
    SettingsController settings{settingsStore, mainQueue};
    Emitter<const Event&> recorded;
    ManualContinuousTimers timers{mainQueue};
    ToastCenter toasts{timers};
    DerivationCoordinator coordinator{
        events,    minutes,
        dayFiles,  settings,
        overrides, recorded,
        berlin,    DerivationCoordinator::Services{mainQueue, background, clock}};
    FakeViewEnvironment environment;
    std::shared_ptr<ActivityPageModel> model;
    std::unique_ptr<ActivityPage> page;
};

// Each iteration's time on the wall clock and on this thread's CPU clock (which a loaded
// machine inflates less), reported as the median and the worst of the run.
class IterationTimes {
public:
    void start() {
        CALLGRIND_TOGGLE_COLLECT;
        wall_ = std::chrono::steady_clock::now();
        cpu_ = threadCpu();
    }
    void stop() {
        CALLGRIND_TOGGLE_COLLECT;
        walls_.push_back(milliseconds(std::chrono::steady_clock::now() - wall_));
        cpus_.push_back(milliseconds(threadCpu() - cpu_));
    }
    void report(benchmark::State& state) {
        for (auto& [name, times] : {std::pair{"", &walls_}, std::pair{"cpu", &cpus_}}) {
            std::ranges::sort(*times);
            const auto at = [&](double share) {
                return times->empty() ? 0.0
                                      : (*times)[static_cast<std::size_t>(
                                            share * static_cast<double>(times->size() - 1))];
            };
            const std::string prefix = name;
            state.counters[prefix + (prefix.empty() ? "medianMs" : "MedianMs")] = at(0.5);
            state.counters[prefix + (prefix.empty() ? "p90Ms" : "P90Ms")] = at(0.9);
            state.counters[prefix + (prefix.empty() ? "worstMs" : "WorstMs")] = at(1);
        }
    }

private:
    static std::chrono::nanoseconds threadCpu() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    }
    template <class Duration> static double milliseconds(Duration duration) {
        return std::chrono::duration<double, std::milli>(duration).count();
    }

    std::chrono::steady_clock::time_point wall_;
    std::chrono::nanoseconds cpu_{};
    std::vector<double> walls_;
    std::vector<double> cpus_;
};

void report(benchmark::State& state, const ShownDay& shown) {
    state.counters["rows"] = static_cast<double>(shown.model->rows().value().size());
    if (!shown.page) {
        return;
    }
    state.counters["built"] = static_cast<double>(shown.page->table().builtRowCount());
    state.counters["created"] = static_cast<double>(shown.page->table().lastUpdate().created);
}

// An application switch recorded: a new row on top, the rest kept. Argument 0: the model
// alone, for comparison; 1: the page as well.
void liveEvent(benchmark::State& state) {
    ShownDay shown(state.range(0) == 1);
    Date date = shown.clock.now();
    IterationTimes times;
    for (auto _ : state) {
        times.start();
        date += std::chrono::seconds(1);
        shown.recorded.emit(Event({.id = Uuid::random(),
                                   .date = date,
                                   .timezone = "Europe/Berlin",
                                   .kind = EventKind::sessionStart,
                                   .app = "Firefox",
                                   .title = "Release notes",
                                   .startReason = SessionStartReason::appSwitch}));
        shown.settle();
        QApplication::processEvents();
        times.stop();
    }
    times.report(state);
    report(state, shown);
}
BENCHMARK(liveEvent)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The model made, 20 pages read one after the other (each rebuilding the stream), and with
// argument 1 the page built and painted over the 1,561 rows.
void initialLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<ShownDay>(false, false);
        state.ResumeTiming();
        shown->load(state.range(0) == 1);
        state.PauseTiming();
        shown.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(initialLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One character typed into the search and taken out again, alternately: "a" narrows the
// day to the sessions whose stored names hold it. Argument 0: the model's filters set
// alone, for comparison; 1: typed into the page's field.
void searchKeystroke(benchmark::State& state) {
    const bool withPage = state.range(0) == 1;
    ShownDay shown(withPage);
    bool typed = false;
    IterationTimes times;
    for (auto _ : state) {
        times.start();
        if (withPage) {
            QLineEdit& field = shown.page->searchField().field();
            QTest::keyClick(&field, typed ? Qt::Key_Backspace : Qt::Key_A);
        } else {
            ActivityFilters filters = shown.model->filters().value();
            filters.searchText = std::string(typed ? 0 : 1, 'a');
            shown.model->setFilters(std::move(filters));
        }
        typed = !typed;
        shown.settle();
        QApplication::processEvents();
        times.stop();
    }
    times.report(state);
    report(state, shown);
}
BENCHMARK(searchKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace larkvale

int main(int argc, char** argv) {
    return larkvale::runWidgetBenchmarks(argc, argv);
}
