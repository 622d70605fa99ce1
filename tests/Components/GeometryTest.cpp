#include "Components/Animation.h"
#include "Components/HatchGeometry.h"
#include "Components/LeadingReveal.h"
#include "Components/RevealGeometry.h"
#include "Components/ShimmerGeometry.h"
#include "Support/NumericLimits.h"

#include <cmath>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

using Support::infinity;
using Support::nan;

std::vector<double> lowerEnds(const std::vector<LineSegment>& segments) {
    std::vector<double> xs;
    for (const auto& s : segments) {
        xs.push_back(s.from.x);
    }
    return xs;
}

TEST(HatchGeometry, LinesRiseAt45DegreesFromTheSpacingGrid) {
    const auto segments = HatchGeometry::segments({0, 0, 100, 10}, 5, 1.25);
    ASSERT_EQ(segments.size(), 23u);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const double x = -10 + 5.0 * static_cast<double>(i);
        EXPECT_EQ(segments[i], (LineSegment{{x, 10}, {x + 10, 0}})) << i;
    }
}

TEST(HatchGeometry, RectanglesOnOneBottomEdgeContinueEachOthersLines) {
    struct Case {
        Rect rect;
        double firstX;
        std::size_t count;
    };
    const Case cases[] = {
        {{7, 0, 50, 10}, -5, 13},  // floor((7 - 10) / 5) * 5
        {{7, 20, 50, 10}, -5, 13}, // same height elsewhere: same grid
        {{-23, 0, 10, 4}, -30, 4}, // negative x rounds down, not toward zero
        {{0, 0, 10, 0.5}, -5, 4},  // shallower than the spacing
        {{0, 0, 9.9, 10}, -10, 5}, // last line starts before maxX + lineWidth
    };
    for (const auto& c : cases) {
        const auto xs = lowerEnds(HatchGeometry::segments(c.rect, 5, 1.25));
        ASSERT_EQ(xs.size(), c.count) << c.rect.x;
        EXPECT_EQ(xs.front(), c.firstX) << c.rect.x;
        for (double x : xs) {
            EXPECT_EQ(std::fmod(x, 5.0), 0.0) << x;
        }
    }
}

TEST(HatchGeometry, NothingForEmptyRectanglesOrBrokenSpacing) {
    const Rect empties[] = {
        {0, 0, 0, 10}, {0, 0, 10, 0}, {0, 0, 10, -3}, {0, 0, -1, 5}, {nan, 0, 10, 10}};
    for (const auto& rect : empties) {
        EXPECT_TRUE(HatchGeometry::segments(rect, 5, 1.25).empty());
    }
    for (double spacing : {0.0, -5.0, nan, infinity}) {
        EXPECT_TRUE(HatchGeometry::segments({0, 0, 10, 10}, spacing, 1.25).empty()) << spacing;
    }
}

TEST(ShimmerGeometry, PhaseClimbsEvery1Point6SecondsFromTheReferenceDate) {
    const Date reference = ShimmerGeometry::referenceDate();
    EXPECT_EQ(unixSeconds(reference), 978307200.0);
    const std::pair<double, double> cases[] = {
        {0, 0}, {0.4, 0.25}, {0.8, 0.5}, {1.6, 0}, {3.2 + 1.2, 0.75}, {-0.4, 0.75},
    };
    for (const auto& [seconds, phase] : cases) {
        const Date at = reference + std::chrono::duration_cast<Date::duration>(Seconds(seconds));
        EXPECT_NEAR(ShimmerGeometry::phase(at), phase, 1e-6) << seconds;
    }
    // A far date keeps its sub-second phase.
    const Date far = reference + std::chrono::seconds(1'000'000'000) +
                     std::chrono::duration_cast<Date::duration>(Seconds(0.4));
    EXPECT_NEAR(ShimmerGeometry::phase(far), std::fmod(1e9 + 0.4, 1.6) / 1.6, 1e-6);
}

TEST(ShimmerGeometry, BandIsAtLeast60WideAndCrossesAtConstantSpeed) {
    struct Case {
        double width;
        double phase;
        double bandWidth;
        double offset;
    };
    const Case cases[] = {
        {200, 0, 90, -90},   // just before the leading edge
        {200, 1, 90, 290},   // just past the trailing edge
        {200, 0.5, 90, 100}, // (2b + w) p - b
        {100, 0.25, 60, -5}, // minimum width
        {0, 0.5, 60, 0},
    };
    for (const auto& c : cases) {
        const auto band = ShimmerGeometry::band(c.width, c.phase);
        EXPECT_DOUBLE_EQ(band.width, c.bandWidth) << c.width;
        EXPECT_DOUBLE_EQ(band.offset, c.offset) << c.width << " " << c.phase;
    }
    // A 200-point placeholder shows its band for about 1.22 s of every 1.6 s.
    EXPECT_NEAR(ShimmerGeometry::visibleUntil(200) * ShimmerGeometry::cycle, 1.22, 0.005);
}

TEST(RevealGeometry, MaskIsOpaqueThenFeathersOver36Points) {
    struct Case {
        double x;
        double progress;
        double alpha;
    };
    // Content 164 wide: the mask ends at 200 × progress.
    const Case cases[] = {
        {0, 0, 0},    {100, 0, 0},    {0, 1, 1},     {164, 1, 1},   {10, 0.5, 1},
        {64, 0.5, 1}, {82, 0.5, 0.5}, {100, 0.5, 0}, {150, 0.5, 0}, {0, 0.09, 0.5},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(RevealGeometry::alpha(c.x, 164, c.progress), c.alpha, 1e-12)
            << c.x << " " << c.progress;
    }
}

TEST(TimingCurve, RunsFromZeroToOneAlongItsControlPoints) {
    const TimingCurve reveal = LeadingReveal::curve;
    const TimingCurve easeInOut = TimingCurve::easeInOut();
    for (const auto& curve : {reveal, easeInOut, TimingCurve::linear()}) {
        EXPECT_EQ(curve.value(-1), 0);
        EXPECT_EQ(curve.value(0), 0);
        EXPECT_EQ(curve.value(1), 1);
        EXPECT_EQ(curve.value(2), 1);
        double previous = 0;
        for (int i = 1; i <= 100; ++i) {
            const double v = curve.value(i / 100.0);
            EXPECT_GE(v, previous - 1e-9);
            previous = v;
        }
    }
    EXPECT_NEAR(TimingCurve::linear().value(0.3), 0.3, 1e-9);
    EXPECT_NEAR(easeInOut.value(0.5), 0.5, 1e-9);
    EXPECT_NEAR(easeInOut.value(0.25) + easeInOut.value(0.75), 1, 1e-9);
    // A fast start: more than 80 % done at a third of the time.
    EXPECT_GT(reveal.value(1.0 / 3), 0.8);
    EXPECT_LT(reveal.value(1.0 / 3), 0.95);
}

TEST(Animation, WaitsItsDelayThenFollowsItsCurve) {
    const Animation animation{TimingCurve::linear(), Seconds(0.9), Seconds(0.27)};
    const std::pair<double, double> cases[] = {
        {0, 0}, {0.27, 0}, {0.72, 0.5}, {1.17, 1}, {5, 1}, {-1, 0},
    };
    for (const auto& [elapsed, progress] : cases) {
        EXPECT_NEAR(animation.progress(Seconds(elapsed)), progress, 1e-9) << elapsed;
    }
    const Animation immediate{TimingCurve::linear(), Seconds(0), Seconds(0.1)};
    EXPECT_EQ(immediate.progress(Seconds(0.05)), 0);
    EXPECT_EQ(immediate.progress(Seconds(0.1)), 1);
}

} // namespace
} // namespace larkvale
