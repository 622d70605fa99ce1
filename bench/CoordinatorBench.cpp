// The coordinator's two costs on the real storage files. On the main thread: one finished
// minute taken in on a heavy day (HeavyDay.h), which appends it to the session-minute log,
// derives the whole day again, rewrites the day file and publishes the results to a
// subscriber (goal: under 10 ms). In the background: the history deriving 30 missing heavy
// days from one read of each log (a month's trends or stats after an algorithm change),
// storing each (goal: under 1 s). The two parts that are not the coordinator's own, the day
// file write and the log reads, are measured alone beside them.

#include "Algorithm/DerivationPipeline.h"
#include "Core/ErrorReporter.h"
#include "HeavyDay.h"
#include "Pages/Support/DayDerivation.h"
#include "Pages/Support/DerivationCoordinator.h"
#include "Platform/ConnectionBag.h"
#include "Platform/Testing/InlineBackgroundTasks.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Storage/DerivedDayStore.h"
#include "Storage/EventLogFile.h"
#include "Storage/PurposeOverridesFile.h"
#include "Storage/SessionMinuteLogFile.h"
#include "Storage/SettingsController.h"
#include "Storage/SettingsFile.h"
#include "Storage/SyncStateFile.h"
#include "Support/TemporaryDirectory.h"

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

// The kinds a media session starts and stops with.
struct MediaKinds {
    EventKind start;
    EventKind stop;
};

MediaKinds mediaKinds(MediaStream stream) {
    switch (stream) {
    case MediaStream::audioOutput:
        return {EventKind::audioOutputStart, EventKind::audioOutputStop};
    case MediaStream::audioInput:
        return {EventKind::audioInputStart, EventKind::audioInputStop};
    case MediaStream::video:
        return {EventKind::videoStart, EventKind::videoStop};
    }
    return {EventKind::audioOutputStart, EventKind::audioOutputStop};
}

Event eventOf(const Uuid& id, Date date, EventKind kind, const FocusFields& fields = {},
              std::optional<Uuid> session = std::nullopt,
              std::optional<SessionStartReason> startReason = std::nullopt,
              std::optional<SessionEndReason> endReason = std::nullopt, bool isBlocked = false) {
    return Event(id, date, "Europe/Berlin", kind, fields.app, fields.title, fields.urlHost,
                 fields.documentPath, session, startReason, endReason, isBlocked);
}

// The rows the logs hold for a heavy day: each focus session's start (carrying its focus)
// and end, each media session's start and stop, the day's absences; in date order.
DayRows logRows(const DerivationInput& day) {
    DayRows rows{{}, day.minutes};
    for (const auto& session : day.sessions) {
        rows.events.push_back(eventOf(session.id, session.start, EventKind::sessionStart,
                                      session.fields, std::nullopt, session.startReason,
                                      std::nullopt, session.isBlocked));
        if (session.end) {
            rows.events.push_back(eventOf(Uuid::random(), *session.end, EventKind::sessionEnd, {},
                                          session.id, std::nullopt, SessionEndReason::focusChange));
        }
    }
    for (const auto& media : day.mediaSessions) {
        const auto kinds = mediaKinds(media.stream);
        const FocusFields app(media.app, std::nullopt, std::nullopt, std::nullopt);
        rows.events.push_back(eventOf(media.id, media.start, kinds.start, app));
        if (media.end) {
            rows.events.push_back(eventOf(Uuid::random(), *media.end, kinds.stop, app));
        }
    }
    for (const auto& event : day.events) {
        if (event.kind != EventKind::sessionStart && event.kind != EventKind::audioOutputStart) {
            rows.events.push_back(event);
        }
    }
    std::ranges::stable_sort(rows.events, {}, &Event::date);
    std::ranges::stable_sort(rows.minutes, {}, &SessionMinute::minuteStart);
    return rows;
}

// A storage directory with every store the coordinator reaches, as the composition root
// builds them.
struct Storage {
    Storage()
        : reporter({directory.path(), {}, "", nullptr, "bench", "bench"}),
          syncState(directory.path()),
          eventLog(directory.path(), 65536, syncState, [](auto, auto, auto) {}),
          minuteLog(
              directory.path(), 65536, syncState, [](auto, auto, auto) {},
              [] { return "Europe/Berlin"; }),
          dayFiles(directory.path(), berlin(), reporter), settingsFile(directory.path(), reporter),
          overrides(directory.path()) {}

    void store(const DayRows& rows) {
        for (const auto& event : rows.events) {
            eventLog.append(event);
        }
        for (const auto& minute : rows.minutes) {
            minuteLog.append(minute);
        }
    }

    Support::TemporaryDirectory directory;
    ErrorReporter reporter;
    SyncStateFile syncState;
    EventLogFile eventLog;
    SessionMinuteLogFile minuteLog;
    DerivedDayStore dayFiles;
    SettingsFile settingsFile;
    PurposeOverridesFile overrides;
};

void MinuteIntake(benchmark::State& state) {
    const DerivationInput heavy = bench::heavyDay();
    const DayRows rows = logRows(heavy);
    // Again the day's last minute (its rows add up): the whole day stays to be derived.
    const SessionMinute last =
        *std::ranges::find_if(rows.minutes | std::views::reverse, [&](const auto& minute) {
            return heavy.day.contains(minute.minuteStart);
        });
    Storage storage;
    storage.store(rows);

    ManualClock clock(heavy.day.end - std::chrono::seconds(30));
    ManualMainQueue mainQueue(clock);
    InlineBackgroundTasks background;
    SettingsController settings(storage.settingsFile, mainQueue);
    const Signal<const Event&> recorderEvents;
    DerivationCoordinator coordinator(storage.eventLog, storage.minuteLog, storage.dayFiles,
                                      settings, storage.overrides, recorderEvents, berlin(),
                                      {mainQueue, background, clock});
    coordinator.loadToday();
    mainQueue.runPending();

    // A page model's share of the work: it reads what is published.
    std::size_t seen = 0;
    ConnectionBag views;
    views.add(coordinator.todayMinutes().changed.connect([&](const auto& v) { seen += v.size(); }));
    views.add(
        coordinator.todaySessions().changed.connect([&](const auto& v) { seen += v.size(); }));
    views.add(coordinator.todayBuckets().changed.connect([&](const auto& v) { seen += v.size(); }));
    views.add(coordinator.meters().changed.connect([&](const auto&) { ++seen; }));

    for (auto _ : state) {
        coordinator.record(last);
    }
    benchmark::DoNotOptimize(seen);
    state.counters["rows"] = static_cast<double>(coordinator.todayBuckets().value().size());
    state.counters["events"] = static_cast<double>(rows.events.size());
    state.counters["minutes"] = static_cast<double>(coordinator.todayMinutes().value().size());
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
            storage.store(logRows(heavy));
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

BENCHMARK(MinuteIntake)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(SaveHeavyDay)->Unit(benchmark::kMillisecond);
BENCHMARK(DeriveMissingDays)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadMissingDaysRows)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
