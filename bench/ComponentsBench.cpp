// One frame's painting of the effects pages repeat most: a 900 × 200 point area of hatched
// unclear time, and a shimmering placeholder of that size, at 2x. Goal: under 1 ms each,
// so a page of them keeps 60 frames per second.

#include "Components/Palette.h"
#include "Components/ShimmerDriver.h"
#include "Components/ShimmerGeometry.h"
#include "Components/Testing/FakeViewEnvironment.h"
#include "Components/Views/Painting.h"
#include "Components/Views/PurposeFillView.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/Shimmer.h"
#include "PaintingMain.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

using namespace larkvale;

constexpr QRectF area(0, 0, 900, 200);

QImage surface(double scale) {
    QImage image((area.size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(QColor(243, 243, 245));
    return image;
}

void hatchedFill(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0));
    QImage image = surface(scale);
    QPainter painter(&image);
    const Theme theme;
    for (auto _ : state) {
        PurposeFillView::paint(painter, area, PurposeFill::unclear(), theme);
    }
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
}
BENCHMARK(hatchedFill)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void shimmeringPlaceholder(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0));
    QImage image = surface(scale);
    QPainter painter(&image);
    FakeViewEnvironment environment;
    ShimmerDriver driver(environment, [] {});
    const Theme theme;
    // A frame every 1/60 s, so the band visits every position over the run.
    for (auto _ : state) {
        environment.setWallClock(environment.clock().now() + std::chrono::microseconds(16667));
        ShimmerPlaceholder::paint(painter, area, 8, theme, driver);
    }
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
}
BENCHMARK(shimmeringPlaceholder)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The general path, for any content: a layer, the band masked by it, composited.
void shimmeringContent(benchmark::State& state) {
    QImage image = surface(2);
    QPainter painter(&image);
    const Theme theme;
    const QColor fill = toQColor(Palette::placeholder, theme);
    const QColor highlight = toQColor(Palette::shimmerHighlight, theme);
    const QPainterPath block = continuousRoundedRect(area, 8);
    double phase = 0;
    for (auto _ : state) {
        phase = phase + 1.0 / 96 >= 1 ? 0 : phase + 1.0 / 96;
        Shimmer::paintShimmering(painter, area, phase, highlight, [&](QPainter& layer) {
            layer.setRenderHint(QPainter::Antialiasing);
            layer.fillPath(block, fill);
        });
    }
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
}
BENCHMARK(shimmeringContent)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return larkvale::runPaintingBenchmarks(argc, argv);
}
