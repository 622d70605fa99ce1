#include "Components/RhythmChart.h"

#include "Components/ChartLayout.h"
#include "Components/ChartValues.h"
#include "Components/Palette.h"
#include "Components/StackedBarChart.h"

#include <cmath>

namespace larkvale {

std::vector<RhythmChart::Bar> RhythmChart::bars() const {
    std::vector<Bar> result;
    result.reserve(points.size());
    for (const auto& point : points) {
        const auto hour = static_cast<double>(point.hour);
        result.push_back(Bar{point.hour, hour + barInset, hour + 1 - barInset,
                             chartAmount(point.activeMinutesPerDay),
                             opacity(point.averageIntensity)});
    }
    return result;
}

double RhythmChart::opacity(double averageIntensity) {
    const double intensity = chartAmount(averageIntensity);
    return intensity <= 0 ? 0.3 : 0.3 + 0.7 * std::min(1.0, intensity);
}

std::string RhythmChart::hourLabel(double hour, const Calendar& calendar,
                                   const DisplayLocale& locale) {
    if (!std::isfinite(hour) || hour != std::floor(hour) || std::abs(hour) > 1e9) {
        return "";
    }
    const int wrapped = static_cast<int>(std::fmod(std::fmod(hour, 24) + 24, 24));
    const auto date = calendar.date({.year = 2000, .month = 1, .day = 1, .hour = wrapped});
    if (!date) {
        return std::to_string(wrapped);
    }
    return locale.time(calendar.components(*date), DisplayLocale::TimeText::hour);
}

std::string RhythmChart::emptyOverlay() const {
    for (const auto& point : points) {
        if (chartAmount(point.activeMinutesPerDay) != 0) {
            return "";
        }
    }
    return "No activity recorded yet";
}

ChartScene RhythmChart::scene(const Calendar& calendar, const DisplayLocale& locale) const {
    ChartScene scene;
    scene.height = chartHeight;
    scene.x.lower = 0;
    scene.x.upper = 24;
    scene.x.anchor = ChartLabelAnchor::centred;
    for (const double hour : {0.0, 6.0, 12.0, 18.0, 24.0}) {
        scene.x.marks.push_back(ChartAxisMark{hour, hourLabel(hour, calendar, locale)});
    }

    const auto drawn = bars();
    double highest = 0;
    for (const auto& bar : drawn) {
        highest = std::max(highest, bar.minutes);
    }
    scene.y = ChartLayout::roundAxis(highest, ChartLayout::TickSteps::minutes, 4, 60);
    for (auto& mark : scene.y.marks) {
        mark.label = minutesAxisText(mark.value, locale);
    }
    for (const auto& bar : drawn) {
        ChartRect rect;
        rect.x0 = bar.start;
        rect.x1 = bar.end;
        rect.y0 = 0;
        rect.y1 = bar.minutes;
        rect.color = Palette::activity;
        rect.opacity = bar.opacity;
        rect.corners = ChartCorners::all;
        rect.cornerRadius = barCornerRadius;
        scene.rects.push_back(rect);
    }
    scene.overlay = emptyOverlay();
    return scene;
}

} // namespace larkvale
