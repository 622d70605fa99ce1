#pragma once

#include "Components/ViewEnvironment.h"
#include "Components/Views/Charts.h"
#include "Pages/TrendsPageModel.h"
#include "Pages/Views/ChartSection.h"

#include <memory>

namespace larkvale {

class PeriodNavigator;
class RangePicker;

/// One chart of the trends page with its own range picker and period navigator: stacked
/// bars for the mode and purpose charts, meter lines on a fixed 0 to 10 axis for the
/// signals chart.
class TrendChartSection : public ChartSection {
    Q_OBJECT

public:
    static constexpr LineChart::ValueRange signalsRange{0, 10};

    TrendChartSection(std::shared_ptr<TrendsPageModel> model, TrendChart chart,
                      const ViewEnvironment& environment, QWidget* parent = nullptr);

    TrendChart trendChart() const { return chart_; }
    /// Draws `state` in `calendar`, the one its period was cut in.
    void showState(const TrendChartState& state, const Calendar& calendar);

    RangePicker& rangePicker() const { return *picker_; }
    PeriodNavigator& periodNavigator() const { return *navigator_; }
    /// Whichever the content is drawn by is visible, the other hidden.
    StackedBarChartView& bars() const { return *bars_; }
    LineChartView& lines() const { return *lines_; }

private:
    TrendChartSection(const ViewEnvironment& environment, TrendChart chart, RangePicker* picker,
                      PeriodNavigator* navigator, StackedBarChartView* bars, LineChartView* lines,
                      QWidget* parent);

    TrendChart chart_;
    RangePicker* picker_;
    PeriodNavigator* navigator_;
    StackedBarChartView* bars_;
    LineChartView* lines_;
};

} // namespace larkvale
