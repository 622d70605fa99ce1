#include "Components/Views/PushButton.h"

#include "Components/Contrast.h"
#include "Components/SystemColor.h"
#include "Components/Views/Painting.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/TextFonts.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace larkvale {

namespace {

constexpr double regularMinimumWidth = 64;

} // namespace

PushButton::PushButton(const ViewEnvironment& environment, Look look, const QString& title,
                       std::function<void()> action, ControlSize size, QWidget* parent)
    : KitButton(environment, parent), look_(look), size_(size) {
    setText(title);
    setAction(std::move(action));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    applyFont();
}

void PushButton::setTitle(const QString& title) {
    if (title != text()) {
        setText(title);
        updateGeometry();
    }
}

QSize PushButton::sizeHint() const {
    const auto metrics = ControlMetrics::of(size_);
    const double textWidth = QFontMetricsF(font()).horizontalAdvance(text());
    const double width = std::max(std::ceil(textWidth + 2 * metrics.horizontalPadding),
                                  size_ == ControlSize::small ? 0.0 : regularMinimumWidth);
    return {static_cast<int>(width), static_cast<int>(metrics.height)};
}

void PushButton::paintEvent(QPaintEvent*) {
    const auto metrics = ControlMetrics::of(size_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const QPainterPath shape = continuousRoundedRect(box, metrics.cornerRadius);
    const bool dark = theme().appearance == Appearance::dark;
    if (!isEnabled()) {
        painter.setOpacity(0.45);
    }

    QColor title;
    if (look_ == Look::prominent) {
        QColor fill = toQColor(theme().accent);
        if (isDown()) {
            fill = fill.darker(118);
        } else if (isHovered()) {
            fill = fill.lighter(108);
        }
        painter.fillPath(shape, fill);
        // A faint dark edge keeps the fill crisp on light backgrounds.
        paintHairlineBorder(painter, box, metrics.cornerRadius, QColor(0, 0, 0, dark ? 0 : 30));
        title = Qt::white;
    } else {
        paintBorderedBezel(painter, box, metrics.cornerRadius);
        title = look_ == Look::destructive
                    ? toQColor(Contrast::legibleText(systemColor(SystemColor::red, theme()),
                                                     theme().appearance))
                    : color(ColorToken::named(SystemColor::primary));
    }
    paintFocusRing(painter, shape);

    painter.setPen(title);
    painter.setFont(font());
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text());
}

void PushButton::changeEvent(QEvent* event) {
    KitButton::changeEvent(event);
    if (event->type() == QEvent::ApplicationFontChange) {
        applyFont();
    }
}

void PushButton::applyFont() {
    setFont(TextFonts::font(ControlMetrics::of(size_).font));
    updateGeometry();
}

} // namespace larkvale
