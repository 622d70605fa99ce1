#include "Components/Views/StatusLine.h"

#include "Components/Views/Accessibility.h"
#include "Components/Views/Spinner.h"
#include "Components/Views/TextLabel.h"

#include <QHBoxLayout>

namespace larkvale {

StatusLine::StatusLine(const ViewEnvironment& environment, const QString& text, bool isInProgress,
                       QWidget* parent)
    : ComponentWidget(environment, parent), spinner_(new Spinner(environment, 14)),
      label_(new TextLabel(
          environment, TextStyle::font(FontRole::callout).colored(TextStyles::secondary), text)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(spinner_, 0, Qt::AlignVCenter);
    layout->addWidget(label_, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    setInProgress(isInProgress);
    Accessibility::combine(*this, text);
}

void StatusLine::setText(const QString& text) {
    label_->setTextIfChanged(text);
    Accessibility::combine(*this, text);
}

void StatusLine::setInProgress(bool isInProgress) {
    // A hidden widget takes no space and no spacing in the row.
    spinner_->setVisible(isInProgress);
    spinner_->setSpinning(isInProgress);
}

} // namespace larkvale
