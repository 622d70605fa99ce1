// Sample values for the charts: stacked bars in each range, meter lines, the daily rhythm.
#include "Components/ChartValues.h"
#include "Components/Gallery/Specimen.h"
#include "Components/Gallery/SpecimenParts.h"
#include "Components/TextStyle.h"
#include "Components/Views/Charts.h"
#include "Components/Views/TextLabel.h"
#include "Core/RawValue.h"

#include <QVBoxLayout>
#include <cmath>

namespace larkvale {

namespace {

// The charts draw in a pinned zone and locale, so the sheets look the same everywhere.
Calendar galleryCalendar() {
    return Calendar("UTC", 2, 4);
}

DisplayLocale galleryLocale() {
    return DisplayLocale("en_US");
}

// Tuesday 12 March 2024, 00:00 UTC.
Date dayStart() {
    return dateFromUnixSeconds(1'710'201'600);
}

// A smooth, repeatable wobble in 0...1.
double wave(double x, double seed) {
    return 0.5 + 0.5 * std::sin(x * 1.7 + seed) * std::cos(x * 0.45 + seed * 2.3);
}

QWidget* titled(const ViewEnvironment& environment, QVBoxLayout& layout, const QString& title,
                QWidget* chart) {
    layout.addWidget(new TextLabel(environment, TextStyles::eyebrow, title.toUpper()));
    layout.addWidget(chart);
    return chart;
}

StackedBarChart dayByMode() {
    StackedBarChart chart;
    chart.range = TrendRange::day;
    chart.period = {dayStart(), dayStart() + std::chrono::hours(24)};
    // The day so far: 16 hours of buckets, the rest of the axis empty.
    for (int hour = 0; hour < 16; ++hour) {
        TrendBucket bucket{dayStart() + std::chrono::hours(hour),
                           dayStart() + std::chrono::hours(hour + 1)};
        if (hour >= 8) {
            const double work = hour == 12 ? 0.4 : 1.0;
            bucket.minutesByMode[Mode::typing] = std::lround(22 * work * wave(hour, 1));
            bucket.minutesByMode[Mode::clicking] = std::lround(9 * work * wave(hour, 2));
            bucket.minutesByMode[Mode::scrolling] = std::lround(11 * wave(hour, 3));
            bucket.minutesByMode[Mode::navigating] = std::lround(5 * wave(hour, 4));
            bucket.minutesByMode[Mode::talking] = hour == 10 || hour == 14 ? 18 : 0;
            bucket.minutesByMode[Mode::pausing] = std::lround(4 * wave(hour, 5));
        }
        chart.buckets.push_back(ChartBucket::byMode(bucket));
    }
    return chart;
}

StackedBarChart monthByPurpose() {
    StackedBarChart chart;
    chart.range = TrendRange::month;
    const Date first = dateFromUnixSeconds(1'709'251'200); // 1 March 2024
    chart.period = {first, first + std::chrono::hours(24 * 31)};
    for (int day = 0; day < 31; ++day) {
        TrendBucket bucket{first + std::chrono::hours(24 * day),
                           first + std::chrono::hours(24 * (day + 1))};
        const bool weekend = day % 7 == 1 || day % 7 == 2;
        const double scale = weekend ? 0.25 : 1.0;
        bucket.minutesByPurpose[Purpose::build] = std::lround(170 * scale * wave(day, 1));
        bucket.minutesByPurpose[Purpose::communicate] = std::lround(70 * scale * wave(day, 2));
        bucket.minutesByPurpose[Purpose::meet] = weekend ? 0 : std::lround(60 * wave(day, 3));
        bucket.minutesByPurpose[Purpose::research] = std::lround(50 * wave(day, 4));
        bucket.minutesByPurpose[Purpose::entertainment] =
            std::lround((weekend ? 90 : 20) * wave(day, 5));
        bucket.minutesByPurpose[Purpose::unknown] = std::lround(15 * wave(day, 6));
        chart.buckets.push_back(ChartBucket::byPurpose(bucket));
    }
    return chart;
}

StackedBarChart hourShares() {
    StackedBarChart chart;
    chart.range = TrendRange::hour;
    const Date start = dayStart() + std::chrono::hours(14);
    chart.period = {start, start + std::chrono::hours(1)};
    for (int minute = 0; minute < 42; ++minute) {
        ChartBucket bucket{
            start + std::chrono::minutes(minute), start + std::chrono::minutes(minute + 1), {}};
        const double level = 0.35 + 0.65 * wave(minute * 0.4, 7);
        const Mode mode =
            minute % 9 < 5 ? Mode::typing : (minute % 9 < 7 ? Mode::scrolling : Mode::clicking);
        if (minute < 20 || minute > 24) {
            bucket.values.push_back(ChartBucketValue{ChartSeriesKey::of(mode), level});
        }
        chart.buckets.push_back(bucket);
    }
    return chart;
}

QWidget* barCharts(FakeViewEnvironment& environment) {
    auto* widget = new QWidget;
    widget->setFixedWidth(760);
    auto* layout = specimen::column(*widget, 8);
    auto make = [&](const QString& title, StackedBarChart value) {
        auto* chart =
            new StackedBarChartView(environment, nullptr, galleryCalendar(), galleryLocale());
        chart->setChart(std::move(value));
        titled(environment, *layout, title, chart);
        layout->addSpacing(12);
    };
    make(QStringLiteral("Today by mode (day range)"), dayByMode());
    make(QStringLiteral("March by purpose (month range)"), monthByPurpose());
    make(QStringLiteral("The last hour (hour range, shares)"), hourShares());
    StackedBarChart empty;
    empty.range = TrendRange::week;
    empty.period = {dayStart() - std::chrono::hours(24), dayStart() + std::chrono::hours(24 * 6)};
    make(QStringLiteral("An empty week"), empty);
    StackedBarChart loading = dayByMode();
    loading.isLoading = true;
    make(QStringLiteral("Loading"), loading);
    return widget;
}

LineChart meterWeek() {
    LineChart chart;
    chart.range = TrendRange::week;
    const Date monday = dayStart() - std::chrono::hours(24);
    chart.period = {monday, monday + std::chrono::hours(24 * 7)};
    chart.valueRange = {0, 10};
    for (const Meter meter : allCases<Meter>()) {
        ChartLineSeries series{ChartSeriesKey::of(meter), {}};
        for (int day = 0; day < 5; ++day) {
            const double seed = static_cast<double>(meter) * 1.3;
            series.points.push_back(ChartLinePoint{monday + std::chrono::hours(24 * day + 12),
                                                   1 + 8 * wave(day * 0.9, seed)});
        }
        chart.series.push_back(std::move(series));
    }
    return chart;
}

QWidget* lineChart(FakeViewEnvironment& environment) {
    auto* widget = new QWidget;
    widget->setFixedWidth(760);
    auto* layout = specimen::column(*widget, 8);
    auto* week = new LineChartView(environment, nullptr, galleryCalendar(), galleryLocale());
    week->setChart(meterWeek());
    titled(environment, *layout, QStringLiteral("Signals this week (0 to 10)"), week);
    layout->addSpacing(12);
    LineChart flat = meterWeek();
    for (auto& series : flat.series) {
        for (auto& point : series.points) {
            point.value = 0;
        }
    }
    flat.range = TrendRange::week;
    auto* empty = new LineChartView(environment, nullptr, galleryCalendar(), galleryLocale());
    empty->setChart(flat);
    titled(environment, *layout, QStringLiteral("No activity"), empty);
    return widget;
}

QWidget* rhythmChart(FakeViewEnvironment& environment) {
    auto* widget = new QWidget;
    widget->setFixedWidth(760);
    auto* layout = specimen::column(*widget, 8);
    RhythmChart rhythm;
    for (int hour = 0; hour < 24; ++hour) {
        const bool awake = hour >= 7 && hour <= 22;
        rhythm.points.push_back(
            DailyRhythmPoint{hour, awake ? 8 + 40 * wave(hour * 0.6, 2) : (hour == 0 ? 3 : 0),
                             awake ? wave(hour * 0.8, 5) : 0.1, 0});
    }
    auto* chart = new RhythmChartView(environment, nullptr, galleryCalendar(), galleryLocale());
    chart->setChart(rhythm);
    titled(environment, *layout, QStringLiteral("Daily rhythm"), chart);
    layout->addSpacing(12);
    auto* empty = new RhythmChartView(environment, nullptr, galleryCalendar(), galleryLocale());
    titled(environment, *layout, QStringLiteral("No data yet"), empty);
    return widget;
}

} // namespace

std::vector<Specimen> chartSpecimens() {
    return {
        {"bar-charts", barCharts, {}},
        {"line-chart", lineChart, {}},
        {"rhythm-chart", rhythmChart, {}},
    };
}

} // namespace larkvale
