#include "Components/Views/AppIconImage.h"

#include "Components/Palette.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/DesktopAppIcons.h"
#include "Components/Views/Painting.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/Symbol.h"

#include <cmath>

namespace larkvale {

AppIconImage::AppIconImage(const ViewEnvironment& environment, std::optional<AppIconName> icon,
                           double size, QWidget* parent)
    : ComponentWidget(environment, parent), size_(size) {
    Accessibility::hide(*this);
    setFixedSize(sizeHint());
    setIcon(std::move(icon));
}

void AppIconImage::setIcon(std::optional<AppIconName> icon) {
    if (resolved_ && icon == name_) {
        return;
    }
    resolved_ = true;
    name_ = std::move(icon);
    icon_ = name_ ? DesktopAppIcons::icon(QString::fromStdString(name_->name)) : QIcon();
    update();
}

QSize AppIconImage::sizeHint() const {
    const int side = static_cast<int>(std::ceil(size_));
    return {side, side};
}

void AppIconImage::paint(QPainter& painter, const QRectF& rect, const QIcon& icon,
                         const Theme& theme) {
    const double side = std::min(rect.width(), rect.height());
    if (!(side > 0)) {
        return;
    }
    const QRectF square(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!icon.isNull()) {
        const double ratio = displayScale(painter);
        const int pixels = static_cast<int>(std::lround(side * ratio));
        const QPixmap image = icon.pixmap(QSize(pixels, pixels) / ratio, ratio);
        const QSizeF natural = image.deviceIndependentSize();
        if (natural.width() > 0 && natural.height() > 0) {
            // Fitted, proportions kept, whatever size the theme had.
            const QSizeF fitted = natural.scaled(square.size(), Qt::KeepAspectRatio);
            painter.drawPixmap(
                QRectF(square.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted),
                image, QRectF(image.rect()));
            painter.restore();
            return;
        }
    }
    const double inset = AppUsageGeometry::placeholderInset * side;
    const QRectF tile = square.adjusted(inset, inset, -inset, -inset);
    painter.fillPath(continuousRoundedRect(tile, AppUsageGeometry::placeholderCornerRadius * side),
                     toQColor(Palette::placeholder, theme));
    const double glyph = AppUsageGeometry::placeholderSymbol * side;
    const QRectF symbol(square.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph));
    Symbols::paint(painter, symbol, QStringLiteral("app.dashed"),
                   toQColor(ColorToken::named(SystemColor::tertiary), theme));
    painter.restore();
}

void AppIconImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(rect()), icon_, theme());
}

} // namespace larkvale
