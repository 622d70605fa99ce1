#include "Components/ChartValues.h"

#include "Components/DisplayLocale.h"
#include "Components/Palette.h"
#include "Core/RawValue.h"
#include "Support/ComponentInputs.h"
#include "Support/NumericLimits.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <unordered_set>

namespace larkvale {
namespace {

using Support::english;
using Support::infinity;
using Support::nan;

TEST(ChartSeriesKey, KeysOfModesPurposesAndMetersTakeThePalettesLabelsAndColours) {
    struct Case {
        ChartSeriesKey key;
        std::string id;
        std::string label;
        ColorToken color;
    };
    const Case cases[] = {
        {ChartSeriesKey::of(Mode::typing), "mode.typing", "Typing", Palette::color(Mode::typing)},
        {ChartSeriesKey::of(Mode::navigating), "mode.navigating", "Navigating",
         Palette::color(Mode::navigating)},
        {ChartSeriesKey::of(Purpose::build), "purpose.build", "Build",
         Palette::color(Purpose::build)},
        {ChartSeriesKey::of(Purpose::entertainment), "purpose.entertainment", "Entertainment",
         Palette::color(Purpose::entertainment)},
        {ChartSeriesKey::of(Meter::lockedIn), "meter.lockedIn", "Locked-in", Palette::redOrange},
        {ChartSeriesKey::of(Meter::productivity), "meter.productivity", "Productivity",
         ColorToken::named(SystemColor::green)},
        {ChartSeriesKey::of(Meter::deepInThought), "meter.deepInThought", "Deep in thought",
         ColorToken::named(SystemColor::purple)},
        {ChartSeriesKey::of(Meter::chaos), "meter.chaos", "Chaos",
         ColorToken::named(SystemColor::yellow)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.key.id, c.id);
        EXPECT_EQ(c.key.label, c.label) << c.id;
        EXPECT_EQ(c.key.color, c.color) << c.id;
    }
}

TEST(ChartSeriesKey, KeysOfOneCaseAreEqualAndNoTwoKindsShareAnId) {
    EXPECT_EQ(ChartSeriesKey::of(Purpose::write), ChartSeriesKey::of(Purpose::write));
    EXPECT_EQ(std::hash<ChartSeriesKey>()(ChartSeriesKey::of(Purpose::write)),
              std::hash<ChartSeriesKey>()(ChartSeriesKey::of(Purpose::write)));
    std::unordered_set<std::string> ids;
    for (const auto mode : allCases<Mode>()) {
        EXPECT_TRUE(ids.insert(ChartSeriesKey::of(mode).id).second);
    }
    for (const auto purpose : allCases<Purpose>()) {
        EXPECT_TRUE(ids.insert(ChartSeriesKey::of(purpose).id).second);
    }
    for (const auto meter : allCases<Meter>()) {
        EXPECT_TRUE(ids.insert(ChartSeriesKey::of(meter).id).second);
    }
}

TEST(ChartValues, NegativeZeroHashesLikeZero) {
    const auto key = ChartSeriesKey::of(Mode::idle);
    EXPECT_EQ(std::hash<ChartBucketValue>()({key, -0.0}),
              std::hash<ChartBucketValue>()({key, 0.0}));
    const Date at = dateFromUnixSeconds(100);
    EXPECT_EQ(std::hash<ChartLinePoint>()({at, -0.0}), std::hash<ChartLinePoint>()({at, 0.0}));
}

TEST(ChartBucket, TrendBucketsTurnIntoValuesInDeclaredCaseOrder) {
    TrendBucket trend{dateFromUnixSeconds(0), dateFromUnixSeconds(3600)};
    // Inserted out of order, one at zero, one negative: only minutes above 0 count.
    trend.minutesByMode = {
        {Mode::watching, 4}, {Mode::idle, 0}, {Mode::typing, 12}, {Mode::clicking, -3}};
    trend.minutesByPurpose = {{Purpose::unknown, 2}, {Purpose::build, 30}};

    const auto byMode = ChartBucket::byMode(trend);
    EXPECT_EQ(byMode.start, trend.start);
    EXPECT_EQ(byMode.end, trend.end);
    EXPECT_EQ(byMode.values,
              (std::vector<ChartBucketValue>{{ChartSeriesKey::of(Mode::typing), 12},
                                             {ChartSeriesKey::of(Mode::watching), 4}}));
    EXPECT_EQ(byMode.totalAmount(), 16);

    const auto byPurpose = ChartBucket::byPurpose(trend);
    EXPECT_EQ(byPurpose.values,
              (std::vector<ChartBucketValue>{{ChartSeriesKey::of(Purpose::build), 30},
                                             {ChartSeriesKey::of(Purpose::unknown), 2}}));

    const auto empty = ChartBucket::byMode(TrendBucket{trend.start, trend.end});
    EXPECT_TRUE(empty.values.empty());
    EXPECT_EQ(empty.totalAmount(), 0);
}

TEST(ChartBucket, TotalsCountAmountsThatAreNotNumbersAsZero) {
    const auto key = ChartSeriesKey::of(Mode::typing);
    struct Case {
        std::vector<double> amounts;
        double total;
    };
    const Case cases[] = {
        {{}, 0},
        {{0.25, 0.5}, 0.75},
        {{30, nan, 12}, 42},
        {{infinity, 5}, 5},
        {{-infinity, nan}, 0},
        {{-4, 10}, 6},
    };
    for (const auto& c : cases) {
        ChartBucket bucket{dateFromUnixSeconds(0), dateFromUnixSeconds(60), {}};
        for (const double amount : c.amounts) {
            bucket.values.push_back({key, amount});
        }
        EXPECT_EQ(bucket.totalAmount(), c.total) << c.amounts.size();
    }
}

TEST(FormatMinutes, HoursAndMinutesByDivisionNeverRolledIntoDays) {
    struct Case {
        std::int64_t minutes;
        const char* text;
    };
    const Case cases[] = {
        {0, "0m"},
        {-5, "0m"},
        {std::numeric_limits<std::int64_t>::min(), "0m"},
        {1, "1m"},
        {45, "45m"},
        {59, "59m"},
        {60, "1h"},
        {61, "1h 1m"},
        {90, "1h 30m"},
        {1500, "25h"},
        // m × 60 seconds would overflow here; the division does not.
        {std::numeric_limits<std::int64_t>::max(), "153,722,867,280,912,930h 7m"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatMinutes(c.minutes, english), c.text) << c.minutes;
    }
}

TEST(DisplayLocale, TheLocaleDecidesSymbolsSeparatorsAndTheClock) {
    const DisplayLocale german("de_DE.UTF-8");
    const DisplayLocale british("en_GB");
    EXPECT_EQ(german.identifier(), "de_DE");
    EXPECT_EQ(formatMinutes(90, german), "1 Std., 30 Min.");
    EXPECT_EQ(english.percent(0.5), "50%");
    EXPECT_EQ(german.percent(0.5), "50\u00A0%");
    EXPECT_EQ(german.oneDecimal(7.25), "7,3");

    const DateComponents evening{.year = 2024, .month = 3, .day = 12, .hour = 18, .minute = 5};
    struct Case {
        const DisplayLocale& locale;
        DisplayLocale::TimeText text;
        const char* expected;
    };
    const Case cases[] = {
        {english, DisplayLocale::TimeText::hourMinute, "6:05\u202FPM"},
        {english, DisplayLocale::TimeText::hour, "6\u202FPM"},
        {english, DisplayLocale::TimeText::weekday, "Tue"},
        {english, DisplayLocale::TimeText::dayOfMonth, "12"},
        {british, DisplayLocale::TimeText::hourMinute, "18:05"},
        {british, DisplayLocale::TimeText::hour, "18"},
        {german, DisplayLocale::TimeText::weekday, "Di"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.locale.time(evening, c.text), c.expected)
            << c.locale.identifier() << " " << static_cast<int>(c.text);
    }
}

TEST(DisplayLocale, OneDecimalRoundsHalvesAwayFromZero) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{7.25, "7.3"}, {10, "10.0"},    {0, "0.0"},   {9.95, "10.0"},
                          {0.05, "0.1"}, {-2.25, "-2.3"}, {12, "12.0"}, {7.24, "7.2"}};
    for (const auto& c : cases) {
        EXPECT_EQ(english.oneDecimal(c.value), c.text) << c.value;
    }
}

TEST(DisplayLocale, TheCLocaleReadsAsUsEnglish) {
    EXPECT_EQ(DisplayLocale("C").identifier(), "en_US");
    EXPECT_EQ(DisplayLocale("POSIX").identifier(), "en_US");
    EXPECT_EQ(DisplayLocale("C").percent(1), "100%");
}

} // namespace
} // namespace larkvale
