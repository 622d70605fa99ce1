#include "Pages/PastDayPreviewText.h"
#include "PagesFixtures.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using namespace pages_fixtures;
using Kind = PastDayTile::Kind;
using State = PastDayAppHistoryState;

PastDaySummary daySummary() {
    PastDaySummary summary{{at(2025, 6, 10, 14, 7), at(2025, 6, 11, 14, 7)}};
    summary.screenTime = Seconds(3600);
    summary.dayStart = at(2025, 6, 11, 7, 42);
    summary.longestStretch = DateInterval{at(2025, 6, 11, 8, 0), at(2025, 6, 11, 10, 5)};
    summary.displayOnSessionCount = 1234;
    summary.appSwitchCount = 40;
    summary.openedApps = {{"a", "A"}, {"b", "B"}, {"c", "C"}};
    return summary;
}

TEST(PastDayPreviewTiles, WithoutASummaryTheFourTilesArePlaceholdersWhateverTheState) {
    const PastDayPreviewText text(newYork(), Locale("en_US"));
    const std::vector<PastDayTile> placeholders{
        {Kind::dayStarted, "", "Day started", std::nullopt, true},
        {Kind::longestStretch, "", "Longest stretch", std::nullopt, true},
        {Kind::appSwitches, "", "App switches", std::nullopt, true},
        {Kind::video, "", "Video", std::nullopt, true},
    };
    for (const State state : {State::reading, State::available, State::unavailable}) {
        EXPECT_EQ(text.tiles(std::nullopt, state), placeholders);
    }
}

TEST(PastDayPreviewTiles, TheTilesOfASummaryFollowTheAppHistoryState) {
    const PastDayPreviewText english(newYork(), Locale("en_US"));
    const PastDaySummary summary = daySummary();
    const PastDayTile dayStarted{Kind::dayStarted, "7:42" + nbsp + "AM", "Day started"};
    const PastDayTile longest{Kind::longestStretch, "2h 5m", "Longest stretch"};
    const PastDayTile sessions{Kind::screenSessions, "1,234", "Screen sessions"};
    const struct {
        State state;
        PastDayTile switches;
    } cases[] = {
        {State::reading, {Kind::appSwitches, "", "App switches", std::nullopt, true}},
        {State::available, {Kind::appSwitches, "40", "App switches", "about every 2 min"}},
        {State::unavailable, {Kind::appsOpened, "3", "Apps opened"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(english.tiles(summary, c.state),
                  (std::vector<PastDayTile>{dayStarted, longest, c.switches, sessions}));
    }

    // Counts and times follow the locale.
    const PastDayPreviewText german(newYork(), Locale("de_DE"));
    const auto tiles = german.tiles(summary, State::available);
    EXPECT_EQ(tiles[0].value, "07:42");
    EXPECT_EQ(tiles[3].value, "1.234");
}

TEST(PastDayPreviewTiles, MissingFiguresAndTheVideoThreshold) {
    const PastDayPreviewText text(newYork(), Locale("en_US"));
    PastDaySummary summary = daySummary();
    summary.dayStart.reset();
    summary.longestStretch.reset();
    summary.videoTime = Seconds(299);
    auto tiles = text.tiles(summary, State::available);
    EXPECT_EQ(tiles[0].value, "\u2014");
    EXPECT_EQ(tiles[1].value, "0m");
    EXPECT_EQ(tiles[3].kind, Kind::screenSessions);

    summary.videoTime = Seconds(300);
    tiles = text.tiles(summary, State::available);
    EXPECT_EQ(tiles[3], (PastDayTile{Kind::video, "5m", "Video"}));
}

TEST(PastDayPreviewTiles, SwitchFrequencyRoundsToMinutesFromNinetySeconds) {
    const struct {
        double screenTime;
        std::int64_t switches;
        std::optional<std::string> caption;
    } cases[] = {
        {3600, 40, "about every 2 min"}, // 90 s: 1.5 minutes round away from zero
        {3600, 41, "about every 88 s"},  // 87.8 s
        {1, 3, "about every 1 s"},       // never below a second
        {3600, 0, std::nullopt},
        {0, 5, std::nullopt},
        {-60, 5, std::nullopt},
        {NAN, 5, std::nullopt},
        {INFINITY, 1, "about every 16666666666667 min"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenTime);
        EXPECT_EQ(PastDayPreviewText::switchFrequency(Seconds(c.screenTime), c.switches),
                  c.caption);
    }
}

TEST(PastDayPreviewTiles, PurposeSharesLeaveOutShortAndUnknownTimeAndEndWithUnclear) {
    PastDaySummary summary = daySummary();
    summary.purposeDurations = {{Purpose::build, Seconds(600)},
                                {Purpose::design, Seconds(59)},
                                {Purpose::write, Seconds(600)},
                                {Purpose::research, Seconds(1200)},
                                {Purpose::unknown, Seconds(5000)}};
    summary.unclearTime = Seconds(60);
    const double total = 1200 + 600 + 600 + 60;
    EXPECT_EQ(PastDayPreviewText::purposeShares(summary),
              (std::vector<PurposeShareEntry>{
                  {"Research", PurposeFill::of(Purpose::research), "Research", "20m", 1200 / total},
                  {"Build", PurposeFill::of(Purpose::build), "Build", "10m", 600 / total},
                  {"Write", PurposeFill::of(Purpose::write), "Write", "10m", 600 / total},
                  {"Unclear", PurposeFill::unclear(), "Unclear", "1m", 60 / total},
              }));

    summary.purposeDurations = {{Purpose::unknown, Seconds(5000)}};
    summary.unclearTime = Seconds(59);
    EXPECT_TRUE(PastDayPreviewText::purposeShares(summary).empty());
}

TEST(PastDayPreviewTiles, AppRowsAreTheFiveLongestRelativeToTheFirst) {
    PastDaySummary summary = daySummary();
    for (int i = 0; i < 7; ++i) {
        summary.appUsages.push_back({{"app" + std::to_string(i), "App " + std::to_string(i)},
                                     Seconds(1200 - 120 * i),
                                     i == 1 ? Purpose::unknown : Purpose::write,
                                     i == 2});
    }
    const std::vector<PastDayAppRow> rows = PastDayPreviewText::appRows(summary);
    ASSERT_EQ(rows.size(), 5U);
    EXPECT_EQ(rows[0],
              (PastDayAppRow{"app0", "App 0", "Write", PurposeFill::of(Purpose::write), 1, "20m"}));
    EXPECT_EQ(rows[1], (PastDayAppRow{"app1", "App 1", "Unknown", PurposeFill::of(Purpose::unknown),
                                      0.9, "18m"}));
    EXPECT_EQ(rows[2],
              (PastDayAppRow{"app2", "App 2", "Unclear", PurposeFill::unclear(), 0.8, "16m"}));
    EXPECT_EQ(rows[4].bundleIdentifier, "app4");

    summary.appUsages.front().duration = Seconds(0);
    EXPECT_TRUE(PastDayPreviewText::appRows(summary).empty());
}

} // namespace
} // namespace larkvale
