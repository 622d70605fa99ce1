#pragma once

#include <array>
#include <string_view>

namespace larkvale::AlgorithmModule {

inline constexpr std::string_view name = "Algorithm";

// One entry a line; a line that continues the one before it begins with four blanks.
inline constexpr auto publicSurface = std::to_array<std::string_view>({
    "AlgorithmVersion::current: 14, stamped into every derived minute; a stored day with",
    "    another version is derived again",
    "Weights: every tuning constant and table: gate thresholds, reference rates, score",
    "    weights, history, efficiency, distractedness, meter, meter smoothing, streak,",
    "    recommendation and statistics constants",
    "shippedPurposeTable(): the built-in purpose table, built once; callers overlay the",
    "    user's overrides on it",
    "DerivationInput{day, sessions, minutes, mediaSessions, events, purposeTable,",
    "    idleMinutes, disabledMetrics = {}}: one day's rows and what the derivation reads;",
    "    its lists are RowBlocks, read where their holders keep them",
    "DayBoundaries::day(containing, calendar) -> DateInterval: the calendar's day (23 or 25",
    "    hours across a clock change), else 86,400 s from the start of the day",
    "DerivationPipeline::derive(input, now) -> std::vector<DerivedMinute>: one minute per",
    "    complete minute up to now with mode, intensity, purpose, signals and meters; events",
    "    of one instant keep their recorded order, and \"started\" ends every open absence",
    "IncrementalDerivation::derive(input, now): the same minutes as DerivationPipeline::derive,",
    "    deriving again only from the first minute whose input changed since its last call",
    "MeterCalculator::meters(minutes, now) -> Meters: the dials' scores (0 to 10) of the",
    "    last minute that started before now",
    "MeterCalculator::activeMinutes(minutes) -> std::int64_t: the minutes in an input mode",
    "StreakCalculator::lockedInStreaks(minutes) -> std::vector<LockedInStreak>",
    "StreakCalculator::currentStreak(minutes) -> std::optional<LockedInStreak>",
    "StreakCalculator::activeDayStreaks(days, calendar) -> std::vector<ActiveDayStreak>",
    "StreakCalculator::currentActiveDayStreak(days, today, calendar)",
    "    -> std::optional<ActiveDayStreak>",
    "TrendsCalculator::period(range, containing, calendar) -> DateInterval",
    "TrendsCalculator::buckets(minutes, range, period, now, calendar)",
    "    -> std::vector<TrendBucket>",
    "TrendsCalculator::meterBuckets(minutes, range, period, now, calendar)",
    "    -> std::vector<MeterTrendBucket>",
    "TrendsCalculator::dailyRhythm(days, calendar) -> std::vector<DailyRhythmPoint>",
    "DaySummary::of(minutes): one day's locked-in streaks and the day figures the stats,",
    "    rhythm, bests and recommendations share; summarized(day) keeps it with the day, and",
    "    every analytic over DayMinutes reads it where a day holds one",
    "SharedMinutes: one day's minutes held once, in a list of their own or in memory shared",
    "    by many days",
    "TrendsCalculator::personalBests(days, calendar) -> std::vector<PersonalBest>",
    "TrendsCalculator::recommendations(days, calendar) -> std::vector<Recommendation>",
    "StatsCalculator::stats(days, calendar) -> PeriodStats: the figures of a period of days,",
    "    each defined in docs/stats.md; statsAndRhythm(days, calendar) -> {stats, rhythm}",
    "    from one walk over the minutes",
    "PeriodStats: minute counts, tracked and active days, daily averages, locked-in figures,",
    "    productive and deep-in-thought hours, chaos, switches, shares, peak hours and the",
    "    minutes ranked by mode, purpose and application",
    "ActivityLevel: low, medium, high",
    "InputActivity::keyboardLevel(sample), mouseLevel(sample) -> ActivityLevel;",
    "    isActive(row), activeMinuteCount(rows)",
    "PastDaySummarizer::summarize(history, purposeTable) -> PastDaySummary",
});

} // namespace larkvale::AlgorithmModule
