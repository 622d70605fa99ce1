#include "Pages/Views/AccountPageLayout.h"

#include "Components/Views/Divider.h"
#include "Pages/Views/CentredContent.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace larkvale {

namespace {

constexpr int spacing = 20;
constexpr int actionSpacing = 10;
constexpr int accountHorizontalPadding = 24;
constexpr int verticalPadding = 20;

} // namespace

AccountPageLayout::AccountPageLayout(const ViewEnvironment& environment, QWidget* status,
                                     QWidget* actions, QWidget* details, QWidget* parent)
    : ComponentWidget(environment, parent), status_(status), actions_(actions),
      divider_(new Divider(environment)), details_(details) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(accountHorizontalPadding, verticalPadding, accountHorizontalPadding,
                              verticalPadding);
    stack->setSpacing(spacing);
    stack->addWidget(status_, 0, Qt::AlignLeft);
    auto* row = new QHBoxLayout;
    row->setSpacing(actionSpacing);
    row->addWidget(actions_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    stack->addLayout(row);
    stack->addWidget(divider_);
    stack->addWidget(details_);
    stack->addStretch(1);
    new CentredContent(*this, *this, *stack, accountHorizontalPadding);
}

} // namespace larkvale
