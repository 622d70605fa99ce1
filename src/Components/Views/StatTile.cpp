#include "Components/Views/StatTile.h"

#include "Components/AccessibilityText.h"
#include "Components/TextStyle.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/ElidedLabel.h"
#include "Components/Views/Painting.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/QtText.h"
#include "Components/Views/TextFonts.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace larkvale {

namespace {

constexpr TextStyle valueStyle =
    TextStyle::font(FontRole::title2).weighted(FontWeight::semibold).tabular();
constexpr TextStyle badgeStyle = TextStyle::font(FontRole::caption2).weighted(FontWeight::semibold);
constexpr int badgePadding = 6;
constexpr int badgeReach = 1;

} // namespace

HighlightBadge::HighlightBadge(const ViewEnvironment& environment, const QString& text,
                               QWidget* parent)
    : ComponentWidget(environment, parent), text_(text) {
    setFont(TextFonts::font(badgeStyle));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void HighlightBadge::setText(const QString& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    updateGeometry();
    update();
}

double HighlightBadge::ascent() const {
    return contentsMargins().top() + badgeReach + QFontMetricsF(font()).ascent();
}

QSize HighlightBadge::sizeHint() const {
    const QFontMetricsF metrics(font());
    const QMargins margins = contentsMargins();
    return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(text_))) + 2 * badgePadding +
                     margins.left() + margins.right(),
                 static_cast<int>(std::ceil(metrics.height())) + 2 * badgeReach + margins.top() +
                     margins.bottom());
}

void HighlightBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = color(ColorToken::named(SystemColor::accent));
    const QRectF box(contentsRect());
    painter.fillPath(continuousRoundedRect(box, box.height() / 2), withOpacity(accent, 0.15));
    painter.setFont(font());
    painter.setPen(accent);
    painter.drawText(QPointF(box.left() + badgePadding, ascent()), text_);
}

StatTile::StatTile(const ViewEnvironment& environment, StatTileModel model, QWidget* parent)
    : FilledPanel(environment, parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(4);
    title_ = new ElidedLabel(environment, TextStyles::secondaryCaption);
    title_->setObjectName(QStringLiteral("title"));
    value_ = new ElidedLabel(environment, valueStyle);
    value_->setObjectName(QStringLiteral("value"));
    caption_ = new ElidedLabel(environment, TextStyles::secondaryCaption);
    caption_->setObjectName(QStringLiteral("caption"));
    highlight_ = new HighlightBadge(environment, {});
    highlight_->setObjectName(QStringLiteral("highlight"));
    column->addWidget(title_);
    column->addWidget(value_);
    auto* captionRow = new QHBoxLayout;
    captionRow->setSpacing(6);
    captionRow->addWidget(caption_, 0, Qt::AlignTop);
    captionRow->addStretch(1);
    captionRow->addWidget(highlight_, 0, Qt::AlignTop);
    column->addLayout(captionRow);
    // Caption and badge text on one baseline.
    const double offset = caption_->ascent() - highlight_->ascent();
    const int shift = static_cast<int>(std::lround(std::abs(offset)));
    (offset > 0 ? static_cast<QWidget*>(highlight_) : static_cast<QWidget*>(caption_))
        ->setContentsMargins(0, shift, 0, 0);
    // The caption line is as tall with a badge as without, so tiles of a row line up.
    captionRow->addStrut(std::max(caption_->sizeHint().height(), highlight_->sizeHint().height()));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setModel(std::move(model));
}

ValueChange StatTile::setModel(StatTileModel model) {
    const auto change = model_.set(std::move(model));
    if (change != ValueChange::unchanged) {
        display(model_.get());
    }
    return change;
}

void StatTile::display(const StatTileModel& model) {
    title_->setText(qText(model.title));
    value_->setText(qText(model.value));
    caption_->setText(qText(model.caption));
    highlight_->setVisible(model.highlight.has_value());
    highlight_->setText(model.highlight ? qText(*model.highlight) : QString());
    Accessibility::combine(
        *this, QString::fromStdString(AccessibilityText::combined(
                   {model.title, model.value, model.caption, model.highlight.value_or("")})));
}

} // namespace larkvale
