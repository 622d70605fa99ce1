#pragma once

#include "Components/DetailGridGeometry.h"
#include "Components/TableRow.h"
#include "Components/Views/ComponentWidget.h"

#include <vector>

namespace larkvale {

/// An expanded row's details as label-value pairs: two pairs a line when they fit the
/// width, otherwise one; labels in the secondary colour, values in the primary.
class DetailGrid : public ComponentWidget {
    Q_OBJECT

public:
    explicit DetailGrid(const ViewEnvironment& environment,
                        std::vector<TableRowDetail> details = {}, QWidget* parent = nullptr);

    void setDetails(std::vector<TableRowDetail> details);
    const std::vector<TableRowDetail>& details() const { return details_; }

    /// Pairs a line at `width` (1 or 2).
    int columnsForWidth(int width) const;
    /// Where the texts go at `width`.
    DetailGridGeometry::Arrangement arrangement(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void measure();

    std::vector<TableRowDetail> details_;
    std::vector<Size> labelSizes_;
    std::vector<Size> valueSizes_;
};

} // namespace larkvale
