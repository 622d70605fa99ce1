#include "Components/Views/CountingTextView.h"

#include "Components/AccessibilityText.h"
#include "Components/Palette.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/QtText.h"
#include "Components/Views/Shimmer.h"
#include "Components/Views/TextFonts.h"
#include "Components/Views/TextLabel.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace larkvale {

namespace {

// A value equal to the shown one is no change, not-a-number included.
bool same(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

int textWidth(const QFont& font, const QString& text) {
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

} // namespace

CountingTextView::CountingTextView(const ViewEnvironment& environment, Format format,
                                   const TextStyle& style, double duration, QWidget* parent)
    : ComponentWidget(environment, parent), format_(std::move(format)), style_(style),
      duration_(duration), shown_(environment, MotionKind::counting, [this] { frame(); }) {
    Accessibility::combine(*this, qText(format_(value_)));
}

void CountingTextView::setValue(double value) {
    if (same(value, value_)) {
        return;
    }
    value_ = value;
    Accessibility::combine(*this, qText(format_(value_)));
    updateGeometry();
    if (appeared_) {
        count();
    }
}

QString CountingTextView::text() const {
    return qText(format_(shown_.value()));
}

void CountingTextView::setGradient(std::vector<ColorToken> colors) {
    gradient_ = std::move(colors);
    update();
}

QSize CountingTextView::sizeHint() const {
    const QFont font = TextFonts::font(style_);
    const int width = std::max(textWidth(font, qText(format_(value_))), textWidth(font, text()));
    return QSize(width, static_cast<int>(std::ceil(QFontMetricsF(font).height())));
}

void CountingTextView::showEvent(QShowEvent* event) {
    ComponentWidget::showEvent(event);
    if (!appeared_) {
        appeared_ = true;
        count();
    }
}

void CountingTextView::count() {
    shown_.animate(value_, CountingText::count(duration_));
    frame();
}

void CountingTextView::frame() {
    // A count that changes the number of digits needs room; the same width costs nothing.
    const int width = textWidth(TextFonts::font(style_), text());
    if (width != shownWidth_) {
        shownWidth_ = width;
        updateGeometry();
    }
    update();
}

void CountingTextView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFont font = TextFonts::font(style_);
    painter.setFont(font);
    const QString shown = text();
    const QRectF area(rect());
    if (gradient_.empty()) {
        painter.setPen(style_.color ? color(*style_.color) : palette().color(QPalette::WindowText));
    } else {
        // Over the text itself, from its top-leading to its bottom-trailing corner.
        const QRectF bounds = painter.boundingRect(area, Qt::AlignRight | Qt::AlignVCenter, shown);
        QLinearGradient fill(bounds.topLeft(), bounds.bottomRight());
        for (std::size_t i = 0; i < gradient_.size(); ++i) {
            fill.setColorAt(gradient_.size() == 1 ? 0
                                                  : static_cast<double>(i) / (gradient_.size() - 1),
                            color(gradient_[i]));
        }
        painter.setPen(QPen(QBrush(fill), 1));
    }
    painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter, shown);
}

HeadlineNumberView::HeadlineNumberView(const ViewEnvironment& environment,
                                       CountingTextView::Format format, QWidget* parent)
    : ComponentWidget(environment, parent), format_(std::move(format)),
      layout_(new QVBoxLayout(this)),
      label_(new TextLabel(environment, HeadlineNumber::labelStyle, QString(), this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addWidget(label_, 0, Qt::AlignRight);
    setPlaceholder(false);
}

void HeadlineNumberView::setValue(double value) {
    value_ = value;
    if (number_) {
        number_->setValue(value);
    }
    updateAccessibility();
}

void HeadlineNumberView::setLabel(const QString& label) {
    label_->setTextIfChanged(label);
    updateAccessibility();
}

ShimmerPlaceholder* HeadlineNumberView::placeholder() const {
    return placeholder_ ? placeholder_->findChild<ShimmerPlaceholder*>() : nullptr;
}

void HeadlineNumberView::setPlaceholder(bool isPlaceholder) {
    if (isPlaceholder == (placeholder_ != nullptr) && (isPlaceholder || number_ != nullptr)) {
        return;
    }
    delete number_.data();
    delete placeholder_.data();
    QWidget* shown = nullptr;
    if (isPlaceholder) {
        // A block the size of "0h 00m" in the number's style, inset from its top and bottom.
        const QFontMetricsF metrics(TextFonts::font(TextStyles::headlineNumber));
        const QSize size(static_cast<int>(std::ceil(metrics.horizontalAdvance(QString::fromUtf8(
                             HeadlineNumber::placeholderText.data(),
                             static_cast<qsizetype>(HeadlineNumber::placeholderText.size()))))),
                         static_cast<int>(std::ceil(metrics.height())));
        placeholder_ = new QWidget(this);
        placeholder_->setFixedSize(size);
        Accessibility::hide(*placeholder_);
        auto* block = new ShimmerPlaceholder(environment(), placeholder_);
        block->setCornerRadius(HeadlineNumber::placeholderCornerRadius);
        const int inset = static_cast<int>(HeadlineNumber::placeholderInset);
        block->setGeometry(0, inset, size.width(), size.height() - 2 * inset);
        shown = placeholder_;
    } else {
        // A new counting number: it counts from 0 once it comes on screen.
        number_ = new CountingTextView(environment(), format_, TextStyles::headlineNumber,
                                       CountingText::defaultDuration, this);
        number_->setGradient(
            {Palette::highlightGradient.begin(), Palette::highlightGradient.end()});
        number_->setValue(value_);
        shown = number_;
    }
    layout_->insertWidget(0, shown, 0, Qt::AlignRight);
    if (isVisible()) {
        shown->show();
    }
    updateAccessibility();
}

void HeadlineNumberView::updateAccessibility() {
    Accessibility::combine(
        *this, qText(AccessibilityText::combined(
                   {number_ ? format_(value_) : std::string(), label_->text().toStdString()})));
}

} // namespace larkvale
