// The toast overlay, app icons, window title, aurora backdrop and gradient badge, rendered
// offscreen and probed.
#include "Components/Palette.h"
#include "Components/Testing/FakeViewEnvironment.h"
#include "Components/ToastCenter.h"
#include "Components/Views/AppIcons.h"
#include "Components/Views/AuroraBackground.h"
#include "Components/Views/GradientIconBadge.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/Spinner.h"
#include "Components/Views/StatusLine.h"
#include "Components/Views/TextLabel.h"
#include "Components/Views/ToastOverlay.h"
#include "Components/Views/WindowTitle.h"
#include "Platform/Testing/ManualContinuousTimers.h"
#include "Rendering.h"

#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

const QColor paper(242, 242, 247);

QColor scaled(QColor color, double opacity) {
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

// Every icon of a folder without logos, or with a file that is no SVG, is absent.
TEST(AppIcons, WithoutReadableLogosIconsAreAbsentAndImagesShowTheClock) {
    QTemporaryDir broken;
    ASSERT_TRUE(broken.isValid());
    QFile garbage(broken.filePath(QStringLiteral("logo-grayscale.svg")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not an image");
    garbage.close();

    for (const QString& root : {QString(), broken.path()}) {
        SCOPED_TRACE(root.toStdString());
        const AppIcons icons(root);
        EXPECT_FALSE(icons.hasLogo());
        EXPECT_FALSE(icons.menuBarIcon(std::nullopt, Appearance::light, 1));
        EXPECT_FALSE(icons.menuBarIcon(QString(), Appearance::light, 1));
        EXPECT_FALSE(icons.sidebarIcon(Qt::black, 1));
        EXPECT_FALSE(icons.titleIcon(Appearance::dark, 1));
        EXPECT_FALSE(icons.titleIcon(Appearance::light, 1));

        // The stand-in is the clock symbol, drawn and sized like the icon it replaces.
        const QImage tray = icons.menuBarImage(std::nullopt, Appearance::dark, 2);
        EXPECT_EQ(tray.size(), QSize(36, 36));
        EXPECT_GT(maxDifference(tray, QImage(tray.size(), tray.format())), 0);
        EXPECT_EQ(icons.titleImage(Appearance::light, 1, Qt::gray).size(), QSize(14, 14));
        EXPECT_EQ(icons.sidebarImage(Qt::black, 1).size(), QSize(16, 16));
    }
}

TEST(AppIcons, OurLogosGiveIconsAtTheirSizeTimesTheScale) {
    const AppIcons& icons = AppIcons::shared();
    ASSERT_TRUE(icons.hasLogo());
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const auto tray = icons.menuBarIcon(std::nullopt, Appearance::light, scale);
        ASSERT_TRUE(tray);
        EXPECT_EQ(tray->size(), QSize(18, 18) * scale);
        EXPECT_EQ(tray->devicePixelRatio(), scale);
        EXPECT_EQ(icons.sidebarIcon(Qt::black, scale)->size(), QSize(16, 16) * scale);
        EXPECT_EQ(icons.titleIcon(Appearance::dark, scale)->size(), QSize(14, 14) * scale);
    }

    // A tray does not tint: every pixel is the panel's ink, only its coverage varies.
    for (const Appearance panel : {Appearance::light, Appearance::dark}) {
        const QImage tray = icons.menuBarIcon(QStringLiteral("D"), panel, 2)
                                ->convertToFormat(QImage::Format_ARGB32);
        const QColor ink = AppIcons::panelInk(panel);
        int covered = 0;
        for (int y = 0; y < tray.height(); ++y) {
            for (int x = 0; x < tray.width(); ++x) {
                const QColor pixel = tray.pixelColor(x, y);
                if (pixel.alpha() > 128) {
                    ++covered;
                    ASSERT_COLOR_NEAR(QColor(pixel.red(), pixel.green(), pixel.blue()), ink, 3);
                }
            }
        }
        EXPECT_GT(covered, 50);
    }
    // The badge letter sits on the centre, so the icon with it differs there.
    const QImage plain = *icons.menuBarIcon(std::nullopt, Appearance::light, 4);
    const QImage badged = *icons.menuBarIcon(QStringLiteral("D"), Appearance::light, 4);
    EXPECT_GT(maxDifference(plain.copy(24, 24, 24, 24), badged.copy(24, 24, 24, 24)), 100);
    EXPECT_EQ(maxDifference(plain.copy(0, 0, 8, 8), badged.copy(0, 0, 8, 8)), 0);

    // The title icon keeps its colours: a dark ring for light windows, a white one for dark.
    // The ring crosses the top middle 1.85 points down (inset 1, ring at 4.5 of 64).
    const QImage light = *icons.titleIcon(Appearance::light, 4);
    const QImage dark = *icons.titleIcon(Appearance::dark, 4);
    const QColor lightRing = pixelAt(light.convertToFormat(QImage::Format_ARGB32), {7, 1.85});
    const QColor darkRing = pixelAt(dark.convertToFormat(QImage::Format_ARGB32), {7, 1.85});
    EXPECT_LT(lightRing.lightness(), 60);
    EXPECT_GT(darkRing.lightness(), 200);
}

TEST(AppIcons, ThePausedIconFadesWithBarsAndAnUnknownPanelGetsARim) {
    const AppIcons& icons = AppIcons::shared();
    auto opaque = [](const QImage& image, auto&& test) {
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        int count = 0;
        for (int y = 0; y < argb.height(); ++y) {
            for (int x = 0; x < argb.width(); ++x) {
                const QColor pixel = argb.pixelColor(x, y);
                count += pixel.alpha() > 200 && test(pixel) ? 1 : 0;
            }
        }
        return count;
    };
    auto any = [](const QColor&) { return true; };
    // The logo's ring at the top middle fades; the corner where the bars stand fills.
    const QImage plain = *icons.menuBarIcon(std::nullopt, Appearance::dark, 4);
    const QImage paused = *icons.menuBarIcon(std::nullopt, {Appearance::dark, true}, 4);
    const QColor plainRing = pixelAt(plain.convertToFormat(QImage::Format_ARGB32), {9, 1.27});
    const QColor pausedRing = pixelAt(paused.convertToFormat(QImage::Format_ARGB32), {9, 1.27});
    EXPECT_GT(plainRing.alpha(), 200);
    EXPECT_NEAR(pausedRing.alphaF(), plainRing.alphaF() * AppIcons::pausedLogoOpacity, 0.05);
    EXPECT_GT(opaque(paused.copy(56, 44, 16, 28), any), opaque(plain.copy(56, 44, 16, 28), any));

    // Not knowing the panel, the mark is dark with a light rim: it shows on either panel.
    const QImage unknown = *icons.menuBarIcon(std::nullopt, {}, 2);
    EXPECT_GT(opaque(unknown, [](const QColor& p) { return p.lightness() < 60; }), 20);
    EXPECT_GT(opaque(unknown, [](const QColor& p) { return p.lightness() > 200; }), 20);
    EXPECT_EQ(opaque(*icons.menuBarIcon(std::nullopt, Appearance::light, 2),
                     [](const QColor& p) { return p.lightness() > 200; }),
              0);
}

TEST(WindowTitle, ShowsTheLogoForTheAppearanceOrTheClockAndReadsAsItsTitle) {
    FakeViewEnvironment environment;
    const AppIcons missing{QString()};
    WindowTitle title(environment, QStringLiteral("Larkvale"), AppIcons::shared());
    WindowTitle fallback(environment, QStringLiteral("Larkvale"), missing);
    for (WindowTitle* widget : {&title, &fallback}) {
        widget->resize(widget->sizeHint());
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Larkvale"));
    }
    const QImage withLogo = render(title, 2, paper);
    const QImage withClock = render(fallback, 2, paper);
    // The icon is 14 points at the start; only it differs.
    EXPECT_GT(maxDifference(withLogo.copy(0, 0, 28, withLogo.height()),
                            withClock.copy(0, 0, 28, withClock.height())),
              100);
    const QImage lightLogo = render(title, 2, paper);
    environment.setAppearance(Appearance::dark);
    const QImage darkLogo = render(title, 2, paper);
    EXPECT_GT(maxDifference(lightLogo.copy(0, 0, 28, lightLogo.height()),
                            darkLogo.copy(0, 0, 28, darkLogo.height())),
              100);
}

TEST(AuroraBackground, GlowsLieWhereTheWidthPutsThemAtTheGroupsOpacity) {
    FakeViewEnvironment environment;
    AuroraBackground aurora(environment);
    aurora.resize(1000, 420);
    EXPECT_TRUE(aurora.testAttribute(Qt::WA_TransparentForMouseEvents));
    const Theme theme = environment.theme();
    const QColor amber = toQColor(Palette::highlightGradient[0], theme);
    const QColor orange = toQColor(Palette::highlightGradient[1], theme);
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const QImage image = render(aurora, scale, paper);
        // Each centre lies outside the other glows, so it shows its own colour alone.
        EXPECT_COLOR_NEAR(pixelAt(image, {160, 30}), over(scaled(amber, 0.3), paper), 2);
        EXPECT_COLOR_NEAR(pixelAt(image, {860, 0.5}), over(scaled(orange, 0.3), paper), 2);
        EXPECT_COLOR_NEAR(pixelAt(image, {520, 110}), over(scaled(amber, 0.3 * 0.7), paper), 2);
        // Half way out the middle stop's 0.45 shows; nothing reaches the bottom edge.
        EXPECT_COLOR_NEAR(pixelAt(image, {300, 30}), over(scaled(amber, 0.3 * 0.45), paper), 3);
        EXPECT_COLOR_NEAR(pixelAt(image, {520, 419.5}), paper, 0);
    }
}

TEST(GradientIconBadge, RunsFromAmberAtTheTopLeadingCornerToOrangeAtTheBottomTrailing) {
    FakeViewEnvironment environment;
    GradientIconBadge badge(environment, QStringLiteral("clock"));
    EXPECT_EQ(badge.size(), QSize(40, 40));
    const Theme theme = environment.theme();
    const QColor amber = toQColor(Palette::highlightGradient[0], theme);
    const QColor orange = toQColor(Palette::highlightGradient[1], theme);
    auto along = [&](double t) {
        return QColor::fromRgbF(
            static_cast<float>(amber.redF() + t * (orange.redF() - amber.redF())),
            static_cast<float>(amber.greenF() + t * (orange.greenF() - amber.greenF())),
            static_cast<float>(amber.blueF() + t * (orange.blueF() - amber.blueF())));
    };
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        // Drawn directly: the badge's shadow is an effect of its parent's painting.
        QImage image(QSize(40, 40) * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(paper);
        {
            QPainter painter(&image);
            GradientIconBadge::paint(painter, QRectF(0, 0, 40, 40), QStringLiteral("clock"), theme);
        }
        image = image.convertToFormat(QImage::Format_ARGB32);
        EXPECT_COLOR_NEAR(pixelAt(image, {9, 9}), along(18.0 / 80), 4);
        EXPECT_COLOR_NEAR(pixelAt(image, {31, 31}), along(62.0 / 80), 4);
        EXPECT_COLOR_NEAR(pixelAt(image, {4, 20}), along(24.0 / 80), 4);
        // The rounded corners leave the square's corners clear.
        EXPECT_COLOR_NEAR(pixelAt(image, {0.4, 0.4}), paper, 0);
        EXPECT_COLOR_NEAR(pixelAt(image, {39.6, 39.6}), paper, 0);
        // The symbol is white in the middle of the badge somewhere.
        bool white = false;
        for (double y = 12; y < 28 && !white; y += 0.5) {
            white = pixelAt(image, {20, y}).lightness() > 245;
        }
        EXPECT_TRUE(white);
    }
}

TEST(StatusLine, WithoutProgressTheTextStandsAlone) {
    FakeViewEnvironment environment;
    StatusLine busy(environment, QStringLiteral("Reading the system journal…"));
    StatusLine done(environment, QStringLiteral("Reading the system journal…"), false);
    EXPECT_FALSE(busy.spinner().isHidden());
    EXPECT_TRUE(done.spinner().isHidden());
    EXPECT_EQ(busy.sizeHint().width() - done.sizeHint().width(), 14 + 8);
    done.resize(done.sizeHint());
    done.show();
    EXPECT_EQ(done.label().x(), 0);
}

class ToastOverlayTest : public ::testing::Test {
protected:
    FakeViewEnvironment environment;
    ManualContinuousTimers timers{environment.mainQueue()};
    ToastCenter center{timers};
    QWidget content;
};

TEST_F(ToastOverlayTest, TheCapsuleRestsCentredTwentyPointsAboveTheBottom) {
    content.resize(600, 300);
    auto* overlay = new ToastOverlay(environment, center, content);
    content.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&content));
    EXPECT_FALSE(overlay->isVisible()); // takes no clicks while there is no toast

    center.show("Window titles are no longer recorded");
    environment.advance(Seconds(0.3));
    ASSERT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->presence(), 1);
    const QRectF capsule = overlay->restingCapsule();
    EXPECT_DOUBLE_EQ(capsule.bottom(), 280);
    EXPECT_DOUBLE_EQ(capsule.center().x(), 300);
    EXPECT_TRUE(QRectF(overlay->geometry()).contains(capsule));

    // Content added later lies under the toast.
    auto* later = new QLabel(QStringLiteral("later"), &content);
    later->show();
    EXPECT_EQ(content.children().last(), overlay);

    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const QImage image = render(content, scale, paper);
        // Inside the capsule, beside the text: its fill, lighter than the window.
        const QColor fill = pixelAt(image, {capsule.left() + 6, capsule.center().y()});
        EXPECT_GT(fill.lightness(), paper.lightness());
        // The shadow falls below the capsule, not above it, and never reaches far.
        const QColor below = pixelAt(image, {capsule.center().x(), capsule.bottom() + 3});
        const QColor above = pixelAt(image, {capsule.center().x(), capsule.top() - 3});
        EXPECT_LT(below.lightness(), above.lightness());
        EXPECT_COLOR_NEAR(pixelAt(image, {capsule.center().x(), capsule.bottom() + 19}), paper, 0);
    }

    // It goes after three seconds and slides out.
    environment.advance(Seconds(3));
    EXPECT_EQ(center.message().value(), std::nullopt);
    environment.advance(Seconds(0.3));
    EXPECT_FALSE(overlay->isVisible());
}

} // namespace
} // namespace larkvale
