#include "Components/AnimatedValue.h"
#include "Components/CountingText.h"
#include "Components/DayRibbon.h"
#include "Components/MeterDial.h"
#include "Components/Palette.h"
#include "Components/Testing/FakeViewEnvironment.h"
#include "Platform/Iso8601.h"
#include "Support/ComponentInputs.h"
#include "Support/NumericLimits.h"

#include <cmath>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

using Support::english;
using Support::infinity;
using Support::nan;

TEST(MeterDial, AnglesTrackAndGapPerScore) {
    EXPECT_NEAR(MeterDial::gapDegrees, 19.0986, 1e-4);
    EXPECT_NEAR(MeterDial::capDegrees, 6.3662, 1e-4);
    EXPECT_EQ(MeterDial::radius, 36);
    struct Case {
        double score;
        double fillEnd;
        double trackStart;
        bool fillDrawn;
        bool trackDrawn;
    };
    const double gap = MeterDial::gapDegrees;
    const Case cases[] = {
        {0, 135, 135, false, true},
        {2, 189, 189 + gap, true, true},
        {5, 270, 270 + gap, true, true},
        {9.29, 385.83, 385.83 + gap, true, true},
        {9.5, 391.5, 391.5 + gap, true, false}, // the track would start past 405
        {10, 405, 405 + gap, true, false},
        {12, 405, 405 + gap, true, false},
        {-3, 135, 135, false, true},
        {nan, 135, 135, false, true}, // not a number: drawn like 0
        {infinity, 135, 135, false, true},
    };
    for (const auto& c : cases) {
        const auto angles = MeterDial::angles(c.score);
        EXPECT_NEAR(angles.fillEnd, c.fillEnd, 1e-9) << c.score;
        EXPECT_NEAR(angles.trackStart, c.trackStart, 1e-9) << c.score;
        EXPECT_EQ(MeterDial::qtArc(135, angles.fillEnd).has_value(), c.fillDrawn) << c.score;
        EXPECT_EQ(MeterDial::qtArc(angles.trackStart, 405).has_value(), c.trackDrawn) << c.score;
    }
    // At 9.29 the track is a sliver past the fill's end; the visible gap between them,
    // round caps taken off, is 4 points along the arc.
    const double visible = (MeterDial::gapDegrees - 2 * MeterDial::capDegrees) / 180 *
                           std::numbers::pi * MeterDial::radius;
    EXPECT_NEAR(visible, 4, 1e-9);
}

TEST(MeterDial, ClockwiseScreenAnglesBecomeQtsCounterClockwiseSixteenths) {
    struct Case {
        double from;
        double to;
        int start;
        int span;
    };
    const Case cases[] = {
        {135, 405, -2160, -4320}, // the whole sweep, clockwise over the top
        {135, 270, -2160, -2160}, // lower left to the top
        {270, 405, -4320, -2160},
        {135, 135.03, -2160, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MeterDial::qtArc(c.from, c.to), (MeterDial::Sixteenths{c.start, c.span}))
            << c.from << "..." << c.to;
    }
    EXPECT_FALSE(MeterDial::qtArc(405, 405));
    EXPECT_FALSE(MeterDial::qtArc(410, 405));
}

TEST(MeterDial, TheGradientBelongsToAnglesNotToTheScore) {
    const double cap = MeterDial::capDegrees;
    EXPECT_NEAR(MeterDial::gradientOpacity(135 - cap), 0.3, 1e-12);
    EXPECT_NEAR(MeterDial::gradientOpacity(405 + cap), 1.0, 1e-12);
    EXPECT_NEAR(MeterDial::gradientOpacity(270), 0.65, 1e-12);
    // Qt's conical position of an angle, and the stops' opacity there, agree with it.
    const auto stops = MeterDial::gradientStops();
    ASSERT_EQ(stops.size(), 4u);
    auto opacityAt = [&](double position) {
        for (std::size_t i = 1; i < stops.size(); ++i) {
            if (position <= stops[i].position) {
                const double t = (position - stops[i - 1].position) /
                                 (stops[i].position - stops[i - 1].position);
                return stops[i - 1].opacity + t * (stops[i].opacity - stops[i - 1].opacity);
            }
        }
        return stops.back().opacity;
    };
    for (const double degrees : {135.0 - cap, 180.0, 270.0, 333.3, 405.0 + cap}) {
        const double qt = -degrees - MeterDial::qtGradientStartDegrees;
        const double position = (qt - 360 * std::floor(qt / 360)) / 360;
        EXPECT_NEAR(opacityAt(position), MeterDial::gradientOpacity(degrees), 1e-9) << degrees;
    }
}

TEST(MeterDial, ScoreTextsLabelTintAndSpokenLabel) {
    struct Case {
        double score;
        const char* text;
        double tint;
    };
    const Case cases[] = {
        {7.25, "7.3", 0.725 * 0.725 * 0.725},
        {10, "10.0", 1},
        {0, "0.0", 0},
        {5, "5.0", 0.125},
        {6, "6.0", 0.216},
        {12, "12.0", 1},
        {-1, "-1.0", 0},
        {nan, "0.0", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MeterDial::scoreText(c.score, english), c.text) << c.score;
        EXPECT_NEAR(MeterDial::labelTint(c.score), c.tint, 1e-12) << c.score;
    }
    const auto model = MeterDial::Model::make("Productivity", 7.25, std::nullopt,
                                              Palette::color(Meter::productivity));
    EXPECT_EQ(model.id, "Productivity");
    EXPECT_EQ(MeterDial::accessibilityLabel(model, english), "Productivity 7.3 out of 10");
    auto over = model;
    over.score = 12;
    EXPECT_EQ(MeterDial::accessibilityLabel(over, english), "Productivity 12.0 out of 10");
    EXPECT_EQ(MeterDial::Model::make("Chaos", 1, "shuffle", Palette::color(Meter::chaos), "c").id,
              "c");
}

// A window of 100 seconds on a ribbon 200 points wide: 2 points a second.
struct RibbonFixture : ::testing::Test {
    Date start = dateFromUnixSeconds(1'000'000);
    DateInterval window{start, start + std::chrono::seconds(100)};
    Date t(double seconds) const {
        return start + std::chrono::duration_cast<Date::duration>(Seconds(seconds));
    }
    DayRibbon::Segment segment(double from, double to, PurposeFill fill, std::string help = "") {
        return {{t(from), t(to)}, fill, std::move(help)};
    }
};

TEST_F(RibbonFixture, TimesMapToXClampedToTheRibbon) {
    namespace G = DayRibbonGeometry;
    struct Case {
        double seconds;
        double x;
    };
    const Case cases[] = {{0, 0}, {25, 50}, {100, 200}, {-30, 0}, {130, 200}, {0.5, 1}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(G::position(t(c.seconds), window, 200), c.x) << c.seconds;
    }
    struct RectCase {
        double from;
        double to;
        Rect rect;
    };
    const RectCase rects[] = {
        {10, 20, {20, 0, 20, 40}},
        {-50, 150, {0, 0, 200, 40}},    // over the whole window: the whole band
        {-50, -10, {0, 0, 0.75, 40}},   // wholly before: a sliver at the leading edge
        {120, 130, {200, 0, 0.75, 40}}, // wholly after: at the trailing edge, clipped away
        {30, 30.1, {60, 0, 0.75, 40}},
        {40, 30, {80, 0, 0.75, 40}},
    };
    for (const auto& c : rects) {
        EXPECT_EQ(G::rect({t(c.from), t(c.to)}, window, 200, 40), c.rect) << c.from;
    }
    // A window of no length puts everything at 0 and every hover at its start.
    const DateInterval none{start, start};
    EXPECT_EQ(G::position(t(50), none, 200), 0);
    EXPECT_EQ(G::rect({t(10), t(90)}, none, 200, 40), (Rect{0, 0, 0.75, 40}));
    EXPECT_EQ(G::videoRect({t(10), t(90)}, none, 200), (Rect{0, 0, 4, 4}));
    EXPECT_EQ(G::timeAt(150, none, 200), start);
    // A video interval narrower than the strip is high is a round dot that wide.
    EXPECT_EQ(G::videoRect({t(10), t(10.5)}, window, 200), (Rect{20, 0, 4, 4}));
    EXPECT_EQ(G::videoRect({t(10), t(30)}, window, 200), (Rect{20, 0, 40, 4}));
}

TEST_F(RibbonFixture, FillGroupsPaintInOrderOfFirstAppearance) {
    const auto build = PurposeFill::of(Purpose::build);
    const auto write = PurposeFill::of(Purpose::write);
    const std::vector<DayRibbon::Segment> segments = {
        segment(0, 10, build), segment(10, 30, PurposeFill::unclear()), segment(50, 60, build),
        segment(25, 55, write), segment(70, 80, PurposeFill::unclear())};
    const auto groups = DayRibbonGeometry::fillGroups(segments, window, 200, 40);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].fill, build);
    EXPECT_EQ(groups[0].segments, (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(groups[0].rects, (std::vector<Rect>{{0, 0, 20, 40}, {100, 0, 20, 40}}));
    EXPECT_EQ(groups[1].fill, PurposeFill::unclear());
    EXPECT_EQ(groups[1].segments, (std::vector<std::size_t>{1, 4}));
    EXPECT_EQ(groups[2].fill, write);
    // One hatch over the union: touching or overlapping stretches merge.
    EXPECT_EQ(DayRibbonGeometry::merged(
                  {{0, 0, 20, 40}, {50, 0, 10, 40}, {15, 0, 10, 40}, {25, 0, 5, 40}}),
              (std::vector<std::pair<double, double>>{{0, 30}, {50, 60}}));
}

TEST_F(RibbonFixture, HoverPicksTheTopmostPaintedSegmentEndExclusive) {
    const auto build = PurposeFill::of(Purpose::build);
    const auto write = PurposeFill::of(Purpose::write);
    const std::vector<DayRibbon::Segment> segments = {
        segment(0, 20, build),  // 0
        segment(20, 40, write), // 1
        segment(60, 80, build), // 2: listed after write, but painted with build (under)
        segment(70, 90, write), // 3
        segment(90, 95, PurposeFill::activity()),
    };
    struct Case {
        double x;
        std::optional<std::size_t> hovered;
    };
    const Case cases[] = {
        {0, 0},
        {39.99, 0},
        {40, 1},             // exactly at a segment's end: the next one
        {100, std::nullopt}, // a gap
        {130, 2},
        {150, 3}, // 2 and 3 overlap: 3's group paints over 2's
        {180, 4},
        {190, std::nullopt}, // the last segment's end
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DayRibbonGeometry::hoveredSegment(segments, window, c.x, 200), c.hovered) << c.x;
    }
    // The later write segment wins among overlapping ones of its own group too.
    const std::vector<DayRibbon::Segment> sameFill = {segment(0, 50, write),
                                                      segment(20, 60, write)};
    EXPECT_EQ(DayRibbonGeometry::hoveredSegment(sameFill, window, 60, 200), 1u);
    // The group that first appeared later paints on top, even under a segment of the
    // earlier group listed after it.
    const std::vector<DayRibbon::Segment> reordered = {segment(0, 10, write), segment(0, 10, build),
                                                       segment(0, 10, write)};
    EXPECT_EQ(DayRibbonGeometry::hoveredSegment(reordered, window, 5, 200), 1u);
    EXPECT_EQ(DayRibbonGeometry::hoveredSegment(segments, window, 30, 0), std::nullopt);
}

TEST_F(RibbonFixture, OutlineAndLabelPlacement) {
    namespace G = DayRibbonGeometry;
    EXPECT_EQ(G::outline({100, 0, 1, 40}), (Rect{99, 0, 3, 40}));
    EXPECT_EQ(G::outline({20, 0, 30, 40}), (Rect{20, 0, 30, 40}));
    struct Case {
        Rect segment;
        double labelWidth;
        double centre;
    };
    const Case cases[] = {
        {{80, 0, 40, 40}, 60, 100},  // over the segment's middle
        {{0, 0, 10, 40}, 60, 30},    // pushed in from the leading edge
        {{190, 0, 10, 40}, 60, 170}, // and from the trailing edge
        {{90, 0, 20, 40}, 300, 50},  // wider than the ribbon: starts before it, at -100
    };
    for (const auto& c : cases) {
        EXPECT_EQ(G::labelCentre(c.segment, c.labelWidth, 200), c.centre) << c.segment.x;
    }
    struct AxisCase {
        double x;
        G::LabelAlignment alignment;
        double left;
    };
    const AxisCase labels[] = {
        {4, G::LabelAlignment::leading, 4},      // 2 % of the width
        {100, G::LabelAlignment::centred, 90},   // 50 %
        {196, G::LabelAlignment::trailing, 176}, // 98 %
        {6, G::LabelAlignment::leading, 6},      // exactly 3 %
        {194, G::LabelAlignment::trailing, 174},
    };
    for (const auto& c : labels) {
        EXPECT_EQ(G::labelAlignment(c.x, 200), c.alignment) << c.x;
        EXPECT_EQ(G::labelLeft(c.x, 20, 200), c.left) << c.x;
    }
}

TEST(CountingText, CountsFastThenSettlesAndMovesOnFromWhatItShows) {
    FakeViewEnvironment environment;
    AnimatedValue shown(environment, MotionKind::counting, {});
    shown.animate(90, CountingText::count());
    struct Instant {
        double at;
        double value;
    };
    // The curve (0.16, 1, 0.3, 1) over 1.4 s: most of the way in the first fifth.
    const Instant instants[] = {{0.14, 90 * CountingText::curve.value(0.1)},
                                {0.28, 90 * CountingText::curve.value(0.2)},
                                {0.7, 90 * CountingText::curve.value(0.5)},
                                // The frame at or after the end finishes the run.
                                {1.42, 90}};
    double elapsed = 0;
    for (const auto& instant : instants) {
        environment.advance(Seconds(instant.at - elapsed));
        elapsed = instant.at;
        EXPECT_NEAR(shown.value(), instant.value, 0.6) << instant.at;
    }
    EXPECT_GT(CountingText::curve.value(0.2), 0.7);
    EXPECT_FALSE(shown.isAnimating());

    // A new value half-way through continues from the number shown then.
    shown.animate(0, CountingText::count());
    environment.advance(Seconds(0.7));
    const double midway = shown.value();
    shown.animate(200, CountingText::count());
    EXPECT_NEAR(shown.value(), midway, 1e-9);
    environment.advance(Seconds(1.4));
    EXPECT_EQ(shown.value(), 200);
}

} // namespace
} // namespace larkvale
