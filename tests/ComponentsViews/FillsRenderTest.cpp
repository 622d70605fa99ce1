// Offscreen renders checked by pixel probes away from antialiased edges.
#include "Components/Palette.h"
#include "Components/Testing/FakeViewEnvironment.h"
#include "Components/Views/CardBackground.h"
#include "Components/Views/HatchPattern.h"
#include "Components/Views/PurposeFillView.h"
#include "Components/Views/QtColor.h"
#include "Rendering.h"
#include "Support/EventLoop.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace larkvale {
namespace {

const QColor background(243, 243, 245);

struct Scaled : ::testing::TestWithParam<double> {
    FakeViewEnvironment environment;
    double scale() const { return GetParam(); }
    QColor resolve(const ColorToken& token) const { return toQColor(token, environment.theme()); }
};

std::string scaleName(const ::testing::TestParamInfo<double>& scale) {
    return scale.param == 1 ? "At1x" : "At2x";
}

INSTANTIATE_TEST_SUITE_P(Scale, Scaled, ::testing::Values(1.0, 2.0), scaleName);

using HatchRender = Scaled;
INSTANTIATE_TEST_SUITE_P(Scale, HatchRender, ::testing::Values(1.0, 2.0), scaleName);

TEST_P(HatchRender, TintShowsBetweenTheLinesAndLinesOnTheirGrid) {
    HatchPattern hatch(environment);
    hatch.resize(100, 20);
    const QImage image = render(hatch, scale(), background);
    const QColor gray = resolve(Palette::unclear);
    const QColor tint = over(withOpacity(gray, 0.14), background);
    const QColor line = over(withOpacity(gray, 0.5), tint);

    // Lines run where x + y is a multiple of 5 (the bottom edge, y = 20, is one); half-way
    // between two lines only the tint shows.
    const QPointF between = scale() == 2 ? QPointF(41.25, 11.25) : QPointF(41.5, 10.5);
    EXPECT_COLOR_NEAR(pixelAt(image, between), tint, 2);
    EXPECT_COLOR_NEAR(pixelAt(image, between + QPointF(-20, 5)), tint, 2);
    if (scale() == 2) {
        // A device pixel wholly inside a 1.25-point line.
        EXPECT_COLOR_NEAR(pixelAt(image, {40.25, 9.75}), line, 3);
        EXPECT_COLOR_NEAR(pixelAt(image, {12.75, 2.25}), line, 3);
    }
}

TEST_P(HatchRender, RectanglesSideBySideContinueTheLinesAndEmptyOnesDrawNothing) {
    const QColor gray = resolve(Palette::unclear);
    auto draw = [&](const std::vector<QRectF>& rects) {
        QImage image(QSize(100, 20) * scale(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale());
        image.fill(background);
        QPainter painter(&image);
        for (const auto& rect : rects) {
            HatchPattern::draw(painter, rect, gray);
        }
        return image;
    };
    // Off by at most one step of rounding where the rasterizer meets the seam.
    EXPECT_LE(maxDifference(draw({QRectF(0, 0, 37, 20), QRectF(37, 0, 63, 20)}),
                            draw({QRectF(0, 0, 100, 20)})),
              1);
    const QImage untouched = draw({});
    EXPECT_EQ(draw({QRectF(10, 0, 0, 20), QRectF(10, 5, 30, -4)}), untouched);
}

TEST_P(Scaled, PurposeFillsPaintFlatColoursOrTheHatch) {
    struct Case {
        PurposeFill fill;
        QColor expected;
    };
    const QColor gray = resolve(Palette::unclear);
    const Case cases[] = {
        {PurposeFill::of(Purpose::browse), gray},
        {PurposeFill::of(Purpose::unknown),
         over(resolve(ColorToken::named(SystemColor::quaternary)), background)},
        {PurposeFill::activity(), resolve(Palette::activity)},
        {PurposeFill::of(Purpose::write), resolve(ColorToken::named(SystemColor::indigo))},
        {PurposeFill::unclear(), over(withOpacity(gray, 0.14), background)},
    };
    for (const auto& c : cases) {
        PurposeFillView view(environment, c.fill);
        view.resize(100, 20);
        const QImage image = render(view, scale(), background);
        EXPECT_COLOR_NEAR(
            pixelAt(image, scale() == 2 ? QPointF(41.25, 11.25) : QPointF(41.5, 10.5)), c.expected,
            2)
            << static_cast<int>(c.fill.kind());
    }
}

TEST_P(Scaled, AnUnclearDotCarriesARingAndOtherDotsNone) {
    const double diameter = 40;
    const QColor gray = resolve(Palette::unclear);
    const QColor ringOverTint =
        over(withOpacity(gray, PurposeDot::ringOpacity), over(withOpacity(gray, 0.14), background));
    const QColor blue = resolve(Palette::activity);
    PurposeDot unclear(environment, PurposeFill::unclear(), diameter);
    PurposeDot activity(environment, PurposeFill::activity(), diameter);
    const QImage withRing = render(unclear, scale(), background);
    const QImage plain = render(activity, scale(), background);
    // The ring lies inside the edge, from radius 19.25 to 20: whole device pixels of it
    // only at 2x.
    for (int step = 0; step < 8 && scale() == 2; ++step) {
        const double angle = step * std::numbers::pi / 4;
        const QPointF onRing(20 + 19.62 * std::cos(angle), 20 + 19.62 * std::sin(angle));
        EXPECT_LE(pixelAt(withRing, onRing).red(), ringOverTint.red() + 14) << step;
        EXPECT_COLOR_NEAR(pixelAt(plain, onRing), blue, 40) << step;
        EXPECT_COLOR_NEAR(pixelAt(plain, QPointF(20, 20) + (onRing - QPointF(20, 20)) * 0.8), blue,
                          1);
    }
    EXPECT_COLOR_NEAR(pixelAt(withRing, {0.25, 0.25}), background, 0);
    EXPECT_COLOR_NEAR(pixelAt(plain, {0.25, 0.25}), background, 0);
}

TEST_P(Scaled, ACardsBorderIsExactlyOneDevicePixelOverItsContent) {
    CardBackground card(environment);
    card.resize(200, 100);
    const QColor fill = over(resolve(Palette::cardFill), background);
    const QColor border = over(resolve(Palette::hairline), fill);
    const QImage image = render(card, scale(), background);
    const int middle = image.height() / 2;
    const int right = image.width() - 1;
    EXPECT_COLOR_NEAR(image.pixelColor(0, middle), border, 2);
    EXPECT_COLOR_NEAR(image.pixelColor(1, middle), fill, 1);
    EXPECT_COLOR_NEAR(image.pixelColor(right, middle), border, 2);
    EXPECT_COLOR_NEAR(image.pixelColor(right - 1, middle), fill, 1);
    EXPECT_COLOR_NEAR(image.pixelColor(image.width() / 2, 0), border, 2);
    EXPECT_COLOR_NEAR(image.pixelColor(image.width() / 2, 1), fill, 1);
    // Rounded: the corner pixel is the window's.
    EXPECT_COLOR_NEAR(image.pixelColor(0, 0), background, 0);

    // Content fills the card and the border still lies over it.
    auto* content = new QWidget;
    content->setAutoFillBackground(true);
    QPalette red;
    red.setColor(QPalette::Window, Qt::red);
    content->setPalette(red);
    card.setContent(content);
    card.setCornerRadius(0);
    card.resize(200, 100);
    const QImage covered = render(card, scale(), background);
    EXPECT_COLOR_NEAR(covered.pixelColor(0, middle), over(resolve(Palette::hairline), Qt::red), 2);
    EXPECT_COLOR_NEAR(covered.pixelColor(1, middle), QColor(Qt::red), 0);
    // Square corners carry the border to the very corner.
    EXPECT_COLOR_NEAR(covered.pixelColor(0, 0), over(resolve(Palette::hairline), Qt::red), 2);
}

TEST(AppearanceFlip, AShownCardRepaintsWithTheDarkAlphas) {
    FakeViewEnvironment environment;
    CardBackground card(environment);
    card.resize(120, 60);
    card.setPalette(QPalette(background));
    card.setAutoFillBackground(true);
    card.show();
    auto onScreen = [&] {
        const QImage shown = card.screen()->grabWindow(card.winId()).toImage();
        return shown.valid(60, 30) ? shown.pixelColor(60, 30) : QColor();
    };
    const auto fillIn = [&](Appearance appearance) {
        return over(toQColor(Palette::cardFill, Theme{appearance, {}}), background);
    };
    ASSERT_TRUE(processEventsUntil([&] { return near(onScreen(), fillIn(Appearance::light)); }))
        << describe(onScreen());

    environment.setAppearance(Appearance::dark);
    EXPECT_TRUE(processEventsUntil([&] { return near(onScreen(), fillIn(Appearance::dark)); }))
        << describe(onScreen());
}

} // namespace
} // namespace larkvale
