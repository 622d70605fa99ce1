#pragma once

#include "Components/StatTileModel.h"
#include "Components/ViewEnvironment.h"
#include "Components/Views/AdaptiveGridLayout.h"
#include "Components/Views/KeyedWidgets.h"

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

namespace larkvale {

class ElidedLabel;

/// A titled group of stat tiles in as many columns of at least 220 points as fit (at least
/// one), 10 points apart, the width shared equally. Without a title there is no header,
/// even with a caption. Tiles are kept by id across updates.
class StatTileGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr double minimumTileWidth = 220;
    static constexpr double spacing = 10;

    StatTileGrid(const ViewEnvironment& environment, std::optional<std::string> title,
                 std::optional<std::string> caption, std::vector<StatTileModel> tiles,
                 QWidget* parent = nullptr);

    void setHeader(std::optional<std::string> title, std::optional<std::string> caption);
    /// What the tiles did is returned, for views that count it.
    Reconciliation setTiles(const std::vector<StatTileModel>& tiles);

    AdaptiveGridLayout& grid() const { return *grid_; }
    /// The header row, hidden without a title.
    QWidget& header() const { return *header_; }

private:
    const ViewEnvironment& environment_;
    QWidget* header_;
    ElidedLabel* title_;
    ElidedLabel* caption_;
    AdaptiveGridLayout* grid_;
    std::optional<KeyedWidgets<std::string, std::hash<std::string>, AdaptiveGridLayout>> tiles_;
};

} // namespace larkvale
