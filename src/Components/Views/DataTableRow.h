#pragma once

#include "Components/DisplayLocale.h"
#include "Components/ShownValue.h"
#include "Components/TableRow.h"
#include "Components/Views/ComponentWidget.h"
#include "Platform/Calendar.h"

#include <functional>
#include <vector>

class QAction;
class QHBoxLayout;
class QToolButton;

namespace larkvale {

class DetailGrid;
class ElidedLabel;
class InlineNoticeLine;
class LinkButton;
class MinuteActivityStrip;

/// One row of the data table: the main line (time of day, title, duration, kind badge,
/// action menu) and, when the row has more to say, a block indented under the title
/// (subtitle with notice and details toggle, minute strip with totals, the details while
/// expanded). One accessibility element; its buttons are offered as its actions.
///
/// Children carry object names for finding them: "timestamp", "title", "duration",
/// "badge", "actions", "secondBlock", "subtitle", "notice", "toggle", "strip", "totals",
/// "details".
class DataTableRow : public ComponentWidget {
    Q_OBJECT

public:
    static constexpr int timestampWidth = 84;
    static constexpr int columnSpacing = 10;
    static constexpr int actionControlWidth = 24;
    static constexpr int actionControlHeight = 20;
    /// The second block starts under the title.
    static constexpr int secondBlockIndent = timestampWidth + columnSpacing;
    static constexpr int verticalPadding = 6;

    DataTableRow(const ViewEnvironment& environment, TableRow row, bool expanded = false,
                 QWidget* parent = nullptr);

    /// Shows `row`: the callbacks are always taken, the widgets change only when what they
    /// show differs. Says which it was.
    ValueChange setRow(TableRow row);
    const TableRow& row() const { return row_.get(); }

    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);
    /// Called when the user flips the details open or closed.
    std::function<void(bool expanded)> onExpandedChanged;

    /// The height the row takes at `width`.
    int heightAt(int width) const;

    /// The time of day with seconds on `calendar`'s clock, in `locale`'s form (AM/PM where
    /// the locale uses it): the form every other time of the pages takes.
    static QString timestampText(Date timestamp, const Calendar& calendar,
                                 const DisplayLocale& locale);

protected:
    void changeEvent(QEvent* event) override;

private:
    void display(const TableRow& row);
    void showSecondBlock(const TableRow& row, const TableRowShape& shape);
    void alignBaselines();
    void updateAccessibility();
    void toggle();

    ShownValue<TableRow> row_;
    std::vector<RowAction> actions_;
    bool expanded_ = false;

    ElidedLabel* timestamp_ = nullptr;
    ElidedLabel* title_ = nullptr;
    ElidedLabel* duration_ = nullptr;
    QWidget* badge_ = nullptr;
    QToolButton* actionsButton_ = nullptr;
    QWidget* actionsSpace_ = nullptr;

    QWidget* secondBlock_ = nullptr;
    QWidget* subtitleLine_ = nullptr;
    ElidedLabel* subtitle_ = nullptr;
    ElidedLabel* noticeDot_ = nullptr;
    InlineNoticeLine* notice_ = nullptr;
    ElidedLabel* toggleDot_ = nullptr;
    LinkButton* toggle_ = nullptr;
    QWidget* activityLine_ = nullptr;
    MinuteActivityStrip* strip_ = nullptr;
    ElidedLabel* totals_ = nullptr;
    DetailGrid* details_ = nullptr;

    // What assistive technologies can do on the combined row.
    QAction* toggleAction_ = nullptr;
    QAction* noticeAction_ = nullptr;
    std::vector<QAction*> rowActions_;
};

} // namespace larkvale
