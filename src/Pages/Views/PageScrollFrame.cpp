#include "Pages/Views/PageScrollFrame.h"

#include "Pages/Views/CentredContent.h"

#include <QVBoxLayout>

namespace larkvale {

PageScrollFrame::PageScrollFrame(QWidget* parent)
    : QScrollArea(parent), column_(new QWidget), stack_(new QVBoxLayout(column_)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    // The window's background shows through, as behind any other page.
    viewport()->setAutoFillBackground(false);
    column_->setAutoFillBackground(false);
    stack_->setContentsMargins(sideMargin, verticalMargin, sideMargin, verticalMargin);
    stack_->setSpacing(spacing);
    // Spare height goes below the last block, so the column starts at the top.
    stack_->addStretch(1);
    setWidget(column_);
    new CentredContent(*this, *column_, *stack_, sideMargin);
}

void PageScrollFrame::append(QWidget* block) {
    stack_->insertWidget(stack_->count() - 1, block);
}

void PageScrollFrame::append(const std::vector<QWidget*>& blocks) {
    for (QWidget* block : blocks) {
        append(block);
    }
}

} // namespace larkvale
