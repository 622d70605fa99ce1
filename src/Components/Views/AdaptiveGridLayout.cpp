#include "Components/Views/AdaptiveGridLayout.h"

#include <algorithm>
#include <cmath>

namespace larkvale {

namespace {

int itemHeight(const QLayoutItem& item, int width) {
    return item.hasHeightForWidth() ? item.heightForWidth(width) : item.sizeHint().height();
}

} // namespace

AdaptiveGridLayout::AdaptiveGridLayout(AdaptiveColumns columns, int rowSpacing, QWidget* parent)
    : OrderedLayout(parent), columns_(columns), rowSpacing_(rowSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

AdaptiveColumns::Fit AdaptiveGridLayout::fit(int width) const {
    const QMargins margins = contentsMargins();
    return columns_.fit(width - margins.left() - margins.right());
}

int AdaptiveGridLayout::arrange(const QRect& rect, bool place) const {
    const QMargins margins = contentsMargins();
    const QRect area = rect.marginsRemoved(margins);
    const auto items = shownItems();
    const auto columns = columns_.fit(area.width());
    double y = area.top();
    double rowHeight = 0;
    for (int i = 0; i < items.size(); ++i) {
        const int column = i % columns.count;
        if (column == 0 && i > 0) {
            y += rowHeight + rowSpacing_;
            rowHeight = 0;
        }
        // Whole points from the shared width: edges land where the fractions put them.
        const double left = area.left() + columns_.x(columns, column);
        const int x = static_cast<int>(std::lround(left));
        const int width = static_cast<int>(std::lround(left + columns.width)) - x;
        rowHeight = std::max(rowHeight, static_cast<double>(itemHeight(*items[i], width)));
        if (place) {
            items[i]->setGeometry(
                QRect(x, static_cast<int>(y), width, itemHeight(*items[i], width)));
        }
    }
    if (items.isEmpty()) {
        return margins.top() + margins.bottom();
    }
    return static_cast<int>(y + rowHeight) - area.top() + margins.top() + margins.bottom();
}

int AdaptiveGridLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize AdaptiveGridLayout::sizeHint() const {
    // Ideally every item in one line at the columns' minimum width.
    const auto count = static_cast<double>(std::max<qsizetype>(1, shownItems().size()));
    const QMargins margins = contentsMargins();
    const int width =
        static_cast<int>(std::ceil(count * columns_.minimum + (count - 1) * columns_.spacing)) +
        margins.left() + margins.right();
    return QSize(width, heightForWidth(width));
}

QSize AdaptiveGridLayout::minimumSize() const {
    const QMargins margins = contentsMargins();
    return QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void AdaptiveGridLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

} // namespace larkvale
