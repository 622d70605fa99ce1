#include "Pages/Views/FilterBar.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QWidgetItem>
#include <algorithm>
#include <array>
#include <utility>

namespace larkvale {

namespace {

struct Frames {
    QRect search;
    QRect controls;
    QRect summary;
    int height = 0;
};

// `rect`'s size placed at `x`, centred on a line that starts at `top` and is `height` tall.
QRect centred(int x, int top, int height, QSize size) {
    return QRect(x, top + (height - size.height()) / 2, size.width(), size.height());
}

} // namespace

/// Places the three parts: one line when it fits at their ideal widths, else two.
class FilterBar::Arrangement final : public QLayout {
public:
    explicit Arrangement(FilterBar& bar) : QLayout(&bar) {
        setContentsMargins(0, 0, 0, 0);
        for (QWidget* part : {bar.search_, bar.controls_, bar.summary_}) {
            addChildWidget(part);
        }
        items_ = {new QWidgetItem(bar.search_), new QWidgetItem(bar.controls_),
                  new QWidgetItem(bar.summary_)};
    }
    ~Arrangement() override {
        for (QLayoutItem*& item : items_) {
            delete std::exchange(item, nullptr);
        }
    }

    void addItem(QLayoutItem* item) override { delete item; }
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override {
        return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
    }
    QLayoutItem* takeAt(int index) override {
        return index >= 0 && index < count()
                   ? std::exchange(items_[static_cast<std::size_t>(index)], nullptr)
                   : nullptr;
    }

    int oneLineWidth() const {
        int width =
            searchMaximumWidth + itemSpacing + controlsSize().width() + itemSpacing + minimumGap;
        if (hasSummary()) {
            width += itemSpacing + summarySize().width();
        }
        return width;
    }

    Frames frames(int width) const {
        const QSize search(searchMaximumWidth, hint(0).height());
        const QSize controls = controlsSize();
        const QSize summary = hasSummary() ? summarySize() : QSize(0, 0);
        Frames made;
        if (width >= oneLineWidth()) {
            made.height = std::max({search.height(), controls.height(), summary.height()});
            made.search = centred(0, 0, made.height, search);
            made.controls = centred(search.width() + itemSpacing, 0, made.height, controls);
            made.summary = centred(width - summary.width(), 0, made.height, summary);
            return made;
        }
        // Two lines: the search gives way first, down to its least width, then the summary.
        const int besideSearch =
            itemSpacing + minimumGap + (hasSummary() ? itemSpacing + summary.width() : 0);
        const int searchWidth =
            std::clamp(width - besideSearch, searchMinimumWidth, searchMaximumWidth);
        const int summaryWidth = std::clamp(
            width - searchWidth - (itemSpacing + minimumGap + itemSpacing), 0, summary.width());
        const int top = std::max(search.height(), summary.height());
        made.search = centred(0, 0, top, {searchWidth, search.height()});
        made.summary = centred(width - summaryWidth, 0, top, {summaryWidth, summary.height()});
        made.controls = QRect(QPoint(0, top + lineSpacing), controls);
        made.height = top + lineSpacing + controls.height();
        return made;
    }

    QSize sizeHint() const override { return {oneLineWidth(), frames(oneLineWidth()).height}; }
    // The height is the one-line height, the least it takes: the bar is laid out by its
    // height for width, and a minimum of the two-line height would hold it there.
    QSize minimumSize() const override {
        return {std::max(controlsSize().width(), searchMinimumWidth),
                frames(oneLineWidth()).height};
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return frames(width).height; }

    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        const Frames made = frames(rect.width());
        const std::array<QRect, 3> placed = {made.search, made.controls, made.summary};
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (isShown(i)) {
                items_[i]->setGeometry(placed[i].translated(rect.topLeft()));
            }
        }
    }

private:
    bool isShown(std::size_t index) const {
        return items_[index] != nullptr && !items_[index]->isEmpty();
    }
    QSize hint(std::size_t index) const {
        return isShown(index) ? items_[index]->sizeHint() : QSize(0, 0);
    }
    bool hasSummary() const { return isShown(2); }
    QSize controlsSize() const { return hint(1); }
    QSize summarySize() const { return hint(2); }

    std::array<QLayoutItem*, 3> items_{};
};

FilterBar::FilterBar(QWidget* search, const std::vector<QWidget*>& filters, QWidget* summary,
                     QWidget* parent)
    : QWidget(parent), search_(search), controls_(new QWidget), summary_(summary) {
    auto* row = new QHBoxLayout(controls_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(controlSpacing);
    for (QWidget* control : filters) {
        row->addWidget(control, 0, Qt::AlignVCenter);
    }
    // At their ideal size: the controls are never compressed or cut.
    row->setSizeConstraint(QLayout::SetFixedSize);
    controls_->setObjectName(QStringLiteral("filterControls"));
    new Arrangement(*this);
    // Allowed to grow, so that a box layout may give it its two-line height for a width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

bool FilterBar::fitsOnOneLine(int width) const {
    return width >= static_cast<const Arrangement*>(layout())->oneLineWidth();
}

} // namespace larkvale
