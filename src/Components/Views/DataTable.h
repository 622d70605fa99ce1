#pragma once

#include "Components/TableRow.h"
#include "Components/ViewEnvironment.h"
#include "Platform/Connection.h"
#include "Platform/PublishedList.h"

#include <QScrollArea>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace larkvale {

class DataTableRow;
class PushButton;

/// The activity stream's scrolling list: one row per table row, newest first, a divider
/// under every row but the last, and a "Load more" button after the rows when the page
/// can load older ones (the table never loads by itself).
///
/// Rows are built only as they scroll into view, so a long day does not build every row
/// up front; rows not yet built take the height of their shape. Republished rows are
/// reconciled by id: a kept row keeps its widget, which changes only when what it shows
/// does, and its expansion; an id listed twice gets a row of its own for each listing. A
/// published change that names its edits costs only the rows it inserts, removes or
/// replaces, and the widgets of rows that leave are given to rows that come.
class DataTable : public QScrollArea {
    Q_OBJECT

public:
    explicit DataTable(const ViewEnvironment& environment, QWidget* parent = nullptr);
    ~DataTable() override;

    void setRows(std::vector<TableRow> rows);
    /// The same without a copy, for rows the caller keeps where they are, unchanged, until
    /// the next setRows() or showRows(): a model's published list, which announces each
    /// change. `change` says how they differ from the rows shown before.
    void showRows(const std::vector<TableRow>& rows,
                  const ListChange& change = ListChange::reset());
    const std::vector<TableRow>& rows() const { return *rows_; }
    /// An empty callback: no "Load more" button.
    void setOnLoadMore(std::function<void()> onLoadMore);
    /// Room kept under the scrolled content, so that its end stays clear of whatever the
    /// table's bottom edge runs into.
    void setBottomContentMargin(int margin);
    int bottomContentMargin() const { return bottomContentMargin_; }

    /// What the last setRows() or showRows() did to the row widgets built so far.
    struct Update {
        /// Rows given a widget (a new one or one a row that left gave back).
        std::size_t created = 0;
        /// Kept widgets whose row changed: the only ones touched.
        std::size_t changed = 0;
        std::size_t unchanged = 0;
        std::size_t removed = 0;
    };
    const Update& lastUpdate() const { return update_; }

    /// Rows whose widget exists.
    std::size_t builtRowCount() const { return builtCount_; }
    /// The widget of row `index`, or null while it has not been built.
    DataTableRow* rowWidget(std::size_t index) const;
    bool isExpanded(std::size_t index) const;
    /// Row `index`'s frame in the scrolled content, without its divider.
    QRect rowRect(std::size_t index) const;
    bool hasDivider(std::size_t index) const;
    /// Null without a load-more callback.
    PushButton* loadMoreButton() const { return loadMore_; }

protected:
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    class Content;
    struct Slot {
        std::string key;
        int y = 0;
        int height = 0;
        bool divider = false;
        // The bottom of its divider as last laid out.
        int bottom = -1;
        DataTableRow* widget = nullptr;
    };

    DataTableRow& build(std::size_t index);
    void release(Slot& slot);
    int estimatedHeight(const TableRow& row);
    void measure(std::size_t index);
    void reconcile(const std::vector<TableRow>& rows);
    /// A row, its place in the list and how far below the view's top it starts.
    struct Anchor {
        std::string key;
        std::size_t index = 0;
        int offset = 0;
    };
    std::optional<Anchor> rowUnderPointer() const;
    void keepInPlace(const std::optional<Anchor>& anchor);
    bool follow(const std::vector<TableRow>& rows, const ListChange& change);
    void refresh(Slot& slot, const TableRow& row);
    void layoutFrom(std::size_t index);
    void place();
    void fill();
    void widthChanged();
    void expansionChanged(const DataTableRow* widget, bool expanded);
    void styleScrollBar();

    const ViewEnvironment& environment_;
    Connection environmentChange_;
    Content* content_;
    std::vector<TableRow> ownRows_;
    const std::vector<TableRow>* rows_ = &ownRows_;
    std::vector<Slot> slots_;
    // The key of every slot, to tell a repeated id.
    std::unordered_set<std::string> keys_;
    std::size_t builtCount_ = 0;
    // Widgets built or taken from `spare_`, counted for lastUpdate().
    std::size_t builds_ = 0;
    // Widgets of rows that left, hidden, for rows that come.
    std::vector<DataTableRow*> spare_;
    std::unordered_set<std::string> expanded_;
    std::unordered_map<unsigned, int> shapeHeights_;
    /// The rows on screen (and just around it).
    std::vector<DataTableRow*> shown_;
    std::function<void()> onLoadMore_;
    PushButton* loadMore_ = nullptr;
    int rowsHeight_ = 0;
    // The content from here down is painted again at the next place().
    int repaintFrom_ = std::numeric_limits<int>::max();
    int bottomContentMargin_ = 0;
    int width_ = 0;
    Update update_;
};

} // namespace larkvale
