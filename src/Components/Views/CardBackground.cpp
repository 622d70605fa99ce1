#include "Components/Views/CardBackground.h"

#include "Components/Palette.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/Painting.h"
#include "Components/Views/QtColor.h"

#include <QChildEvent>
#include <QEvent>
#include <QPen>
#include <QVBoxLayout>

namespace larkvale {

/// The border lies over the content, so it is a transparent widget kept above the
/// content that paints only the border.
class CardBackground::Border final : public QWidget {
public:
    explicit Border(CardBackground& card) : QWidget(&card), card_(card) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        Accessibility::hide(*this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        CardBackground::paintBorder(painter, QRectF(rect()), card_.cornerRadius(), card_.theme());
    }

private:
    CardBackground& card_;
};

CardBackground::CardBackground(const ViewEnvironment& environment, QWidget* parent)
    : ComponentWidget(environment, parent) {
    border_ = new Border(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    border_->raise();
}

void CardBackground::setContent(QWidget* content) {
    if (content == content_) {
        return;
    }
    delete content_;
    content_ = content;
    if (content_ != nullptr) {
        layout()->addWidget(content_);
    }
    border_->raise();
}

void CardBackground::setCornerRadius(double radius) {
    if (radius == cornerRadius_) {
        return;
    }
    cornerRadius_ = radius;
    update();
    border_->update();
}

void CardBackground::paintFill(QPainter& painter, const QRectF& rect, double cornerRadius,
                               const Theme& theme) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(continuousRoundedRect(rect, cornerRadius), toQColor(Palette::cardFill, theme));
    painter.restore();
}

void CardBackground::paintBorder(QPainter& painter, const QRectF& rect, double cornerRadius,
                                 const Theme& theme) {
    const double width = 1 / displayScale(painter);
    const double inset = width / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(toQColor(Palette::hairline, theme), width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(continuousRoundedRect(rect.adjusted(inset, inset, -inset, -inset),
                                           std::max(cornerRadius - inset, 0.0)));
    painter.restore();
}

void CardBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFill(painter, QRectF(rect()), cornerRadius_, theme());
}

bool CardBackground::event(QEvent* event) {
    if (border_ == nullptr) {
        return ComponentWidget::event(event);
    }
    switch (event->type()) {
    case QEvent::Resize:
        border_->setGeometry(rect());
        break;
    case QEvent::ChildAdded:
        // Whatever is added later still lies under the border.
        if (static_cast<QChildEvent*>(event)->child() != border_) {
            border_->raise();
        }
        break;
    default:
        break;
    }
    const bool handled = ComponentWidget::event(event);
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) {
        border_->raise();
    }
    return handled;
}

} // namespace larkvale
