#pragma once

#include "Components/ViewEnvironment.h"
#include "Core/RawValue.h"
#include "Pages/ActivityFilters.h"
#include "Platform/Connection.h"
#include "Platform/Signal.h"

#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

class QStackedWidget;

namespace larkvale {

class ActivityPageLayout;
class ActivityPageModel;
class DataTable;
class EmptyState;
class FilterBar;
class FilterSummary;
class FilterToggle;
class MenuPicker;
class MeterDialRowView;
class SearchField;

/// The Activity page: today's four meter dials, the filter bar and the stream of rows. It
/// shows what the model publishes and acts only through the model: every control writes a
/// new filter value, the summary's reset and the table's "Load more" call the model, and
/// each row brings its own actions.
///
/// A long day stays light: the table builds rows only as they scroll into view and keeps
/// the widgets of republished rows by id.
class ActivityPage : public QWidget {
    Q_OBJECT

public:
    /// What the stream shows.
    enum class Stream { noActivity, nothingMatches, table };

    ActivityPage(std::shared_ptr<ActivityPageModel> model, const ViewEnvironment& environment,
                 QWidget* parent = nullptr);
    ~ActivityPage() override;

    Stream stream() const;

    ActivityPageLayout& pageLayout() const { return *layout_; }
    MeterDialRowView& dials() const { return *dials_; }
    FilterBar& filterBar() const { return *filterBar_; }
    SearchField& searchField() const { return *search_; }
    FilterToggle& kindToggle(ActivityRowKind kind) const;
    MenuPicker& shortSessionPicker() const { return *threshold_; }
    /// Hidden while the model has no summary.
    FilterSummary& summary() const { return *summary_; }
    EmptyState& emptyState() const { return *emptyState_; }
    DataTable& table() const { return *table_; }

private:
    void showFilters();
    void showSummary();
    void showStream();
    void showLoadMore();

    std::shared_ptr<ActivityPageModel> model_;

    // The model announces its filters as one value; the controls follow their own part.
    Emitter<const std::string&> searchTextShown_;
    std::array<Emitter<const bool&>, caseCount<ActivityRowKind>()> kindShown_;
    Emitter<const ShortSessionThreshold&> thresholdShown_;

    MeterDialRowView* dials_;
    SearchField* search_;
    std::array<FilterToggle*, caseCount<ActivityRowKind>()> kindToggles_{};
    MenuPicker* threshold_;
    FilterSummary* summary_;
    FilterBar* filterBar_;
    EmptyState* emptyState_;
    DataTable* table_;
    QStackedWidget* streamStack_;
    ActivityPageLayout* layout_;

    std::vector<Connection> subscriptions_;
};

} // namespace larkvale
