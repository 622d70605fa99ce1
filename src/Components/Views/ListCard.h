#pragma once

#include "Components/TableRow.h"
#include "Components/Views/FilledPanel.h"
#include "Components/Views/KeyedWidgets.h"

#include <QVBoxLayout>
#include <optional>
#include <utility>

namespace larkvale {

/// A list on a filled rounded card: each item's row with 8 points above and below, a
/// divider under every row but those whose id is the last item's, 14 points of padding at
/// the sides and 4 at the top and bottom. Rows are kept by id.
class ListCard : public FilledPanel {
    Q_OBJECT

public:
    explicit ListCard(const ViewEnvironment& environment, QWidget* parent = nullptr);

    /// Shows `items`: `create(item)` makes a new row, `update(row, item)` refreshes a kept
    /// one.
    template <class Items, class IdOf, class Create, class Update>
    Reconciliation showItems(const Items& items, IdOf&& idOf, Create&& create, Update&& update) {
        const auto result = entries_->show(
            items, idOf, [&](const auto& item) { return wrap(create(item)); },
            [&](QWidget& entry, const auto& item) { update(*content(entry), item); });
        for (std::size_t i = 0; i < std::size(items); ++i) {
            setDivider(i, hasDividerBelow(items, i, idOf));
        }
        return result;
    }

    /// The row shown at `index`, or null.
    QWidget* row(int index) const;
    /// Whether the row at `index` has a divider under it.
    bool hasDivider(int index) const;

private:
    QWidget* wrap(QWidget* row);
    static QWidget* content(QWidget& entry);
    void setDivider(std::size_t index, bool shown);

    QVBoxLayout* column_;
    std::optional<KeyedWidgets<std::string>> entries_;
};

} // namespace larkvale
