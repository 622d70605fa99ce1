#include "Components/Views/FilterSummary.h"

#include "Components/ControlTexts.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/LinkButton.h"
#include "Components/Views/QtText.h"
#include "Components/Views/TextBlock.h"
#include "Components/Views/TextLabel.h"

#include <QHBoxLayout>

namespace larkvale {

FilterSummary::FilterSummary(const ViewEnvironment& environment, const QString& text,
                             std::function<void()> onReset, QWidget* parent)
    : ComponentWidget(environment, parent),
      text_(new TextBlock(environment, TextStyles::secondaryCaption, text, 1)),
      dot_(new TextLabel(environment, TextStyles::secondaryCaption,
                         qText(ControlTexts::separatorDot))),
      reset_(new LinkButton(environment, qText(ControlTexts::reset))) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(text_, 0, Qt::AlignVCenter);
    layout->addWidget(dot_, 0, Qt::AlignVCenter);
    layout->addWidget(reset_, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    Accessibility::hide(*dot_);
    reset_->setAction([this] {
        if (onReset_) {
            onReset_();
        }
    });
    setOnReset(std::move(onReset));
}

void FilterSummary::setText(const QString& text) {
    text_->setText(text);
}

void FilterSummary::setOnReset(std::function<void()> onReset) {
    onReset_ = std::move(onReset);
    const bool offered = static_cast<bool>(onReset_);
    dot_->setVisible(offered);
    reset_->setVisible(offered);
}

} // namespace larkvale
