#include "Components/Views/TextBlock.h"

#include "Components/Views/TextFonts.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>
#include <limits>
#include <vector>

namespace larkvale {

struct TextBlock::Layout {
    /// Each line's text as drawn (the last may end in "…").
    std::vector<QString> lines;
    bool truncated = false;
    double lineHeight = 0;
    double widest = 0;
};

TextBlock::TextBlock(const ViewEnvironment& environment, const TextStyle& style,
                     const QString& text, int maximumLines, QWidget* parent)
    : ComponentWidget(environment, parent), style_(style), text_(text),
      maximumLines_(std::max(0, maximumLines)) {
    setAccessibleName(text_);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (maximumLines_ == 1) {
        // A truncating line hugs its text and gives way to its neighbours when short of room.
        policy.setHorizontalPolicy(QSizePolicy::Maximum);
    }
    policy.setHeightForWidth(maximumLines_ != 1);
    setSizePolicy(policy);
}

void TextBlock::setText(const QString& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    setAccessibleName(text_);
    updateGeometry();
    update();
}

void TextBlock::setTextStyle(const TextStyle& style) {
    if (style == style_) {
        return;
    }
    style_ = style;
    updateGeometry();
    update();
}

void TextBlock::setMaximumLines(int lines) {
    lines = std::max(0, lines);
    if (lines == maximumLines_) {
        return;
    }
    maximumLines_ = lines;
    updateGeometry();
    update();
}

void TextBlock::setAlignment(Qt::Alignment alignment) {
    if (alignment != alignment_) {
        alignment_ = alignment;
        update();
    }
}

QFont TextBlock::font() const {
    return TextFonts::font(style_);
}

TextBlock::Layout TextBlock::layoutFor(double width) const {
    Layout result;
    const QFont font = this->font();
    const QFontMetricsF metrics(font);
    result.lineHeight = metrics.lineSpacing();
    if (text_.isEmpty()) {
        return result;
    }
    if (maximumLines_ == 1) {
        const QString line = metrics.elidedText(text_, Qt::ElideRight, width);
        result.truncated = line != text_;
        result.widest = metrics.horizontalAdvance(line);
        result.lines.push_back(line);
        return result;
    }
    QTextLayout layout(text_, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    const int limit = maximumLines_ == 0 ? std::numeric_limits<int>::max() : maximumLines_;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        const QString piece = text_.mid(line.textStart(), line.textLength());
        if (static_cast<int>(result.lines.size()) + 1 == limit &&
            line.textStart() + line.textLength() < text_.size()) {
            // The last line allowed takes the rest, cut with an ellipsis.
            const QString rest = text_.mid(line.textStart()).simplified();
            result.lines.push_back(metrics.elidedText(rest, Qt::ElideRight, width));
            result.truncated = true;
            break;
        }
        result.lines.push_back(piece.trimmed());
        result.widest = std::max(result.widest, line.naturalTextWidth());
    }
    layout.endLayout();
    for (const auto& line : result.lines) {
        result.widest = std::max(result.widest, metrics.horizontalAdvance(line));
    }
    return result;
}

bool TextBlock::isTruncated() const {
    return layoutFor(width()).truncated;
}

QSize TextBlock::sizeHint() const {
    const QFontMetricsF metrics(font());
    const double natural = std::ceil(metrics.horizontalAdvance(text_));
    if (maximumLines_ == 1) {
        return {static_cast<int>(natural), static_cast<int>(std::ceil(metrics.height()))};
    }
    // Prefer a comfortable reading width; layouts give the real width through
    // heightForWidth.
    const double preferred = std::min(natural, 360.0);
    return {static_cast<int>(preferred), heightForWidth(static_cast<int>(preferred))};
}

QSize TextBlock::minimumSizeHint() const {
    const QFontMetricsF metrics(font());
    if (maximumLines_ == 1) {
        return {0, static_cast<int>(std::ceil(metrics.height()))};
    }
    return {static_cast<int>(std::ceil(metrics.averageCharWidth() * 8)),
            static_cast<int>(std::ceil(metrics.height()))};
}

int TextBlock::heightForWidth(int width) const {
    // Layouts ask with the width they have, not the narrower width a maximum gives.
    const auto layout = layoutFor(std::min(width, maximumWidth()));
    const QFontMetricsF metrics(font());
    const std::size_t lines = std::max<std::size_t>(1, layout.lines.size());
    return static_cast<int>(
        std::ceil(metrics.height() + (static_cast<double>(lines) - 1) * layout.lineHeight));
}

void TextBlock::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    painter.setPen(style_.color ? color(*style_.color) : palette().color(QPalette::WindowText));
    if (!isEnabled()) {
        painter.setOpacity(0.5);
    }
    const auto layout = layoutFor(width());
    const QFontMetricsF metrics(font());
    const double total = metrics.height() +
                         (static_cast<double>(std::max<std::size_t>(1, layout.lines.size())) - 1) *
                             layout.lineHeight;
    double y = (alignment_ & Qt::AlignVCenter) ? (height() - total) / 2 : 0;
    for (const auto& line : layout.lines) {
        painter.drawText(QRectF(0, y, width(), metrics.height()),
                         static_cast<int>((alignment_ & Qt::AlignHorizontal_Mask) | Qt::AlignTop |
                                          Qt::TextSingleLine),
                         line);
        y += layout.lineHeight;
    }
}

void TextBlock::changeEvent(QEvent* event) {
    ComponentWidget::changeEvent(event);
    if (event->type() == QEvent::ApplicationFontChange) {
        updateGeometry();
        update();
    }
}

} // namespace larkvale
