#include "Components/Views/DisclosedText.h"

#include "Components/SystemColor.h"
#include "Components/Views/KitButton.h"
#include "Components/Views/Painting.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/TextFonts.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace larkvale {

namespace {

constexpr double triangleArea = 14;

} // namespace

/// The title with a disclosure triangle pointing right when folded, down when unfolded.
class DisclosedText::Header final : public KitButton {
public:
    Header(const ViewEnvironment& environment, const QString& title, const bool& expanded)
        : KitButton(environment), expanded_(expanded) {
        setText(title);
        setFont(TextFonts::font(TextStyles::secondaryCaption));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        const QFontMetricsF metrics(font());
        return {static_cast<int>(std::ceil(triangleArea + metrics.horizontalAdvance(text()) + 2)),
                static_cast<int>(std::ceil(metrics.height() + 4))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintFocusRing(painter, continuousRoundedRect(QRectF(rect()), 3), 1.5);
        const QColor secondary = color(TextStyles::secondary);
        const QPointF c(triangleArea / 2 - 1, height() / 2.0);
        QPainterPath triangle;
        if (expanded_) {
            triangle.moveTo(c.x() - 3.5, c.y() - 1.8);
            triangle.lineTo(c.x() + 3.5, c.y() - 1.8);
            triangle.lineTo(c.x(), c.y() + 2.6);
        } else {
            triangle.moveTo(c.x() - 1.8, c.y() - 3.5);
            triangle.lineTo(c.x() + 2.6, c.y());
            triangle.lineTo(c.x() - 1.8, c.y() + 3.5);
        }
        triangle.closeSubpath();
        painter.fillPath(triangle,
                         isHovered() ? color(ColorToken::named(SystemColor::primary)) : secondary);
        painter.setFont(font());
        painter.setPen(secondary);
        painter.drawText(QRectF(triangleArea, 0, width() - triangleArea, height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    }

private:
    const bool& expanded_;
};

/// The tinted block behind the unfolded text.
class DisclosedText::Block final : public ComponentWidget {
public:
    using ComponentWidget::ComponentWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(continuousRoundedRect(QRectF(rect()), 6),
                         color(ColorToken::named(SystemColor::tertiaryFill)));
    }
};

DisclosedText::DisclosedText(const ViewEnvironment& environment, const QString& title,
                             const QString& text, QWidget* parent)
    : ComponentWidget(environment, parent), header_(new Header(environment, title, expanded_)),
      block_(new Block(environment)), content_(new QLabel(text)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(header_, 0, Qt::AlignLeft);
    layout->addWidget(block_);

    auto* inner = new QVBoxLayout(block_);
    inner->setContentsMargins(8, 8, 8, 8);
    inner->addWidget(content_);
    content_->setFont(TextFonts::font(TextStyles::caption.designed(FontDesign::monospaced)));
    content_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    content_->setTextFormat(Qt::PlainText);
    content_->setWordWrap(true);
    content_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    content_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    block_->hide();
    header_->setAction([this] { setExpanded(!expanded_); });
}

void DisclosedText::setExpanded(bool expanded) {
    if (expanded == expanded_) {
        return;
    }
    expanded_ = expanded;
    block_->setVisible(expanded);
    header_->update();
}

} // namespace larkvale
