#include "Components/Views/ElidedLabel.h"

#include "Components/Palette.h"
#include "Components/Views/Painting.h"
#include "Components/Views/TextFonts.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace larkvale {

ElidedLabel::ElidedLabel(const ViewEnvironment& environment, const TextStyle& style,
                         const QString& text, Qt::TextElideMode mode, QWidget* parent)
    : ComponentWidget(environment, parent), style_(style), text_(text), mode_(mode) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    applyFont();
}

void ElidedLabel::setText(const QString& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    updateGeometry();
    update();
}

void ElidedLabel::setTextStyle(const TextStyle& style) {
    if (style == style_) {
        return;
    }
    style_ = style;
    applyFont();
}

void ElidedLabel::applyFont() {
    setFont(TextFonts::font(style_));
    updateGeometry();
    update();
}

void ElidedLabel::changeEvent(QEvent* event) {
    ComponentWidget::changeEvent(event);
    // The desktop's default font changed: the styles scale with it.
    if (event->type() == QEvent::ApplicationFontChange) {
        applyFont();
    }
}

bool ElidedLabel::isElided() const {
    return shownText() != text_;
}

void ElidedLabel::setMinimumScaleFactor(double factor) {
    const double clamped = std::clamp(factor, 0.1, 1.0);
    if (clamped == minimumScale_) {
        return;
    }
    minimumScale_ = clamped;
    update();
}

void ElidedLabel::setTrailingAligned(bool trailing) {
    if (trailing == trailing_) {
        return;
    }
    trailing_ = trailing;
    update();
}

void ElidedLabel::setRedacted(bool redacted) {
    if (redacted == redacted_) {
        return;
    }
    redacted_ = redacted;
    update();
}

namespace {

QFont scaled(QFont font, double scale) {
    if (scale < 1) {
        font.setPointSizeF(font.pointSizeF() * scale);
    }
    return font;
}

} // namespace

const ElidedLabel::Shown& ElidedLabel::shown() const {
    const int width = contentsRect().width();
    if (shown_ && shown_->width == width && shown_->minimumScale == minimumScale_ &&
        shown_->text == text_ && shown_->font == font()) {
        return *shown_;
    }
    Shown next;
    next.text = text_;
    next.font = font();
    next.width = width;
    next.minimumScale = minimumScale_;
    // A hair of slack: the advance is fractional, the widget's width whole.
    const double room = width + 0.5;
    const double natural = QFontMetricsF(next.font).horizontalAdvance(text_);
    if (natural > room && natural > 0) {
        next.scale = std::max(minimumScale_, room / natural);
    }
    next.shownFont = scaled(next.font, next.scale);
    const QFontMetricsF metrics(next.shownFont);
    next.shownText = metrics.elidedText(text_, mode_, room);
    next.shownAdvance = metrics.horizontalAdvance(next.shownText);
    next.inkBounds = metrics.boundingRect(next.shownText);
    next.laidOut.setText(next.shownText);
    next.laidOut.setTextFormat(Qt::PlainText);
    next.laidOut.prepare(QTransform(), next.shownFont);
    shown_ = std::move(next);
    pixels_.clear();
    return *shown_;
}

double ElidedLabel::shownScale() const {
    return shown().scale;
}

QString ElidedLabel::shownText() const {
    return shown().shownText;
}

double ElidedLabel::ascent() const {
    return contentsMargins().top() + QFontMetricsF(font()).ascent();
}

QSize ElidedLabel::sizeHint() const {
    const QFontMetricsF metrics(font());
    const QMargins margins = contentsMargins();
    return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(text_))) + margins.left() +
                     margins.right(),
                 static_cast<int>(std::ceil(metrics.height())) + margins.top() + margins.bottom());
}

QSize ElidedLabel::minimumSizeHint() const {
    const QFontMetricsF metrics(font());
    const QMargins margins = contentsMargins();
    const int ellipsis =
        text_.isEmpty() ? 0 : static_cast<int>(std::ceil(metrics.horizontalAdvance(QChar(0x2026))));
    return QSize(std::min(ellipsis + margins.left() + margins.right(), sizeHint().width()),
                 sizeHint().height());
}

void ElidedLabel::hideEvent(QHideEvent* event) {
    ComponentWidget::hideEvent(event);
    // Hidden labels (rows waiting for reuse among them) keep no pixels.
    pixels_.clear();
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor ink = style_.color ? color(*style_.color) : palette().color(QPalette::WindowText);
    const QRectF box = contentsRect();
    const Shown& text = shown();
    const QFontMetricsF metrics(text.shownFont);
    // Shrunk text keeps the baseline of the full size.
    const double baseline = box.top() + QFontMetricsF(font()).ascent();
    const double left = trailing_ ? box.right() - text.shownAdvance : box.left();
    if (redacted_) {
        // A rounded block where the glyphs would stand, from the x-height to the baseline
        // and a little above: reads as "text goes here".
        painter.setRenderHint(QPainter::Antialiasing);
        const double height = metrics.capHeight() + metrics.descent();
        const QRectF block(left, baseline - metrics.capHeight(),
                           std::min(text.shownAdvance, box.width()), height);
        painter.fillPath(continuousRoundedRect(block, std::min(4.0, height / 3)),
                         color(Palette::placeholder));
        return;
    }
    // Laid out once; the text's top stands an ascent above its baseline.
    const QPointF origin(left, baseline - metrics.ascent());
    // The glyphs' own bounds, a little wider for their antialiasing.
    const QRectF bounds = text.inkBounds.translated(origin.x(), origin.y() + metrics.ascent())
                              .united(QRectF(origin, QSizeF(text.shownAdvance, metrics.height())))
                              .adjusted(-2, -2, 2, 2)
                              .intersected(QRectF(rect()));
    const PixelCache::Key key{static_cast<double>(ink.rgba()), origin.x(), origin.y()};
    pixels_.paint(painter, bounds, key, text.shownFont, [&](QPainter& target) {
        target.setFont(text.shownFont);
        target.setPen(ink);
        target.drawStaticText(origin, text.laidOut);
    });
}

} // namespace larkvale
