#pragma once

#include "Components/InlineNotice.h"
#include "Components/MinuteActivity.h"
#include "Components/TableRowType.h"
#include "Platform/Date.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace larkvale {

/// One entry of a row's action menu.
struct RowAction {
    std::string id;
    /// The menu text.
    std::string title;
    /// Run when the entry is chosen.
    std::function<void()> perform;

    // `perform` is not compared: the row shows the same entry, and always runs the newest
    // callback it was given.
    friend bool operator==(const RowAction& a, const RowAction& b) {
        return a.id == b.id && a.title == b.title;
    }
};

/// One label and value shown when a row is expanded; identified by its label.
struct TableRowDetail {
    std::string label;
    std::string value;

    const std::string& id() const { return label; }

    friend bool operator==(const TableRowDetail&, const TableRowDetail&) = default;
};

/// One row of the activity stream's table: a compact line (time, title, duration, kind,
/// actions) and, when the row has more to say, an indented block (subtitle, notice, minute
/// strip, totals, expandable details).
struct TableRow {
    /// Stable identity: the table keeps each row's expansion by it.
    std::string id;
    /// Shown as the time of day.
    Date timestamp;
    std::string title;
    std::optional<std::string> subtitle;
    std::optional<InlineNotice> notice;
    /// Already formatted.
    std::optional<std::string> duration;
    TableRowType rowType = TableRowType::app;
    /// In drawing order.
    std::vector<MinuteActivity> activity;
    /// Already formatted.
    std::optional<std::string> totals;
    std::vector<TableRowDetail> details;
    /// In menu order.
    std::vector<RowAction> actions;

    /// Equal in what the row shows; callbacks are not compared (a kept row always takes the
    /// newest ones).
    friend bool operator==(const TableRow& a, const TableRow& b);
};

/// Which parts of a row show, from what the row holds.
struct TableRowShape {
    /// The indented block under the main line.
    bool secondBlock = false;
    /// Subtitle, notice and details toggle, on one line.
    bool subtitleLine = false;
    /// A "·" before the notice: only after a subtitle.
    bool noticeSeparator = false;
    /// "Show more" / "Show less".
    bool toggle = false;
    /// A "·" before the toggle: only after a subtitle or a notice.
    bool toggleSeparator = false;
    /// The minute strip and the totals text.
    bool activityLine = false;
    bool strip = false;

    static TableRowShape of(const TableRow& row);

    friend bool operator==(const TableRowShape&, const TableRowShape&) = default;
};

/// Whether a list item has a divider below it: every item but those whose id is the last
/// item's id.
template <class Items, class IdOf>
bool hasDividerBelow(const Items& items, std::size_t index, IdOf&& idOf) {
    return index < items.size() && idOf(items[index]) != idOf(items.back());
}

} // namespace larkvale
