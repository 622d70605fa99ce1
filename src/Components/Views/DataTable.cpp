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
#include <limits>
#include <string_view>

namespace larkvale {

namespace {

constexpr int loadMoreSpace = 10;
constexpr int dividerHeight = 1;
// Widgets of rows that left kept for rows that come: about two screens of rows.
constexpr std::size_t spareLimit = 48;
constexpr std::string_view firstListing = "\x1f"
                                          "0";

std::string keyFor(std::string_view id, int occurrence) {
    std::string key(id);
    key += '\x1f';
    key += std::to_string(occurrence);
    return key;
}

std::string_view idOfKey(std::string_view key) {
    return key.substr(0, key.rfind('\x1f'));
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

void DataTable::showRows(const std::vector<TableRow>& rows, const ListChange& change) {
    if (&rows != &ownRows_) {
        ownRows_.clear();
    }
    if (change.kind != ListChange::Kind::reset && follow(rows, change)) {
        return;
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
    return Anchor{slot->key, static_cast<std::size_t>(slot - slots_.begin()), slot->y - top};
}

void DataTable::keepInPlace(const std::optional<Anchor>& anchor) {
    if (!anchor) {
        return;
    }
    // Only rows above that grew or shrank move it back: rows that arrive or go above it move
    // the list as they always do (the first rows of a launch must not scroll out of sight).
    if (anchor->index >= slots_.size() || slots_[anchor->index].key != anchor->key) {
        return;
    }
    const auto slot = slots_.begin() + static_cast<std::ptrdiff_t>(anchor->index);
    QScrollBar& bar = *verticalScrollBar();
    const int shift = slot->y - bar.value() - anchor->offset;
    if (shift != 0) {
        bar.setValue(bar.value() + shift);
    }
}

void DataTable::reconcile(const std::vector<TableRow>& rows) {
    // The row under the pointer stays under it when rows above it grow (the live row gains
    // its lines while the user reads the rows below).
    const std::optional<Anchor> pointed = rowUnderPointer();
    update_ = Update{};
    // The built rows by key: a republished key keeps its widget.
    std::unordered_map<std::string, Slot> built;
    for (Slot& slot : slots_) {
        if (slot.widget != nullptr) {
            built.emplace(slot.key, std::move(slot));
        }
    }
    std::unordered_map<std::string, int> occurrences;
    std::vector<Slot> slots;
    slots.reserve(rows.size());
    keys_.clear();
    for (const TableRow& row : rows) {
        Slot slot;
        slot.key = keyFor(row.id, occurrences[row.id]++);
        const auto found = built.find(slot.key);
        if (found != built.end()) {
            slot.widget = found->second.widget;
            slot.height = found->second.height;
            built.erase(found);
            refresh(slot, row);
        } else {
            slot.height = estimatedHeight(row);
        }
        keys_.insert(slot.key);
        slots.push_back(std::move(slot));
    }
    // Rows gone: their widgets wait, hidden, for rows that come.
    for (auto& [key, slot] : built) {
        release(slot);
    }
    std::erase_if(expanded_, [&](const std::string& key) { return !keys_.contains(key); });
    rows_ = &rows;
    slots_ = std::move(slots);
    const std::size_t builds = builds_;
    layoutFrom(0);
    place();
    keepInPlace(pointed);
    fill();
    update_.created = builds_ - builds;
}

bool DataTable::follow(const std::vector<TableRow>& rows, const ListChange& change) {
    const std::vector<ListChange::Edit> edits = change.steps();
    // Edits go by the rows' keys, which stay put only for ids listed once: a repeated id (or
    // rows that do not match the edits) takes a full reconciliation.
    const auto listedOnce = [&](const Slot& slot) {
        return slot.key.ends_with(firstListing) && !keys_.contains(keyFor(idOfKey(slot.key), 1));
    };
    std::size_t from = 0;
    std::size_t written = 0;
    for (const ListChange::Edit& edit : edits) {
        if (edit.at < written || edit.at - written > slots_.size() - from) {
            return false;
        }
        from += edit.at - written;
        written = edit.at;
        for (std::size_t i = 0; i < edit.count; ++i) {
            if (edit.kind != ListChange::Edit::Kind::inserted) {
                if (from >= slots_.size() || !listedOnce(slots_[from])) {
                    return false;
                }
                ++from;
            }
            if (edit.kind != ListChange::Edit::Kind::removed) {
                if (written >= rows.size()) {
                    return false;
                }
                const std::string key = keyFor(rows[written].id, 0);
                const bool inPlace =
                    edit.kind == ListChange::Edit::Kind::replaced && key == slots_[from - 1].key;
                if (!inPlace && keys_.contains(key)) {
                    return false;
                }
                ++written;
            }
        }
    }
    if (written + (slots_.size() - from) != rows.size()) {
        return false;
    }

    update_ = Update{};
    rows_ = &rows;
    if (edits.empty()) {
        return true;
    }
    const std::optional<Anchor> pointed = rowUnderPointer();
    const auto forget = [&](Slot& slot) {
        release(slot);
        keys_.erase(slot.key);
        expanded_.erase(slot.key);
    };
    applyListEdits(
        slots_, edits,
        [&](std::size_t at) {
            Slot slot;
            slot.key = keyFor(rows[at].id, 0);
            slot.height = estimatedHeight(rows[at]);
            keys_.insert(slot.key);
            return slot;
        },
        [&](Slot& slot, std::size_t at) {
            std::string key = keyFor(rows[at].id, 0);
            if (key != slot.key) {
                // Another row in this place: collapsed, on a widget of its own.
                forget(slot);
                slot.key = std::move(key);
                keys_.insert(slot.key);
            }
            refresh(slot, rows[at]);
        },
        [&](Slot&& slot) { forget(slot); });
    const std::size_t builds = builds_;
    layoutFrom(edits.front().at);
    place();
    keepInPlace(pointed);
    fill();
    update_.created = builds_ - builds;
    return true;
}

void DataTable::refresh(Slot& slot, const TableRow& row) {
    if (slot.widget == nullptr) {
        slot.height = estimatedHeight(row);
    } else if (slot.widget->setRow(row) == ValueChange::unchanged) {
        ++update_.unchanged;
    } else {
        ++update_.changed;
        slot.height = slot.widget->heightAt(width_);
    }
}

void DataTable::release(Slot& slot) {
    if (slot.widget == nullptr) {
        return;
    }
    // Not deleted here: the republishing may come from a click inside it.
    slot.widget->hide();
    if (spare_.size() < spareLimit) {
        spare_.push_back(slot.widget);
    } else {
        slot.widget->deleteLater();
    }
    std::erase(shown_, slot.widget);
    slot.widget = nullptr;
    --builtCount_;
    ++update_.removed;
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
    return index < slots_.size() ? slots_[index].widget : nullptr;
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

DataTableRow& DataTable::build(std::size_t index) {
    Slot& slot = slots_[index];
    if (slot.widget != nullptr) {
        return *slot.widget;
    }
    const TableRow& row = (*rows_)[index];
    const bool expanded = expanded_.contains(slot.key);
    DataTableRow* widget = nullptr;
    if (!spare_.empty()) {
        // Showing another row costs far less than making a widget.
        widget = spare_.back();
        spare_.pop_back();
        widget->setExpanded(expanded);
        widget->setRow(row);
    } else {
        widget = new DataTableRow(environment_, row, expanded, content_);
        widget->onExpandedChanged = [this, widget](bool isOpen) {
            expansionChanged(widget, isOpen);
        };
    }
    slot.widget = widget;
    slot.height = widget->heightAt(width_);
    ++builtCount_;
    ++builds_;
    return *widget;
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
    Slot& slot = slots_[index];
    if (slot.widget == nullptr) {
        return;
    }
    const int height = slot.widget->heightAt(width_);
    if (height != slot.height) {
        slot.height = height;
        layoutFrom(index);
        place();
    }
}

void DataTable::layoutFrom(std::size_t index) {
    index = std::min(index, slots_.size());
    // The row above may have become the last, or stopped being it.
    if (index > 0) {
        --index;
    }
    int y = index < slots_.size() ? slots_[index].y : 0;
    const std::string* lastId = rows_->empty() ? nullptr : &rows_->back().id;
    for (std::size_t i = index; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        const bool divider = (*rows_)[i].id != *lastId;
        const int bottom = y + slot.height + (divider ? dividerHeight : 0);
        // The dividers between rows are painted by the content: from the first row that
        // moved or changed its height on, they are painted again.
        if (y != slot.y || bottom != slot.bottom) {
            repaintFrom_ = std::min({repaintFrom_, y, slot.y});
        }
        slot.y = y;
        slot.divider = divider;
        slot.bottom = bottom;
        y = bottom;
    }
    if (y != rowsHeight_) {
        repaintFrom_ = std::min({repaintFrom_, y, rowsHeight_});
    }
    rowsHeight_ = y;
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
    if (repaintFrom_ < content_->height()) {
        content_->update(QRect(0, repaintFrom_, width_, content_->height() - repaintFrom_));
    }
    repaintFrom_ = std::numeric_limits<int>::max();
}

void DataTable::fill() {
    std::vector<DataTableRow*> visible;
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
            const int estimate = slots_[i].height;
            DataTableRow& widget = build(i);
            if (slots_[i].height != estimate) {
                layoutFrom(i);
                place();
            }
            const Slot& slot = slots_[i];
            if (widget.geometry() != QRect(0, slot.y, width_, slot.height)) {
                widget.setGeometry(0, slot.y, width_, slot.height);
            }
            if (widget.isHidden()) {
                widget.show();
            }
            visible.push_back(&widget);
        }
    }
    for (DataTableRow* widget : shown_) {
        if (std::find(visible.begin(), visible.end(), widget) == visible.end()) {
            widget->hide();
        }
    }
    shown_ = std::move(visible);
}

void DataTable::widthChanged() {
    // Only expanded details change their height with the width.
    for (Slot& slot : slots_) {
        if (slot.widget != nullptr && slot.widget->isExpanded()) {
            slot.height = slot.widget->heightAt(width_);
        }
    }
    layoutFrom(0);
    content_->update();
    place();
    fill();
}

void DataTable::expansionChanged(const DataTableRow* widget, bool expanded) {
    const auto slot = std::ranges::find(slots_, widget, &Slot::widget);
    if (slot == slots_.end()) {
        return;
    }
    if (expanded) {
        expanded_.insert(slot->key);
    } else {
        expanded_.erase(slot->key);
    }
    measure(static_cast<std::size_t>(slot - slots_.begin()));
    fill();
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
