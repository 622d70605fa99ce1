#include "Pages/Views/StatsPageLayout.h"

#include <QHBoxLayout>

namespace larkvale {

StatsPageLayout::StatsPageLayout(QWidget* picker, QWidget* navigator,
                                 std::vector<QWidget*> sections, QWidget* parent)
    : PageScrollFrame(parent), controls_(new QWidget), sections_(std::move(sections)) {
    auto* row = new QHBoxLayout(controls_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(controlSpacing);
    row->addWidget(picker, 0, Qt::AlignVCenter);
    row->addWidget(navigator, 0, Qt::AlignVCenter);
    row->addStretch(1);
    append(controls_);
    append(sections_);
}

} // namespace larkvale
