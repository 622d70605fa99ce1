#include "Components/Views/AppIcons.h"

#include "Components/Views/Symbol.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QSvgRenderer>
#include <cmath>
#include <utility>

namespace larkvale {

namespace {

// Absent when the file is missing or is not a readable SVG.
std::shared_ptr<QSvgRenderer> resourceImage(const QString& root, const QString& name) {
    if (root.isEmpty()) {
        return nullptr;
    }
    const QString path = QDir(root).filePath(name + QStringLiteral(".svg"));
    if (!QFile::exists(path)) {
        return nullptr;
    }
    auto renderer = std::make_shared<QSvgRenderer>(path);
    return renderer->isValid() ? renderer : nullptr;
}

QImage canvas(double side, double scale) {
    const int pixels = std::max(1, static_cast<int>(std::lround(side * scale)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    return image;
}

// The logo drawn into `area` (points) of a `side`-point canvas, then, when `tint` is given,
// every pixel in that one colour with its own coverage: what a template image becomes.
QImage drawn(QSvgRenderer& logo, double side, const QRectF& area, double scale,
             const std::optional<QColor>& tint) {
    QImage image = canvas(side, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    logo.render(&painter, area);
    if (tint) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(0, 0, side, side), *tint);
    }
    return image;
}

QImage symbol(double side, double scale, const QColor& tint) {
    QImage image = canvas(side, scale);
    QPainter painter(&image);
    Symbols::paint(painter, QRectF(0, 0, side, side), QString::fromLatin1(AppIcons::fallbackSymbol),
                   tint);
    return image;
}

} // namespace

AppIcons::AppIcons(const QString& resourceRoot)
    : logo_(resourceImage(resourceRoot, QStringLiteral("logo-grayscale"))),
      colorLight_(resourceImage(resourceRoot, QStringLiteral("logo-color-light"))),
      colorDark_(resourceImage(resourceRoot, QStringLiteral("logo-color-dark"))) {}

AppIcons::~AppIcons() = default;

const AppIcons& AppIcons::shared() {
    static const AppIcons icons;
    return icons;
}

bool AppIcons::hasLogo() const {
    return logo_ != nullptr;
}

bool AppIcons::hasColorLogo(Appearance appearance) const {
    return (appearance == Appearance::dark ? colorDark_ : colorLight_) != nullptr;
}

QColor AppIcons::panelInk(std::optional<Appearance> panel) {
    return panel == Appearance::dark ? QColor(255, 255, 255) : QColor(28, 28, 30);
}

namespace {

// Cuts `shape` clear of what is drawn around it, then fills it in `ink`: one colour for
// everything on a tray, so a mark on the logo stays legible.
void stamp(QImage& image, const QPainterPath& shape, const QColor& ink) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPathStroker halo;
    halo.setWidth(2.4);
    halo.setJoinStyle(Qt::RoundJoin);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.fillPath(halo.createStroke(shape).united(shape), Qt::black);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillPath(shape, ink);
}

// The icon over a one-point rim of the opposite colour, for a panel whose colour is not
// known: it then reads on a light panel and a dark one alike.
QImage rimmed(const QImage& icon, const QColor& rim) {
    QImage rimShape = icon;
    {
        QPainter tint(&rimShape);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(rimShape.rect(), rim);
    }
    QImage result(icon.size(), icon.format());
    result.setDevicePixelRatio(icon.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    const double step = 1.0;
    for (const auto& [dx, dy] : {std::pair{-step, 0.0},
                                 {step, 0.0},
                                 {0.0, -step},
                                 {0.0, step},
                                 {-step, -step},
                                 {step, step},
                                 {-step, step},
                                 {step, -step}}) {
        painter.drawImage(QPointF(dx, dy), rimShape);
    }
    painter.drawImage(QPointF(0, 0), icon);
    return result;
}

} // namespace

std::optional<QImage> AppIcons::menuBarIcon(const std::optional<QString>& badge,
                                            const TrayLook& look, double scale) const {
    if (!logo_) {
        return std::nullopt;
    }
    const QColor ink = panelInk(look.panel);
    QImage image = drawn(*logo_, menuBarSide, QRectF(0, 0, menuBarSide, menuBarSide), scale, ink);
    if (badge) {
        QFont font;
        font.setBold(true);
        font.setPixelSize(8);
        QPainterPath text;
        text.addText(0, 0, font, *badge);
        const QRectF bounds = text.boundingRect();
        text.translate(menuBarSide / 2 - bounds.center().x(),
                       menuBarSide / 2 - bounds.center().y());
        stamp(image, text, ink);
    }
    if (look.isPaused) {
        // Two bars in the lower right corner, over a logo faded back.
        QImage faded = canvas(menuBarSide, scale);
        {
            QPainter painter(&faded);
            painter.setOpacity(pausedLogoOpacity);
            painter.drawImage(QPointF(0, 0), image);
        }
        image = faded;
        QPainterPath bars;
        bars.addRoundedRect(QRectF(menuBarSide - 7, menuBarSide - 8, 2.5, 8), 0.8, 0.8);
        bars.addRoundedRect(QRectF(menuBarSide - 2.5, menuBarSide - 8, 2.5, 8), 0.8, 0.8);
        stamp(image, bars, ink);
    }
    if (!look.panel) {
        image = rimmed(image, QColor(255, 255, 255));
    }
    return image;
}

QImage AppIcons::menuBarImage(const std::optional<QString>& badge, const TrayLook& look,
                              double scale) const {
    if (auto icon = menuBarIcon(badge, look, scale)) {
        return *icon;
    }
    return symbol(menuBarSide, scale, panelInk(look.panel));
}

QIcon AppIcons::trayIcon(const std::optional<QString>& badge, const TrayLook& look) const {
    QIcon icon;
    for (const double scale : {1.0, 2.0}) {
        icon.addPixmap(QPixmap::fromImage(menuBarImage(badge, look, scale)));
    }
    return icon;
}

std::optional<QImage> AppIcons::sidebarIcon(const QColor& tint, double scale) const {
    if (!logo_) {
        return std::nullopt;
    }
    const double inner = sidebarSide - 2 * sidebarInset;
    return drawn(*logo_, sidebarSide, QRectF(sidebarInset, sidebarInset, inner, inner), scale,
                 tint);
}

QImage AppIcons::sidebarImage(const QColor& tint, double scale) const {
    if (auto icon = sidebarIcon(tint, scale)) {
        return *icon;
    }
    return symbol(sidebarSide, scale, tint);
}

std::optional<QImage> AppIcons::titleIcon(Appearance appearance, double scale) const {
    const auto& logo = appearance == Appearance::dark ? colorDark_ : colorLight_;
    if (!logo) {
        return std::nullopt;
    }
    const double inner = titleSide - 2 * titleInset;
    return drawn(*logo, titleSide, QRectF(titleInset, titleInset, inner, inner), scale,
                 std::nullopt);
}

QImage AppIcons::titleImage(Appearance appearance, double scale, const QColor& fallbackTint) const {
    if (auto icon = titleIcon(appearance, scale)) {
        return *icon;
    }
    return symbol(titleSide, scale, fallbackTint);
}

} // namespace larkvale
