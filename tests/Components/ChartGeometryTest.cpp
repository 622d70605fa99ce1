#include "Components/ChartLayout.h"
#include "Components/LineChart.h"
#include "Components/Palette.h"
#include "Components/RhythmChart.h"
#include "Components/StackedBarChart.h"
#include "Support/ComponentInputs.h"
#include "Support/NumericLimits.h"

#include <cmath>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

using Support::english;
using Support::infinity;
using Support::instant;
using Support::nan;

ChartBucketValue value(Mode mode, double amount) {
    return {ChartSeriesKey::of(mode), amount};
}

std::vector<double> markValues(const std::vector<ChartAxisMark>& marks) {
    std::vector<double> values;
    for (const auto& mark : marks) {
        values.push_back(mark.value);
    }
    return values;
}

TEST(StackedBarChart, SegmentsStackEachBucketsValuesInsideTheirInsets) {
    StackedBarChart chart;
    chart.buckets = {
        {instant("2024-06-12T09:00:00Z"),
         instant("2024-06-12T10:00:00Z"),
         {value(Mode::typing, 20), value(Mode::clicking, 5), value(Mode::talking, 10)}},
        {instant("2024-06-12T10:00:00Z"),
         instant("2024-06-12T11:00:00Z"),
         {value(Mode::typing, 7)}},
        {instant("2024-06-12T11:00:00Z"), instant("2024-06-12T12:00:00Z"), {}},
    };
    const auto segments = chart.segments();
    ASSERT_EQ(segments.size(), 4u);
    struct Expected {
        const char* id;
        double bottom;
        double top;
        double barTop;
    };
    const Expected expected[] = {
        {"1718182800.0-mode.typing", 0, 20, 35},
        {"1718182800.0-mode.clicking", 20, 25, 35},
        {"1718182800.0-mode.talking", 25, 35, 35},
        {"1718186400.0-mode.typing", 0, 7, 7},
    };
    for (std::size_t i = 0; i < segments.size(); ++i) {
        EXPECT_EQ(segments[i].id, expected[i].id);
        EXPECT_EQ(segments[i].bottom, expected[i].bottom) << i;
        EXPECT_EQ(segments[i].top, expected[i].top) << i;
        EXPECT_EQ(segments[i].barTop, expected[i].barTop) << i;
    }
    // 4 % of an hour is 144 s at either end: neighbouring bars never touch.
    EXPECT_EQ(segments[0].start, instant("2024-06-12T09:02:24Z"));
    EXPECT_EQ(segments[0].end, instant("2024-06-12T09:57:36Z"));
    EXPECT_EQ(segments[3].start, instant("2024-06-12T10:02:24Z"));

    // Buckets of a fraction of a second write their start as a decimal.
    StackedBarChart fine;
    fine.buckets = {{dateFromUnixSeconds(12.5), dateFromUnixSeconds(13), {value(Mode::idle, 1)}}};
    EXPECT_EQ(fine.segments()[0].id, "12.5-mode.idle");
}

TEST(StackedBarChart, AnAmountThatIsNotANumberStacksAsZero) {
    StackedBarChart chart;
    chart.buckets = {
        {instant("2024-06-12T09:00:00Z"),
         instant("2024-06-12T10:00:00Z"),
         {value(Mode::typing, nan), value(Mode::clicking, 5), value(Mode::scrolling, infinity)}}};
    const auto segments = chart.segments();
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].top, 0);
    EXPECT_EQ(segments[1].bottom, 0);
    EXPECT_EQ(segments[1].top, 5);
    EXPECT_EQ(segments[2].bottom, 5);
    EXPECT_EQ(segments[2].top, 5);
    EXPECT_EQ(segments[2].barTop, 5);
}

TEST(StackedBarChart, TheLegendListsSeriesOnceInOrderOfFirstAppearance) {
    const ChartSeriesKey odd{"odd", "Typing", ColorToken::named(SystemColor::pink)};
    StackedBarChart chart;
    chart.buckets = {
        {instant("2024-06-12T09:00:00Z"),
         instant("2024-06-12T10:00:00Z"),
         {value(Mode::clicking, 3), value(Mode::typing, 4)}},
        {instant("2024-06-12T10:00:00Z"),
         instant("2024-06-12T11:00:00Z"),
         {value(Mode::typing, 4), value(Mode::idle, 1), {odd, 2}}},
    };
    EXPECT_EQ(chart.keys(), (std::vector<ChartSeriesKey>{ChartSeriesKey::of(Mode::clicking),
                                                         ChartSeriesKey::of(Mode::typing),
                                                         ChartSeriesKey::of(Mode::idle), odd}));
    // Colours go by label, the first key of a label winning; an unknown label is gray.
    EXPECT_EQ(chart.color("Typing"), Palette::color(Mode::typing));
    EXPECT_EQ(chart.color("Nothing"), ColorToken::named(SystemColor::gray));
    const auto scene = chart.scene(Calendar::utc(), english);
    ASSERT_EQ(scene.legend.size(), 3u);
    EXPECT_EQ(scene.legend[1].label, "Typing");
    EXPECT_EQ(scene.rects.back().color, Palette::color(Mode::typing));
}

TEST(StackedBarChart, OverlayForLoadingAndEmptyPeriods) {
    StackedBarChart chart;
    EXPECT_EQ(chart.emptyOverlay(), "No activity in this period");
    chart.buckets = {{instant("2024-06-12T09:00:00Z"), instant("2024-06-12T10:00:00Z"), {}}};
    EXPECT_EQ(chart.emptyOverlay(), "No activity in this period");
    chart.buckets[0].values = {value(Mode::typing, 0.5)};
    EXPECT_EQ(chart.emptyOverlay(), "");
    chart.isLoading = true;
    EXPECT_EQ(chart.emptyOverlay(), "Loading…");
}

TEST(StackedBarChart, YLabelsReadPercentagesInTheHourRangeAndMinutesElsewhere) {
    struct Case {
        double value;
        TrendRange range;
        const char* text;
    };
    const Case cases[] = {
        {0.5, TrendRange::hour, "50%"},
        {1, TrendRange::hour, "100%"},
        {0, TrendRange::hour, "0%"},
        {nan, TrendRange::hour, ""},
        {90, TrendRange::day, "1h 30m"},
        {0, TrendRange::day, "0m"},
        {29.5, TrendRange::week, "30m"}, // halves away from zero
        {-0.4, TrendRange::day, "0m"},
        {120, TrendRange::month, "2h"},
        {nan, TrendRange::day, ""},
        {infinity, TrendRange::day, ""},
        {1e19, TrendRange::day, ""}, // beyond the 64-bit range of minutes
        {-1e19, TrendRange::day, ""},
        {6.00000000000009e15, TrendRange::day, "100,000,000,000,001h 30m"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StackedBarChart::yAxisText(c.value, c.range, english), c.text) << c.value;
    }
}

TEST(ChartLayout, RoundYTicksFromZero) {
    using ChartLayout::TickSteps;
    struct Case {
        double maximum;
        TickSteps steps;
        std::vector<double> ticks;
    };
    const Case cases[] = {
        {1, TickSteps::decimal, {0, 0.5, 1}},
        {0.3, TickSteps::decimal, {0, 0.1, 0.2, 0.3}},
        {47, TickSteps::minutes, {0, 15, 30, 45, 60}},
        {60, TickSteps::minutes, {0, 15, 30, 45, 60}},
        {7, TickSteps::minutes, {0, 2, 4, 6, 8}},
        {0.4, TickSteps::minutes, {0, 1}},
        {95, TickSteps::minutes, {0, 30, 60, 90, 120}},
        {480, TickSteps::minutes, {0, 120, 240, 360, 480}},
        {610, TickSteps::minutes, {0, 300, 600, 900}},
        {0, TickSteps::minutes, {0, 15, 30, 45, 60}},   // empty: an hour
        {nan, TickSteps::minutes, {0, 15, 30, 45, 60}}, // broken: as empty
        {-3, TickSteps::decimal, {0, 0.5, 1}},
        {3500, TickSteps::decimal, {0, 1000, 2000, 3000, 4000}},
    };
    for (const auto& c : cases) {
        const double empty = c.steps == TickSteps::minutes ? 60 : 1;
        const auto axis = ChartLayout::roundAxis(c.maximum, c.steps, 4, empty);
        const auto values = markValues(axis.marks);
        ASSERT_EQ(values.size(), c.ticks.size()) << c.maximum;
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_NEAR(values[i], c.ticks[i], 1e-12) << c.maximum;
        }
        EXPECT_EQ(axis.lower, 0);
        EXPECT_NEAR(axis.upper, c.ticks.back(), 1e-12) << c.maximum;
    }
    // However large, a handful of ticks.
    EXPECT_LE(ChartLayout::roundAxis(1e300, TickSteps::minutes, 4, 60).marks.size(), 5u);
}

TEST(LineChart, YStepsAreWholeAndAtMostFive) {
    struct Case {
        double lower;
        double upper;
        std::vector<double> marks;
    };
    const Case cases[] = {
        {0, 10, {0, 2, 4, 6, 8, 10}},
        {0, 3, {0, 1, 2, 3}},
        {0, 12, {0, 3, 6, 9, 12}},
        {0, 1, {0, 1}},
        {2, 9, {2, 4, 6, 8}},
        {nan, 10, {0, 1}}, // a broken range draws as 0...1
        {5, 1, {0, 1}},
    };
    for (const auto& c : cases) {
        LineChart chart;
        chart.valueRange = {c.lower, c.upper};
        const auto scene = chart.scene(Calendar::utc(), english);
        EXPECT_EQ(markValues(scene.y.marks), c.marks) << c.lower << "..." << c.upper;
        for (const auto& mark : scene.y.marks) {
            EXPECT_EQ(mark.label, english.wholeNumber(mark.value));
        }
    }
}

TEST(LineChart, TheFirstSeriesIsDrawnLastAndListedFirst) {
    const Date t0 = instant("2024-06-12T09:00:00Z");
    const Date t1 = instant("2024-06-12T10:00:00Z");
    LineChart chart;
    chart.period = {t0, instant("2024-06-12T12:00:00Z")};
    chart.series = {
        {ChartSeriesKey::of(Meter::lockedIn), {{t0, 3}, {t1, 4}}},
        {ChartSeriesKey::of(Meter::productivity), {{t0, 5}}},
        {ChartSeriesKey::of(Meter::chaos), {{t1, 1}}},
        {ChartSeriesKey::of(Meter::lockedIn), {{t1, 9}}}, // a repeated id: one legend entry
    };
    std::vector<std::string> ids;
    for (const auto& sample : chart.samples()) {
        ids.push_back(sample.id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{
                       "meter.lockedIn-1718186400.0", "meter.chaos-1718186400.0",
                       "meter.productivity-1718182800.0", "meter.lockedIn-1718182800.0",
                       "meter.lockedIn-1718186400.0"}));
    const auto keys = chart.keys();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].label, "Locked-in");
    EXPECT_EQ(keys[2].label, "Chaos");

    const auto scene = chart.scene(Calendar::utc(), english);
    ASSERT_EQ(scene.lines.size(), 4u);
    // Painted in order: the first series' line comes last, on top.
    EXPECT_EQ(scene.lines.back().points, (std::vector<Point>{{0, 3}, {3600, 4}}));
    EXPECT_EQ(scene.lines.back().color, Palette::redOrange);
    EXPECT_EQ(scene.lines[2].points, (std::vector<Point>{{0, 5}}));
    EXPECT_NEAR(scene.lines[0].dotDiameter, 5.046, 0.001); // an area of 20 square points
    EXPECT_EQ(scene.lines[0].width, 2);
    EXPECT_EQ(scene.lines[0].opacity, 0.9);
    EXPECT_EQ(scene.overlay, "");
}

TEST(LineChart, OverlayWhenEveryValueIsZeroOrWhileLoading) {
    const Date t0 = instant("2024-06-12T09:00:00Z");
    LineChart chart;
    EXPECT_EQ(chart.emptyOverlay(), "No activity in this period");
    chart.series = {{ChartSeriesKey::of(Meter::chaos), {}}};
    EXPECT_EQ(chart.emptyOverlay(), "No activity in this period");
    chart.series[0].points = {{t0, 0}, {t0, -0.0}, {t0, nan}};
    EXPECT_EQ(chart.emptyOverlay(), "No activity in this period");
    // Under the empty text no flat line says otherwise; while loading the lines show.
    EXPECT_TRUE(chart.scene(Calendar::utc(), DisplayLocale("en_US")).lines.empty());
    chart.isLoading = true;
    EXPECT_EQ(chart.scene(Calendar::utc(), DisplayLocale("en_US")).lines.size(), 1u);
    chart.isLoading = false;
    chart.series[0].points.push_back({t0, 0.01});
    EXPECT_EQ(chart.emptyOverlay(), "");
    EXPECT_EQ(chart.scene(Calendar::utc(), DisplayLocale("en_US")).lines.size(), 1u);
    chart.isLoading = true;
    EXPECT_EQ(chart.emptyOverlay(), "Loading…");
}

TEST(RhythmChart, BarsSpanTheirHourInsideTheInsetAndDarkenWithIntensity) {
    struct Case {
        double intensity;
        double opacity;
    };
    const Case cases[] = {{0.5, 0.65}, {2.0, 1.0}, {-1, 0.3},      {0, 0.3},
                          {1, 1.0},    {nan, 0.3}, {infinity, 0.3}};
    for (const auto& c : cases) {
        EXPECT_NEAR(RhythmChart::opacity(c.intensity), c.opacity, 1e-12) << c.intensity;
    }
    RhythmChart chart;
    chart.points = {{23, 12.5, 0.5, 0}, {0, nan, 1, 0}};
    const auto bars = chart.bars();
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].id, 23);
    EXPECT_DOUBLE_EQ(bars[0].start, 23.08);
    EXPECT_DOUBLE_EQ(bars[0].end, 23.92);
    EXPECT_EQ(bars[0].minutes, 12.5);
    EXPECT_EQ(bars[1].minutes, 0);
}

TEST(RhythmChart, HourLabelsAndTheEmptyOverlay) {
    const Calendar calendar("Europe/Berlin");
    struct Case {
        double hour;
        const char* text;
    };
    const Case cases[] = {{0, "12\u202FAM"}, {6, "6\u202FAM"},   {12, "12\u202FPM"},
                          {18, "6\u202FPM"}, {24, "12\u202FAM"}, {6.5, ""},
                          {nan, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(RhythmChart::hourLabel(c.hour, calendar, english), c.text) << c.hour;
    }
    EXPECT_EQ(RhythmChart::hourLabel(18, calendar, DisplayLocale("de_DE")), "18 Uhr");

    RhythmChart chart;
    EXPECT_EQ(chart.emptyOverlay(), "No activity recorded yet");
    const auto scene = chart.scene(calendar, english);
    EXPECT_EQ(markValues(scene.x.marks), (std::vector<double>{0, 6, 12, 18, 24}));
    EXPECT_EQ(scene.x.lower, 0);
    EXPECT_EQ(scene.x.upper, 24);
    chart.points = {{3, 0, 0, 0}, {4, 0.2, 0, 0}};
    EXPECT_EQ(chart.emptyOverlay(), "");
    const auto drawn = chart.scene(calendar, english);
    EXPECT_EQ(drawn.y.marks[1].label, "1m");
    EXPECT_EQ(drawn.rects[1].corners, ChartCorners::all);
    EXPECT_EQ(drawn.rects[1].cornerRadius, 2);
}

TEST(ChartLayout, APieceNearTheBarTopIsCutByTheWholeBarsRoundedOutline) {
    struct Case {
        Rect piece;
        double bottom;
        double top;
        double barTop;
        std::optional<Rect> outline;
    };
    // One y unit = 2 points. Radius 4.
    const Case cases[] = {
        // The top piece: cut by the bar from its top down to 0.
        {{10, 20, 12, 40}, 10, 30, 30, Rect{10, 20, 12, 60}},
        // One point under a top piece thinner than the radius: still cut.
        {{10, 21, 12, 39}, 10, 29.5, 30, Rect{10, 20, 12, 60}},
        // Four points down, exactly the radius: its own rectangle.
        {{10, 24, 12, 36}, 10, 28, 30, std::nullopt},
        // Nothing stacked: no cut at all.
        {{10, 24, 12, 0}, 10, 10, 30, std::nullopt},
        {{10, 24, 12, 10}, nan, 10, 30, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChartLayout::roundedBarTop(c.piece, 4, c.bottom, c.top, c.barTop), c.outline)
            << c.piece.y << " " << c.top;
    }
}

TEST(ChartLayout, TheFramePutsYLabelsTrailingAndTheLegendAtTheBottom) {
    const auto frame = ChartLayout::frame(
        {.width = 600, .height = 180, .yLabelWidth = 30, .labelHeight = 14, .legendHeight = 16});
    EXPECT_EQ(frame.plot, (Rect{3, 7, 561, 180 - 7 - (4 + 2 + 14 + 10 + 16)}));
    EXPECT_EQ(frame.yLabelX, 570);
    EXPECT_EQ(frame.xLabelY, frame.plot.maxY() + 6);
    EXPECT_EQ(frame.legendY, frame.xLabelY + 14 + 10);
    EXPECT_EQ(frame.legendY + 16, 180);
    // Too small to hold anything: an empty plot, never a negative one.
    const auto cramped = ChartLayout::frame(
        {.width = 20, .height = 10, .yLabelWidth = 30, .labelHeight = 14, .legendHeight = 0});
    EXPECT_EQ(cramped.plot.width, 0);
    EXPECT_EQ(cramped.plot.height, 0);
}

TEST(ChartLayout, CollidingLabelsThinOutEvenlyAndNoneLeavesThePlot) {
    using ChartLayout::placeLabels;
    // Labels after their marks, 20 wide, marks 30 apart in a plot 0...130.
    const std::vector<double> x = {0, 30, 60, 90, 120};
    const std::vector<double> w(5, 20);
    const auto roomy = placeLabels(x, w, ChartLabelAnchor::afterMark, 0, 130);
    EXPECT_EQ(roomy, (std::vector<std::optional<double>>{3, 33, 63, 93, std::nullopt}));
    // Marks 20 apart: every other label.
    const auto tight = placeLabels({0, 20, 40, 60, 80}, w, ChartLabelAnchor::afterMark, 0, 130);
    EXPECT_EQ(tight, (std::vector<std::optional<double>>{3, std::nullopt, 43, std::nullopt, 83}));
    // Centred labels stay inside at the ends.
    const auto centred = placeLabels({0, 60, 120}, {30, 30, 30}, ChartLabelAnchor::centred, 0, 120);
    EXPECT_EQ(centred, (std::vector<std::optional<double>>{0, 45, 90}));
    // An empty label takes no room.
    const auto gaps = placeLabels({0, 10, 20}, {20, 0, 20}, ChartLabelAnchor::afterMark, 0, 100);
    EXPECT_EQ(gaps, (std::vector<std::optional<double>>{3, std::nullopt, std::nullopt}));
}

TEST(ChartLayout, LegendEntriesWrapIntoRows) {
    const auto placement = ChartLayout::legend({40, 60, 30}, 14, 150);
    // Entry = 8 swatch + 5 gap + text; entries 14 apart.
    EXPECT_EQ(placement.origins, (std::vector<Point>{{0, 0}, {67, 0}, {0, 18}}));
    EXPECT_EQ(placement.height, 32);
    EXPECT_EQ(ChartLayout::legend({}, 14, 150).height, 0);
}

TEST(ChartLayout, TheSmoothCurvePassesThroughEveryPointWithoutOvershooting) {
    const std::vector<Point> points = {{0, 0}, {10, 10}, {20, 10}, {30, 0}, {40, 5}};
    const auto curve = ChartLayout::smoothCurve(points);
    ASSERT_EQ(curve.size(), 4u);
    for (std::size_t i = 0; i < curve.size(); ++i) {
        EXPECT_EQ(curve[i].from, points[i]);
        EXPECT_EQ(curve[i].to, points[i + 1]);
        // Controls lie within their piece's span, so the curve stays between its ends.
        for (const Point c : {curve[i].control1, curve[i].control2}) {
            EXPECT_GE(c.y, std::min(points[i].y, points[i + 1].y) - 1e-9) << i;
            EXPECT_LE(c.y, std::max(points[i].y, points[i + 1].y) + 1e-9) << i;
        }
    }
    // A flat stretch stays flat.
    EXPECT_EQ(curve[1].control1.y, 10);
    EXPECT_EQ(curve[1].control2.y, 10);
    EXPECT_TRUE(ChartLayout::smoothCurve({{1, 1}}).empty());
}

} // namespace
} // namespace larkvale
