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

QColor AppIcons::panelInk(Appearance panel) {
    return panel == Appearance::dark ? QColor(255, 255, 255) : QColor(28, 28, 30);
}

std::optional<QImage> AppIcons::menuBarIcon(const std::optional<QString>& badge, Appearance panel,
                                            double scale) const {
    if (!logo_) {
        return std::nullopt;
    }
    const QColor ink = panelInk(panel);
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
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // One colour for everything on a tray, so the letter is cut clear of the logo
        // around it and drawn in the same ink.
        QPainterPathStroker halo;
        halo.setWidth(2.4);
        halo.setJoinStyle(Qt::RoundJoin);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.fillPath(halo.createStroke(text).united(text), Qt::black);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.fillPath(text, ink);
    }
    return image;
}

QImage AppIcons::menuBarImage(const std::optional<QString>& badge, Appearance panel,
                              double scale) const {
    if (auto icon = menuBarIcon(badge, panel, scale)) {
        return *icon;
    }
    return symbol(menuBarSide, scale, panelInk(panel));
}

QIcon AppIcons::trayIcon(const std::optional<QString>& badge, Appearance panel) const {
    QIcon icon;
    for (const double scale : {1.0, 2.0}) {
        icon.addPixmap(QPixmap::fromImage(menuBarImage(badge, panel, scale)));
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
