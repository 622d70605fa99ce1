#include "Components/Views/IconStatTile.h"

#include "Components/AccessibilityText.h"
#include "Components/TextStyle.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/ElidedLabel.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/QtText.h"
#include "Components/Views/Shimmer.h"
#include "Components/Views/Symbol.h"

#include <QPainter>
#include <QVBoxLayout>

namespace larkvale {

namespace {

constexpr int badgeSide = 26;
constexpr double symbolSide = 13;

} // namespace

/// The symbol in the tint, centred on a circle of the tint at 14 %.
class IconStatTile::Badge final : public ComponentWidget {
public:
    explicit Badge(const ViewEnvironment& environment) : ComponentWidget(environment) {
        setObjectName(QStringLiteral("badge"));
        setFixedSize(badgeSide, badgeSide);
        Accessibility::hide(*this);
    }

    void set(const QString& symbol, const ColorToken& tint) {
        if (symbol == symbol_ && tint == tint_) {
            return;
        }
        symbol_ = symbol;
        tint_ = tint;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = color(tint_);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(ink, 0.14));
        painter.drawEllipse(QRectF(rect()));
        const QRectF symbol(QPointF(0, 0), QSizeF(symbolSide, symbolSide));
        Symbols::paint(painter, symbol.translated(QRectF(rect()).center() - symbol.center()),
                       symbol_, ink);
    }

private:
    QString symbol_;
    ColorToken tint_;
};

IconStatTile::IconStatTile(const ViewEnvironment& environment, IconStatTileModel model,
                           QWidget* parent)
    : CardBackground(environment, parent) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(14, 13, 14, 13);
    column->setSpacing(0);
    badge_ = new Badge(environment);
    value_ = new ElidedLabel(environment, TextStyles::tileValue);
    value_->setObjectName(QStringLiteral("value"));
    value_->setMinimumScaleFactor(0.7);
    label_ = new ElidedLabel(environment,
                             TextStyle::font(FontRole::callout).colored(TextStyles::secondary));
    label_->setObjectName(QStringLiteral("label"));
    label_->setContentsMargins(0, 2, 0, 0);
    caption_ = new ElidedLabel(
        environment,
        TextStyle::font(FontRole::caption).colored(ColorToken::named(SystemColor::tertiary)));
    caption_->setObjectName(QStringLiteral("caption"));
    caption_->setContentsMargins(0, 2, 0, 0);
    column->addWidget(badge_);
    column->addSpacing(12);
    column->addWidget(value_);
    column->addWidget(label_);
    column->addWidget(caption_);
    column->addStretch(1);
    setContent(content);
    shimmer_ = new ShimmerEffect(environment, *content, false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setModel(std::move(model));
}

ValueChange IconStatTile::setModel(IconStatTileModel model) {
    const auto change = model_.set(std::move(model));
    if (change != ValueChange::unchanged) {
        display(model_.get());
    }
    return change;
}

void IconStatTile::display(const IconStatTileModel& model) {
    badge_->set(qText(model.systemImage), model.tint);
    value_->setText(model.isPlaceholder ? QString::fromLatin1(IconStatTileModel::placeholderValue)
                                        : qText(model.value));
    value_->setRedacted(model.isPlaceholder);
    label_->setText(qText(model.label));
    const bool captioned = model.caption.has_value() && !model.isPlaceholder;
    caption_->setVisible(captioned);
    caption_->setText(captioned ? qText(*model.caption) : QString());
    shimmer_->setActive(model.isPlaceholder);
    Accessibility::combine(*this, QString::fromStdString(AccessibilityText::combined(
                                      {model.isPlaceholder ? std::string_view() : model.value,
                                       model.label, captioned ? *model.caption : ""})));
}

} // namespace larkvale
