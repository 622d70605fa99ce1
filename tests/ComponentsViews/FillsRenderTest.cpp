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
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace larkvale {
namespace {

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
// 1.07 gives no whole number of pixels per few lines: the lines are stroked one by one.
INSTANTIATE_TEST_SUITE_P(Scale, HatchRender, ::testing::Values(1.0, 1.07, 1.5, 2.0),
                         [](const ::testing::TestParamInfo<double>& scale) {
                             return "At" + std::to_string(static_cast<int>(scale.param * 100));
                         });

TEST_P(HatchRender, TintShowsBetweenTheLinesAndLinesOnTheirGrid) {
    // Placed off the window's origin, so the grid must follow the painter's offset.
    QWidget window;
    window.resize(120, 40);
    auto* hatch = new HatchPattern(environment, &window);
    hatch->setGeometry(3, 7, 100, 20);
    const QImage image = render(window, scale(), lightWindowBackground);
    const QColor gray = resolve(Palette::unclear);
    const QColor tint = over(withOpacity(gray, 0.14), lightWindowBackground);
    const QColor line = over(withOpacity(gray, 0.5), tint);

    // In the hatch's points, lines run where x + y is 20 (its bottom edge) plus a multiple
    // of 5. `distance` is how far a device pixel's centre lies from the nearest line.
    auto distance = [&](int i, int j) {
        const double x = (i + 0.5) / scale() - 3;
        const double y = (j + 0.5) / scale() - 7;
        const double along = std::fmod(std::fmod(x + y - 20, 5) + 5, 5);
        return std::min(along, 5 - along) / std::sqrt(2.0);
    };
    const double halfPixel = std::sqrt(0.5) / scale();
    int between = 0;
    int inside = 0;
    for (int j = static_cast<int>(9 * scale()); j < static_cast<int>(25 * scale()); ++j) {
        for (int i = static_cast<int>(5 * scale()); i < static_cast<int>(100 * scale()); ++i) {
            const double d = distance(i, j);
            if (d - halfPixel > 0.625 + 0.05) {
                ++between;
                ASSERT_COLOR_NEAR(image.pixelColor(i, j), tint, 2) << i << "," << j;
            } else if (d + halfPixel < 0.625 - 0.05) {
                ++inside;
                ASSERT_COLOR_NEAR(image.pixelColor(i, j), line, 3) << i << "," << j;
            }
        }
    }
    EXPECT_GT(between, 100);
    EXPECT_EQ(inside > 0, scale() >= 1.5);
    // Outside the hatch: the window's own colour.
    EXPECT_COLOR_NEAR(pixelAt(image, {1.5, 1.5}), lightWindowBackground, 0);
    EXPECT_COLOR_NEAR(pixelAt(image, {110.5, 20.5}), lightWindowBackground, 0);
}

TEST_P(HatchRender, RectanglesSideBySideContinueTheLinesAndEmptyOnesDrawNothing) {
    const QColor gray = resolve(Palette::unclear);
    auto draw = [&](const std::vector<QRectF>& rects) {
        QImage image(QSize(100, 20) * scale(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale());
        image.fill(lightWindowBackground);
        QPainter painter(&image);
        for (const auto& rect : rects) {
            HatchPattern::draw(painter, rect, gray);
        }
        return image;
    };
    // Tiles give the very same pixels; stroked lines (at odd scales) differ by a rounding
    // step or two where their paths differ.
    EXPECT_LE(maxDifference(draw({QRectF(0, 0, 37, 20), QRectF(37, 0, 63, 20)}),
                            draw({QRectF(0, 0, 100, 20)})),
              scale() == 1.07 ? 2 : 0);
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
         over(resolve(ColorToken::named(SystemColor::quaternary)), lightWindowBackground)},
        {PurposeFill::activity(), resolve(Palette::activity)},
        {PurposeFill::of(Purpose::write), resolve(ColorToken::named(SystemColor::indigo))},
        {PurposeFill::unclear(), over(withOpacity(gray, 0.14), lightWindowBackground)},
    };
    for (const auto& c : cases) {
        PurposeFillView view(environment, c.fill);
        view.resize(100, 20);
        const QImage image = render(view, scale(), lightWindowBackground);
        EXPECT_COLOR_NEAR(
            pixelAt(image, scale() == 2 ? QPointF(41.25, 11.25) : QPointF(41.5, 10.5)), c.expected,
            2)
            << static_cast<int>(c.fill.kind());
    }
}

TEST_P(Scaled, AnUnclearDotCarriesARingAndOtherDotsNone) {
    const double diameter = 40;
    const QColor gray = resolve(Palette::unclear);
    const QColor ringOverTint = over(withOpacity(gray, PurposeDot::ringOpacity),
                                     over(withOpacity(gray, 0.14), lightWindowBackground));
    const QColor blue = resolve(Palette::activity);
    PurposeDot unclear(environment, PurposeFill::unclear(), diameter);
    PurposeDot activity(environment, PurposeFill::activity(), diameter);
    const QImage withRing = render(unclear, scale(), lightWindowBackground);
    const QImage plain = render(activity, scale(), lightWindowBackground);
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
    EXPECT_COLOR_NEAR(pixelAt(withRing, {0.25, 0.25}), lightWindowBackground, 0);
    EXPECT_COLOR_NEAR(pixelAt(plain, {0.25, 0.25}), lightWindowBackground, 0);
}

TEST_P(Scaled, ACardsBorderIsExactlyOneDevicePixelOverItsContent) {
    CardBackground card(environment);
    card.resize(200, 100);
    const QColor fill = over(resolve(Palette::cardFill), lightWindowBackground);
    const QColor border = over(resolve(Palette::hairline), fill);
    const QImage image = render(card, scale(), lightWindowBackground);
    const int middle = image.height() / 2;
    const int right = image.width() - 1;
    EXPECT_COLOR_NEAR(image.pixelColor(0, middle), border, 2);
    EXPECT_COLOR_NEAR(image.pixelColor(1, middle), fill, 1);
    EXPECT_COLOR_NEAR(image.pixelColor(right, middle), border, 2);
    EXPECT_COLOR_NEAR(image.pixelColor(right - 1, middle), fill, 1);
    EXPECT_COLOR_NEAR(image.pixelColor(image.width() / 2, 0), border, 2);
    EXPECT_COLOR_NEAR(image.pixelColor(image.width() / 2, 1), fill, 1);
    // Rounded: the corner pixel is the window's.
    EXPECT_COLOR_NEAR(image.pixelColor(0, 0), lightWindowBackground, 0);

    // Content fills the card and the border still lies over it.
    auto* content = new QWidget;
    content->setAutoFillBackground(true);
    QPalette red;
    red.setColor(QPalette::Window, Qt::red);
    content->setPalette(red);
    card.setContent(content);
    card.setCornerRadius(0);
    card.resize(200, 100);
    const QImage covered = render(card, scale(), lightWindowBackground);
    EXPECT_COLOR_NEAR(covered.pixelColor(0, middle), over(resolve(Palette::hairline), Qt::red), 2);
    EXPECT_COLOR_NEAR(covered.pixelColor(1, middle), QColor(Qt::red), 0);
    // Square corners carry the border to the very corner.
    EXPECT_COLOR_NEAR(covered.pixelColor(0, 0), over(resolve(Palette::hairline), Qt::red), 2);
}

TEST(AppearanceFlip, AShownCardRepaintsWithTheDarkAlphas) {
    FakeViewEnvironment environment;
    CardBackground card(environment);
    card.resize(120, 60);
    card.setPalette(QPalette(lightWindowBackground));
    card.setAutoFillBackground(true);
    card.show();
    auto onScreen = [&] {
        const QImage shown = card.screen()->grabWindow(card.winId()).toImage();
        return shown.valid(60, 30) ? shown.pixelColor(60, 30) : QColor();
    };
    const auto fillIn = [&](Appearance appearance) {
        return over(toQColor(Palette::cardFill, Theme{appearance, {}}), lightWindowBackground);
    };
    ASSERT_TRUE(processEventsUntil([&] { return near(onScreen(), fillIn(Appearance::light)); }))
        << describe(onScreen());

    environment.setAppearance(Appearance::dark);
    EXPECT_TRUE(processEventsUntil([&] { return near(onScreen(), fillIn(Appearance::dark)); }))
        << describe(onScreen());
}

} // namespace
} // namespace larkvale
