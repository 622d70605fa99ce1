// Deriving one heavy day (HeavyDay.h), as the coordinator does on the main thread after
// every finished minute.

#include "Algorithm/DerivationPipeline.h"
#include "Algorithm/IncrementalDerivation.h"
#include "Core/IncrementalSessionLedger.h"
#include "Core/SessionLedger.h"
#include "HeavyDay.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using namespace larkvale;
using std::chrono::minutes;

const DerivationInput& day() {
    static const DerivationInput input = bench::heavyDay();
    return input;
}

void DeriveHeavyDay(benchmark::State& state) {
    const auto& input = day();
    const Date now = input.day.end + minutes(5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DerivationPipeline::derive(input, now));
    }
    state.counters["rows"] = static_cast<double>(input.minutes.size());
    state.counters["events"] = static_cast<double>(input.events.size());
    state.counters["sessions"] = static_cast<double>(input.sessions.size());
}

// The two halves, to see where the time goes.
void MinuteInputs(benchmark::State& state) {
    const auto& input = day();
    const Date now = input.day.end + minutes(5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DerivationPipeline::minuteInputs(input, now));
    }
}

void DeriveFromMinuteInputs(benchmark::State& state) {
    const auto& input = day();
    const auto inputs = DerivationPipeline::minuteInputs(input, input.day.end);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DerivationPipeline::derive(inputs, input.disabledMetrics));
    }
}

// Today after a minute late in the heavy day, as the coordinator derives it: the day up to
// 23:00 derived before, then again with the rows of one more minute (and back, to repeat).
void DeriveHeavyDayAgainAfterAMinute(benchmark::State& state) {
    const auto& whole = day();
    const auto upTo = [&](Date end) {
        DerivationInput input = whole;
        auto rows = whole.minutes.rows();
        auto events = whole.events.rows();
        std::erase_if(rows, [&](const auto& row) { return row.minuteStart >= end; });
        std::erase_if(events, [&](const auto& event) { return event.date >= end; });
        auto sessions = whole.sessions.rows();
        std::erase_if(sessions, [&](const auto& session) { return session.start >= end; });
        input.sessions = std::move(sessions);
        // In the blocks the coordinator shares them in.
        input.minutes = SharedRows(std::move(rows)).snapshot();
        input.events = SharedRows(std::move(events)).snapshot();
        return input;
    };
    const Date late = whole.day.start + std::chrono::hours(23);
    const DerivationInput before = upTo(late);
    const DerivationInput after = upTo(late + minutes(1));
    IncrementalDerivation derivation;
    derivation.derive(before, late);
    // The rows up to 23:00 stay, as the coordinator says of the rows it held before.
    const IncrementalDerivation::Unchanged unchanged{before.minutes.size()};
    bool ahead = false;
    for (auto _ : state) {
        ahead = !ahead;
        benchmark::DoNotOptimize(ahead ? derivation.derive(after, late + minutes(1), unchanged)
                                       : derivation.derive(before, late, unchanged));
    }
}

// Today's sessions rebuilt from the heavy day's log rows, as after every minute and event.
void RebuildHeavyDaySessions(benchmark::State& state) {
    const DayRows rows = bench::heavyDayLogRows(day());
    const Date now = day().day.end;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SessionLedger::focusSessions(rows.events, rows.minutes, now));
        benchmark::DoNotOptimize(SessionLedger::mediaSessions(rows.events, now));
    }
}

// The same sessions kept from the rebuild before, as the coordinator keeps them: one more
// minute row of the current session each time.
void KeepHeavyDaySessionsAfterAMinute(benchmark::State& state) {
    const DayRows rows = bench::heavyDayLogRows(day());
    const auto events = SharedRows(rows.events).snapshot();
    SharedRows kept(rows.minutes);
    IncrementalSessionLedger ledger;
    ledger.update(events, kept.snapshot());
    for (auto _ : state) {
        kept.push_back(rows.minutes.back());
        ledger.update(events, kept.snapshot());
        benchmark::DoNotOptimize(ledger.focusSessions().back());
    }
}

} // namespace

BENCHMARK(DeriveHeavyDay)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(MinuteInputs)->Unit(benchmark::kMillisecond);
BENCHMARK(DeriveFromMinuteInputs)->Unit(benchmark::kMillisecond);
BENCHMARK(DeriveHeavyDayAgainAfterAMinute)->Unit(benchmark::kMillisecond);
BENCHMARK(RebuildHeavyDaySessions)->Unit(benchmark::kMillisecond);
BENCHMARK(KeepHeavyDaySessionsAfterAMinute)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
