#pragma once

#include "Components/AppUsage.h"
#include "Components/ViewEnvironment.h"
#include "Components/Views/AdaptiveGridLayout.h"
#include "Components/Views/KeyedWidgets.h"

#include <QWidget>
#include <optional>
#include <vector>

namespace larkvale {

/// Applications as a grid of 44-point icons with their names under them: columns of 84 to
/// 120 points, 8 apart, as many as fit (at least one), 16 points between rows. Cells are
/// kept by id; each is one accessibility element.
class AppIconGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr AdaptiveColumns columns{84, 120, 8};
    static constexpr int rowSpacing = 16;

    AppIconGrid(const ViewEnvironment& environment, std::vector<AppIconGridItem> items,
                QWidget* parent = nullptr);

    Reconciliation setItems(const std::vector<AppIconGridItem>& items);
    AdaptiveGridLayout& grid() const { return *grid_; }
    /// The cell of `id`, or null.
    QWidget* cell(const std::string& id) { return cells_->widget(id); }

private:
    const ViewEnvironment& environment_;
    AdaptiveGridLayout* grid_;
    std::optional<KeyedWidgets<std::string, std::hash<std::string>, AdaptiveGridLayout>> cells_;
};

} // namespace larkvale
