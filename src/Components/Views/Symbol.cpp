#include "Components/Views/Symbol.h"

#include "Components/Views/Accessibility.h"
#include "Components/Views/Painting.h"

#include <QCache>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QSvgRenderer>
#include <cmath>

namespace larkvale {

namespace Symbols {

namespace {

QString resourcePath(const QString& name) {
    return QStringLiteral(":/larkvale/symbols/") + name + QStringLiteral(".svg");
}

QString themeName(const QString& name) {
    const auto themed = SymbolNames::iconThemeName(name.toStdString());
    return themed ? QString::fromUtf8(themed->data(), static_cast<qsizetype>(themed->size()))
                  : QString();
}

// The symbol in black on clear, `pixels` square.
QImage silhouette(const QString& name, int pixels) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const auto from = source(name);
    if (from == SymbolNames::Source::iconTheme) {
        const QIcon icon = QIcon::fromTheme(themeName(name));
        QPainter painter(&image);
        icon.paint(&painter, image.rect());
        return image;
    }
    QSvgRenderer renderer(resourcePath(
        from == SymbolNames::Source::bundled
            ? name
            : QString::fromLatin1(SymbolNames::fallback.data(), SymbolNames::fallback.size())));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(image.rect()));
    return image;
}

} // namespace

SymbolNames::Source source(const QString& name) {
    const auto from = SymbolNames::source(name.toStdString());
    if (from == SymbolNames::Source::bundled && !QFile::exists(resourcePath(name))) {
        return SymbolNames::Source::fallback;
    }
    if (from == SymbolNames::Source::iconTheme && !QIcon::hasThemeIcon(themeName(name))) {
        return SymbolNames::Source::fallback;
    }
    return from;
}

QPixmap pixmap(const QString& name, double side, const QColor& color, double devicePixelRatio) {
    const int pixels = std::max(1, static_cast<int>(std::lround(side * devicePixelRatio)));
    const QString key = name + QLatin1Char('|') + QString::number(pixels) + QLatin1Char('|') +
                        color.name(QColor::HexArgb);
    // A page shows the same few symbols over and over; keep them drawn.
    static QCache<QString, QPixmap> cache(256);
    if (const QPixmap* cached = cache.object(key)) {
        return *cached;
    }
    QImage image = silhouette(name, pixels);
    {
        // Every symbol is one colour: keep its shape, take the colour.
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
    }
    auto* drawn = new QPixmap(QPixmap::fromImage(image));
    drawn->setDevicePixelRatio(devicePixelRatio);
    cache.insert(key, drawn);
    return *drawn;
}

void paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color) {
    const double side = std::min(rect.width(), rect.height());
    if (!(side > 0)) {
        return;
    }
    const double ratio = displayScale(painter);
    const QPixmap drawn = pixmap(name, side, color, ratio);
    // On whole device pixels: a pixmap drawn between them is resampled and blurs.
    const QTransform device = painter.deviceTransform();
    const QPointF wanted(rect.center().x() - side / 2, rect.center().y() - side / 2);
    const QPointF onDevice = device.map(wanted);
    const QPointF topLeft =
        device.inverted().map(QPointF(std::round(onDevice.x()), std::round(onDevice.y())));
    painter.drawPixmap(topLeft, drawn);
}

double sideForFont(double fontPixelSize) {
    return std::round(fontPixelSize * 1.15);
}

} // namespace Symbols

SymbolView::SymbolView(const ViewEnvironment& environment, const QString& name, double side,
                       QWidget* parent)
    : ComponentWidget(environment, parent), name_(name), side_(side) {
    Accessibility::hide(*this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolView::setName(const QString& name) {
    if (name == name_) {
        return;
    }
    name_ = name;
    update();
}

void SymbolView::setSide(double side) {
    if (side == side_) {
        return;
    }
    side_ = side;
    updateGeometry();
    update();
}

void SymbolView::setColor(const ColorToken& color) {
    if (color_ == color) {
        return;
    }
    color_ = color;
    update();
}

QSize SymbolView::sizeHint() const {
    const int pixels = static_cast<int>(std::ceil(side_));
    return {pixels, pixels};
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor tint = color_ ? color(*color_) : palette().color(QPalette::WindowText);
    Symbols::paint(painter, QRectF(rect()), name_, tint);
}

} // namespace larkvale
