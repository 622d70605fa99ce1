// The system's own records through the one coding they are stored and sent with: an event
// log line and a session-minute log line written (each writer reused across lines, as the
// logs do) and read back as the logs read them; both as the upload's wire rows; and a heavy
// day's file of derived minutes written and read whole, as the history does.

#include "Algorithm/DerivationPipeline.h"
#include "Core/DerivedMinute.h"
#include "Core/Event.h"
#include "Core/JSONCoding.h"
#include "Core/SessionMinute.h"
#include "HeavyDay.h"
#include "Platform/Iso8601.h"
#include "Platform/JsonWriter.h"
#include "Sync/WireEvent.h"
#include "Sync/WireMinute.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace larkvale;

// A switch to a browser tab: the event row that is most of the log, with every text filled.
Event browserSwitch() {
    return Event({.id = *Uuid::parse("3F2504E0-4F89-41D3-9A0C-0305E82C3301"),
                  .date = dateFromUnixSeconds(1'717'243'512),
                  .timezone = "Europe/Berlin",
                  .kind = EventKind::sessionStart,
                  .app = "Firefox",
                  .title = "Budget 2024/Q3 \"draft\" - Mozilla Firefox",
                  .urlHost = "docs.example.com",
                  .documentPath = "/home/anna/Documents/Budget 2024.ods",
                  .startReason = SessionStartReason::appSwitch});
}

// A busy minute of typing with some pointing, scrolling and audio.
SessionMinute busyMinute() {
    SessionMinute minute(*Uuid::parse("9B1DEB4D-3B7D-4BAD-9BDD-2B0D7B3DCB6D"),
                         dateFromUnixSeconds(1'717'243'500), "Europe/Berlin",
                         "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    minute.interactionSampleCount = 60;
    minute.samplesWithInput = 52;
    minute.samplesWithKeyPresses = 41;
    minute.samplesWithPointerActions = 17;
    minute.samplesWithScrollTicks = 9;
    minute.keyPresses = 142;
    minute.modifierPresses = 17;
    minute.clicks = 12;
    minute.drags = 1;
    minute.scrollTicks = 233;
    minute.mouseDistance = 1843.5;
    minute.pasteboardChanges = 2;
    minute.focusSampleCount = 12;
    minute.samplesWithTextFocus = 9;
    minute.charactersAdded = 420;
    minute.mediaSampleCount = 4;
    minute.samplesWithForegroundAudio = 2;
    return minute;
}

template <class Record> void writeLine(benchmark::State& state, const Record& record) {
    JsonWriter writer;
    for (auto _ : state) {
        writer.reset();
        record.encode(writer);
        benchmark::DoNotOptimize(writer.text().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * writer.text().size()));
    state.counters["bytes/line"] = static_cast<double>(writer.text().size());
}

template <class Record> void readLine(benchmark::State& state, const Record& record) {
    const std::string line = JSONCoding::encode(record);
    for (auto _ : state) {
        benchmark::DoNotOptimize(JSONCoding::decode<Record>(line));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}

void WriteEventLine(benchmark::State& state) {
    writeLine(state, browserSwitch());
}
void ReadEventLine(benchmark::State& state) {
    readLine(state, browserSwitch());
}
void WriteSessionMinuteLine(benchmark::State& state) {
    writeLine(state, busyMinute());
}
void ReadSessionMinuteLine(benchmark::State& state) {
    readLine(state, busyMinute());
}
void WriteWireEvent(benchmark::State& state) {
    writeLine(state, WireEvent(browserSwitch()));
}
void WriteWireMinute(benchmark::State& state) {
    writeLine(state, WireMinute(busyMinute()));
}

// The heavy day's derived minutes: 1,440 minutes with every meter and signal filled in.
const std::vector<DerivedMinute>& heavyDayMinutes() {
    static const std::vector<DerivedMinute> minutes = [] {
        const DerivationInput day = bench::heavyDay();
        return DerivationPipeline::derive(day, day.day.end + std::chrono::minutes(5));
    }();
    return minutes;
}

void WriteDayFile(benchmark::State& state) {
    const auto& minutes = heavyDayMinutes();
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string text = JSONCoding::encodeArray<DerivedMinute>(minutes);
        size = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["minutes"] = static_cast<double>(minutes.size());
}

void ReadDayFile(benchmark::State& state) {
    const std::string text = JSONCoding::encodeArray<DerivedMinute>(heavyDayMinutes());
    for (auto _ : state) {
        benchmark::DoNotOptimize(JSONCoding::decodeArray<DerivedMinute>(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void FormatIso8601(benchmark::State& state) {
    const Date date = dateFromUnixSeconds(1'717'243'512.375);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Iso8601::format(date, Seconds(7200)));
    }
}
void ParseIso8601(benchmark::State& state) {
    const std::string text = Iso8601::format(dateFromUnixSeconds(1'717'243'512), Seconds(7200));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Iso8601::parse(text));
    }
}

} // namespace

BENCHMARK(WriteEventLine);
BENCHMARK(ReadEventLine);
BENCHMARK(WriteSessionMinuteLine);
BENCHMARK(ReadSessionMinuteLine);
BENCHMARK(WriteWireEvent);
BENCHMARK(WriteWireMinute);
BENCHMARK(WriteDayFile)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadDayFile)->Unit(benchmark::kMillisecond);
BENCHMARK(FormatIso8601);
BENCHMARK(ParseIso8601);

BENCHMARK_MAIN();
