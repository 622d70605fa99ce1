// Every page as the gallery draws it, light and dark, checked as a reader would: body text
// stands out from what it sits on by at least 4.5:1. The run under the GTK platform theme
// (see CMakeLists.txt) checks the same with a platform palette that is dark.
#include "Components/Contrast.h"
#include "Components/Gallery/Gallery.h"
#include "Pages/Views/Gallery/PageSpecimens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTextDocument>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace larkvale {
namespace {

// The application's palette before anything of ours ran: the platform theme's own.
QPalette& platformPalette() {
    static QPalette palette;
    return palette;
}

class PlatformPaletteSeen final : public testing::Environment {
public:
    void SetUp() override { platformPalette() = QApplication::palette(); }
};

[[maybe_unused]] const auto* const seen =
    testing::AddGlobalTestEnvironment(new PlatformPaletteSeen);

double contrast(const QColor& a, const QColor& b) {
    return Contrast::ratio(Color{a.redF(), a.greenF(), a.blueF(), 1},
                           Color{b.redF(), b.greenF(), b.blueF(), 1});
}

struct Reading {
    double ratio = 0;
    QColor text;
    QColor background;
};

// Within `area` of the image: the most common colour is what the text sits on, and the
// pixel that differs most from it is the ink of the glyphs' stems.
Reading read(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    Reading reading;
    if (counts.empty()) {
        return reading;
    }
    reading.background = QColor::fromRgb(
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first);
    for (const auto& [pixel, count] : counts) {
        const double ratio = contrast(QColor::fromRgb(pixel), reading.background);
        if (ratio > reading.ratio) {
            reading.ratio = ratio;
            reading.text = QColor::fromRgb(pixel);
        }
    }
    return reading;
}

// Text meant to be read: shown, enabled, not a faint hint (placeholder-level colours are
// faint on purpose), and not a picture.
bool isBodyText(const QWidget& widget, const QString& text) {
    if (!widget.isVisible() || !widget.isEnabled() || text.trimmed().isEmpty() ||
        widget.width() < 4 || widget.height() < 4) {
        return false;
    }
    return widget.palette().color(QPalette::WindowText).alphaF() >= 0.5 &&
           widget.palette().color(QPalette::Text).alphaF() >= 0.5;
}

QString plainText(const QLabel& label) {
    if (Qt::mightBeRichText(label.text())) {
        QTextDocument document;
        document.setHtml(label.text());
        return document.toPlainText();
    }
    return label.text();
}

TEST(PageContrast, BodyTextOfEveryPageReadsLightAndDark) {
    if (qEnvironmentVariable("LARKVALE_TEST_PLATFORM_THEME") == QLatin1String("gtk3")) {
        // Otherwise this run would prove nothing about the GTK theme.
        ASSERT_LT(platformPalette().color(QPalette::Window).lightness(), 128)
            << "the GTK platform theme did not give its dark palette: is "
               "qt6-gtk-platformtheme installed?";
    }
    constexpr int scale = 2;
    int checked = 0;
    for (const auto& specimen : pageSpecimens()) {
        for (const auto appearance : {Appearance::light, Appearance::dark}) {
            const auto shown = Gallery::show(specimen, appearance, scale);
            const char* name = appearance == Appearance::dark ? "dark" : "light";
            std::vector<std::pair<const QWidget*, QString>> texts;
            for (const auto* label : shown.widget->findChildren<QLabel*>()) {
                if (label->pixmap().isNull()) {
                    texts.emplace_back(label, plainText(*label));
                }
            }
            for (const auto* field : shown.widget->findChildren<QLineEdit*>()) {
                texts.emplace_back(field, field->text());
            }
            for (const auto* button : shown.widget->findChildren<QAbstractButton*>()) {
                texts.emplace_back(button, button->text());
            }
            for (const auto& [widget, text] : texts) {
                if (!isBodyText(*widget, text)) {
                    continue;
                }
                // Only what is in sight: not scrolled away or covered by a sibling.
                const QRect visible = widget->visibleRegion().boundingRect();
                if (visible.width() < widget->width() / 2 || visible.height() < 4) {
                    continue;
                }
                const QRect area((widget->mapTo(shown.widget.get(), visible.topLeft())) * scale,
                                 visible.size() * scale);
                const QRect inImage = area.intersected(shown.image.rect());
                if (inImage.width() < 8 || inImage.height() < 8) {
                    continue;
                }
                const Reading reading = read(shown.image, inImage);
                ++checked;
                EXPECT_GE(reading.ratio, 4.5)
                    << specimen.name << " (" << name << "): \"" << text.toStdString() << "\" in "
                    << reading.text.name().toStdString() << " on "
                    << reading.background.name().toStdString();
            }
        }
    }
    // The pages hold text: a run that found none looked at nothing.
    EXPECT_GT(checked, 100);
}

} // namespace
} // namespace larkvale
