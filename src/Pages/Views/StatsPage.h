#pragma once

#include "Components/ViewEnvironment.h"
#include "Pages/StatsPageModel.h"
#include "Platform/Connection.h"

#include <QWidget>
#include <memory>
#include <vector>

namespace larkvale {

class EmptyState;
class PageSection;
class PeriodNavigator;
class RangePicker;
class RhythmChartView;
class ShareBarList;
class StatTileGrid;
class StatsPageLayout;

/// The statistics of one period: the range picker and the period navigator, then the
/// Time, Focus and Habits tiles, the daily rhythm and the Modes, Purposes and Top apps
/// bars, or one placeholder while the period's past days are read. Shows what the model
/// publishes and acts only through it; tells it when the page comes on screen and leaves.
class StatsPage : public QWidget {
    Q_OBJECT

public:
    static constexpr auto loadingTitle = "Loading stats";
    static constexpr auto loadingMessage = "Reading the days in this period.";

    StatsPage(std::shared_ptr<StatsPageModel> model, const ViewEnvironment& environment,
              QWidget* parent = nullptr);
    ~StatsPage() override;

    StatsPageLayout& frame() const { return *frame_; }
    RangePicker& picker() const { return *picker_; }
    PeriodNavigator& navigator() const { return *navigator_; }
    EmptyState& loadingState() const { return *loading_; }
    /// Time, Focus, Habits, Daily rhythm, Modes, Purposes, Top apps.
    const std::vector<PageSection*>& sections() const { return sections_; }
    /// Time, Focus, Habits.
    StatTileGrid& tiles(std::size_t index) const { return *tiles_.at(index); }
    RhythmChartView& rhythm() const { return *rhythm_; }
    /// Modes, Purposes, Top apps.
    ShareBarList& bars(std::size_t index) const { return *bars_.at(index); }

private:
    void showSections(const StatsSections& sections);
    void showLoading(bool isLoading);

    std::shared_ptr<StatsPageModel> model_;
    RangePicker* picker_;
    PeriodNavigator* navigator_;
    EmptyState* loading_;
    std::vector<StatTileGrid*> tiles_;
    RhythmChartView* rhythm_;
    std::vector<ShareBarList*> bars_;
    std::vector<PageSection*> sections_;
    StatsPageLayout* frame_;
    std::vector<Connection> bindings_;
};

} // namespace larkvale
