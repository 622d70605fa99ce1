#include "Components/Views/PeriodNavigator.h"

#include "Components/ControlTexts.h"
#include "Components/SystemColor.h"
#include "Components/Views/IconButton.h"
#include "Components/Views/QtText.h"
#include "Components/Views/TextBlock.h"

#include <QFontMetricsF>
#include <QHBoxLayout>

namespace larkvale {

namespace {

IconButton* arrow(const ViewEnvironment& environment, const char* symbol, std::string_view help,
                  std::function<void()> action) {
    auto* button =
        new IconButton(environment, QString::fromLatin1(symbol), qText(help), std::move(action));
    button->setSymbolSide(12);
    button->setHitTarget(PeriodNavigator::arrowHitTargetSize);
    button->setSymbolColor(ColorToken::named(SystemColor::primary));
    return button;
}

} // namespace

PeriodNavigator::PeriodNavigator(const ViewEnvironment& environment, const QString& label,
                                 bool canGoForward, std::function<void()> onBack,
                                 std::function<void()> onForward, QWidget* parent)
    : ComponentWidget(environment, parent),
      back_(arrow(environment, "chevron.left", ControlTexts::previousPeriod, std::move(onBack))),
      label_(new TextBlock(environment, TextStyles::caption.tabular(), label, 1)),
      forward_(
          arrow(environment, "chevron.right", ControlTexts::nextPeriod, std::move(onForward))) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(back_, 0, Qt::AlignVCenter);
    layout->addWidget(label_, 0, Qt::AlignVCenter);
    layout->addWidget(forward_, 0, Qt::AlignVCenter);
    label_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    forward_->setEnabled(canGoForward);
    setLabel(label);
}

void PeriodNavigator::setLabel(const QString& label) {
    label_->setText(label);
    // Never truncated: the label takes what it needs, and at least the minimum.
    const double natural = label_->sizeHint().width();
    label_->setFixedWidth(static_cast<int>(std::max(labelMinimumWidth, natural)));
}

void PeriodNavigator::setCanGoForward(bool canGoForward) {
    if (forward_->isEnabled() != canGoForward) {
        forward_->setEnabled(canGoForward);
    }
}

} // namespace larkvale
