// The shimmer and the reveal, rendered offscreen at the instants the fake clock sets.
#include "Components/Palette.h"
#include "Components/RevealGeometry.h"
#include "Components/ShimmerGeometry.h"
#include "Components/Testing/FakeViewEnvironment.h"
#include "Components/Views/LeadingRevealEffect.h"
#include "Components/Views/Painting.h"
#include "Components/Views/PurposeFillView.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/Shimmer.h"
#include "Rendering.h"
#include "Support/EventLoop.h"

#include <QPainter>
#include <QScreen>
#include <cmath>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

// Some 25 years after the reference date, `phase` into a shimmer cycle.
Date atPhase(double phase) {
    return ShimmerGeometry::referenceDate() + std::chrono::milliseconds(1600) * 500'000'000 +
           std::chrono::duration_cast<Date::duration>(Seconds(phase * ShimmerGeometry::cycle));
}

// A fill of colour `fill` lit by the band's highlight at strength `strength` (0 to 1),
// the highlight masked by the fill: the fill's colour moves toward the highlight by the
// highlight's alpha times the strength, and keeps the fill's alpha.
QColor lit(const QColor& fill, const QColor& highlight, double strength) {
    const double f = highlight.alphaF() * strength;
    QColor c;
    c.setRgbF(static_cast<float>(fill.redF() + (highlight.redF() - fill.redF()) * f),
              static_cast<float>(fill.greenF() + (highlight.greenF() - fill.greenF()) * f),
              static_cast<float>(fill.blueF() + (highlight.blueF() - fill.blueF()) * f),
              fill.alphaF());
    return c;
}

struct ShimmerRender : ::testing::TestWithParam<std::tuple<double, Appearance>> {
    FakeViewEnvironment environment{{std::get<1>(GetParam())}};
    double scale() const { return std::get<0>(GetParam()); }
    QColor resolve(const ColorToken& token) const { return toQColor(token, environment.theme()); }
};

INSTANTIATE_TEST_SUITE_P(Variants, ShimmerRender,
                         ::testing::Combine(::testing::Values(1.0, 2.0),
                                            ::testing::Values(Appearance::light,
                                                              Appearance::dark)));

TEST(ShimmerClock, PhasesLandWhereTheTestPutsThem) {
    for (double phase : {0.0, 0.25, 0.5, 0.9}) {
        EXPECT_NEAR(ShimmerGeometry::phase(atPhase(phase)), phase, 1e-6);
    }
}

TEST_P(ShimmerRender, TheBandLiesWhereTheClockPutsIt) {
    ShimmerPlaceholder placeholder(environment);
    placeholder.resize(200, 40);
    // Band 90 wide, from 100 to 190 at phase one half.
    environment.setWallClock(atPhase(0.5));
    const QImage image = render(placeholder, scale(), lightWindowBackground);
    const QColor fill = resolve(Palette::placeholder);
    const QColor highlight = resolve(Palette::shimmerHighlight);
    struct Probe {
        double x;
        double strength;
    };
    for (const Probe& probe : {Probe{50, 0}, Probe{99, 0}, Probe{122.5, 0.5}, Probe{145, 1},
                               Probe{167.5, 0.5}, Probe{194, 0}}) {
        EXPECT_COLOR_NEAR(pixelAt(image, {probe.x + 0.25, 20.25}),
                          over(lit(fill, highlight, probe.strength), lightWindowBackground), 2)
            << probe.x;
    }

    // Between sweeps the band is out of sight.
    environment.setWallClock(atPhase(0.9));
    EXPECT_COLOR_NEAR(pixelAt(render(placeholder, scale(), lightWindowBackground), {145.25, 20.25}),
                      over(fill, lightWindowBackground), 1);
}

TEST(ShimmerOnScreen, FramesMoveTheBandAcrossAShownPlaceholder) {
    FakeViewEnvironment environment;
    ShimmerPlaceholder placeholder(environment);
    placeholder.resize(200, 40);
    QPalette window;
    window.setColor(QPalette::Window, lightWindowBackground);
    placeholder.setPalette(window);
    placeholder.setAutoFillBackground(true);
    environment.setWallClock(atPhase(0.5));
    placeholder.show();
    auto onScreen = [&] {
        const QImage shown = placeholder.screen()->grabWindow(placeholder.winId()).toImage();
        return shown.valid(145, 20) ? shown.pixelColor(145, 20) : QColor();
    };
    const QColor fill = toQColor(Palette::placeholder, environment.theme());
    const QColor brightest =
        over(lit(fill, toQColor(Palette::shimmerHighlight, environment.theme()), 1),
             lightWindowBackground);
    ASSERT_TRUE(processEventsUntil([&] { return near(onScreen(), brightest, 2); }))
        << describe(onScreen());
    // Half a second of frames later the band has left: the block shows plain again.
    environment.advance(Seconds(0.5));
    EXPECT_TRUE(processEventsUntil([&] {
        return near(onScreen(), over(fill, lightWindowBackground), 1);
    })) << describe(onScreen());
}

TEST_P(ShimmerRender, InactiveOrUnderReduceMotionTheContentShowsAlone) {
    ShimmerPlaceholder placeholder(environment);
    placeholder.resize(200, 40);
    environment.setWallClock(atPhase(0.5));
    const QColor plain = over(resolve(Palette::placeholder), lightWindowBackground);
    placeholder.setActive(false);
    EXPECT_COLOR_NEAR(pixelAt(render(placeholder, scale(), lightWindowBackground), {145.25, 20.25}),
                      plain, 1);
    placeholder.setActive(true);
    environment.setReduceMotion(true);
    EXPECT_COLOR_NEAR(pixelAt(render(placeholder, scale(), lightWindowBackground), {145.25, 20.25}),
                      plain, 1);
    EXPECT_FALSE(environment.frames().isRunning());
}

TEST_P(ShimmerRender, APlaceholderShimmersLikeAnyContentMaskedByItself) {
    const QColor fill = resolve(Palette::placeholder);
    const QColor highlight = resolve(Palette::shimmerHighlight);
    const QRectF content(3, 2, 150, 30);
    const QPainterPath block = continuousRoundedRect(content, 8);
    for (double phase : {0.1, 0.37, 0.5, 0.71}) {
        auto paint = [&](bool direct) {
            QImage image(QSize(160, 36) * scale(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale());
            image.fill(lightWindowBackground);
            QPainter painter(&image);
            if (direct) {
                Shimmer::paintPlaceholder(painter, block, content, phase, fill, highlight);
            } else {
                Shimmer::paintShimmering(painter, content, phase, highlight, [&](QPainter& p) {
                    p.setRenderHint(QPainter::Antialiasing);
                    p.fillPath(block, fill);
                });
            }
            return image;
        };
        EXPECT_LE(maxDifference(paint(true), paint(false)), 2) << phase;
    }
}

TEST_P(ShimmerRender, TheEffectLightsOnlyOpaquePixelsOfAnyWidget) {
    // A black bar from x 20 to 80 in a clear 100-point widget.
    class Bar final : public QWidget {
    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter(this).fillRect(QRectF(20, 0, 60, height()), Qt::black);
        }
    };
    // Effects apply to children: the bar sits in a window, as it would on a page.
    QWidget window;
    window.resize(100, 20);
    auto* bar = new Bar;
    bar->setParent(&window);
    bar->resize(100, 20);
    new ShimmerEffect(environment, *bar);
    // Band 60 wide from 50 to 110.
    environment.setWallClock(atPhase(0.5));
    const QImage image = render(window, scale(), lightWindowBackground);
    const QColor highlight = resolve(Palette::shimmerHighlight);
    EXPECT_COLOR_NEAR(pixelAt(image, {70.25, 10.25}),
                      over(lit(Qt::black, highlight, 1 - 9.75 / 30), lightWindowBackground), 2);
    EXPECT_COLOR_NEAR(pixelAt(image, {30.25, 10.25}), QColor(Qt::black), 0);
    EXPECT_COLOR_NEAR(pixelAt(image, {90.25, 10.25}), lightWindowBackground, 0);
}

struct RevealRender : ::testing::TestWithParam<double> {
    FakeViewEnvironment environment;
    double scale() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Scale, RevealRender, ::testing::Values(1.0, 2.0));

TEST_P(RevealRender, AlphaAtTheDelayHalfWayAndTheEnd) {
    QWidget window;
    window.resize(200, 10);
    auto* bar = new PurposeFillView(environment, PurposeFill::activity(), &window);
    bar->resize(200, 10);
    new LeadingRevealEffect(environment, *bar, false, Seconds(0.9), Seconds(0.27));
    window.show();
    const QColor blue = toQColor(Palette::activity, environment.theme());
    auto expected = [&](double x, double progress) {
        return over(withOpacity(blue, RevealGeometry::alpha(x, 200, progress)),
                    lightWindowBackground);
    };
    // The curve starts fast: a tenth of the time in, the edge is about half-way.
    const double early = LeadingReveal::curve.value(0.1);
    const double end = RevealGeometry::maskEnd(200, early);
    ASSERT_GT(end - 50, 0);
    ASSERT_LT(end + 3, 200);
    struct Sample {
        double time;
        double progress;
        std::vector<double> xs;
    };
    const Sample samples[] = {
        {0.27, 0, {0.25, 100.25, 199.25}},
        {0.36, early, {0.25, end - 50, end - 27, end - 18, end - 9, end + 3}},
        {0.72, LeadingReveal::curve.value(0.5), {0.25, 150.25}},
        {1.17, 1, {0.25, 100.25, 199.25}},
    };
    double now = 0;
    for (const auto& sample : samples) {
        environment.advance(Seconds(sample.time - now));
        now = sample.time;
        const QImage image = render(window, scale(), lightWindowBackground);
        for (double x : sample.xs) {
            // The mask is evaluated at the device pixel's centre.
            const double centre = (std::floor(x * scale()) + 0.5) / scale();
            EXPECT_COLOR_NEAR(pixelAt(image, {x, 5.25}), expected(centre, sample.progress), 3)
                << "at " << sample.time << " s, x " << x;
        }
    }
}

} // namespace
} // namespace larkvale
