#include "PageViewTesting.h"

#include "Components/Views/ElidedLabel.h"
#include "Components/Views/StatTile.h"
#include "Components/Views/StatTileGrid.h"
#include "Components/Views/TextBlock.h"

#include <QApplication>
#include <QLabel>

namespace larkvale {

QStringList shownTexts(const QWidget& root) {
    QStringList texts;
    for (const QWidget* widget : root.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&root)) {
            continue;
        }
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            texts << label->text();
        } else if (const auto* block = qobject_cast<const TextBlock*>(widget)) {
            texts << block->text();
        } else if (const auto* elided = qobject_cast<const ElidedLabel*>(widget)) {
            texts << elided->text();
        }
    }
    return texts;
}

std::vector<StatTileModel> shownTiles(const StatTileGrid& grid) {
    std::vector<StatTileModel> tiles;
    for (int i = 0; i < grid.grid().count(); ++i) {
        if (const auto* tile = qobject_cast<const StatTile*>(grid.grid().itemAt(i)->widget())) {
            tiles.push_back(tile->model());
        }
    }
    return tiles;
}

QRect frameIn(const QWidget& widget, const QWidget& ancestor) {
    return {widget.mapTo(&ancestor, QPoint(0, 0)), widget.size()};
}

void settle() {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

} // namespace larkvale
