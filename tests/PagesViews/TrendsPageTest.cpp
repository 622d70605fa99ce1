#include "Pages/Views/TrendsPage.h"

#include "Components/Testing/FakeViewEnvironment.h"
#include "Components/Views/EmptyState.h"
#include "Components/Views/IconButton.h"
#include "Components/Views/PeriodNavigator.h"
#include "Components/Views/RangePicker.h"
#include "Components/Views/RecommendationList.h"
#include "Components/Views/StatTileGrid.h"
#include "Components/Views/TextBlock.h"
#include "Components/Views/TextLabel.h"
#include "PageViewTesting.h"
#include "Pages/PageModelFixtures.h"
#include "Pages/Views/PageSection.h"
#include "Pages/Views/TrendChartSection.h"
#include "Pages/Views/TrendsPageLayout.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

using namespace page_models;

// The trends page on the rig's month: 30 minutes today, 60 on Monday, 90 on Tuesday.
class TrendsPageTest : public ::testing::Test {
protected:
    TrendsPageTest()
        : model(TrendsPageModel::create(rig.source(), rig.settings, rig.services())),
          page(std::make_unique<TrendsPage>(model, environment)) {
        page->resize(1000, 800);
    }

    void show() {
        page->show();
        settle();
    }

    bool showsPlaceholder() const { return &page->current() == &page->loadingState(); }

    TrendChartSection& chart(TrendChart chart) const { return page->chart(chart); }
    QString label(TrendChart which) const { return chart(which).periodNavigator().label().text(); }
    bool canGoForward(TrendChart which) const {
        return chart(which).periodNavigator().forward().isEnabled();
    }
    // Chooses in the chart's own picker: "1h", "1d", "1w", "1m".
    void choose(TrendChart which, int segment) {
        chart(which).rangePicker().segment(segment).click();
    }

    PageModelRig rig;
    FakeViewEnvironment environment;
    std::shared_ptr<TrendsPageModel> model;
    std::unique_ptr<TrendsPage> page;
};

TEST_F(TrendsPageTest, TheHistoryIsReadBehindOnePlaceholderOncePerDay) {
    show();
    ASSERT_TRUE(showsPlaceholder());
    EXPECT_EQ(page->loadingState().title().text(), QStringLiteral("Loading history"));
    EXPECT_EQ(page->loadingState().message().text(),
              QStringLiteral("Reading the last 30 days of activity."));

    rig.settle();
    ASSERT_FALSE(showsPlaceholder());
    QStringList titles;
    for (const QWidget* section : page->frame().charts()) {
        titles << static_cast<const ChartSection*>(section)->title().text();
    }
    EXPECT_EQ(titles, (QStringList{"Mode", "Purpose", "Signals"}));
    for (const TrendChart which : allTrendCharts) {
        SCOPED_TRACE(rawValue(which));
        const TrendChartState state = model->state(which);
        const bool isBars = which != TrendChart::signals;
        EXPECT_EQ(chart(which).bars().isVisibleTo(page.get()), isBars);
        EXPECT_EQ(chart(which).lines().isVisibleTo(page.get()), !isBars);
        if (isBars) {
            EXPECT_EQ(chart(which).bars().chart().buckets, *state.content.bars());
            EXPECT_EQ(chart(which).bars().chart().period, state.period);
        } else {
            EXPECT_EQ(chart(which).lines().chart().series, *state.content.lines());
        }
        EXPECT_EQ(label(which), QStringLiteral("Today"));
        EXPECT_EQ(chart(which).rangePicker().count(), 4);
    }
    EXPECT_EQ(shownTexts(page->streaks().header()), QStringList{"Streaks"});
    EXPECT_EQ(shownTiles(page->streaks()), model->streakTiles().value());
    EXPECT_EQ(shownTexts(page->personalBests().header()),
              (QStringList{"Personal bests", "Last 30 days"}));
    EXPECT_EQ(shownTiles(page->personalBests()), model->personalBestTiles().value());
    EXPECT_EQ(page->frame().recommendations().title().text(), QStringLiteral("Recommendations"));

    // Shown again the same day: nothing to read.
    page->hide();
    show();
    EXPECT_FALSE(showsPlaceholder());

    // Shown on a new day: the placeholder again until that day's history is in.
    page->hide();
    rig.clock.set(at(2025, 3, 13, 0, 1));
    rig.today.assign({});
    rig.deliver();
    show();
    EXPECT_TRUE(showsPlaceholder());
    rig.settle();
    EXPECT_FALSE(showsPlaceholder());
}

TEST_F(TrendsPageTest, EachChartKeepsItsOwnRangeAndPeriod) {
    show();
    rig.settle();
    const auto before = model->charts().value();

    choose(TrendChart::purpose, 2); // 1w
    EXPECT_EQ(chart(TrendChart::purpose).bars().chart().range, TrendRange::week);
    EXPECT_EQ(label(TrendChart::purpose), QStringLiteral("This week"));
    // The days after today are still being read: only this chart says so.
    EXPECT_TRUE(chart(TrendChart::purpose).bars().chart().isLoading);
    EXPECT_FALSE(showsPlaceholder());
    for (const TrendChart other : {TrendChart::mode, TrendChart::signals}) {
        EXPECT_EQ(model->charts().value().at(other), before.at(other));
        EXPECT_EQ(chart(other).rangePicker().chosen(), 1);
        EXPECT_EQ(label(other), QStringLiteral("Today"));
    }

    EXPECT_FALSE(canGoForward(TrendChart::purpose));
    chart(TrendChart::purpose).periodNavigator().back().click();
    EXPECT_EQ(label(TrendChart::purpose), QStringLiteral("Last week"));
    EXPECT_TRUE(canGoForward(TrendChart::purpose));
    EXPECT_FALSE(canGoForward(TrendChart::mode));
    chart(TrendChart::purpose).periodNavigator().forward().click();
    EXPECT_FALSE(canGoForward(TrendChart::purpose));

    // The hour range's bars are shares; the signals keep their 0 to 10 scale in any range.
    choose(TrendChart::mode, 0);
    EXPECT_EQ(chart(TrendChart::mode).bars().chart().range, TrendRange::hour);
    for (const int segment : {0, 1, 2, 3}) {
        choose(TrendChart::signals, segment);
        const LineChart& lines = chart(TrendChart::signals).lines().chart();
        EXPECT_EQ(lines.range, model->state(TrendChart::signals).range);
        EXPECT_EQ(lines.valueRange, (LineChart::ValueRange{0, 10}));
    }
    rig.settle();
    EXPECT_FALSE(chart(TrendChart::purpose).bars().chart().isLoading);
    EXPECT_EQ(chart(TrendChart::purpose).rangePicker().chosen(), 2);
}

TEST_F(TrendsPageTest, AfterAZoneChangeTheChartsAreDrawnInTheNewZone) {
    show();
    rig.settle();
    const Calendar tokyo("Asia/Tokyo");
    rig.history->setCalendar(tokyo);
    rig.today.assign(minutes(at(2025, 3, 12, 9), 31));
    rig.deliver();
    rig.settle();

    for (const TrendChart which : allTrendCharts) {
        SCOPED_TRACE(rawValue(which));
        const TrendChartState state = model->state(which);
        ASSERT_EQ(state.period.start, tokyo.startOfDay(rig.clock.now()));
        if (which == TrendChart::signals) {
            const LineChartView& lines = chart(which).lines();
            EXPECT_EQ(lines.scene(), lines.chart().scene(tokyo, DisplayLocale::current()));
        } else {
            const StackedBarChartView& bars = chart(which).bars();
            EXPECT_EQ(bars.scene(), bars.chart().scene(tokyo, DisplayLocale::current()));
        }
    }
}

TEST_F(TrendsPageTest, NoRecentActivityStillShowsEveryTile) {
    for (const Date day : {at(2025, 3, 10), at(2025, 3, 11)}) {
        rig.storeDay(day, minutes(day, 1, {.mode = Mode::absent}));
    }
    rig.today.assign({});
    show();
    rig.settle();

    const auto streaks = shownTiles(page->streaks());
    ASSERT_EQ(streaks.size(), 3U);
    EXPECT_EQ(streaks[0].value, "0 days");
    EXPECT_EQ(streaks[1].value, "0m");
    EXPECT_EQ(streaks[2].value, "0m");
    const auto bests = shownTiles(page->personalBests());
    ASSERT_FALSE(bests.empty());
    for (const StatTileModel& tile : bests) {
        EXPECT_EQ(tile.value, "—");
        EXPECT_EQ(tile.caption, "No data yet");
    }
    EXPECT_TRUE(shownTexts(page->recommendations())
                    .contains(QString::fromUtf8(RecommendationList::emptyText)));
}

} // namespace
} // namespace larkvale
