#pragma once

#include "Components/AdaptiveColumns.h"
#include "Components/Views/OrderedLayout.h"

namespace larkvale {

/// A grid of adaptive columns: as many as fit the width at their minimum (at least one),
/// sharing the width equally up to their maximum, items row by row from the leading edge.
/// Its height follows its width.
class AdaptiveGridLayout : public OrderedLayout {
    Q_OBJECT

public:
    AdaptiveGridLayout(AdaptiveColumns columns, int rowSpacing, QWidget* parent = nullptr);

    const AdaptiveColumns& columns() const { return columns_; }
    /// The columns at `width`.
    AdaptiveColumns::Fit fit(int width) const;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    /// Lays the items out in `rect` (or only measures); returns the height used.
    int arrange(const QRect& rect, bool place) const;

    AdaptiveColumns columns_;
    int rowSpacing_;
};

} // namespace larkvale
