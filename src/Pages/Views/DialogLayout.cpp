#include "Pages/Views/DialogLayout.h"

#include "Components/TextStyle.h"
#include "Components/Views/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace larkvale {

namespace {

constexpr int spacing = 14;
constexpr int actionSpacing = 10;
constexpr int actionsExtraTop = 4;

} // namespace

DialogLayout::DialogLayout(const ViewEnvironment& environment, const QString& title,
                           QWidget* content, const std::vector<QWidget*>& actions, QWidget* parent)
    : ComponentWidget(environment, parent),
      title_(new TextLabel(environment,
                           TextStyle::font(FontRole::title2).weighted(FontWeight::bold), title)),
      content_(content) {
    setFixedWidth(width);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(spacing);
    stack->addWidget(title_);
    stack->addWidget(content_);

    auto* row = new QHBoxLayout;
    row->setSpacing(actionSpacing);
    row->setContentsMargins(0, actionsExtraTop, 0, 0);
    row->addStretch(1);
    for (QWidget* action : actions) {
        row->addWidget(action, 0, Qt::AlignVCenter);
    }
    stack->addLayout(row);
}

} // namespace larkvale
