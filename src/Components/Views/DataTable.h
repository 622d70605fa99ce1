#pragma once

#include "Components/TableRow.h"
#include "Components/ViewEnvironment.h"
#include "Platform/Connection.h"

#include <QScrollArea>
#include <functional>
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
/// does, and its expansion; an id listed twice gets a row of its own for each listing.
class DataTable : public QScrollArea {
    Q_OBJECT

public:
    explicit DataTable(const ViewEnvironment& environment, QWidget* parent = nullptr);
    ~DataTable() override;

    void setRows(std::vector<TableRow> rows);
    /// The same without a copy, for rows the caller keeps where they are, unchanged, until
    /// the next setRows() or showRows(): a model's published list, which announces each change.
    void showRows(const std::vector<TableRow>& rows);
    const std::vector<TableRow>& rows() const { return *rows_; }
    /// An empty callback: no "Load more" button.
    void setOnLoadMore(std::function<void()> onLoadMore);
    /// Room kept under the scrolled content, so that its end stays clear of whatever the
    /// table's bottom edge runs into.
    void setBottomContentMargin(int margin);
    int bottomContentMargin() const { return bottomContentMargin_; }

    /// What the last setRows() did to the row widgets built so far.
    struct Update {
        std::size_t created = 0;
        /// Kept widgets whose row changed: the only ones touched.
        std::size_t changed = 0;
        std::size_t unchanged = 0;
        std::size_t removed = 0;
    };
    const Update& lastUpdate() const { return update_; }

    /// Rows whose widget exists.
    std::size_t builtRowCount() const { return built_.size(); }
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
    };
    struct Built {
        DataTableRow* widget = nullptr;
        int height = 0;
    };
    /// A row and how far below the view's top it starts.
    struct Anchor {
        std::string key;
        int offset = 0;
    };

    Built& build(std::size_t index);
    int estimatedHeight(const TableRow& row);
    void measure(std::size_t index);
    void reconcile(const std::vector<TableRow>& rows);
    std::optional<Anchor> rowUnderPointer() const;
    void keepInPlace(const Anchor& anchor);
    void layoutFrom(std::size_t index);
    void place();
    void fill();
    void widthChanged();
    void expansionChanged(const std::string& key, bool expanded);
    void styleScrollBar();

    const ViewEnvironment& environment_;
    Connection environmentChange_;
    Content* content_;
    std::vector<TableRow> ownRows_;
    const std::vector<TableRow>* rows_ = &ownRows_;
    std::vector<Slot> slots_;
    std::unordered_map<std::string, std::size_t> indexOf_;
    std::unordered_map<std::string, Built> built_;
    std::unordered_set<std::string> expanded_;
    std::unordered_map<unsigned, int> shapeHeights_;
    /// Keys of the rows on screen (and just around it).
    std::vector<std::string> shown_;
    std::function<void()> onLoadMore_;
    PushButton* loadMore_ = nullptr;
    int rowsHeight_ = 0;
    int bottomContentMargin_ = 0;
    int width_ = 0;
    Update update_;
};

} // namespace larkvale
