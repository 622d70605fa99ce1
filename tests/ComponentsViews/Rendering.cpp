#include "Rendering.h"

#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QPainter>
#include <QStyleFactory>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace larkvale {

namespace {

// Renders depend on the font, the style, the locale and the zone: pin them once.
class PinnedLook final : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    }
};

const auto* const pinned = ::testing::AddGlobalTestEnvironment(new PinnedLook);

} // namespace

QImage render(QWidget& widget, double scale, const QColor& background) {
    QImage image((QSizeF(widget.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(background);
    QPainter painter(&image);
    widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QColor over(const QColor& top, const QColor& bottom) {
    const double a = top.alphaF();
    auto mix = [a](double t, double b) { return t * a + b * (1 - a); };
    QColor result;
    result.setRgbF(static_cast<float>(mix(top.redF(), bottom.redF())),
                   static_cast<float>(mix(top.greenF(), bottom.greenF())),
                   static_cast<float>(mix(top.blueF(), bottom.blueF())), 1);
    return result;
}

QColor pixelAt(const QImage& image, QPointF at) {
    const double scale = image.devicePixelRatio();
    return image.pixelColor(static_cast<int>(std::floor(at.x() * scale)),
                            static_cast<int>(std::floor(at.y() * scale)));
}

bool near(const QColor& actual, const QColor& expected, int tolerance) {
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance &&
           std::abs(actual.alpha() - expected.alpha()) <= tolerance;
}

int maxDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return 256;
    }
    int most = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            most = std::max({most, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                             std::abs(p.blue() - q.blue()), std::abs(p.alpha() - q.alpha())});
        }
    }
    return most;
}

std::string describe(const QColor& color) {
    return "rgba(" + std::to_string(color.red()) + ", " + std::to_string(color.green()) + ", " +
           std::to_string(color.blue()) + ", " + std::to_string(color.alpha()) + ")";
}

} // namespace larkvale
