#include "Pages/Views/ChartSection.h"

#include "Components/Views/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace larkvale {

ChartSection::ChartSection(const ViewEnvironment& environment, const QString& title,
                           QWidget* picker, QWidget* navigator, QWidget* chart, QWidget* parent)
    : QWidget(parent), title_(new SectionTitle(environment, title)), picker_(picker),
      navigator_(navigator), chart_(chart) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(spacing);
    auto* row = new QHBoxLayout;
    row->setSpacing(rowSpacing);
    row->addWidget(title_, 0, Qt::AlignVCenter);
    row->addWidget(picker_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(navigator_, 0, Qt::AlignVCenter);
    stack->addLayout(row);
    stack->addWidget(chart_);
}

} // namespace larkvale
