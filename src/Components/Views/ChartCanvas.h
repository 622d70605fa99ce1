#pragma once

#include "Components/ChartLayout.h"
#include "Components/ChartScene.h"
#include "Components/DisplayLocale.h"
#include "Components/ShownValue.h"
#include "Components/TextStyle.h"
#include "Components/Views/ComponentWidget.h"
#include "Platform/Calendar.h"

#include <QPainter>
#include <QRectF>

namespace larkvale {

/// The one canvas every chart paints on: a plot with gridlines, x ticks and labels under
/// it, y labels at its trailing side, the legend at the bottom and the overlay text in the
/// middle, the marks of a ChartScene mapped into it.
class ChartCanvas : public ComponentWidget {
    Q_OBJECT

public:
    /// Axis labels, legend and overlay texts.
    static constexpr TextStyle axisStyle =
        TextStyle::font(FontRole::caption2).tabular().colored(TextStyles::secondary);
    static constexpr TextStyle legendStyle = TextStyles::secondaryCaption;
    static constexpr TextStyle overlayStyle = TextStyles::secondaryCaption;

    explicit ChartCanvas(const ViewEnvironment& environment, QWidget* parent = nullptr);

    /// Repaints only when the scene differs.
    void setScene(ChartScene scene);
    const ChartScene& scene() const { return scene_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// Where the parts of `scene` go when it fills `size`.
    static ChartLayout::Frame frame(const ChartScene& scene, const QSizeF& size);

    /// Paints `scene` filling `bounds`.
    static void paint(QPainter& painter, const QRectF& bounds, const ChartScene& scene,
                      const Theme& theme);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChartScene scene_;
};

/// A chart value on the canvas: the value is compared before it is taken, and its scene is
/// computed once per change, in the calendar and locale the chart was made with.
template <class Chart> class ChartView : public ChartCanvas {
public:
    explicit ChartView(const ViewEnvironment& environment, QWidget* parent = nullptr,
                       Calendar calendar = Calendar::current(),
                       DisplayLocale locale = DisplayLocale::current())
        : ChartCanvas(environment, parent), calendar_(std::move(calendar)),
          locale_(std::move(locale)) {
        setChart(Chart{});
    }

    void setChart(Chart chart) {
        if (chart_.set(std::move(chart)) != ValueChange::unchanged) {
            setScene(chart_->scene(calendar_, locale_));
        }
    }
    const Chart& chart() const { return chart_.get(); }
    /// Draws in `calendar` from now on: the user's time zone changed while the chart lived.
    void setCalendar(Calendar calendar) {
        if (calendar == calendar_) {
            return;
        }
        calendar_ = std::move(calendar);
        setScene(chart_->scene(calendar_, locale_));
    }

private:
    Calendar calendar_;
    DisplayLocale locale_;
    ShownValue<Chart> chart_;
};

} // namespace larkvale
