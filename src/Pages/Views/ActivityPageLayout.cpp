#include "Pages/Views/ActivityPageLayout.h"

#include "Components/Views/DataTable.h"
#include "Components/Views/Divider.h"
#include "Pages/Views/CentredContent.h"

#include <QVBoxLayout>

namespace larkvale {

ActivityPageLayout::ActivityPageLayout(const ViewEnvironment& environment, QWidget* meters,
                                       QWidget* filters, QWidget* stream, QWidget* parent)
    : QWidget(parent), meters_(meters), divider_(new Divider(environment)), filters_(filters),
      stream_(stream) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(horizontalPadding, topPadding, horizontalPadding, 0);
    column->setSpacing(spacing);
    column->addWidget(meters_, 0, Qt::AlignHCenter);
    column->addWidget(divider_);
    column->addWidget(filters_);
    column->addWidget(stream_, 1);
    new CentredContent(*this, *this, *column, horizontalPadding);

    // The stream's tables scroll their last row clear of the page's bottom edge.
    auto tables = stream_->findChildren<DataTable*>();
    if (auto* table = qobject_cast<DataTable*>(stream_)) {
        tables.push_back(table);
    }
    for (DataTable* table : tables) {
        table->setBottomContentMargin(streamBottomContentMargin);
    }
}

} // namespace larkvale
