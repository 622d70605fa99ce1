// Deriving one heavy day (HeavyDay.h), as the coordinator does on the main thread after
// every finished minute.

#include "Algorithm/DerivationPipeline.h"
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

} // namespace

BENCHMARK(DeriveHeavyDay)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(MinuteInputs)->Unit(benchmark::kMillisecond);
BENCHMARK(DeriveFromMinuteInputs)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
