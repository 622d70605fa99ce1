#include "Components/AdaptiveColumns.h"
#include "Components/AppUsage.h"
#include "Components/DetailGridGeometry.h"
#include "Components/FlowArrangement.h"
#include "Components/MinuteActivity.h"
#include "Components/MinuteStripGeometry.h"
#include "Components/ShareBar.h"
#include "Components/StatTileModel.h"
#include "Components/TableRow.h"
#include "Support/NumericLimits.h"

#include <functional>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

using Support::infinity;
using Support::nan;

std::vector<MinuteActivity> minutes(std::size_t count, double share = 0.5) {
    std::vector<MinuteActivity> result;
    for (std::size_t i = 0; i < count; ++i) {
        result.emplace_back(dateFromUnixSeconds(60.0 * static_cast<double>(i)), share);
    }
    return result;
}

TEST(UnitShares, SharesAndFractionsAreHeldToZeroToOneAndNonFiniteCountsAsZero) {
    struct Case {
        double given;
        double stored;
    };
    for (const Case& c : {Case{-0.5, 0}, Case{0, 0}, Case{0.35, 0.35}, Case{1, 1}, Case{1.7, 1},
                          Case{nan, 0}, Case{infinity, 0}, Case{-infinity, 0}}) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(MinuteActivity(Date{}, c.given).inputShare, c.stored);
        EXPECT_EQ(ShareBar("a", "A", "1m", c.given, ColorToken::named(SystemColor::blue)).share,
                  c.stored);
        EXPECT_EQ(AppUsageGeometry::barWidth(200, c.given), std::max(8.0, 200 * c.stored));
    }
    // A purpose share entry keeps its weight (fractions need not add up to 1) but a broken
    // one weighs nothing.
    EXPECT_EQ(PurposeShareEntry(std::nullopt, PurposeFill::activity(), "A", "", 6).fraction, 6);
    EXPECT_EQ(PurposeShareEntry(std::nullopt, PurposeFill::activity(), "A", "", nan).fraction, 0);
}

TEST(MinuteStrip, WidthGrowsSixPointsAMinuteUpToTheMaximum) {
    struct Case {
        std::size_t count;
        double width;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 5}, Case{2, 11}, Case{20, 119}, Case{21, 120},
                          Case{60, 120}, Case{500, 120}}) {
        EXPECT_EQ(MinuteStripGeometry::width(c.count), c.width) << c.count << " minutes";
    }
    EXPECT_EQ(MinuteStripGeometry::accessibilityLabel(0), "Activity over 0 minutes");
    EXPECT_EQ(MinuteStripGeometry::accessibilityLabel(61), "Activity over 61 minutes");
}

TEST(MinuteStrip, BarsKeepOnePointGapsUpToSixtyMinutesAndTouchBeyond) {
    struct Case {
        std::size_t count;
        double barWidth;
        double step;
    };
    for (const Case& c : {Case{1, 5, 6}, Case{20, 5, 6}, Case{21, 100.0 / 21, 100.0 / 21 + 1},
                          Case{60, 61.0 / 60, 61.0 / 60 + 1}, Case{61, 120.0 / 61, 120.0 / 61},
                          Case{2000, 0.06, 0.06}}) {
        SCOPED_TRACE(c.count);
        const auto bars =
            MinuteStripGeometry::bars(minutes(c.count), MinuteStripGeometry::width(c.count));
        ASSERT_EQ(bars.size(), c.count);
        EXPECT_DOUBLE_EQ(bars[0].track.width, c.barWidth);
        EXPECT_EQ(bars[0].track.x, 0);
        if (c.count > 1) {
            EXPECT_DOUBLE_EQ(bars[1].track.x, c.step);
        }
        // The last bar ends at the strip's edge.
        EXPECT_NEAR(bars.back().track.x + bars.back().track.width,
                    MinuteStripGeometry::width(c.count), 1e-9);
        EXPECT_EQ(bars.back().track.height, MinuteStripGeometry::height);
    }
    EXPECT_TRUE(MinuteStripGeometry::bars({}, 120).empty());
}

TEST(MinuteStrip, AnyInputShowsAtLeastAOnePointSliverAndNoneShowsOnlyTheTrack) {
    struct Case {
        double share;
        std::optional<double> fill;
    };
    for (const Case& c : {Case{0, std::nullopt}, Case{0.01, 1.0}, Case{0.5, 6.0}, Case{1, 12.0}}) {
        SCOPED_TRACE(c.share);
        const auto bars = MinuteStripGeometry::bars(minutes(1, c.share), 5);
        ASSERT_EQ(bars.size(), 1U);
        ASSERT_EQ(bars[0].fill.has_value(), c.fill.has_value());
        if (c.fill) {
            EXPECT_EQ(bars[0].fill->height, *c.fill);
            EXPECT_EQ(bars[0].fill->y, 12 - *c.fill);
            EXPECT_EQ(bars[0].fill->width, 5);
        }
    }
}

TEST(AdaptiveColumns, FitAsManyColumnsAsTheWidthAllowsUpToTheirMaximum) {
    const AdaptiveColumns tiles{220, std::nullopt, 10};
    const AdaptiveColumns icons{84, 120, 8};
    struct Case {
        const AdaptiveColumns& columns;
        double width;
        int count;
        double columnWidth;
    };
    for (const Case& c :
         {Case{tiles, 219, 1, 219}, Case{tiles, 450, 2, 220}, Case{tiles, 680, 3, 220},
          Case{tiles, 0, 1, 0}, Case{tiles, nan, 1, 0}, Case{icons, 400, 4, 94},
          Case{icons, 500, 5, 93.6}, Case{icons, 150, 1, 120}, Case{icons, 90, 1, 90}}) {
        SCOPED_TRACE(c.width);
        const auto fit = c.columns.fit(c.width);
        EXPECT_EQ(fit.count, c.count);
        EXPECT_DOUBLE_EQ(fit.width, c.columnWidth);
    }
}

TEST(FlowArrangement, ChildrenWrapWhenALineWouldGrowPastTheWidth) {
    using FlowArrangement::Row;
    // Spacing 18 and 8, as the purpose share bar's legend.
    const auto rows = FlowArrangement::arrange({{60, 10}, {30, 20}, {50, 14}}, 100, 18, 8);
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0], (Row{{0}, 0, 60, 10}));
    EXPECT_EQ(rows[1], (Row{{1, 2}, 18, 98, 20}));
    EXPECT_EQ(FlowArrangement::size(rows, 100.0), (Size{100, 38}));
    // Centred on their line's middle.
    const auto frames = FlowArrangement::frames({{60, 10}, {30, 20}, {50, 14}}, rows, 18);
    EXPECT_EQ(frames[0], (Rect{0, 0, 60, 10}));
    EXPECT_EQ(frames[1], (Rect{0, 18, 30, 20}));
    EXPECT_EQ(frames[2], (Rect{48, 21, 50, 14}));

    // A child wider than the width stands alone and overflows; the next starts a new line.
    const auto wide = FlowArrangement::arrange({{40, 10}, {140, 10}, {20, 10}}, 100, 18, 8);
    ASSERT_EQ(wide.size(), 3U);
    EXPECT_EQ(wide[1].indices, std::vector<int>{1});
    EXPECT_EQ(wide[1].width, 140);

    // Without a width: one line, as wide as its children.
    const auto free = FlowArrangement::arrange({{60, 10}, {30, 20}, {50, 14}}, std::nullopt, 18, 8);
    ASSERT_EQ(free.size(), 1U);
    EXPECT_EQ(FlowArrangement::size(free, std::nullopt), (Size{176, 20}));
    EXPECT_TRUE(FlowArrangement::arrange({}, 100, 18, 8).empty());
    EXPECT_EQ(FlowArrangement::size({}, std::nullopt), (Size{0, 0}));
}

std::vector<PurposeShareEntry> entries(std::initializer_list<double> fractions) {
    std::vector<PurposeShareEntry> result;
    int i = 0;
    for (const double fraction : fractions) {
        result.emplace_back(std::to_string(i++), PurposeFill::activity(), "", "", fraction);
    }
    return result;
}

TEST(PurposeShareGeometry, SegmentsFollowTheFractionsWithAMinimumAndGaps) {
    using Segment = PurposeShareGeometry::Segment;
    struct Case {
        std::vector<PurposeShareEntry> entries;
        std::vector<Segment> segments;
    };
    const std::vector<Case> cases = {
        // 2.98 raised to the minimum; the 0.02 past 300 is clipped by the bar.
        {entries({0.99, 0.01}), {{0, 295.02}, {297.02, 3}}},
        // A zero fraction still gets the minimum.
        {entries({0.5, 0.5, 0}), {{0, 148}, {150, 148}, {300, 3}}},
        // Weights, not shares: 2 and 6 are a quarter and three quarters.
        {entries({2, 6}), {{0, 74.5}, {76.5, 223.5}}},
        {entries({0.25, 0.75}), {{0, 74.5}, {76.5, 223.5}}},
        // Nothing positive: nothing drawn.
        {entries({0, 0}), {{0, 0}, {2, 0}}},
        {entries({nan, -1}), {{0, 0}, {2, 0}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries.size());
        const auto segments = PurposeShareGeometry::segments(c.entries, 300);
        ASSERT_EQ(segments.size(), c.segments.size());
        for (std::size_t i = 0; i < segments.size(); ++i) {
            EXPECT_NEAR(segments[i].x, c.segments[i].x, 1e-9) << i;
            EXPECT_NEAR(segments[i].width, c.segments[i].width, 1e-9) << i;
        }
    }
}

TEST(AppUsageGeometry, BarsNeverShorterThanADotAndRevealedOneAfterAnother) {
    EXPECT_EQ(AppUsageGeometry::barWidth(200, 0.5), 100);
    EXPECT_EQ(AppUsageGeometry::barWidth(200, 0.02), 8);
    EXPECT_EQ(AppUsageGeometry::barWidth(200, 1.4), 200);
    EXPECT_DOUBLE_EQ(AppUsageGeometry::revealDelay(0), 0.15);
    EXPECT_DOUBLE_EQ(AppUsageGeometry::revealDelay(5), 0.45);
    // Ids default to the name.
    EXPECT_EQ(AppUsageRow(std::nullopt, std::nullopt, "Mail", std::nullopt, PurposeFill::activity(),
                          0.1, "1m")
                  .id,
              "Mail");
    EXPECT_EQ(AppIconGridItem("mail-2", std::nullopt, "Mail").id, "mail-2");
}

TEST(StatTileModel, AHighlightTakesPartInEquality) {
    const StatTileModel plain{"streak", "Streak", "12 days", "", std::nullopt};
    StatTileModel best = plain;
    best.highlight = "Best";
    StatTileModel other = plain;
    other.highlight = "Personal best";
    EXPECT_NE(plain, best);
    EXPECT_NE(best, other);
    EXPECT_EQ(best, best);
}

TEST(TableRowShape, PartsAndSeparatorsFollowWhatTheRowHolds) {
    const InlineNotice notice{std::nullopt, "Titles hidden", "Grant access", [] {}};
    const std::vector<TableRowDetail> details = {{"Keys", "12"}};
    const MinuteActivity minute(Date{}, 0.5);
    // Fields: second block, subtitle line, notice dot, toggle, toggle dot, activity line,
    // strip.
    struct Case {
        const char* name;
        std::function<void(TableRow&)> fill;
        TableRowShape shape;
    };
    const std::vector<Case> cases = {
        {"title only", [](TableRow&) {}, {false, false, false, false, false, false, false}},
        {"details alone: toggle without a dot",
         [&](TableRow& row) { row.details = details; },
         {true, true, false, true, false, false, false}},
        {"notice alone: no dot",
         [&](TableRow& row) { row.notice = notice; },
         {true, true, false, false, false, false, false}},
        {"subtitle, notice, details",
         [&](TableRow& row) {
             row.subtitle = "~/work";
             row.notice = notice;
             row.details = details;
         },
         {true, true, true, true, true, false, false}},
        {"totals without activity",
         [](TableRow& row) { row.totals = "12 keys"; },
         {true, false, false, false, false, true, false}},
        {"activity without totals",
         [&](TableRow& row) { row.activity = {minute}; },
         {true, false, false, false, false, true, true}},
    };
    for (const Case& c : cases) {
        TableRow row;
        row.title = "Mail";
        c.fill(row);
        EXPECT_EQ(TableRowShape::of(row), c.shape) << c.name;
    }
}

TEST(TableRow, EqualityComparesWhatIsShownNotTheCallbacks) {
    int ran = 0;
    TableRow a;
    a.id = "s1";
    a.title = "Mail";
    a.notice = InlineNotice{std::nullopt, "Titles hidden", "Grant access", [] {}};
    a.actions = {{"block", "Block", [] {}}};
    TableRow b = a;
    b.notice->action = [&ran] { ++ran; };
    b.actions[0].perform = [&ran] { ++ran; };
    EXPECT_EQ(a, b);
    b.notice->text = "Other";
    EXPECT_NE(a, b);
    b = a;
    b.notice.reset();
    EXPECT_NE(a, b);
}

TEST(ListDividers, EveryItemButThoseSharingTheLastIdHasADivider) {
    const std::vector<std::string> ids = {"a", "c", "b", "c"};
    const auto idOf = [](const std::string& id) { return id; };
    std::vector<bool> dividers;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        dividers.push_back(hasDividerBelow(ids, i, idOf));
    }
    EXPECT_EQ(dividers, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(hasDividerBelow(std::vector<std::string>{}, 0, idOf));
}

TEST(DetailGrid, PairsStandApartAndColumnsLineUpAcrossLines) {
    const std::vector<TableRowDetail> details = {
        {"Purpose", "Build"}, {"Keys", "1,204"}, {"Clicks", "318"}};
    const std::vector<Size> labels = {{50, 14}, {30, 14}, {40, 14}};
    const std::vector<Size> values = {{36, 14}, {34, 14}, {24, 14}};
    const auto two = DetailGridGeometry::arrange(details, labels, values, 2);
    // Line 1: Purpose at 0, its value after the widest label of the column (50) + 16; the
    // second pair 32 further after its column's widest value (36) + 16.
    EXPECT_EQ(two.labels[0].x, 0);
    EXPECT_EQ(two.values[0].x, 66);
    EXPECT_EQ(two.labels[1].x, 66 + 36 + 16 + 32);
    EXPECT_EQ(two.values[1].x, 66 + 36 + 16 + 32 + 30 + 16);
    // Line 2 holds one pair, at the line's start with no gap, under the first column.
    EXPECT_EQ(two.labels[2].x, 0);
    EXPECT_EQ(two.values[2].x, 66);
    EXPECT_EQ(two.labels[2].y, 14 + 3);
    EXPECT_EQ(two.size.height, 31);

    // The first of two pairs a line and one pair a line that fits.
    EXPECT_EQ(DetailGridGeometry::fitting(details, labels, values, two.size.width).columns, 2);
    const auto narrow = DetailGridGeometry::fitting(details, labels, values, two.size.width - 1);
    EXPECT_EQ(narrow.columns, 1);
    EXPECT_EQ(narrow.labels[1].x, 0);
    EXPECT_EQ(narrow.values[1].y, 17);
}

} // namespace
} // namespace larkvale
