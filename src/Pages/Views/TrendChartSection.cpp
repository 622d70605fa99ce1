#include "Pages/Views/TrendChartSection.h"

#include "Components/Views/PeriodNavigator.h"
#include "Components/Views/QtText.h"
#include "Components/Views/RangePicker.h"
#include "Pages/Views/PageBindings.h"

#include <QVBoxLayout>

namespace larkvale {

namespace {

// The chart slot: both kinds of chart, one of them shown.
QWidget* chartSlot(QWidget* bars, QWidget* lines) {
    auto* host = new QWidget;
    auto* stack = new QVBoxLayout(host);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(bars);
    stack->addWidget(lines);
    return host;
}

} // namespace

TrendChartSection::TrendChartSection(std::shared_ptr<TrendsPageModel> model, TrendChart chart,
                                     const ViewEnvironment& environment, QWidget* parent)
    : TrendChartSection(environment, chart,
                        new RangePicker(environment, model->rangeBinding(chart)),
                        new PeriodNavigator(
                            environment, {}, false, [model, chart] { model->goBack(chart); },
                            [model, chart] { model->goForward(chart); }),
                        new StackedBarChartView(environment, nullptr, model->calendar()),
                        new LineChartView(environment, nullptr, model->calendar()), parent) {
    showState(model->state(chart), model->calendar());
}

TrendChartSection::TrendChartSection(const ViewEnvironment& environment, TrendChart chart,
                                     RangePicker* picker, PeriodNavigator* navigator,
                                     StackedBarChartView* bars, LineChartView* lines,
                                     QWidget* parent)
    : ChartSection(environment, qText(larkvale::title(chart)), picker, navigator,
                   chartSlot(bars, lines), parent),
      chart_(chart), picker_(picker), navigator_(navigator), bars_(bars), lines_(lines) {
    // Found by the chart's id: "mode", "purpose", "signals".
    setObjectName(qText(rawValue(chart)));
}

void TrendChartSection::showState(const TrendChartState& state, const Calendar& calendar) {
    showRange(*picker_, state.range);
    navigator_->setLabel(qText(state.periodLabel));
    navigator_->setCanGoForward(state.canGoForward());
    bars_->setCalendar(calendar);
    lines_->setCalendar(calendar);
    if (const auto* buckets = state.content.bars()) {
        bars_->setChart(StackedBarChart{*buckets, state.period, state.range, state.isLoading});
    } else if (const auto* series = state.content.lines()) {
        lines_->setChart(
            LineChart{*series, state.period, state.range, signalsRange, state.isLoading});
    }
    bars_->setVisible(state.content.bars() != nullptr);
    lines_->setVisible(state.content.lines() != nullptr);
}

} // namespace larkvale
