#include "Components/Views/DataTable.h"

#include "Components/SystemColor.h"
#include "Components/TextStyle.h"
#include "Components/Views/DataTableRow.h"
#include "Components/Views/PushButton.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/TextFonts.h"

#include <QCursor>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace larkvale {

namespace {

constexpr int loadMoreSpace = 10;
constexpr int dividerHeight = 1;

std::string keyFor(const std::string& id, int occurrence) {
    std::string key = id;
    key += '\x1f';
    key += std::to_string(occurrence);
    return key;
}

// What decides an unexpanded row's height: which lines and parts it shows. Texts are one
// line each, so their length does not matter.
unsigned shapeKey(const TableRow& row) {
    const TableRowShape shape = TableRowShape::of(row);
    unsigned key = 0;
    int bit = 0;
    for (const bool part :
         {shape.secondBlock, shape.subtitleLine, row.subtitle.has_value(), row.notice.has_value(),
          row.notice && row.notice->systemImage.has_value(), shape.toggle, shape.activityLine,
          shape.strip, row.totals.has_value(), row.duration.has_value(), !row.actions.empty()}) {
        key |= (part ? 1u : 0u) << bit++;
    }
    return key;
}

} // namespace

/// The scrolled content: the rows are its children; it draws the dividers between them.
class DataTable::Content final : public QWidget {
public:
    explicit Content(DataTable& table) : table_(table) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const QColor line =
            toQColor(ColorToken::named(SystemColor::separator), table_.environment_.theme());
        const auto& slots = table_.slots_;
        const int top = event->rect().top();
        const int bottom = event->rect().bottom();
        auto first = std::partition_point(slots.begin(), slots.end(), [&](const Slot& slot) {
            return slot.y + slot.height + dividerHeight <= top;
        });
        for (auto it = first; it != slots.end() && it->y <= bottom; ++it) {
            if (it->divider) {
                painter.fillRect(QRect(0, it->y + it->height, width(), dividerHeight), line);
            }
        }
    }

private:
    DataTable& table_;
};

DataTable::DataTable(const ViewEnvironment& environment, QWidget* parent)
    : QScrollArea(parent), environment_(environment), content_(new Content(*this)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    content_->setAutoFillBackground(false);
    setWidget(content_);
    styleScrollBar();
    environmentChange_ =
        environment.changed().connect([this](const EnvironmentValues&) { styleScrollBar(); });
}

void DataTable::styleScrollBar() {
    // A slim handle without arrows or a trough: the style's own bar is a bright slab beside
    // the rows, in the dark appearance above all.
    const QColor handle = toQColor(ColorToken::named(SystemColor::secondary), environment_.theme());
    verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { width: 10px; background: transparent; border: none;"
                       " margin: 0; }"
                       "QScrollBar::handle:vertical { background: rgba(%1, %2, %3, 0.45);"
                       " border-radius: 3px; min-height: 28px; margin: 2px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0;"
                       " border: none; background: none; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {"
                       " background: transparent; }")
            .arg(handle.red())
            .arg(handle.green())
            .arg(handle.blue()));
}

DataTable::~DataTable() = default;

void DataTable::setRows(std::vector<TableRow> rows) {
    ownRows_ = std::move(rows);
    reconcile(ownRows_);
}

void DataTable::showRows(const std::vector<TableRow>& rows) {
    if (&rows != &ownRows_) {
        ownRows_.clear();
    }
    reconcile(rows);
}

std::optional<DataTable::Anchor> DataTable::rowUnderPointer() const {
    // Only while the user looks at the window: a pointer merely left over a window in the
    // background must not make the list scroll on its own.
    if (slots_.empty() || !isVisible() || !isActiveWindow()) {
        return std::nullopt;
    }
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    if (!viewport()->rect().contains(pointer)) {
        return std::nullopt;
    }
    const int top = verticalScrollBar()->value();
    const int y = top + pointer.y();
    const auto slot = std::partition_point(slots_.begin(), slots_.end(), [&](const Slot& each) {
        return each.y + each.height + (each.divider ? dividerHeight : 0) <= y;
    });
    if (slot == slots_.end()) {
        return std::nullopt;
    }
    return Anchor{slot->key, slot->y - top};
}

void DataTable::keepInPlace(const Anchor& anchor) {
    const auto index = indexOf_.find(anchor.key);
    if (index == indexOf_.end()) {
        return;
    }
    QScrollBar& bar = *verticalScrollBar();
    const int shift = slots_[index->second].y - bar.value() - anchor.offset;
    if (shift != 0) {
        bar.setValue(bar.value() + shift);
    }
}

void DataTable::reconcile(const std::vector<TableRow>& rows) {
    // The row under the pointer stays under it, whatever grows or arrives above it (the
    // live row gains its lines while the user reads the rows below).
    const std::optional<Anchor> pointed = rowUnderPointer();
    update_ = Update{};
    std::unordered_map<std::string, int> occurrences;
    std::unordered_map<std::string, Built> kept;
    std::vector<Slot> slots;
    slots.reserve(rows.size());
    indexOf_.clear();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Slot slot;
        slot.key = keyFor(rows[i].id, occurrences[rows[i].id]++);
        const auto found = built_.find(slot.key);
        if (found != built_.end()) {
            Built built = found->second;
            built_.erase(found);
            if (built.widget->setRow(rows[i]) == ValueChange::unchanged) {
                ++update_.unchanged;
            } else {
                ++update_.changed;
                built.height = built.widget->heightAt(width_);
            }
            slot.height = built.height;
            kept.emplace(slot.key, built);
        } else {
            slot.height = estimatedHeight(rows[i]);
        }
        indexOf_.emplace(slot.key, i);
        slots.push_back(std::move(slot));
    }
    // Rows gone: their widgets go once control is back in the event loop, since the
    // republishing may come from a click inside one of them.
    for (auto& [key, built] : built_) {
        built.widget->hide();
        built.widget->deleteLater();
        ++update_.removed;
    }
    std::erase_if(shown_, [&](const std::string& key) { return !kept.contains(key); });
    built_ = std::move(kept);
    std::erase_if(expanded_, [&](const std::string& key) { return !indexOf_.contains(key); });

    rows_ = &rows;
    slots_ = std::move(slots);
    const std::size_t keptCount = built_.size();
    layoutFrom(0);
    if (pointed) {
        keepInPlace(*pointed);
    }
    fill();
    update_.created = built_.size() - keptCount;
}

void DataTable::setOnLoadMore(std::function<void()> onLoadMore) {
    onLoadMore_ = std::move(onLoadMore);
    if (onLoadMore_ && loadMore_ == nullptr) {
        // The kit's own bordered button, in the small size of the page's other controls.
        loadMore_ = new PushButton(
            environment_, PushButton::Look::bordered, QStringLiteral("Load more"),
            [this] {
                const auto callback = onLoadMore_;
                if (callback) {
                    callback();
                }
            },
            ControlSize::small, content_);
        loadMore_->setObjectName(QStringLiteral("loadMore"));
        loadMore_->show();
    } else if (!onLoadMore_ && loadMore_ != nullptr) {
        loadMore_->hide();
        loadMore_->deleteLater();
        loadMore_ = nullptr;
    }
    place();
}

void DataTable::setBottomContentMargin(int margin) {
    if (margin != bottomContentMargin_) {
        bottomContentMargin_ = margin;
        place();
    }
}

DataTableRow* DataTable::rowWidget(std::size_t index) const {
    if (index >= slots_.size()) {
        return nullptr;
    }
    const auto found = built_.find(slots_[index].key);
    return found != built_.end() ? found->second.widget : nullptr;
}

bool DataTable::isExpanded(std::size_t index) const {
    return index < slots_.size() && expanded_.contains(slots_[index].key);
}

QRect DataTable::rowRect(std::size_t index) const {
    if (index >= slots_.size()) {
        return {};
    }
    return QRect(0, slots_[index].y, width_, slots_[index].height);
}

bool DataTable::hasDivider(std::size_t index) const {
    return index < slots_.size() && slots_[index].divider;
}

DataTable::Built& DataTable::build(std::size_t index) {
    const Slot& slot = slots_[index];
    auto found = built_.find(slot.key);
    if (found != built_.end()) {
        return found->second;
    }
    auto* widget =
        new DataTableRow(environment_, (*rows_)[index], expanded_.contains(slot.key), content_);
    const std::string key = slot.key;
    widget->onExpandedChanged = [this, key](bool expanded) { expansionChanged(key, expanded); };
    Built built{widget, widget->heightAt(width_)};
    return built_.emplace(key, built).first->second;
}

int DataTable::estimatedHeight(const TableRow& row) {
    const unsigned key = shapeKey(row);
    const auto found = shapeHeights_.find(key);
    if (found != shapeHeights_.end()) {
        return found->second;
    }
    // One sample row per shape, measured and thrown away.
    const DataTableRow sample(environment_, row);
    const int height = sample.heightAt(std::max(width_, 1));
    shapeHeights_.emplace(key, height);
    return height;
}

void DataTable::measure(std::size_t index) {
    auto found = built_.find(slots_[index].key);
    if (found == built_.end()) {
        return;
    }
    const int height = found->second.widget->heightAt(width_);
    found->second.height = height;
    if (height != slots_[index].height) {
        slots_[index].height = height;
        layoutFrom(index);
    }
}

void DataTable::layoutFrom(std::size_t index) {
    int y = index > 0 && index <= slots_.size()
                ? slots_[index - 1].y + slots_[index - 1].height +
                      (slots_[index - 1].divider ? dividerHeight : 0)
                : 0;
    for (std::size_t i = index; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        slot.y = y;
        slot.divider = hasDividerBelow(*rows_, i, [](const TableRow& row) { return row.id; });
        y += slot.height + (slot.divider ? dividerHeight : 0);
    }
    rowsHeight_ = y;
    place();
}

void DataTable::place() {
    int height = rowsHeight_;
    if (loadMore_ != nullptr) {
        const QSize button = loadMore_->sizeHint();
        loadMore_->setGeometry((width_ - button.width()) / 2, height + loadMoreSpace,
                               button.width(), button.height());
        height += loadMoreSpace + button.height() + loadMoreSpace;
    }
    content_->resize(width_, height + bottomContentMargin_);
    for (const std::string& key : shown_) {
        const auto built = built_.find(key);
        const auto index = indexOf_.find(key);
        if (built != built_.end() && index != indexOf_.end()) {
            const Slot& slot = slots_[index->second];
            built->second.widget->setGeometry(0, slot.y, width_, slot.height);
        }
    }
    content_->update();
}

void DataTable::fill() {
    std::vector<std::string> visible;
    if (!slots_.empty() && width_ > 0) {
        const int top = verticalScrollBar()->value();
        const int extent = viewport()->height();
        // Half a screen built ahead either way, so a scroll step rarely waits for a build.
        const int from = top - extent / 2;
        const int to = top + extent + extent / 2;
        auto first = std::partition_point(slots_.begin(), slots_.end(), [&](const Slot& slot) {
            return slot.y + slot.height + dividerHeight <= from;
        });
        for (auto i = static_cast<std::size_t>(first - slots_.begin());
             i < slots_.size() && slots_[i].y < to; ++i) {
            Built& built = build(i);
            if (built.height != slots_[i].height) {
                slots_[i].height = built.height;
                layoutFrom(i);
            }
            const Slot& slot = slots_[i];
            if (built.widget->geometry() != QRect(0, slot.y, width_, slot.height)) {
                built.widget->setGeometry(0, slot.y, width_, slot.height);
            }
            if (built.widget->isHidden()) {
                built.widget->show();
            }
            visible.push_back(slot.key);
        }
    }
    for (const std::string& key : shown_) {
        if (std::find(visible.begin(), visible.end(), key) == visible.end()) {
            const auto built = built_.find(key);
            if (built != built_.end()) {
                built->second.widget->hide();
            }
        }
    }
    shown_ = std::move(visible);
}

void DataTable::widthChanged() {
    // Only expanded details change their height with the width.
    for (auto& [key, built] : built_) {
        if (built.widget->isExpanded()) {
            built.height = built.widget->heightAt(width_);
            const auto index = indexOf_.find(key);
            if (index != indexOf_.end()) {
                slots_[index->second].height = built.height;
            }
        }
    }
    layoutFrom(0);
    fill();
}

void DataTable::expansionChanged(const std::string& key, bool expanded) {
    if (expanded) {
        expanded_.insert(key);
    } else {
        expanded_.erase(key);
    }
    const auto index = indexOf_.find(key);
    if (index != indexOf_.end()) {
        measure(index->second);
        fill();
    }
}

bool DataTable::viewportEvent(QEvent* event) {
    const bool handled = QScrollArea::viewportEvent(event);
    if (event->type() == QEvent::Resize) {
        const int width = viewport()->width();
        if (width != width_) {
            width_ = width;
            widthChanged();
        } else {
            fill();
        }
    }
    return handled;
}

void DataTable::scrollContentsBy(int dx, int dy) {
    QScrollArea::scrollContentsBy(dx, dy);
    fill();
}

} // namespace larkvale
