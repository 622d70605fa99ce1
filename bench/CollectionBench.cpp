// Live collection's steady cost on the main thread, which it takes all day. The per-second
// path: one interaction poll through the sampler into the session tracker, a minute row
// leaving every sixtieth time as it does while the user works (goal: under 2 µs). The minute
// roll-over alone: a poll in the next minute, whose finished row goes to the sink with the
// settings applied and a new row begins (goal: under 50 µs).

#include "Collection/InteractionSampler.h"
#include "Collection/InteractionSource.h"
#include "CollectionInfra/SessionTracker.h"
#include "Core/AppSettings.h"
#include "Core/EventSink.h"
#include "Core/SessionMinuteSink.h"
#include "Platform/LocalTimeZone.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualMainQueue.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>

namespace {

using namespace larkvale;

class SteadyCounters final : public InteractionSource {
public:
    InteractionDeltas poll() override {
        ++polls_;
        return {.keyPresses = polls_ % 4,
                .modifierPresses = polls_ % 9 == 0 ? 1 : 0,
                .clicks = polls_ % 13 == 0 ? 1 : 0,
                .mouseDistance = 3.5,
                .pasteboardChanges = 0};
    }

private:
    std::int64_t polls_ = 0;
};

class DroppingEvents final : public EventSink {
public:
    void record(const Event&) noexcept override {}
};

class KeepingLastMinute final : public SessionMinuteSink {
public:
    void record(const SessionMinute& minute) noexcept override {
        benchmark::DoNotOptimize(minute.keyPresses);
        ++rows;
    }
    std::int64_t rows = 0;
};

// A user with a few blocklist terms and switched-off metrics: every row reads and applies them.
AppSettings settings() {
    AppSettings settings;
    settings.blocklistTerms = {"bank", "health", "private"};
    settings.disabledEventTypes = {EventType::titleChanges};
    settings.disabledContextMetrics = {ContextMetric::pasteboardChanges,
                                       ContextMetric::charactersAdded};
    return settings;
}

struct Collection {
    Collection() {
        ::setenv("TZ", "Europe/Berlin", 1);
        tracker.focusChanged(FocusFields("Xcode", "Tracker.cpp", std::nullopt, "src/Tracker.cpp"),
                             SessionStartReason::appSwitch, clock.now());
    }

    ManualClock clock{dateFromUnixSeconds(1'717'200'000)};
    ManualMainQueue queue{clock};
    LocalTimeZone zone{queue};
    DroppingEvents events;
    KeepingLastMinute minutes;
    AppSettings current = settings();
    SessionTracker tracker{"3F2504E0-4F89-11D3-9A0C-0305E82C3301",
                           [this] { return current; },
                           events,
                           minutes,
                           zone,
                           queue};
    SteadyCounters counters;
    InteractionSampler sampler{counters, tracker};
};

// One poll every `step`: a second is the running system's pace, a minute makes every poll
// a roll-over.
void interactionPolls(benchmark::State& state, Date::duration step) {
    Collection collection;
    Date at = collection.clock.now();
    for (auto _ : state) {
        at += step;
        collection.sampler.poll(at);
    }
    state.counters["rows"] = static_cast<double>(collection.minutes.rows);
}
BENCHMARK_CAPTURE(interactionPolls, perSecondPoll, std::chrono::seconds(1));
BENCHMARK_CAPTURE(interactionPolls, minuteRollOver, std::chrono::minutes(1));

// The part of each poll that asks the system: TZ, and whether the zone files in /etc changed.
void zoneLookup(benchmark::State& state) {
    Collection collection;
    for (auto _ : state) {
        benchmark::DoNotOptimize(&collection.zone.calendar());
    }
}
BENCHMARK(zoneLookup);

} // namespace

BENCHMARK_MAIN();
