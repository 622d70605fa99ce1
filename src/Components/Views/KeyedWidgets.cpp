#include "Components/Views/KeyedWidgets.h"

namespace larkvale {

void placeInOrder(QBoxLayout& layout, const std::vector<QWidget*>& widgets, int firstIndex) {
    int index = firstIndex;
    for (QWidget* widget : widgets) {
        const int current = layout.indexOf(widget);
        if (current != index) {
            if (current >= 0) {
                layout.removeWidget(widget);
            }
            layout.insertWidget(index, widget);
        }
        ++index;
    }
}

} // namespace larkvale
