#include "Pages/Support/DayDerivation.h"

#include "Algorithm/AlgorithmVersion.h"
#include "Algorithm/DaySummary.h"
#include "Algorithm/DerivationPipeline.h"
#include "Algorithm/ShippedPurposeTable.h"
#include "Core/SessionLedger.h"
#include "Core/Testing/InMemoryDerivedMinuteStore.h"
#include "Core/Testing/InMemoryEventStore.h"
#include "Core/Testing/InMemoryPurposeOverrideStore.h"
#include "Core/Testing/InMemorySessionMinuteStore.h"
#include "FileStores.h"
#include "RecordingStores.h"
#include "TestRows.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

using namespace testing_rows;

// The derivation over in-memory stores that tell what they were asked.
class DayDerivationTest : public ::testing::Test, protected RecordedMemoryStores {
protected:
    DayDerivationTest() : RecordedMemoryStores(berlin()) { overrides.save(editorBuilds()); }

    // One session of the editor from 09:00: `typed` minutes of typing, then `quietAfter`
    // minutes without input.
    DayRows workday(const DateInterval& day, int typed = 30, int quietAfter = 0) {
        DayRows rows;
        const Event start = rows_.sessionStart(plus(day.start, 9));
        rows.events.push_back(start);
        for (int i = 0; i < typed + quietAfter; ++i) {
            const Date at = plus(day.start, 9, i);
            rows.minutes.push_back(i < typed ? Rows::typing(start, at) : Rows::quiet(start, at));
        }
        return rows;
    }

    void store(const DayRows& rows) {
        for (const auto& event : rows.events) {
            eventLog.append(event);
        }
        for (const auto& minute : rows.minutes) {
            minuteLog.append(minute);
        }
    }

    InMemoryPurposeOverrideStore overrides;
    AppSettings settings;
    DayDerivation derivation{eventLog, minuteLog, days, overrides, [this] { return settings; },
                             berlin()};
    Rows rows_;
    const Date friday = plus(midnight(2024, 6, 7), 12);
};

TEST_F(DayDerivationTest, DerivesWithAValidIdleThresholdTheMetricsAndTheOverlaidTable) {
    const DateInterval day = monday();
    const DayRows rows = workday(day, 5, 20);
    const struct {
        std::int64_t stored;
        std::int64_t used;
    } cases[] = {{0, 3}, {121, 3}, {-4, 3}, {1, 1}, {3, 3}, {120, 120}};
    for (const auto& c : cases) {
        settings.idleMinutes = c.stored;
        settings.disabledContextMetrics = {ContextMetric::keyPresses};
        const DerivationInput expected{
            day,          SessionLedger::focusSessions(rows.events, rows.minutes, friday),
            rows.minutes, SessionLedger::mediaSessions(rows.events, friday),
            rows.events,  shippedPurposeTable().overlaid(editorBuilds()),
            c.used,       settings.disabledContextMetrics};
        EXPECT_EQ(derivation.derive(day, rows, friday),
                  DerivationPipeline::derive(expected, friday))
            << "idle minutes " << c.stored;
    }
    // The thresholds above lead to different days, so the comparison means something.
    settings.idleMinutes = 1;
    const auto short_ = derivation.derive(day, rows, friday);
    settings.idleMinutes = 120;
    EXPECT_NE(derivation.derive(day, rows, friday), short_);
    // So does the disabled metric.
    const auto withoutKeys = derivation.derive(day, rows, friday);
    settings.disabledContextMetrics = {};
    EXPECT_NE(derivation.derive(day, rows, friday), withoutKeys);
    EXPECT_TRUE(days.saves().empty());
}

TEST_F(DayDerivationTest, ReadsTheOverridesAgainForEveryDerivation) {
    const DateInterval day = monday();
    const DayRows rows = workday(day);
    const auto purposeAtNine = [&] {
        const auto minutes = derivation.derive(day, rows, friday);
        return minutes.at(9 * 60).purpose;
    };
    EXPECT_EQ(purposeAtNine(), Purpose::build);
    overrides.save(PurposeTable({{editor, PurposeEntry::only(Purpose::write, false)}}, {}));
    EXPECT_EQ(purposeAtNine(), Purpose::write);
}

TEST_F(DayDerivationTest, AStoredDayCountsOnlyWhenNotEmptyAndAllOfTheCurrentVersion) {
    const DateInterval day = monday();
    store(workday(day));
    const auto derived = derivation.derive(day, workday(day), friday);
    ASSERT_EQ(derived.size(), 1440U);
    auto oneOld = derived;
    oneOld[700] = DerivedMinute(oneOld[700].minuteStart, oneOld[700].mode, oneOld[700].intensity,
                                oneOld[700].purpose, oneOld[700].focusedApp, 0, {}, {},
                                AlgorithmVersion::current - 1);
    auto marked = derived;
    marked[3] = DerivedMinute(marked[3].minuteStart, Mode::absent, 0, Purpose::unknown,
                              std::nullopt, 0, {}, {}, AlgorithmVersion::current);

    // What a day file holds after the zone changed: the same date, another stretch of time.
    const DateInterval newYorkDay = DayBoundaries::day(day.start, Calendar("America/New_York"));
    const auto otherZone = derivation.derive(newYorkDay, workday(newYorkDay), friday);

    const struct {
        const char* name;
        std::vector<DerivedMinute> stored;
        bool isCurrent;
    } cases[] = {
        {"current", marked, true},
        {"one minute of an older version", oneOld, false},
        {"empty", {}, false},
        {"the day of another zone", otherZone, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dayMemory.save(c.stored, day.start);
        days.forget();
        EXPECT_EQ(derivation.currentStoredMinutes(day).has_value(), c.isCurrent);
        const auto result = derivation.minutes(day, friday);
        EXPECT_EQ(result, c.isCurrent ? marked : derived);
        EXPECT_EQ(days.saveCount(day.start), c.isCurrent ? 0U : 1U);
        EXPECT_EQ(dayMemory.minutes(day.start), result);
    }
}

TEST_F(DayDerivationTest, ADayWithoutRowsLeavesNoFileAndIsDerivedAgainOnEveryRequest) {
    // Monday and Tuesday come before the first recorded event, on Wednesday.
    const DateInterval day = monday();
    const DateInterval tuesday = dayOf(plus(day.end, 12));
    const DateInterval wednesday = dayOf(plus(tuesday.end, 12));
    store(workday(wednesday));
    const auto absent = derivation.minutes(day, friday);
    ASSERT_EQ(absent.size(), 24U * 60U);
    EXPECT_TRUE(std::ranges::all_of(absent, [](const auto& m) { return m.mode == Mode::absent; }));
    EXPECT_TRUE(derivation.minutes(day, day.start).empty());
    const DateInterval three[] = {day, tuesday, wednesday};
    const auto read = derivation.minutesForDays(three, friday);
    EXPECT_EQ(read[1].shared(), derivation.derive(tuesday, {}, friday));
    EXPECT_EQ(days.saveCount(day.start), 0U);
    EXPECT_EQ(days.saveCount(tuesday.start), 0U);
    EXPECT_EQ(days.saveCount(wednesday.start), 1U);
    EXPECT_EQ(minuteLog.reads().size(), 3U);
}

TEST_F(DayDerivationTest, CurrentStoredDaysReadNeitherLog) {
    const DateInterval first = monday();
    const DateInterval second = dayOf(plus(first.end, 12));
    store(workday(first));
    store(workday(second));
    const DateInterval both[] = {first, second};
    const auto derived = derivation.minutesForDays(both, friday);
    const auto eventReads = eventLog.reads().size();
    const auto minuteReads = minuteLog.reads().size();
    days.forget();

    EXPECT_EQ(derivation.minutesForDays(both, friday), derived);
    EXPECT_EQ(derivation.minutes(second, friday), derived[1].shared());
    EXPECT_EQ(eventLog.reads().size(), eventReads);
    EXPECT_EQ(minuteLog.reads().size(), minuteReads);
    EXPECT_TRUE(days.saves().empty());
}

TEST_F(DayDerivationTest, MissingDaysShareOneReadOfEachLogAndStoredDaysComeFromTheirFiles) {
    // Monday and Thursday are missing; Tuesday and Wednesday are stored.
    std::vector<DateInterval> week{monday()};
    for (int i = 1; i < 4; ++i) {
        week.push_back(dayOf(plus(week.back().end, 12)));
    }
    for (const auto& day : week) {
        store(workday(day));
    }
    for (const DateInterval& stored : {week[1], week[2]}) {
        dayMemory.save(derivation.derive(stored, workday(stored), friday), stored.start);
    }
    days.forget();

    const std::vector<DateInterval> asked = {week[3], week[1], week[0], week[2]};
    const auto result = derivation.minutesForDays(asked, friday);

    const Date sunday = midnight(2024, 6, 2);
    EXPECT_EQ(eventLog.reads(), (std::vector<DateInterval>{{sunday, week[3].end}}));
    EXPECT_EQ(minuteLog.reads(), (std::vector<DateInterval>{{week[0].start, week[3].end}}));
    ASSERT_EQ(result.size(), 4U);
    for (std::size_t i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(result[i].shared(), dayMemory.minutes(asked[i].start)) << i;
        EXPECT_EQ(result[i].minutes.front().minuteStart, asked[i].start) << i;
    }
    EXPECT_EQ(days.saveCount(week[0].start), 1U);
    EXPECT_EQ(days.saveCount(week[3].start), 1U);
    EXPECT_EQ(days.saves().size(), 2U);
    // Each missing day is exactly what a derivation of its own rows gives.
    EXPECT_EQ(result[0].shared(), derivation.derive(week[3], workday(week[3]), friday));
}

TEST_F(DayDerivationTest, ManyMissingDaysAreReadAWeekAtATimeEarliestFirst) {
    // Three weeks across the autumn clock change, asked for latest first.
    std::vector<DateInterval> missing{dayOf(midnight(2024, 10, 14))};
    while (missing.size() < 20) {
        missing.push_back(dayOf(plus(missing.back().end, 12)));
    }
    for (const auto& day : missing) {
        store(workday(day, 10 + static_cast<int>(dayMemory.days().size())));
        dayMemory.save({}, day.start); // every file there, none current
    }
    const std::vector<DateInterval> asked(missing.rbegin(), missing.rend());
    const auto result = derivation.minutesForDays(asked, friday);

    const auto reads = minuteLog.reads();
    ASSERT_EQ(reads.size(), 3U);
    EXPECT_EQ(eventLog.reads().size(), 3U);
    Date covered = missing.front().start;
    for (const auto& read : reads) {
        EXPECT_EQ(read.start, covered);
        EXPECT_LE(read.end - read.start, DayDerivation::maximumReadSpan);
        covered = read.end;
    }
    EXPECT_EQ(covered, missing.back().end);
    ASSERT_EQ(result.size(), asked.size());
    for (std::size_t i = 0; i < asked.size(); ++i) {
        const DayRows own{eventLog.events(derivation.eventWindow(asked[i])),
                          minuteLog.minutes(asked[i])};
        EXPECT_EQ(result[i].shared(), derivation.derive(asked[i], own, friday)) << i;
        EXPECT_EQ(dayMemory.minutes(asked[i].start), result[i].shared()) << i;
    }
}

TEST_F(DayDerivationTest, StoredDaysReadSideBySideAnswerInTheOrderAsked) {
    // Enough days for the files to be read on several threads; one is missing among them.
    std::vector<DateInterval> stored{monday()};
    while (stored.size() < 60) {
        stored.push_back(dayOf(plus(stored.back().end, 12)));
    }
    const DateInterval missing = stored[17];
    const Date later = plus(stored.back().end, 12);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const auto rows = workday(stored[i], 1 + static_cast<int>(i));
        store(rows);
        if (stored[i].start != missing.start) {
            dayMemory.save(derivation.derive(stored[i], rows, later), stored[i].start);
        }
    }
    days.forget();
    std::vector<DateInterval> asked(stored.rbegin(), stored.rend());
    asked.push_back(stored[3]);

    const auto result = derivation.minutesForDays(asked, later);

    ASSERT_EQ(result.size(), asked.size());
    for (std::size_t i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(result[i].shared(), dayMemory.minutes(asked[i].start)) << i;
        ASSERT_FALSE(result[i].minutes.empty()) << i;
        EXPECT_EQ(result[i].minutes.front().minuteStart, asked[i].start) << i;
    }
    EXPECT_EQ(days.saves().size(), 1U);
    EXPECT_EQ(minuteLog.reads(), (std::vector<DateInterval>{missing}));
}

TEST_F(DayDerivationTest, ASessionFromTheEveningBeforeIsRebuiltForTheDay) {
    const DateInterval day = monday();
    const Event start = rows_.sessionStart(plus(day.start, -1, 30)); // Sunday 23:30
    eventLog.append(start);
    for (int i = -30; i < 10; ++i) {
        minuteLog.append(Rows::typing(start, plus(day.start, 0, i)));
    }
    const DateInterval tuesday = dayOf(plus(day.end, 12));
    const DateInterval both[] = {tuesday, day};

    const auto batched = derivation.minutesForDays(both, friday);
    dayMemory.save({}, day.start);
    const auto single = derivation.minutes(day, friday);

    EXPECT_EQ(batched[1].shared(), single);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(single.at(static_cast<std::size_t>(i)).focusedApp, editor) << i;
        EXPECT_EQ(single.at(static_cast<std::size_t>(i)).purpose, Purpose::build) << i;
    }
}

TEST_F(DayDerivationTest, AnswersEveryDayInTheOrderAskedDerivingARepeatedDayOnce) {
    const DateInterval first = monday();
    const DateInterval second = dayOf(plus(first.end, 12));
    store(workday(first));
    store(workday(second));
    const std::vector<DateInterval> asked = {second, first, second, second};

    const auto result = derivation.minutesForDays(asked, friday);

    ASSERT_EQ(result.size(), 4U);
    EXPECT_EQ(result[0], result[2]);
    EXPECT_EQ(result[0], result[3]);
    EXPECT_EQ(result[2].minutes.data(), result[3].minutes.data()); // held once
    EXPECT_EQ(result[0].minutes.front().minuteStart, second.start);
    EXPECT_EQ(result[1].minutes.front().minuteStart, first.start);
    EXPECT_EQ(days.saveCount(second.start), 1U);
    EXPECT_EQ(days.saveCount(first.start), 1U);
    EXPECT_TRUE(derivation.minutesForDays({}, friday).empty());
}

TEST(DayDerivationWindow, ReachesBackOneCalendarDayAcrossAClockChange) {
    InMemoryEventStore events;
    InMemorySessionMinuteStore minutes;
    InMemoryDerivedMinuteStore stored{berlin()};
    InMemoryPurposeOverrideStore overrides;
    const DayDerivation derivation(
        events, minutes, stored, overrides, [] { return AppSettings(); }, berlin());
    // Monday 1 April 2024 follows the 23-hour Sunday of the spring clock change.
    const DateInterval day = dayOf(midnight(2024, 4, 1));
    EXPECT_EQ(derivation.eventWindow(day), (DateInterval{midnight(2024, 3, 31), day.end}));
    EXPECT_EQ(day.start - midnight(2024, 3, 31), std::chrono::hours(23));
}

// A stored day of `count` minutes from 09:00, current and varied enough for a summary with
// streaks, breaks and app switches.
std::vector<DerivedMinute> storedDay(const DateInterval& day, std::size_t count) {
    std::vector<DerivedMinute> minutes;
    for (std::size_t i = 0; i < count; ++i) {
        const bool quiet = i % 37 == 36;
        minutes.emplace_back(day.start + std::chrono::minutes(540 + i),
                             quiet ? Mode::idle : Mode::typing, quiet ? 0 : 0.5, Purpose::build,
                             i % 11 < 6 ? "Editor" : "Terminal", static_cast<std::int64_t>(i % 40),
                             MinuteSignals{},
                             MinuteMeters{.lockedIn = quiet ? 0.1 : 0.9,
                                          .productivity = 0.5,
                                          .deepInThought = 0.25,
                                          .chaos = 0.125},
                             AlgorithmVersion::current);
    }
    return minutes;
}

// Days read together from real day files: each day is its own with its own summary, one day
// stays whole after the rest of its read is gone, and a day file that is empty, does not
// decode or is missing is derived again without disturbing the days read around it.
TEST(DayDerivationOnFiles, DaysReadTogetherStayWholeAndAFailingDayIsDerivedAlone) {
    FileStores stores(berlin());
    const DayDerivation derivation{stores.eventLog,
                                   stores.minuteLog,
                                   stores.days,
                                   stores.overrides,
                                   [] { return AppSettings{}; },
                                   berlin()};
    std::vector<DateInterval> asked{monday()};
    while (asked.size() < 12) {
        asked.push_back(dayOf(plus(asked.back().end, 12)));
    }
    std::vector<std::vector<DerivedMinute>> stored;
    for (std::size_t i = 0; i < asked.size(); ++i) {
        // From one minute to most of a day, so the days fill their memory unevenly.
        stored.push_back(storedDay(asked[i], 1 + i * 331 % 900));
        stores.days.save(stored[i], asked[i].start);
    }
    stores.days.save({}, asked[4].start);
    Support::TemporaryDirectory::put(stores.dayFiles.fileURL(asked[7].start), R"([{"mode":)");
    std::filesystem::remove(stores.dayFiles.fileURL(asked[9].start));
    const Date now = plus(asked.back().end, 12);
    for (const std::size_t failing : {4, 7, 9}) {
        stored[failing] = derivation.derive(asked[failing], {}, now);
    }
    stores.days.forget();

    auto read = derivation.minutesForDays(asked, now);

    ASSERT_EQ(read.size(), asked.size());
    for (std::size_t i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(read[i].day, asked[i].start) << i;
        EXPECT_EQ(read[i].shared(), stored[i]) << i;
        ASSERT_NE(read[i].summary(), nullptr) << i;
        const DaySummary expected = DaySummary::of(stored[i]);
        EXPECT_EQ(read[i].summary()->lockedInStreaks, expected.lockedInStreaks) << i;
        EXPECT_EQ(read[i].summary()->activeMinutes, expected.activeMinutes) << i;
        EXPECT_EQ(read[i].summary()->appSwitches, expected.appSwitches) << i;
    }
    // The three were derived again from the logs, which hold no row of theirs: no file.
    EXPECT_TRUE(stores.days.saves().empty());

    const DayMinutes kept = read[5];
    read.clear();
    EXPECT_EQ(kept.shared(), stored[5]);
    EXPECT_EQ(derivation.minutesForDays(std::span(asked).subspan(5, 1), now)[0], kept);
}

} // namespace
} // namespace larkvale
