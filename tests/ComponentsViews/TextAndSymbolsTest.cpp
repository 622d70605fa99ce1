#include "Components/Testing/FakeViewEnvironment.h"
#include "Components/Views/ElidedLabel.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/Symbol.h"
#include "Components/Views/TextFonts.h"
#include "Components/Views/TextLabel.h"
#include "Rendering.h"
#include "Support/ScopedEnvironment.h"

#include <QApplication>
#include <QFontInfo>
#include <QIcon>
#include <QPainter>
#include <QStaticText>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace larkvale {
namespace {

const TextStyle namedStyles[] = {
    TextStyles::pageTitle,      TextStyles::sectionTitle,     TextStyles::body,
    TextStyles::caption,        TextStyles::secondaryCaption, TextStyles::timestamp,
    TextStyles::eyebrow,        TextStyles::heroTitle,        TextStyles::heroSubtitle,
    TextStyles::headlineNumber, TextStyles::tileValue,
};

TEST(TextFonts, NumberStylesHaveDigitsOfOneWidth) {
    int numberStyles = 0;
    for (const auto& style : namedStyles) {
        if (style.tabularDigits) {
            ++numberStyles;
            const QFont font = TextFonts::font(style);
            EXPECT_TRUE(TextFonts::hasTabularDigits(font))
                << QFontInfo(font).family().toStdString();
        }
    }
    EXPECT_EQ(numberStyles, 3);
    EXPECT_TRUE(TextFonts::hasTabularDigits(
        TextFonts::font(TextStyle::font(FontRole::caption2).tabular())));
}

TEST(TextFonts, SizesFollowTheDesktopsDefaultFont) {
    for (const double desktopPoints : {10.0, 12.0}) {
        const QFont desktop(QStringLiteral("DejaVu Sans"), static_cast<int>(desktopPoints));
        const QFont body = TextFonts::font(TextStyle::font(FontRole::body), desktop);
        EXPECT_NEAR(body.pointSizeF(), desktopPoints, 1e-9);
        const QFont hero = TextFonts::font(TextStyles::heroTitle, desktop);
        EXPECT_NEAR(hero.pointSizeF(), desktopPoints * 30 / 13, 1e-9);
        const QFont eyebrow = TextFonts::font(TextStyles::eyebrow, desktop);
        EXPECT_EQ(eyebrow.weight(), QFont::DemiBold);
        EXPECT_EQ(eyebrow.letterSpacingType(), QFont::AbsoluteSpacing);
        // Qt keeps letter spacing in 64ths of a pixel.
        EXPECT_NEAR(eyebrow.letterSpacing(), 1.2 * TextFonts::desktopFactor(desktop), 1.0 / 64);
    }
}

TEST(TextLabel, AStyleWithAColourFollowsTheAppearance) {
    FakeViewEnvironment environment;
    TextLabel secondary(environment, TextStyles::secondaryCaption, QStringLiteral("Idle"));
    TextLabel plain(environment, TextStyles::caption, QStringLiteral("Idle"));
    auto textColor = [](const QWidget& w) { return w.palette().color(QPalette::WindowText); };
    const QColor inherited = textColor(plain);
    for (const auto appearance : {Appearance::dark, Appearance::light}) {
        environment.setAppearance(appearance);
        EXPECT_EQ(textColor(secondary),
                  toQColor(ColorToken::named(SystemColor::secondary), environment.theme()));
        EXPECT_EQ(textColor(plain), inherited);
    }
    secondary.setTextStyle(TextStyles::caption);
    EXPECT_EQ(textColor(secondary), inherited);
    EXPECT_EQ(secondary.font(), plain.font());
}

// Stands where a label stands and draws its text in its font and ink, straight through the
// widget's own painter: what the label shows if it keeps no pixels.
class DrawnInPlace final : public QWidget {
public:
    DrawnInPlace(const ElidedLabel& label, QWidget& window) : QWidget(&window), label_(label) {}
    QColor ink;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(label_.font());
        painter.setPen(ink);
        painter.drawStaticText(label_.contentsRect().topLeft(), QStaticText(label_.text()));
    }

private:
    const ElidedLabel& label_;
};

bool hasColouredPixels(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.red() != pixel.green() || pixel.green() != pixel.blue()) {
                return true;
            }
        }
    }
    return false;
}

// A label paints its glyphs once and copies those pixels afterwards: the copy, at each
// scale, wherever the label stands and on light and dark, must be what drawing the glyphs
// there gives. What differs, described; empty when nothing does. `subpixel`: the desktop
// smooths text by subpixel, which grey ink on grey must then show.
std::string keptPixelsAgainstGlyphsDrawnInPlace(bool subpixel) {
    struct Look {
        QColor ink;
        QColor background;
    };
    // Places on whole device pixels, where a label keeps its pixels: odd ones too, and at 1.25
    // those it maps to whole pixels.
    struct Placement {
        double scale;
        int x;
    };
    const Placement placements[] = {{1, 0}, {1, 7}, {1.25, 0}, {1.25, 4}, {2, 0}, {2, 7}};
    const Look looks[] = {{QColor(30, 90, 200), Qt::white},
                          {QColor(225, 225, 225), QColor(30, 30, 30)}};
    FakeViewEnvironment environment;
    QWidget window;
    window.resize(300, 40);
    ElidedLabel label(environment, TextStyles::body, QStringLiteral("Visual Studio Code — fjqy"),
                      Qt::ElideRight, &window);
    QWidget otherWindow;
    otherWindow.resize(window.size());
    DrawnInPlace drawn(label, otherWindow);
    std::ostringstream failures;
    for (const Look& look : looks) {
        QPalette palette = label.palette();
        palette.setColor(QPalette::WindowText, look.ink);
        label.setPalette(palette);
        drawn.ink = look.ink;
        for (const Placement& placement : placements) {
            label.setGeometry(placement.x, 4, 260, label.sizeHint().height());
            drawn.setGeometry(label.geometry());
            const QImage copied = render(window, placement.scale, look.background);
            const QImage expected = render(otherWindow, placement.scale, look.background);
            std::ostringstream where;
            where << "ink " << describe(look.ink) << ", scale " << placement.scale << ", x "
                  << placement.x << ": ";
            // Overlapping glyph edges may round one step apart.
            if (const int apart = maxDifference(copied, expected); apart > 1) {
                failures << where.str() << apart << " apart from the glyphs drawn\n";
            }
            // Painted a second time from the kept pixels.
            if (maxDifference(render(window, placement.scale, look.background), copied) != 0) {
                failures << where.str() << "the second paint differs from the first\n";
            }
            // Over something else beneath, nothing of what lay there before shows.
            const QColor beneath(200, 230, 200);
            if (const int apart = maxDifference(render(window, placement.scale, beneath),
                                                render(otherWindow, placement.scale, beneath));
                apart > 1) {
                failures << where.str() << apart << " apart from the glyphs drawn over another\n";
            }
            if (subpixel && look.ink.red() == look.ink.blue() && !hasColouredPixels(expected)) {
                failures << where.str() << "the glyphs drawn are not smoothed by subpixel\n";
            }
        }
    }
    return failures.str();
}

TEST(ElidedLabel, ItsKeptPixelsAreTheGlyphsDrawnInPlace) {
    EXPECT_EQ(keptPixelsAgainstGlyphsDrawnInPlace(false), "");
}

// The same where the desktop smooths text by subpixel: glyphs whose colour channels blend
// with what lies beneath, kept only together with it.
TEST(ElidedLabel, UnderSubpixelSmoothingItShowsTheGlyphsDrawnInPlace) {
    // fontconfig reads its settings once: each runs in a fresh process, which this style
    // starts from the binary again, with the environment set here.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* settings : {"subpixel-rgb-hintslight.conf", "subpixel-bgr-hintfull.conf"}) {
        SCOPED_TRACE(settings);
        const Support::ScopedEnvironment fontconfig(
            "FONTCONFIG_FILE", (std::string(LARKVALE_TEST_FIXTURES) + "/" + settings).c_str());
        EXPECT_EXIT(
            {
                const std::string failures = keptPixelsAgainstGlyphsDrawnInPlace(true);
                std::fputs(failures.c_str(), stderr);
                std::fflush(stderr);
                // Ends without the exit handlers: fontconfig keeps caches until the process
                // ends, which the leak checker of the sanitizer build would take for leaks.
                std::_Exit(failures.empty() ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
    }
}

TEST(Symbols, EveryBundledNameHasItsDrawing) {
    for (const auto name : SymbolNames::bundled()) {
        const QString qname = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        EXPECT_EQ(Symbols::source(qname), SymbolNames::Source::bundled) << name;
        const QImage image = Symbols::pixmap(qname, 16, Qt::black, 1).toImage();
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                inked += image.pixelColor(x, y).alpha() > 128 ? 1 : 0;
            }
        }
        // Something drawn, and not a filled square.
        EXPECT_GT(inked, 10) << name;
        EXPECT_LT(inked, 16 * 16 - 10) << name;
    }
}

TEST(Symbols, TintedWithOneColourAndAnUnknownNameDrawsTheFallback) {
    const QColor tint(200, 30, 90);
    const QImage image = Symbols::pixmap(QStringLiteral("lock.fill"), 24, tint, 2).toImage();
    EXPECT_EQ(image.size(), QSize(48, 48));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 255) {
                EXPECT_EQ(pixel, tint) << x << "," << y;
            }
        }
    }
    const QString fallback = QString::fromLatin1(
        SymbolNames::fallback.data(), static_cast<qsizetype>(SymbolNames::fallback.size()));
    EXPECT_EQ(Symbols::source(QStringLiteral("no.such.symbol")), SymbolNames::Source::fallback);
    EXPECT_EQ(Symbols::pixmap(QStringLiteral("no.such.symbol"), 20, tint, 1).toImage(),
              Symbols::pixmap(fallback, 20, tint, 1).toImage());
    // A freedesktop stand-in counts only where the icon theme has it.
    EXPECT_EQ(Symbols::source(QStringLiteral("trash")),
              QIcon::hasThemeIcon(QStringLiteral("user-trash-symbolic"))
                  ? SymbolNames::Source::iconTheme
                  : SymbolNames::Source::fallback);
}

TEST(SymbolView, DrawsInTheSurroundingTextColourUnlessGivenOne) {
    FakeViewEnvironment environment;
    QWidget window;
    window.resize(24, 24);
    QPalette red = window.palette();
    red.setColor(QPalette::WindowText, Qt::red);
    window.setPalette(red);
    auto* symbol = new SymbolView(environment, QStringLiteral("lock.fill"), 24, &window);
    symbol->resize(24, 24);
    const QColor background(255, 255, 255);
    // The body of the lock, well inside its edges.
    EXPECT_COLOR_NEAR(pixelAt(render(window, 2, background), {12.25, 16.25}), QColor(Qt::red), 0);
    symbol->setColor(ColorToken::named(SystemColor::accent));
    EXPECT_COLOR_NEAR(pixelAt(render(window, 2, background), {12.25, 16.25}),
                      toQColor(environment.theme().accent), 0);
}

} // namespace
} // namespace larkvale
