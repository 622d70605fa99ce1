// The analytics of the stats and trends pages over a month and over a year of heavy
// derived minutes: every minute of every day, with modes, purposes and applications changing
// in short runs and locked-in stretches that start and end through the day. Each alone, then
// all four together as the pages ask for them (goal for a year: under 60 ms), and together
// with reading the year's day files first, which is what a page opening on a year waits for.

#include "Algorithm/AlgorithmVersion.h"
#include "Algorithm/DayMinutes.h"
#include "Algorithm/DaySummary.h"
#include "Algorithm/StatsCalculator.h"
#include "Algorithm/TrendsCalculator.h"
#include "Core/RawValue.h"
#include "Pages/Support/DayDerivation.h"
#include "Platform/Calendar.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Sequence.h"
#include "Storage/SettingsController.h"
#include "StorageDirectory.h"

#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace larkvale;

const Calendar& berlin() {
    static const Calendar calendar("Europe/Berlin", 2, 4);
    return calendar;
}

using bench::Sequence;

const std::array<std::string, 12> appNames = {"Code",  "Terminal", "Firefox", "Slack",
                                              "Mail",  "Figma",    "Notion",  "Zoom",
                                              "Music", "Calendar", "Finder",  "Preview"};

std::vector<DayMinutes> heavyDays(int count) {
    Sequence random;
    std::vector<DayMinutes> days;
    const Date first = *berlin().date({.year = 2024, .month = 1, .day = 1});
    for (int d = 0; d < count; ++d) {
        const Date start = berlin().startOfDay(*berlin().adding(CalendarUnit::day, d, first));
        std::vector<DerivedMinute> minutes;
        minutes.reserve(1440);
        while (minutes.size() < 1440) {
            // One run: a mode, a purpose, an application and a locked-in level.
            const auto mode = static_cast<Mode>(random.next(caseCount<Mode>()));
            const auto purpose = static_cast<Purpose>(random.next(caseCount<Purpose>()));
            const std::string& app = appNames[random.next(appNames.size())];
            const double level = random.unit();
            const std::uint64_t length = 1 + random.next(40);
            for (std::uint64_t i = 0; i < length && minutes.size() < 1440; ++i) {
                const auto offset = std::chrono::minutes(minutes.size());
                const std::optional<double> chaos =
                    random.next(10) == 0 ? std::nullopt : std::optional(random.unit());
                minutes.emplace_back(
                    start + offset, mode, isActive(mode) ? random.unit() : 0.0, purpose,
                    random.next(8) == 0 ? std::nullopt : std::optional(app),
                    static_cast<std::int64_t>(random.next(200)), MinuteSignals::none,
                    MinuteMeters{level * (0.8 + 0.2 * random.unit()), random.unit(), random.unit(),
                                 chaos},
                    AlgorithmVersion::current);
            }
        }
        days.push_back({start + std::chrono::hours(12), std::move(minutes)});
    }
    return days;
}

const std::vector<DayMinutes>& daysFor(const benchmark::State& state) {
    static const std::vector<DayMinutes> month = heavyDays(31);
    static const std::vector<DayMinutes> year = heavyDays(365);
    return state.range(0) == 31 ? month : year;
}

void Stats(benchmark::State& state) {
    const auto& days = daysFor(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(StatsCalculator::stats(days, berlin()));
    }
}

void DailyRhythm(benchmark::State& state) {
    const auto lists = minuteLists(daysFor(state));
    for (auto _ : state) {
        benchmark::DoNotOptimize(TrendsCalculator::dailyRhythm(lists, berlin()));
    }
}

void PersonalBests(benchmark::State& state) {
    const auto& days = daysFor(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(TrendsCalculator::personalBests(days, berlin()));
    }
}

void Recommendations(benchmark::State& state) {
    const auto& days = daysFor(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(TrendsCalculator::recommendations(days, berlin()));
    }
}

// What the stats and trends pages compute for one period, each day's summary worked out
// first, as the pages keep it with the day.
std::size_t allTogether(const std::vector<DayMinutes>& read) {
    const auto days = summarized(read);
    const auto [stats, rhythm] = StatsCalculator::statsAndRhythm(days, berlin());
    const auto bests = TrendsCalculator::personalBests(days, berlin());
    const auto recommendations = TrendsCalculator::recommendations(days, berlin());
    return static_cast<std::size_t>(stats.presentMinutes) + rhythm.size() + bests.size() +
           recommendations.size();
}

void AllTogether(benchmark::State& state) {
    const auto& days = daysFor(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(allTogether(days));
    }
}

// The heavy days stored as day files, read through the history as the pages read them.
struct StoredDays : bench::StorageDirectory {
    explicit StoredDays(const std::vector<DayMinutes>& days) : StorageDirectory(berlin()) {
        for (const DayMinutes& day : days) {
            const DateInterval interval = *berlin().dayInterval(day.day);
            dayFiles.save({day.minutes.begin(), day.minutes.end()}, interval.start);
            intervals.push_back(interval);
        }
    }

    ManualClock clock{Date{}};
    ManualMainQueue mainQueue{clock};
    SettingsController settings{settingsFile, mainQueue};
    const DayDerivation history{
        eventLog, minuteLog, dayFiles, overrides, settings.settingsProvider(), berlin()};
    std::vector<DateInterval> intervals;
};

std::vector<DayMinutes> readDays(const StoredDays& stored, Date now) {
    return stored.history.minutesForDays(stored.intervals, now);
}

void ReadDayFiles(benchmark::State& state) {
    const StoredDays stored(daysFor(state));
    const Date now = stored.intervals.back().end + std::chrono::hours(12);
    for (auto _ : state) {
        benchmark::DoNotOptimize(readDays(stored, now));
    }
}

void AllTogetherFromDayFiles(benchmark::State& state) {
    const StoredDays stored(daysFor(state));
    const Date now = stored.intervals.back().end + std::chrono::hours(12);
    for (auto _ : state) {
        benchmark::DoNotOptimize(allTogether(readDays(stored, now)));
    }
}

} // namespace

BENCHMARK(AllTogether)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadDayFiles)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);
BENCHMARK(AllTogetherFromDayFiles)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);
BENCHMARK(Stats)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);
BENCHMARK(DailyRhythm)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);
BENCHMARK(PersonalBests)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);
BENCHMARK(Recommendations)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
