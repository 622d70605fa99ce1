#include "Components/Views/LinkButton.h"

#include "Components/Contrast.h"
#include "Components/Views/Painting.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/TextFonts.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace larkvale {

LinkButton::LinkButton(const ViewEnvironment& environment, const QString& title,
                       std::function<void()> action, QWidget* parent)
    : KitButton(environment, parent), style_(TextStyles::caption) {
    setText(title);
    setAccessibleName(title);
    setAction(std::move(action));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LinkButton::setTitle(const QString& title) {
    if (title != text()) {
        setText(title);
        setAccessibleName(title);
        updateGeometry();
    }
}

void LinkButton::setTextStyle(const TextStyle& style) {
    if (!(style == style_)) {
        style_ = style;
        pixels_.clear();
        updateGeometry();
        update();
    }
}

QFont LinkButton::titleFont() const {
    return TextFonts::font(style_);
}

QSize LinkButton::sizeHint() const {
    const QFontMetricsF metrics(titleFont());
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))) + 2,
            static_cast<int>(std::ceil(metrics.height()))};
}

void LinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (showsFocusRing()) {
        paintFocusRing(painter, continuousRoundedRect(QRectF(rect()), 3), 1.5);
    }
    QFont font = titleFont();
    font.setUnderline(isHovered());
    QColor tint =
        toQColor(Contrast::legible(theme().accent, Contrast::hardestSurface(theme().appearance)));
    if (isDown()) {
        tint = tint.darker(125);
    }
    if (!isEnabled()) {
        tint.setAlphaF(0.45F);
    }
    const QRectF box(rect());
    if (text() != drawnTitle_) {
        drawnTitle_ = text();
        pixels_.clear();
    }
    const PixelCache::Key key{static_cast<double>(tint.rgba()), font.underline() ? 1.0 : 0.0,
                              font.pointSizeF()};
    pixels_.paint(painter, box, key, font, [&](QPainter& target) {
        target.setFont(font);
        target.setPen(tint);
        // From the leading edge: a link under other text lines up with it; the spare pixels
        // of the size go to the trailing side.
        target.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    });
}

void LinkButton::hideEvent(QHideEvent* event) {
    KitButton::hideEvent(event);
    pixels_.clear();
}

void LinkButton::changeEvent(QEvent* event) {
    KitButton::changeEvent(event);
    if (event->type() == QEvent::ApplicationFontChange) {
        pixels_.clear();
    }
}

} // namespace larkvale
