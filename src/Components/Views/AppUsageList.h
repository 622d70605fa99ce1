#pragma once

#include "Components/AppUsage.h"
#include "Components/ViewEnvironment.h"
#include "Components/Views/KeyedWidgets.h"

#include <QVBoxLayout>
#include <QWidget>
#include <optional>
#include <vector>

namespace larkvale {

/// One row per application: its icon, its name (and a detail line), a bar filled with its
/// purpose fill as long as its fraction of the track (never shorter than a round dot), and
/// its duration. The bars grow in one after another when the list comes on screen. Rows
/// are kept by id, and a kept row keeps its bar; each row is one accessibility element.
///
/// A row's children carry object names: "icon", "name", "detail", "track", "fill",
/// "duration".
class AppUsageList : public QWidget {
    Q_OBJECT

public:
    AppUsageList(const ViewEnvironment& environment, std::vector<AppUsageRow> rows,
                 QWidget* parent = nullptr);

    Reconciliation setRows(const std::vector<AppUsageRow>& rows);
    /// The row widget of `id`, or null.
    QWidget* row(const std::string& id) { return rows_->widget(id); }

private:
    const ViewEnvironment& environment_;
    QVBoxLayout* column_;
    std::optional<KeyedWidgets<std::string>> rows_;
};

} // namespace larkvale
