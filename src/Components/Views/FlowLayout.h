#pragma once

#include "Components/FlowArrangement.h"
#include "Components/Views/OrderedLayout.h"

#include <optional>

namespace larkvale {

/// A wrapping layout: children at their ideal size in lines from the leading edge, a child
/// moving to the next line when it would make the line wider than the layout; children
/// centred on their line's middle. Its height follows its width.
class FlowLayout : public OrderedLayout {
    Q_OBJECT

public:
    FlowLayout(double horizontalSpacing, double verticalSpacing, QWidget* parent = nullptr);

    /// The lines at `width` (without one: all in one line).
    std::vector<FlowArrangement::Row> rows(std::optional<int> width) const;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    std::vector<Size> idealSizes() const;

    double horizontalSpacing_;
    double verticalSpacing_;
};

} // namespace larkvale
