#pragma once

#include "Components/ShareBar.h"
#include "Components/ViewEnvironment.h"
#include "Components/Views/KeyedWidgets.h"

#include <QVBoxLayout>
#include <QWidget>
#include <optional>
#include <vector>

namespace larkvale {

class TextLabel;

/// How a whole divides into parts, one row per part: the label (120 points, cut short with
/// "…"), a bar as long as the part's share of the track, and the amount (110 points,
/// trailing). Without bars: only the empty message. Rows are kept by id; each is one
/// accessibility element.
///
/// A row's children carry object names: "label", "bar", "value".
class ShareBarList : public QWidget {
    Q_OBJECT

public:
    static constexpr int labelWidth = 120;
    static constexpr int valueWidth = 110;
    static constexpr int barHeight = 8;

    ShareBarList(const ViewEnvironment& environment, std::vector<ShareBar> bars,
                 const std::string& emptyMessage, QWidget* parent = nullptr);

    Reconciliation setBars(const std::vector<ShareBar>& bars);
    void setEmptyMessage(const std::string& message);

    /// The row widget of `id`, or null.
    QWidget* row(const std::string& id) { return rows_->widget(id); }

private:
    const ViewEnvironment& environment_;
    QVBoxLayout* column_;
    TextLabel* empty_;
    std::optional<KeyedWidgets<std::string>> rows_;
};

} // namespace larkvale
