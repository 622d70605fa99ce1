#include "Components/Views/RecommendationList.h"

#include "Components/AccessibilityText.h"
#include "Components/ShownValue.h"
#include "Components/TextStyle.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/ListCard.h"
#include "Components/Views/QtText.h"
#include "Components/Views/Symbol.h"
#include "Components/Views/TextFonts.h"
#include "Components/Views/TextLabel.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

namespace larkvale {

namespace {

constexpr int bulbFrame = 18;

class RecommendationRow final : public QWidget {
public:
    RecommendationRow(const ViewEnvironment& environment, const Recommendation& recommendation) {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        // The bulb sits on the title's first line, however many lines follow.
        const QFontMetricsF title(TextFonts::font(TextStyles::body));
        const int side = static_cast<int>(Symbols::sideForFont(title.height()));
        auto* bulbFrameWidget = new QWidget;
        bulbFrameWidget->setFixedWidth(bulbFrame);
        auto* bulbColumn = new QVBoxLayout(bulbFrameWidget);
        bulbColumn->setContentsMargins(
            0, std::max(0, static_cast<int>(std::lround((title.height() - side) / 2))), 0, 0);
        auto* bulb = new SymbolView(environment, QStringLiteral("lightbulb"), side);
        bulb->setColor(TextStyles::secondary);
        bulbColumn->addWidget(bulb, 0, Qt::AlignHCenter | Qt::AlignTop);
        bulbColumn->addStretch(1);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        title_ = new TextLabel(environment, TextStyles::body);
        title_->setWordWrap(true);
        detail_ = new TextLabel(environment, TextStyles::secondaryCaption);
        detail_->setWordWrap(true);
        for (auto* label : {title_, detail_}) {
            // Shown as given: a title with "<" is text, never markup.
            label->setTextFormat(Qt::PlainText);
            texts->addWidget(label);
        }
        line->addWidget(bulbFrameWidget);
        line->addLayout(texts, 1);
        set(recommendation);
    }

    void set(const Recommendation& recommendation) {
        if (shown_.set(recommendation) == ValueChange::unchanged) {
            return;
        }
        title_->setTextIfChanged(qText(recommendation.title));
        detail_->setTextIfChanged(qText(recommendation.detail));
        Accessibility::combine(*this, QString::fromStdString(AccessibilityText::combined(
                                          {recommendation.title, recommendation.detail})));
    }

private:
    ShownValue<Recommendation> shown_;
    TextLabel* title_;
    TextLabel* detail_;
};

} // namespace

RecommendationList::RecommendationList(const ViewEnvironment& environment,
                                       std::vector<Recommendation> recommendations, QWidget* parent)
    : QWidget(parent), environment_(environment) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    empty_ = new TextLabel(environment, TextStyles::secondaryCaption,
                           QCoreApplication::translate("RecommendationList", emptyText));
    empty_->setWordWrap(true);
    card_ = new ListCard(environment);
    column->addWidget(empty_);
    column->addWidget(card_);
    setRecommendations(recommendations);
}

void RecommendationList::setRecommendations(const std::vector<Recommendation>& recommendations) {
    empty_->setVisible(recommendations.empty());
    card_->setVisible(!recommendations.empty());
    card_->showItems(
        recommendations, [](const Recommendation& item) { return item.id; },
        [this](const Recommendation& item) { return new RecommendationRow(environment_, item); },
        [](QWidget& row, const Recommendation& item) {
            static_cast<RecommendationRow&>(row).set(item);
        });
}

} // namespace larkvale
