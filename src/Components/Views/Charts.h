#pragma once

#include "Components/LineChart.h"
#include "Components/RhythmChart.h"
#include "Components/StackedBarChart.h"
#include "Components/Views/ChartCanvas.h"
#include "Components/Views/TextLabel.h"
#include "Platform/Connection.h"

#include <QWidget>

namespace larkvale {

/// A trend period as stacked bars: a mode or purpose chart.
using StackedBarChartView = ChartView<StackedBarChart>;

/// Lines of scores over a trend period: the signals chart.
using LineChartView = ChartView<LineChart>;

/// The daily rhythm: the hour chart with the caption that explains its encoding under it.
class RhythmChartView : public QWidget {
    Q_OBJECT

public:
    explicit RhythmChartView(const ViewEnvironment& environment, QWidget* parent = nullptr,
                             Calendar calendar = Calendar::current(),
                             DisplayLocale locale = DisplayLocale::current());

    void setChart(RhythmChart chart) { chart_->setChart(std::move(chart)); }
    void setCalendar(Calendar calendar) { chart_->setCalendar(std::move(calendar)); }
    const RhythmChart& chart() const { return chart_->chart(); }

    ChartView<RhythmChart>& canvas() { return *chart_; }
    TextLabel& caption() { return *caption_; }

private:
    ChartView<RhythmChart>* chart_;
    TextLabel* caption_;
    Connection appearanceChange_;
};

} // namespace larkvale
