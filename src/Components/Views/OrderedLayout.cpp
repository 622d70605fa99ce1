#include "Components/Views/OrderedLayout.h"

#include <QWidget>

namespace larkvale {

OrderedLayout::~OrderedLayout() {
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void OrderedLayout::addItem(QLayoutItem* item) {
    items_.append(item);
    invalidate();
}

int OrderedLayout::count() const {
    return static_cast<int>(items_.size());
}

QLayoutItem* OrderedLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* OrderedLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) {
        return nullptr;
    }
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

void OrderedLayout::insertWidget(int index, QWidget* widget) {
    addChildWidget(widget);
    auto* item = new QWidgetItemV2(widget);
    if (index < 0 || index > items_.size()) {
        items_.append(item);
    } else {
        items_.insert(index, item);
    }
    invalidate();
}

QList<QLayoutItem*> OrderedLayout::shownItems() const {
    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : items_) {
        if (!item->isEmpty()) {
            shown.append(item);
        }
    }
    return shown;
}

} // namespace larkvale
