// Whole days built in code and derived end to end, checked against the figures worked out
// by hand from the rules.

#include "Algorithm/DayBoundaries.h"
#include "Algorithm/DerivationPipeline.h"
#include "Algorithm/MeterCalculator.h"
#include "DayBuilder.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using fixtures::DayBuilder;
using fixtures::quiet;
using fixtures::typing;
using std::nullopt;

constexpr double tolerance = 1e-9;

std::size_t minuteOf(int hour, int minute) {
    return static_cast<std::size_t>(hour * 60 + minute);
}

std::vector<Mode> modes(const std::vector<DerivedMinute>& minutes, std::size_t from,
                        std::size_t count) {
    std::vector<Mode> result;
    for (std::size_t i = from; i < from + count; ++i) {
        result.push_back(minutes[i].mode);
    }
    return result;
}

// The meters of a run of identical typing minutes with `keys` key presses in `active` seconds
// and no distraction, for the purpose "build" (shortcut weights, work relevance).
MinuteMeters steadyTyping(double keys, double active) {
    const double intensity = std::min(1.0, keys / 200) * std::min(1.0, active / 60);
    const double efficiency = 0.4 * std::min(1.0, keys / 200);
    const double quietShare = std::tanh(std::pow(active / 30, 2));
    return MinuteMeters{(0.3 + 0.7 * std::tanh(keys / 120)),
                        std::tanh(intensity / 0.23) * (1 - 0.15 * 1.0 * (1 - efficiency)),
                        (1 - quietShare) * std::tanh(intensity / 0.3), nullopt};
}

void expectMeters(const MinuteMeters& actual, const MinuteMeters& expected) {
    EXPECT_NEAR(actual.lockedIn, expected.lockedIn, tolerance);
    EXPECT_NEAR(actual.productivity, expected.productivity, tolerance);
    EXPECT_NEAR(actual.deepInThought, expected.deepInThought, tolerance);
    ASSERT_EQ(actual.chaos.has_value(), expected.chaos.has_value());
    if (expected.chaos) {
        EXPECT_NEAR(*actual.chaos, *expected.chaos, tolerance);
    }
}

TEST(DerivationScenarios, AQuietDayPausesThenGoesIdle) {
    DayBuilder builder(fixtures::utcDay());
    const auto pages = builder.session("Pages", builder.at(9));
    builder.rows(pages, builder.at(9), 10, quiet);
    const auto minutes = DerivationPipeline::derive(builder.input(), builder.at(24));
    ASSERT_EQ(minutes.size(), 1440u);

    const auto nine = minuteOf(9, 0);
    EXPECT_EQ(modes(minutes, nine - 1, 12),
              (std::vector<Mode>{Mode::absent, Mode::pausing, Mode::pausing, Mode::pausing,
                                 Mode::idle, Mode::idle, Mode::idle, Mode::idle, Mode::idle,
                                 Mode::idle, Mode::idle, Mode::absent}));
    EXPECT_EQ(minutes[nine - 1].purpose, Purpose::unknown);
    for (std::size_t i = nine; i < nine + 10; ++i) {
        SCOPED_TRACE(i);
        // Pausing and idle minutes keep the application's purpose.
        EXPECT_EQ(minutes[i].purpose, Purpose::write);
        EXPECT_EQ(minutes[i].focusedApp, "Pages");
        EXPECT_EQ(minutes[i].intensity, 0.0);
        EXPECT_EQ(minutes[i].signals, MinuteSignals::none);
        expectMeters(minutes[i].meters,
                     {0, 0, 0, i == nine + 9 ? std::optional(0.0) : std::nullopt});
    }
    EXPECT_EQ(MeterCalculator::meters(minutes, builder.at(9, 9, 30)), Meters::floor);
}

TEST(DerivationScenarios, ATypingStretch) {
    DayBuilder builder(fixtures::utcDay());
    const auto code = builder.session("Code", builder.at(9), builder.at(9, 25));
    builder.rows(code, builder.at(9), 25, [](SessionMinute& row) { typing(row, 120, 40); });
    const auto minutes = DerivationPipeline::derive(builder.input(), builder.at(24));

    const double intensity = 0.6 * (40.0 / 60);
    const auto steady = steadyTyping(120, 40);
    for (std::size_t i = minuteOf(9, 0); i < minuteOf(9, 25); ++i) {
        SCOPED_TRACE(i);
        const auto& minute = minutes[i];
        EXPECT_EQ(minute.mode, Mode::typing);
        EXPECT_NEAR(minute.intensity, intensity, tolerance);
        EXPECT_EQ(minute.purpose, Purpose::build);
        EXPECT_NEAR(*minute.signals.efficiency, 0.24, tolerance);
        EXPECT_EQ(minute.signals.efficiencyRelevance, 1.0);
        // A theme needs twenty earlier minutes at work; then nothing strays from it.
        EXPECT_EQ(minute.signals.distractedness,
                  i >= minuteOf(9, 20) ? std::optional(0.0) : std::nullopt);
        auto expected = steady;
        expected.chaos = i >= minuteOf(9, 9) ? std::optional(0.0) : std::nullopt;
        expectMeters(minute.meters, expected);
    }
    EXPECT_NEAR(steady.lockedIn, 0.8331, 1e-4);
    EXPECT_EQ(minutes[minuteOf(9, 25)].mode, Mode::absent);
    expectMeters(minutes[minuteOf(9, 25)].meters, MinuteMeters::none);

    const auto dials = MeterCalculator::meters(minutes, builder.at(9, 24, 30));
    EXPECT_NEAR(dials.lockedIn, 10 * steady.lockedIn, tolerance);
    EXPECT_NEAR(dials.productivity, 10 * steady.productivity, tolerance);
    EXPECT_NEAR(dials.deepInThought, 10 * steady.deepInThought, tolerance);
    EXPECT_EQ(dials.chaos, 0.0);
}

TEST(DerivationScenarios, ALockedLunch) {
    DayBuilder builder(fixtures::utcDay());
    const auto code = builder.session("Code", builder.at(11), builder.at(14));
    builder.rows(code, builder.at(11, 30), 30, [](SessionMinute& row) { typing(row, 120, 40); });
    // The session stays open over lunch and keeps writing rows without input.
    builder.rows(code, builder.at(12), 60, quiet);
    builder.rows(code, builder.at(13), 30, [](SessionMinute& row) { typing(row, 60, 40); });
    builder.event(EventKind::screenLocked, builder.at(12, 0, 10));
    builder.event(EventKind::screenUnlocked, builder.at(12, 59, 50));
    const auto minutes = DerivationPipeline::derive(builder.input(), builder.at(24));

    EXPECT_EQ(modes(minutes, minuteOf(11, 59), 2), (std::vector<Mode>{Mode::typing, Mode::absent}));
    EXPECT_EQ(modes(minutes, minuteOf(12, 59), 2), (std::vector<Mode>{Mode::absent, Mode::typing}));
    for (std::size_t i = minuteOf(12, 0); i < minuteOf(13, 0); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(minutes[i].mode, Mode::absent); // never idle: absence resets the run
        EXPECT_EQ(minutes[i].purpose, Purpose::build);
        expectMeters(minutes[i].meters, MinuteMeters::none);
    }
    // Before lunch: steady typing; absent neighbours do not count against deep thought.
    auto beforeLunch = steadyTyping(120, 40);
    beforeLunch.chaos = 0.0;
    expectMeters(minutes[minuteOf(11, 59)].meters, beforeLunch);

    // After lunch smoothing starts afresh, and chaos waits for ten present minutes.
    auto afterLunch = steadyTyping(60, 40);
    expectMeters(minutes[minuteOf(13, 0)].meters, afterLunch);
    expectMeters(minutes[minuteOf(13, 8)].meters, afterLunch);
    afterLunch.chaos = 0.0;
    expectMeters(minutes[minuteOf(13, 9)].meters, afterLunch);
    EXPECT_EQ(minutes[minuteOf(13, 19)].signals.distractedness, nullopt);
    EXPECT_EQ(minutes[minuteOf(13, 20)].signals.distractedness, 0.0);
}

TEST(DerivationScenarios, AMeetingWithTheMicrophone) {
    DayBuilder builder(fixtures::utcDay());
    const auto code = builder.session("Code", builder.at(13, 40), builder.at(14));
    const auto zoom = builder.session("Zoom", builder.at(14), builder.at(14, 30));
    const auto codeAgain = builder.session("Code", builder.at(14, 30));
    builder.rows(code, builder.at(13, 40), 20, [](SessionMinute& row) { typing(row, 120, 40); });
    builder.rows(zoom, builder.at(14), 30, quiet);
    builder.rows(codeAgain, builder.at(14, 30), 5,
                 [](SessionMinute& row) { typing(row, 120, 40); });
    builder.media(MediaStream::audioInput, "Zoom", builder.at(14), builder.at(14, 30, 10));
    const auto input = builder.input();
    const auto minutes = DerivationPipeline::derive(input, builder.at(24));

    EXPECT_EQ(modes(minutes, minuteOf(13, 59), 3),
              (std::vector<Mode>{Mode::typing, Mode::talking, Mode::talking}));
    EXPECT_EQ(modes(minutes, minuteOf(14, 29), 2),
              (std::vector<Mode>{Mode::talking, Mode::typing}));
    for (std::size_t i = minuteOf(14, 0); i < minuteOf(14, 30); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(minutes[i].purpose, Purpose::meet);
        EXPECT_EQ(minutes[i].intensity, 0.0);
        if (i >= minuteOf(14, 4)) {
            EXPECT_EQ(minutes[i].meters.lockedIn, 0.0);
            EXPECT_EQ(minutes[i].meters.productivity, 0.0);
            EXPECT_EQ(minutes[i].meters.deepInThought, 0.0);
        }
    }
    // A call is present, not away: its first minutes still smooth in the typing before it.
    const auto typed = steadyTyping(120, 40);
    const double earlier = 0.25 + 0.0625 + 0.015625 + 0.00390625;
    const auto& firstCallMinute = minutes[minuteOf(14, 0)].meters;
    EXPECT_NEAR(firstCallMinute.lockedIn, typed.lockedIn * earlier / (1 + earlier), tolerance);
    EXPECT_NEAR(firstCallMinute.productivity, typed.productivity * earlier / (1 + earlier),
                tolerance);
    EXPECT_NEAR(firstCallMinute.deepInThought, typed.deepInThought * earlier / (1 + earlier),
                tolerance);
    EXPECT_EQ(minutes[minuteOf(14, 30)].purpose, Purpose::build);

    // The call strays from twenty minutes of building; so did the minute before the next.
    EXPECT_EQ(minutes[minuteOf(14, 0)].signals.distractedness, 0.5);
    EXPECT_NEAR(*minutes[minuteOf(14, 1)].signals.distractedness, 0.9, tolerance);
    EXPECT_EQ(minutes[minuteOf(14, 2)].signals.distractedness, 1.0);

    // Chaos at 14:00: one switch into the minute itself, and Zoom beside nineteen minutes of
    // Code weighted by recency.
    double codeWeight = 0;
    for (int back = 19; back >= 1; --back) {
        codeWeight += 1 - back / 20.0;
    }
    const double sum = 1 + codeWeight;
    const double squares = 1 + codeWeight * codeWeight;
    EXPECT_NEAR(*minutes[minuteOf(14, 0)].meters.chaos,
                std::tanh(1.0 / 3 * 0.6 + (sum * sum / squares - 1) * 0.4), tolerance);

    // The microphone keeps quiet minutes from going idle; ten seconds of it are no call.
    const auto inputs = DerivationPipeline::minuteInputs(input, builder.at(24));
    EXPECT_FALSE(inputs[minuteOf(14, 10)].isIdle);
    EXPECT_EQ(inputs[minuteOf(14, 10)].sample->microphoneSeconds, 60);
    EXPECT_EQ(inputs[minuteOf(14, 30)].sample->microphoneSeconds, 10);
}

TEST(DerivationScenarios, AVideoInTheBrowser) {
    DayBuilder builder(fixtures::utcDay());
    const auto youtube =
        builder.session("Firefox", builder.at(20), builder.at(20, 40), "www.youtube.com");
    builder.rows(youtube, builder.at(20), 30, [](SessionMinute& row) {
        quiet(row);
        row.mediaSampleCount = 4;
        row.samplesWithForegroundAudio = 4;
        row.samplesWithForegroundVideo = 4;
    });
    builder.media(MediaStream::video, "Firefox", builder.at(20), builder.at(20, 30));
    builder.media(MediaStream::audioOutput, "Firefox", builder.at(20), builder.at(20, 30));
    // The video stops; the user stays put.
    builder.rows(youtube, builder.at(20, 30), 5, quiet);
    const auto minutes = DerivationPipeline::derive(builder.input(), builder.at(24));

    for (std::size_t i = minuteOf(20, 0); i < minuteOf(20, 30); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(minutes[i].mode, Mode::watching);
        EXPECT_EQ(minutes[i].purpose, Purpose::entertainment);
        expectMeters(minutes[i].meters,
                     {0, 0, 0, i >= minuteOf(20, 9) ? std::optional(0.0) : std::nullopt});
    }
    EXPECT_EQ(
        modes(minutes, minuteOf(20, 30), 5),
        (std::vector<Mode>{Mode::pausing, Mode::pausing, Mode::pausing, Mode::idle, Mode::idle}));
    EXPECT_EQ(minutes[minuteOf(20, 34)].purpose, Purpose::entertainment);
}

TEST(DerivationScenarios, ADayThatEndsMidStream) {
    DayBuilder builder(fixtures::utcDay());
    const auto pages = builder.session("Pages", builder.at(10));
    builder.rows(pages, builder.at(10), 16, [](SessionMinute& row) { typing(row, 100, 50); });
    builder.media(MediaStream::audioInput, "Voice Memos", builder.at(10, 13, 50));
    builder.event(EventKind::screenLocked, builder.at(10, 14, 10));
    const Date now = builder.at(10, 15, 20);
    const auto input = builder.input();
    const auto minutes = DerivationPipeline::derive(input, now);

    ASSERT_EQ(minutes.size(), minuteOf(10, 15)); // 10:15 is still running
    EXPECT_EQ(modes(minutes, minuteOf(10, 12), 3),
              (std::vector<Mode>{Mode::typing, Mode::typing, Mode::absent}));
    // The open microphone session reaches from 10:13:50 to now.
    const auto inputs = DerivationPipeline::minuteInputs(input, now);
    EXPECT_EQ(inputs[minuteOf(10, 13)].sample->microphoneSeconds, 10);
    EXPECT_EQ(inputs[minuteOf(10, 14)].sample->microphoneSeconds, 60);

    // 10:13 has neighbours only before it: deep thought looks at what the day holds so far.
    const double intensity = 0.5 * (50.0 / 60);
    const double efficiency = 0.2 * 0 + 0.6 * 0.5;
    const double quiet = std::tanh(std::pow(50.0 / 30, 2));
    const MinuteMeters expected{(0.3 + 0.7 * std::tanh(100.0 / 120)),
                                std::tanh(intensity / 0.23) * (1 - 0.15 * (1 - efficiency)),
                                (1 - quiet) * std::tanh(intensity / 0.3), 0.0};
    expectMeters(minutes[minuteOf(10, 13)].meters, expected);
    const auto dials = MeterCalculator::meters(minutes, now);
    EXPECT_EQ(dials, Meters::floor); // the last complete minute is absent
    EXPECT_NEAR(MeterCalculator::meters(minutes, builder.at(10, 14)).lockedIn,
                10 * expected.lockedIn, tolerance);
}

TEST(DerivationScenarios, DaysWithAClockChange) {
    const struct {
        std::string name;
        std::string zone;
        Date noon;
        std::size_t minutes;
        // Instants of two rows, and the minutes they must land in.
        std::vector<std::pair<Date, std::size_t>> rows;
    } cases[] = {
        {"spring forward: 02:00 to 02:59 never happen",
         "Europe/Berlin",
         dateFromUnixSeconds(1711886400), // 2024-03-31 12:00 UTC
         1380,
         {{dateFromUnixSeconds(1711846740), 119},   // 01:59 CET = 00:59 UTC
          {dateFromUnixSeconds(1711846800), 120}}}, // 03:00 CEST = 01:00 UTC
        {"fall back: 02:00 to 02:59 happen twice",
         "Europe/Berlin",
         dateFromUnixSeconds(1730030400), // 2024-10-27 12:00 UTC
         1500,
         {{dateFromUnixSeconds(1729989000), 150},   // 02:30 CEST = 00:30 UTC
          {dateFromUnixSeconds(1729992600), 210}}}, // 02:30 CET = 01:30 UTC
        {"New York springs forward",
         "America/New_York",
         dateFromUnixSeconds(1710086400), // 2024-03-10 16:00 UTC
         1380,
         {{dateFromUnixSeconds(1710053940), 119},   // 01:59 EST
          {dateFromUnixSeconds(1710054000), 120}}}, // 03:00 EDT
        {"midnight does not exist: the day starts at 01:00",
         "America/Sao_Paulo",
         dateFromUnixSeconds(1541347200), // 2018-11-04 16:00 UTC
         1380,
         {{dateFromUnixSeconds(1541300400), 0},      // 01:00 local = 03:00 UTC
          {dateFromUnixSeconds(1541383140), 1379}}}, // 23:59 local
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Calendar calendar(c.zone);
        DayBuilder builder(DayBoundaries::day(c.noon, calendar));
        const auto code = builder.session("Code", builder.day().start);
        for (const auto& [date, index] : c.rows) {
            builder.rows(code, date, 1, [](SessionMinute& row) { typing(row, 120, 40); });
        }
        // A row from the previous day's last minute is not this day's.
        builder.rows(code, builder.day().start - std::chrono::minutes(1), 1,
                     [](SessionMinute& row) { typing(row, 120, 40); });
        const auto minutes =
            DerivationPipeline::derive(builder.input(), builder.day().end + std::chrono::hours(1));
        ASSERT_EQ(minutes.size(), c.minutes);
        EXPECT_EQ(minutes.back().minuteStart, builder.day().end - std::chrono::minutes(1));
        std::vector<std::size_t> typed;
        for (std::size_t i = 0; i < minutes.size(); ++i) {
            EXPECT_EQ(minutes[i].minuteStart, builder.day().start + std::chrono::minutes(i));
            if (minutes[i].mode == Mode::typing) {
                typed.push_back(i);
            }
        }
        EXPECT_EQ(typed, (std::vector<std::size_t>{c.rows[0].second, c.rows[1].second}));
    }
}

TEST(DerivationScenarios, SleepFromTheNightBeforeStartsAtTheDaysStart) {
    const Calendar saoPaulo("America/Sao_Paulo");
    DayBuilder builder(DayBoundaries::day(dateFromUnixSeconds(1541347200), saoPaulo));
    const auto code = builder.session("Code", builder.day().start);
    builder.rows(code, builder.day().start, 60, [](SessionMinute& row) { typing(row, 120, 40); });
    builder.event(EventKind::slept, builder.at(-2));
    builder.event(EventKind::woke, builder.at(0, 30));
    const auto minutes = DerivationPipeline::derive(builder.input(), builder.at(2));
    EXPECT_EQ(modes(minutes, 28, 4),
              (std::vector<Mode>{Mode::absent, Mode::absent, Mode::typing, Mode::typing}));
    EXPECT_EQ(minutes[0].mode, Mode::absent);
}

} // namespace
} // namespace larkvale
