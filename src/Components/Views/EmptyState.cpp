#include "Components/Views/EmptyState.h"

#include "Components/SystemColor.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/Symbol.h"
#include "Components/Views/TextBlock.h"

#include <QVBoxLayout>

namespace larkvale {

EmptyState::EmptyState(const ViewEnvironment& environment, const QString& systemImage,
                       const QString& title, const QString& message, QWidget* parent)
    : ComponentWidget(environment, parent), symbol_(new SymbolView(environment, systemImage, 40)),
      title_(new TextBlock(environment,
                           TextStyle::font(FontRole::title2).weighted(FontWeight::bold), title)),
      message_(new TextBlock(
          environment, TextStyle::font(FontRole::body).colored(TextStyles::secondary), message)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(0);
    layout->addStretch(1);
    symbol_->setColor(ColorToken::named(SystemColor::secondary));
    layout->addWidget(symbol_, 0, Qt::AlignHCenter);
    layout->addSpacing(14);
    layout->addWidget(title_, 0, Qt::AlignHCenter);
    layout->addSpacing(6);
    layout->addWidget(message_, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    title_->setAlignment(Qt::AlignHCenter);
    message_->setAlignment(Qt::AlignHCenter);
    message_->setMaximumWidth(360);
    setContent(systemImage, title, message);
}

void EmptyState::setContent(const QString& systemImage, const QString& title,
                            const QString& message) {
    symbol_->setName(systemImage);
    title_->setText(title);
    message_->setText(message);
    Accessibility::combine(*this, title + QStringLiteral(", ") + message);
}

} // namespace larkvale
