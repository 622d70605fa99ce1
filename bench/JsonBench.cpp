// Writing and reading the two most frequent records: an event log line and a session
// minute line. Each writer is reused across lines, as the loggers do.

#include "Platform/Iso8601.h"
#include "Platform/Json.h"
#include "Platform/JsonWriter.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

using namespace larkvale;

struct EventLine {
    std::string id;
    double date = 0;
    std::string timezone;
    std::string kind;
    std::string app;
    std::string title;
    std::optional<std::string> urlHost;
    std::optional<std::string> documentPath;
    std::string sessionIdentifier;
    std::string startReason;
    std::optional<std::string> endReason;
};

const EventLine event{
    "3F2504E0-4F89-41D3-9A0C-0305E82C3301",
    1717243512.375,
    "Europe/Berlin",
    "applicationActivated",
    "org.mozilla.firefox",
    "Budget 2024/Q3 \"draft\" - Mozilla Firefox",
    "docs.example.com",
    "/home/anna/Documents/Budget 2024.ods",
    "9B1DEB4D-3B7D-4BAD-9BDD-2B0D7B3DCB6D",
    "userActivity",
    "screenLocked",
};

void writeEvent(JsonWriter& writer, const EventLine& line) {
    writer.beginObject()
        .field("id", line.id)
        .field("date", line.date)
        .field("timezone", line.timezone)
        .field("kind", line.kind)
        .field("app", line.app)
        .field("title", line.title);
    for (const auto& [key, value] :
         {std::pair{"urlHost", &line.urlHost}, std::pair{"documentPath", &line.documentPath}}) {
        if (*value) {
            writer.field(key, **value);
        }
    }
    writer.field("sessionIdentifier", line.sessionIdentifier)
        .field("startReason", line.startReason);
    if (line.endReason) {
        writer.field("endReason", *line.endReason);
    }
    writer.endObject();
}

EventLine readEvent(std::string_view text) {
    const auto parsed = Json::parse(text);
    const auto& record = Json::object(parsed);
    return EventLine{
        Json::requiredString(record, "id"),
        Json::requiredDouble(record, "date"),
        Json::requiredString(record, "timezone"),
        Json::requiredString(record, "kind"),
        Json::requiredString(record, "app"),
        Json::requiredString(record, "title"),
        Json::optionalString(record, "urlHost"),
        Json::optionalString(record, "documentPath"),
        Json::requiredString(record, "sessionIdentifier"),
        Json::requiredString(record, "startReason"),
        Json::optionalString(record, "endReason"),
    };
}

// A session minute: counters, then a few measured durations and distances.
struct SessionMinuteLine {
    double minuteStart = 0;
    std::array<std::int64_t, 20> counts{};
    std::array<double, 3> measures{};
};

constexpr std::array<std::string_view, 20> countKeys = {
    "keyDowns",         "mouseDowns",    "scrollWheels",  "pointerMoves", "pasteboardChanges",
    "appActivations",   "windowChanges", "titleChanges",  "urlChanges",   "documentChanges",
    "characterChanges", "focusChanges",  "audioSeconds",  "videoSeconds", "idleSeconds",
    "lockedSeconds",    "sleepSeconds",  "displaySleeps", "distinctApps", "distinctWindows",
};
constexpr std::array<std::string_view, 3> measureKeys = {"activeSeconds", "pointerDistance",
                                                         "typingRate"};

const SessionMinuteLine minute{
    1717243500.0,
    {142, 17, 33, 611, 2, 3, 5, 9, 1, 0, 420, 4, 0, 0, 7, 0, 0, 0, 3, 6},
    {52.75, 1843.5, 2.3666666666666667},
};

void writeMinute(JsonWriter& writer, const SessionMinuteLine& line) {
    writer.beginObject().field("minuteStart", line.minuteStart);
    for (std::size_t i = 0; i < countKeys.size(); ++i) {
        writer.field(countKeys[i], line.counts[i]);
    }
    for (std::size_t i = 0; i < measureKeys.size(); ++i) {
        writer.field(measureKeys[i], line.measures[i]);
    }
    writer.endObject();
}

SessionMinuteLine readMinute(std::string_view text) {
    const auto parsed = Json::parse(text);
    const auto& record = Json::object(parsed);
    SessionMinuteLine line;
    line.minuteStart = Json::requiredDouble(record, "minuteStart");
    for (std::size_t i = 0; i < countKeys.size(); ++i) {
        line.counts[i] = Json::optionalInt64(record, countKeys[i]).value_or(0);
    }
    for (std::size_t i = 0; i < measureKeys.size(); ++i) {
        line.measures[i] = Json::requiredDouble(record, measureKeys[i]);
    }
    return line;
}

template <class Line, void (*write)(JsonWriter&, const Line&)>
void benchWrite(benchmark::State& state, const Line& line) {
    JsonWriter writer;
    for (auto _ : state) {
        writer.reset();
        write(writer, line);
        benchmark::DoNotOptimize(writer.text().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * writer.text().size()));
    state.counters["bytes/line"] = static_cast<double>(writer.text().size());
}

template <class Line, void (*write)(JsonWriter&, const Line&), Line (*read)(std::string_view)>
void benchRead(benchmark::State& state, const Line& line) {
    JsonWriter writer;
    write(writer, line);
    const std::string text = writer.take();
    for (auto _ : state) {
        benchmark::DoNotOptimize(read(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void WriteEventLine(benchmark::State& state) {
    benchWrite<EventLine, writeEvent>(state, event);
}
void WriteSessionMinuteLine(benchmark::State& state) {
    benchWrite<SessionMinuteLine, writeMinute>(state, minute);
}
void ReadEventLine(benchmark::State& state) {
    benchRead<EventLine, writeEvent, readEvent>(state, event);
}
void ReadSessionMinuteLine(benchmark::State& state) {
    benchRead<SessionMinuteLine, writeMinute, readMinute>(state, minute);
}

void FormatIso8601(benchmark::State& state) {
    const Date date = dateFromUnixSeconds(event.date);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Iso8601::format(date, Seconds(7200)));
    }
}
void ParseIso8601(benchmark::State& state) {
    const std::string text = Iso8601::format(dateFromUnixSeconds(event.date), Seconds(7200));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Iso8601::parse(text));
    }
}

} // namespace

BENCHMARK(WriteEventLine);
BENCHMARK(WriteSessionMinuteLine);
BENCHMARK(ReadEventLine);
BENCHMARK(ReadSessionMinuteLine);
BENCHMARK(FormatIso8601);
BENCHMARK(ParseIso8601);

BENCHMARK_MAIN();
