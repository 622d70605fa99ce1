// One frame's painting of the data displays at 2x: a month of stacked buckets and a
// 24-hour rhythm on a 900 × 260 point chart, a day ribbon of 96 quarter-hour segments with
// hatch, and a row of four meter dials. Goal: under 2 ms each.

#include "Components/Palette.h"
#include "Components/RhythmChart.h"
#include "Components/StackedBarChart.h"
#include "Components/Views/ChartCanvas.h"
#include "Components/Views/DayRibbonView.h"
#include "Components/Views/MeterDialView.h"
#include "Core/RawValue.h"
#include "PaintingMain.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

using namespace larkvale;

const DisplayLocale english("en_US");
constexpr double scale = 2;

QImage surface(QSizeF size) {
    QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(QColor(243, 243, 245));
    return image;
}

Date hoursAfter(Date start, double hours) {
    return start + std::chrono::duration_cast<Date::duration>(Seconds(hours * 3600));
}

// March 2024, one bucket a day, every purpose present in varying amounts.
StackedBarChart month() {
    StackedBarChart chart;
    chart.range = TrendRange::month;
    const Date start = dateFromUnixSeconds(1'709'251'200); // 2024-03-01 UTC
    chart.period = {start, hoursAfter(start, 31 * 24)};
    for (int day = 0; day < 31; ++day) {
        ChartBucket bucket{hoursAfter(start, day * 24), hoursAfter(start, (day + 1) * 24), {}};
        int i = 0;
        for (const Purpose purpose : allCases<Purpose>()) {
            bucket.values.push_back({ChartSeriesKey::of(purpose), 10.0 + (day * 7 + i * 13) % 50});
            ++i;
        }
        chart.buckets.push_back(std::move(bucket));
    }
    return chart;
}

RhythmChart rhythm() {
    RhythmChart chart;
    for (int hour = 0; hour < 24; ++hour) {
        chart.points.push_back({hour, 5.0 + (hour * 17) % 40, (hour % 5) / 4.0, 0});
    }
    return chart;
}

void paintChart(benchmark::State& state, const ChartScene& scene) {
    const QRectF area(0, 0, 900, 260);
    QImage image = surface(area.size());
    QPainter painter(&image);
    const Theme theme;
    for (auto _ : state) {
        ChartCanvas::paint(painter, area, scene, theme);
    }
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
}

void stackedMonth(benchmark::State& state) {
    paintChart(state, month().scene(Calendar::utc(), english));
}
BENCHMARK(stackedMonth)->Unit(benchmark::kMicrosecond);

void rhythmDay(benchmark::State& state) {
    paintChart(state, rhythm().scene(Calendar::utc(), english));
}
BENCHMARK(rhythmDay)->Unit(benchmark::kMicrosecond);

// Computing the month's scene (segments, axis marks and labels), done once per change.
void stackedMonthScene(benchmark::State& state) {
    const StackedBarChart chart = month();
    const Calendar calendar = Calendar::utc();
    for (auto _ : state) {
        benchmark::DoNotOptimize(chart.scene(calendar, english));
    }
}
BENCHMARK(stackedMonthScene)->Unit(benchmark::kMicrosecond);

// A day in quarter hours, every third one unclear, under a night and a few videos.
DayRibbon day() {
    DayRibbon ribbon;
    const Date start = dateFromUnixSeconds(1'710'000'000);
    ribbon.window = {start, hoursAfter(start, 24)};
    int i = 0;
    const auto purposes = allCases<Purpose>();
    for (int quarter = 0; quarter < 96; ++quarter, ++i) {
        const PurposeFill fill =
            quarter % 3 == 0
                ? PurposeFill::unclear()
                : PurposeFill::of(purposes[static_cast<std::size_t>(i) % purposes.size()]);
        ribbon.segments.push_back(
            {{hoursAfter(start, quarter / 4.0), hoursAfter(start, (quarter + 1) / 4.0)},
             fill,
             "Segment"});
    }
    ribbon.nightIntervals = {{hoursAfter(start, 0), hoursAfter(start, 7)}};
    ribbon.videoIntervals = {{hoursAfter(start, 9), hoursAfter(start, 9.5)},
                             {hoursAfter(start, 20), hoursAfter(start, 21)}};
    ribbon.axisLabels = {{hoursAfter(start, 6), "6 AM"},
                         {hoursAfter(start, 12), "12 PM"},
                         {hoursAfter(start, 18), "6 PM"},
                         {hoursAfter(start, 24), "Now"}};
    return ribbon;
}

void ribbonFrame(benchmark::State& state, const DayRibbonView::Frame& frame) {
    const double width = 900;
    QImage image = surface(QSizeF(width, DayRibbon::totalHeight));
    QPainter painter(&image);
    const Theme theme;
    const DayRibbon ribbon = day();
    for (auto _ : state) {
        DayRibbonView::paint(painter, width, ribbon, frame, theme);
    }
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
}

void ribbonDay(benchmark::State& state) {
    ribbonFrame(state, DayRibbonView::Frame{});
}
BENCHMARK(ribbonDay)->Unit(benchmark::kMicrosecond);

// A frame of the reveal and of the cross-fade: the segments go through a layer.
void ribbonRevealing(benchmark::State& state) {
    DayRibbonView::Frame frame;
    frame.revealProgress = 0.5;
    ribbonFrame(state, frame);
}
BENCHMARK(ribbonRevealing)->Unit(benchmark::kMicrosecond);

void ribbonCrossFading(benchmark::State& state) {
    const auto before = day().segments;
    DayRibbonView::Frame frame;
    frame.previous = &before;
    frame.crossFade = 0.5;
    ribbonFrame(state, frame);
}
BENCHMARK(ribbonCrossFading)->Unit(benchmark::kMicrosecond);

void dialRow(benchmark::State& state) {
    const std::vector<MeterDial::Model> dials = {
        MeterDial::Model::make("Locked-in", 7.25, "lock.fill", Palette::color(Meter::lockedIn)),
        MeterDial::Model::make("Productivity", 5, "chart.line.uptrend.xyaxis",
                               Palette::color(Meter::productivity)),
        MeterDial::Model::make("Deep in thought", 9.5, "brain",
                               Palette::color(Meter::deepInThought)),
        MeterDial::Model::make("Chaos", 2, "shuffle", Palette::color(Meter::chaos)),
    };
    const double width = 120;
    QImage image = surface(QSizeF(4 * width + 3 * MeterDial::rowSpacing, 120));
    QPainter painter(&image);
    const Theme theme;
    double frame = 0;
    for (auto _ : state) {
        // A different score each frame, as during a sweep.
        frame = frame >= 1 ? 0 : frame + 1.0 / 36;
        for (std::size_t i = 0; i < dials.size(); ++i) {
            const QRectF rect(static_cast<double>(i) * (width + MeterDial::rowSpacing), 0, width,
                              120);
            MeterDialView::paint(painter, rect, dials[i], dials[i].score * frame, theme, english);
        }
    }
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
}
BENCHMARK(dialRow)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return larkvale::runPaintingBenchmarks(argc, argv);
}
