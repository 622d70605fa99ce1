// The charts rendered offscreen, probed at points computed from their own layout.
#include "Components/Palette.h"
#include "Components/Testing/FakeViewEnvironment.h"
#include "Components/Views/Charts.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/TextFonts.h"
#include "Rendering.h"
#include "Support/ComponentInputs.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QLayout>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

using Support::english;
using Support::instant;

// Where axis values land in a canvas of `size`.
struct Mapping {
    ChartLayout::Frame frame;
    const ChartScene& scene;

    Mapping(const ChartScene& s, QSizeF size) : frame(ChartCanvas::frame(s, size)), scene(s) {}
    double x(double value) const {
        return ChartLayout::map(scene.x, value, frame.plot.minX(), frame.plot.maxX());
    }
    double y(double value) const {
        return ChartLayout::map(scene.y, value, frame.plot.maxY(), frame.plot.minY());
    }
};

struct ChartRender : ::testing::TestWithParam<double> {
    FakeViewEnvironment environment;
    double scale() const { return GetParam(); }
    QColor resolve(const ColorToken& token) const { return toQColor(token, environment.theme()); }
};

INSTANTIATE_TEST_SUITE_P(Scales, ChartRender, ::testing::Values(1.0, 2.0));

StackedBarChart twoBars() {
    StackedBarChart chart;
    chart.range = TrendRange::day;
    chart.period = {instant("2024-06-12T00:00:00Z"), instant("2024-06-13T00:00:00Z")};
    chart.buckets = {
        {instant("2024-06-12T09:00:00Z"),
         instant("2024-06-12T10:00:00Z"),
         {{ChartSeriesKey::of(Mode::typing), 30}, {ChartSeriesKey::of(Mode::talking), 20}}},
        // A top piece of a fraction of a point over a tall one.
        {instant("2024-06-12T12:00:00Z"),
         instant("2024-06-12T13:00:00Z"),
         {{ChartSeriesKey::of(Mode::scrolling), 40}, {ChartSeriesKey::of(Mode::clicking), 0.2}}},
    };
    return chart;
}

TEST_P(ChartRender, BarPiecesFillTheirRectanglesAndTheTopCornersAreRound) {
    StackedBarChartView view(environment, nullptr, Calendar::utc(), english);
    view.resize(600, 180);
    view.setChart(twoBars());
    const QImage image = render(view, scale(), lightWindowBackground);
    const Mapping map(view.scene(), QSizeF(view.size()));
    const double hour = 3600;

    // The first bar: typing 0...30 under talking 30...50, 4 % in from its hour either side.
    const double left = map.x(9 * hour + 0.04 * hour);
    const double right = map.x(10 * hour - 0.04 * hour);
    const double middle = (left + right) / 2;
    EXPECT_COLOR_NEAR(pixelAt(image, {middle, map.y(20)}), resolve(Palette::color(Mode::typing)),
                      1);
    EXPECT_COLOR_NEAR(pixelAt(image, {middle, map.y(40)}), resolve(Palette::color(Mode::talking)),
                      1);
    // The bar's corners are cut away, the middle of its top edge is not.
    const double top = map.y(50);
    EXPECT_COLOR_NEAR(pixelAt(image, {left + 0.3, top + 0.3}), lightWindowBackground, 2);
    EXPECT_COLOR_NEAR(pixelAt(image, {right - 0.4, top + 0.3}), lightWindowBackground, 2);
    EXPECT_COLOR_NEAR(pixelAt(image, {middle, top + 0.6}), resolve(Palette::color(Mode::talking)),
                      1);
    // Where two buckets meet, inside both insets: nothing but the background.
    EXPECT_COLOR_NEAR(pixelAt(image, {map.x(10 * hour), map.y(20)}), lightWindowBackground, 1);

    // The second bar's top piece is thinner than the radius: the piece under it is cut by
    // the whole bar's rounded outline, so the bar's corner stays round.
    const double left2 = map.x(12 * hour + 0.04 * hour);
    const double top2 = map.y(40.2);
    EXPECT_COLOR_NEAR(pixelAt(image, {left2 + 0.3, top2 + 0.6}), lightWindowBackground, 2);
    EXPECT_COLOR_NEAR(pixelAt(image, {left2 + 6, top2 + 3}),
                      resolve(Palette::color(Mode::scrolling)), 1);
}

TEST_P(ChartRender, DotsSitAtTheirMappedPointsTheFirstSeriesOnTop) {
    LineChart chart;
    chart.range = TrendRange::week;
    chart.period = {instant("2024-06-10T00:00:00Z"), instant("2024-06-17T00:00:00Z")};
    chart.valueRange = {0, 10};
    const Date wednesday = instant("2024-06-12T12:00:00Z");
    const Date friday = instant("2024-06-14T12:00:00Z");
    // Single points draw a dot and no line.
    chart.series = {{ChartSeriesKey::of(Meter::productivity), {{wednesday, 7}}},
                    {ChartSeriesKey::of(Meter::chaos), {{wednesday, 7}}},
                    {ChartSeriesKey::of(Meter::deepInThought), {{friday, 3}}}};
    LineChartView view(environment, nullptr, Calendar::utc(), english);
    view.resize(600, 180);
    view.setChart(chart);
    const QImage image = render(view, scale(), lightWindowBackground);
    const Mapping map(view.scene(), QSizeF(view.size()));
    const double wednesdayX = map.x(2.5 * 86400);
    const double fridayX = map.x(4.5 * 86400);

    const QColor green = withOpacity(resolve(Palette::color(Meter::productivity)), 0.9);
    const QColor yellow = withOpacity(resolve(Palette::color(Meter::chaos)), 0.9);
    const QColor purple = withOpacity(resolve(Palette::color(Meter::deepInThought)), 0.9);
    EXPECT_COLOR_NEAR(pixelAt(image, {wednesdayX, map.y(7)}),
                      over(green, over(yellow, lightWindowBackground)), 3);
    EXPECT_COLOR_NEAR(pixelAt(image, {fridayX, map.y(3)}), over(purple, lightWindowBackground), 3);
    // A dot is about 5 points across: 4 points away there is none.
    EXPECT_COLOR_NEAR(pixelAt(image, {fridayX + 4, map.y(3) - 4}), lightWindowBackground, 2);
}

TEST_P(ChartRender, TrendChartsShareOnePlotAndADotOnItsLeadingEdgeStaysWhole) {
    // Bars reading up to "1h 30m" and lines reading up to "10", one under the other.
    StackedBarChartView bars(environment, nullptr, Calendar::utc(), english);
    StackedBarChart tall = twoBars();
    tall.buckets[0].values[0].amount = 70;
    bars.setChart(tall);
    LineChart chart;
    chart.range = TrendRange::week;
    chart.period = {instant("2024-06-10T00:00:00Z"), instant("2024-06-17T00:00:00Z")};
    chart.valueRange = {0, 10};
    chart.series = {{ChartSeriesKey::of(Meter::productivity), {{chart.period.start, 5}}}};
    LineChartView lines(environment, nullptr, Calendar::utc(), english);
    lines.setChart(chart);
    for (ChartCanvas* canvas :
         {static_cast<ChartCanvas*>(&bars), static_cast<ChartCanvas*>(&lines)}) {
        canvas->resize(600, 180);
    }
    const Mapping barMap(bars.scene(), QSizeF(bars.size()));
    const Mapping lineMap(lines.scene(), QSizeF(lines.size()));
    EXPECT_EQ(barMap.frame.plot.x, lineMap.frame.plot.x);
    EXPECT_EQ(barMap.frame.plot.width, lineMap.frame.plot.width);

    // Monday's dot, at the period's start: whole, its leading half inside the canvas.
    const QImage image = render(lines, scale(), lightWindowBackground);
    const QColor green = withOpacity(resolve(Palette::color(Meter::productivity)), 0.9);
    const double x = lineMap.x(0);
    EXPECT_COLOR_NEAR(pixelAt(image, {x - 1.5, lineMap.y(5)}), over(green, lightWindowBackground),
                      6);
}

TEST_P(ChartRender, EmptyAndLoadingChartsSayWhyInTheMiddle) {
    StackedBarChartView view(environment, nullptr, Calendar::utc(), english);
    view.resize(600, 180);
    StackedBarChart empty = twoBars();
    empty.buckets.clear();
    view.setChart(empty);
    const Mapping map(view.scene(), QSizeF(view.size()));
    const QRectF plot(map.frame.plot.x, map.frame.plot.y, map.frame.plot.width,
                      map.frame.plot.height);
    const QFontMetricsF metrics(TextFonts::font(ChartCanvas::overlayStyle));
    // Text pixels: where the overlay's secondary colour shows clearly over the background.
    auto inked = [&](const QString& text) {
        const QImage image = render(view, scale(), lightWindowBackground);
        QRectF box = metrics.boundingRect(text);
        box.moveCenter(plot.center());
        int count = 0;
        for (double y = box.top(); y < box.bottom(); y += 0.5) {
            for (double x = box.left(); x < box.right(); x += 0.5) {
                count += pixelAt(image, {x, y}).lightness() < lightWindowBackground.lightness() - 60
                             ? 1
                             : 0;
            }
        }
        return count;
    };
    EXPECT_EQ(view.scene().overlay, "No activity in this period");
    EXPECT_GT(inked(QStringLiteral("No activity in this period")), 20);
    // One bar in the small hours, away from the middle where the text would be.
    StackedBarChart early = twoBars();
    early.buckets = {{instant("2024-06-12T02:00:00Z"),
                      instant("2024-06-12T03:00:00Z"),
                      {{ChartSeriesKey::of(Mode::typing), 30}}}};
    view.setChart(early);
    EXPECT_EQ(inked(QStringLiteral("No activity in this period")), 0);
    StackedBarChart loading = early;
    loading.isLoading = true;
    view.setChart(loading);
    EXPECT_EQ(view.scene().overlay, "Loading…");
    EXPECT_GT(inked(QStringLiteral("Loading…")), 10);
}

TEST_P(ChartRender, RhythmBarsDarkenWithIntensity) {
    RhythmChartView view(environment, nullptr, Calendar::utc(), english);
    RhythmChart chart;
    chart.points = {{2, 40, 0, 0}, {9, 40, 0.5, 0}, {14, 40, 3, 0}};
    view.setChart(chart);
    view.resize(600, 220);
    view.layout()->activate();
    const QImage image = render(view, scale(), lightWindowBackground);
    auto& canvas = view.canvas();
    const Mapping map(canvas.scene(), QSizeF(canvas.size()));
    const QColor blue = resolve(Palette::activity);
    // Half-way between the 0 and the next tick, away from gridlines.
    const double y = canvas.y() + map.y(canvas.scene().y.marks[1].value / 2);
    struct Probe {
        double hour;
        double opacity;
    };
    for (const Probe& probe : {Probe{2, 0.3}, Probe{9, 0.65}, Probe{14, 1.0}}) {
        EXPECT_COLOR_NEAR(pixelAt(image, {canvas.x() + map.x(probe.hour + 0.5), y}),
                          over(withOpacity(blue, probe.opacity), lightWindowBackground), 2)
            << probe.hour;
    }
    // The caption sits under the chart, 8 points down.
    EXPECT_EQ(view.caption().y(), canvas.y() + canvas.height() + 8);
}

TEST(Charts, TheRhythmCaptionSaysWhatTheAppearanceShows) {
    FakeViewEnvironment environment;
    RhythmChartView view(environment, nullptr, Calendar::utc(), english);
    EXPECT_TRUE(view.caption().text().contains(QStringLiteral("darker bars mean higher")));
    // On a dark window the weak hours fade into it, so the strong ones read brighter.
    environment.setAppearance(Appearance::dark);
    EXPECT_TRUE(view.caption().text().contains(QStringLiteral("brighter bars mean higher")));
}

TEST(Charts, AChartIsOneAccessibleElementNamingItsSeries) {
    FakeViewEnvironment environment;
    StackedBarChartView view(environment, nullptr, Calendar::utc(), english);
    view.setChart(twoBars());
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(QAccessible::Name),
              QStringLiteral("Typing, Talking, Scrolling, Clicking"));
    EXPECT_EQ(element->role(), QAccessible::Chart);
}

} // namespace
} // namespace larkvale
