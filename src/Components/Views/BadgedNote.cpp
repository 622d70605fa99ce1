#include "Components/Views/BadgedNote.h"

#include "Components/AccessibilityText.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/GradientIconBadge.h"
#include "Components/Views/TextBlock.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace larkvale {

BadgedNote::BadgedNote(const ViewEnvironment& environment, const QString& systemImage,
                       const QString& title, const QString& message, QWidget* parent)
    : ComponentWidget(environment, parent),
      badge_(new GradientIconBadge(environment, systemImage, badgeSize)),
      title_(new TextBlock(
          environment, TextStyle::font(FontRole::callout).weighted(FontWeight::semibold), title)),
      message_(new TextBlock(environment, TextStyles::secondaryCaption, message)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(badge_, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(title_);
    column->addWidget(message_);
    layout->addLayout(column, 1);
    Accessibility::combine(*this, QString::fromStdString(AccessibilityText::combined(
                                      {title.toStdString(), message.toStdString()})));
}

} // namespace larkvale
