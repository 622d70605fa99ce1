#include "Components/Views/FlowLayout.h"

#include <algorithm>
#include <cmath>

namespace larkvale {

FlowLayout::FlowLayout(double horizontalSpacing, double verticalSpacing, QWidget* parent)
    : OrderedLayout(parent), horizontalSpacing_(horizontalSpacing),
      verticalSpacing_(verticalSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

std::vector<Size> FlowLayout::idealSizes() const {
    std::vector<Size> sizes;
    for (const QLayoutItem* item : shownItems()) {
        const QSize size = item->sizeHint();
        sizes.push_back(
            Size{static_cast<double>(size.width()), static_cast<double>(size.height())});
    }
    return sizes;
}

std::vector<FlowArrangement::Row> FlowLayout::rows(std::optional<int> width) const {
    const QMargins margins = contentsMargins();
    std::optional<double> room;
    if (width) {
        room = *width - margins.left() - margins.right();
    }
    return FlowArrangement::arrange(idealSizes(), room, horizontalSpacing_, verticalSpacing_);
}

int FlowLayout::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const Size size = FlowArrangement::size(rows(width), std::nullopt);
    return static_cast<int>(std::ceil(size.height)) + margins.top() + margins.bottom();
}

QSize FlowLayout::sizeHint() const {
    const QMargins margins = contentsMargins();
    const Size size = FlowArrangement::size(rows(std::nullopt), std::nullopt);
    return QSize(static_cast<int>(std::ceil(size.width)) + margins.left() + margins.right(),
                 static_cast<int>(std::ceil(size.height)) + margins.top() + margins.bottom());
}

QSize FlowLayout::minimumSize() const {
    // The widest child: it stands alone on a line at any narrower width anyway.
    const QMargins margins = contentsMargins();
    double widest = 0;
    for (const Size& size : idealSizes()) {
        widest = std::max(widest, size.width);
    }
    return QSize(static_cast<int>(std::ceil(widest)) + margins.left() + margins.right(),
                 margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    const auto sizes = idealSizes();
    const auto frames = FlowArrangement::frames(
        sizes, FlowArrangement::arrange(sizes, area.width(), horizontalSpacing_, verticalSpacing_),
        horizontalSpacing_);
    const auto items = shownItems();
    for (int i = 0; i < items.size(); ++i) {
        const Rect& frame = frames[static_cast<std::size_t>(i)];
        items[i]->setGeometry(QRect(area.left() + static_cast<int>(std::lround(frame.x)),
                                    area.top() + static_cast<int>(std::lround(frame.y)),
                                    static_cast<int>(frame.width), static_cast<int>(frame.height)));
    }
}

} // namespace larkvale
