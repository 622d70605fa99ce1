#include "Components/Views/DetailGrid.h"

#include "Components/TextStyle.h"
#include "Components/Views/TextFonts.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace larkvale {

namespace {

QFont captionFont() {
    return TextFonts::font(TextStyles::caption);
}

int ceiled(double value) {
    return static_cast<int>(std::ceil(value));
}

} // namespace

DetailGrid::DetailGrid(const ViewEnvironment& environment, std::vector<TableRowDetail> details,
                       QWidget* parent)
    : ComponentWidget(environment, parent), details_(std::move(details)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    measure();
}

void DetailGrid::setDetails(std::vector<TableRowDetail> details) {
    if (details == details_) {
        return;
    }
    details_ = std::move(details);
    measure();
}

void DetailGrid::measure() {
    setFont(captionFont());
    const QFontMetricsF metrics(font());
    labelSizes_.clear();
    valueSizes_.clear();
    for (const auto& detail : details_) {
        labelSizes_.push_back(Size{metrics.horizontalAdvance(QString::fromStdString(detail.label)),
                                   metrics.height()});
        valueSizes_.push_back(Size{metrics.horizontalAdvance(QString::fromStdString(detail.value)),
                                   metrics.height()});
    }
    updateGeometry();
    update();
}

void DetailGrid::changeEvent(QEvent* event) {
    ComponentWidget::changeEvent(event);
    if (event->type() == QEvent::ApplicationFontChange) {
        measure();
    }
}

DetailGridGeometry::Arrangement DetailGrid::arrangement(int width) const {
    return DetailGridGeometry::fitting(details_, labelSizes_, valueSizes_, width);
}

int DetailGrid::columnsForWidth(int width) const {
    return arrangement(width).columns;
}

int DetailGrid::heightForWidth(int width) const {
    return ceiled(arrangement(width).size.height);
}

QSize DetailGrid::sizeHint() const {
    const auto two = DetailGridGeometry::arrange(details_, labelSizes_, valueSizes_, 2);
    return QSize(ceiled(two.size.width), ceiled(two.size.height));
}

QSize DetailGrid::minimumSizeHint() const {
    const auto one = DetailGridGeometry::arrange(details_, labelSizes_, valueSizes_, 1);
    return QSize(0, ceiled(one.size.height));
}

void DetailGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    const QFontMetricsF metrics(font());
    const auto placed = arrangement(width());
    const QColor label = color(TextStyles::secondary);
    const QColor value = color(ColorToken::named(SystemColor::primary));
    for (std::size_t i = 0; i < details_.size(); ++i) {
        painter.setPen(label);
        painter.drawText(QPointF(placed.labels[i].x, placed.labels[i].y + metrics.ascent()),
                         QString::fromStdString(details_[i].label));
        painter.setPen(value);
        painter.drawText(QPointF(placed.values[i].x, placed.values[i].y + metrics.ascent()),
                         QString::fromStdString(details_[i].value));
    }
}

} // namespace larkvale
