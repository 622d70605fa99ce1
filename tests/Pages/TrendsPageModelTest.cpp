#include "Pages/TrendsPageModel.h"

#include "Algorithm/StreakCalculator.h"
#include "PageModelFixtures.h"
#include "Pages/BestsAndStreaksTiles.h"
#include "Pages/StatsPageModel.h"

#include <gtest/gtest.h>
#include <map>
#include <span>

namespace larkvale {
namespace {

using namespace page_models;

std::vector<Date> daysFrom(Date first, int count) {
    std::vector<Date> days;
    for (int i = 0; i < count; ++i) {
        days.push_back(*newYork().adding(CalendarUnit::day, i, first));
    }
    return days;
}

// The trends page over the rig's week.
class TrendsPageModelTest : public ::testing::Test {
protected:
    TrendsPageModelTest() {
        model = TrendsPageModel::create(rig.source(), rig.settings, rig.services());
        counted = model->personalBestTiles().changed.connect([this](const auto&) { ++bests; });
    }

    // Appears and lets the history come in.
    void appear() {
        model->pageDidAppear();
        rig.settle();
    }

    // Minutes per bar of a chart, summed.
    double barMinutes(TrendChart chart) const {
        double sum = 0;
        const TrendChartState state = model->state(chart);
        for (const ChartBucket& bar : *state.content.bars()) {
            sum += bar.totalAmount();
        }
        return sum;
    }

    PageModelRig rig;
    std::shared_ptr<TrendsPageModel> model;
    Connection counted;
    int bests = 0;
};

TEST_F(TrendsPageModelTest, BeforeTheFirstAppearanceEveryChartShowsAnEmptyToday) {
    rig.settle();
    for (const TrendChart chart : allTrendCharts) {
        SCOPED_TRACE(rawValue(chart));
        const TrendChartState state = model->state(chart);
        EXPECT_EQ(state.range, TrendRange::day);
        EXPECT_EQ(state.periodOffset, 0);
        EXPECT_EQ(state.period, dayOf(rig.clock.now()));
        EXPECT_EQ(state.periodLabel, "Today");
        EXPECT_FALSE(state.isLoading);
        EXPECT_FALSE(state.canGoForward());
    }
    // The hours before 15:00; the one starting now has no minute yet.
    EXPECT_EQ(model->state(TrendChart::mode).content.bars()->size(), 15U);
    EXPECT_EQ(barMinutes(TrendChart::mode), 0);
    EXPECT_EQ(model->state(TrendChart::signals).content.lines()->size(), 4U);
    EXPECT_TRUE(rig.reads.empty());
    EXPECT_FALSE(model->isLoadingHistory().value());
    EXPECT_TRUE(model->streakTiles().value().empty());
}

TEST_F(TrendsPageModelTest, TheFirstAppearanceReadsThirtyDaysThenFillsThePage) {
    model->pageDidAppear();
    EXPECT_TRUE(model->isLoadingHistory().value());
    EXPECT_EQ(barMinutes(TrendChart::mode), 0); // nothing computed before the history is in
    // A second appearance while it is read starts no other read.
    model->pageDidDisappear();
    model->pageDidAppear();
    rig.settle();

    ASSERT_EQ(rig.readDays().size(), 1U);
    EXPECT_EQ(rig.readDays()[0], daysFrom(at(2025, 2, 10), 30));
    EXPECT_FALSE(model->isLoadingHistory().value());
    EXPECT_EQ(barMinutes(TrendChart::mode), 30);
    EXPECT_EQ(barMinutes(TrendChart::purpose), 30);
    ASSERT_EQ(model->streakTiles().value().size(), 3U);
    EXPECT_EQ(model->streakTiles().value()[0].id, "active-day-streak");
    EXPECT_EQ(model->personalBestTiles().value().size(), 6U);
    EXPECT_EQ(bests, 1);

    // A past week reads nothing more: the history's days are kept.
    model->setRange(TrendRange::week, TrendChart::mode);
    model->goBack(TrendChart::mode);
    EXPECT_FALSE(model->state(TrendChart::mode).isLoading);
    EXPECT_EQ(barMinutes(TrendChart::mode), 0);
    model->goForward(TrendChart::mode);
    EXPECT_EQ(barMinutes(TrendChart::mode), 30 + 60 + 90);
}

TEST_F(TrendsPageModelTest, ADayTwoChartsAskForIsReadOnceAndDaysAheadCountUntilRead) {
    appear();
    // The week runs to Saturday: the three days after today are read once, as empty days.
    model->setRange(TrendRange::week, TrendChart::mode);
    model->setRange(TrendRange::week, TrendChart::purpose);
    EXPECT_TRUE(model->state(TrendChart::mode).isLoading);
    EXPECT_TRUE(model->state(TrendChart::purpose).isLoading);
    EXPECT_EQ(model->state(TrendChart::signals).range, TrendRange::day); // left alone
    rig.settle();
    EXPECT_EQ(rig.readDays().size(), 2U);
    EXPECT_EQ(rig.readDays()[1], daysFrom(at(2025, 3, 13), 3));
    EXPECT_FALSE(model->state(TrendChart::mode).isLoading);
    EXPECT_FALSE(model->state(TrendChart::purpose).isLoading);
    EXPECT_EQ(model->state(TrendChart::mode).content.bars()->size(), 4U); // up to today

    // The same range again changes and reads nothing.
    model->setRange(TrendRange::week, TrendChart::mode);
    EXPECT_EQ(rig.background.queuedCount(), 0U);
}

TEST_F(TrendsPageModelTest, PeriodsMoveBackAndForwardButNeverPastNow) {
    appear();
    model->goForward(TrendChart::signals);
    EXPECT_EQ(model->state(TrendChart::signals).periodOffset, 0);
    model->setRange(TrendRange::week, TrendChart::signals);
    model->goBack(TrendChart::signals);
    model->goBack(TrendChart::signals);
    model->goForward(TrendChart::signals);
    const TrendChartState last = model->state(TrendChart::signals);
    EXPECT_EQ(last.periodOffset, -1);
    EXPECT_TRUE(last.canGoForward());
    EXPECT_EQ(last.periodLabel, "Last week");
    EXPECT_EQ(last.period, (DateInterval{at(2025, 3, 2), at(2025, 3, 9)}));
    // Its days came with the history; only this week's days ahead were read.
    EXPECT_FALSE(last.isLoading);
    EXPECT_EQ(last.content.lines()->at(0).points.size(), 7U);
    rig.settle();
    EXPECT_EQ(rig.readDays(), (std::vector<std::vector<Date>>{daysFrom(at(2025, 2, 10), 30),
                                                              daysFrom(at(2025, 3, 13), 3)}));

    model->setRange(TrendRange::day, TrendChart::signals);
    EXPECT_EQ(model->state(TrendChart::signals).periodOffset, 0);
}

TEST_F(TrendsPageModelTest, AHiddenPageOnlyMarksItselfStale) {
    appear();
    model->pageDidDisappear();
    const int before = bests;
    rig.today.assign(minutes(at(2025, 3, 12, 9), 31));
    rig.settle();
    EXPECT_EQ(bests, before);
    EXPECT_EQ(barMinutes(TrendChart::mode), 30);

    model->pageDidAppear();
    EXPECT_EQ(barMinutes(TrendChart::mode), 31);
    EXPECT_EQ(rig.reads.size(), 1U);

    // Visible, today's minutes move the charts at once.
    rig.today.assign(minutes(at(2025, 3, 12, 9), 32));
    rig.deliver();
    EXPECT_EQ(barMinutes(TrendChart::mode), 32);
}

TEST_F(TrendsPageModelTest, AHistoryReadRunningWhenThePageDisappearsIsKept) {
    model->pageDidAppear();
    model->pageDidDisappear();
    rig.settle();
    EXPECT_FALSE(model->isLoadingHistory().value());
    EXPECT_EQ(barMinutes(TrendChart::mode), 0); // waits for the next appearance
    model->pageDidAppear();
    EXPECT_EQ(barMinutes(TrendChart::mode), 30);
    EXPECT_EQ(rig.reads.size(), 1U);
}

TEST_F(TrendsPageModelTest, ANewDayReadsTheHistoryOfThatDay) {
    appear();
    rig.storeDay(at(2025, 3, 12), minutes(at(2025, 3, 12, 9), 45));
    rig.clock.set(at(2025, 3, 13, 0, 1));
    rig.today.assign({});
    rig.deliver();
    EXPECT_TRUE(model->isLoadingHistory().value());
    // Asked again while it is read, nothing more starts.
    model->pageDidAppear();
    rig.settle();
    ASSERT_EQ(rig.readDays().size(), 2U);
    EXPECT_EQ(rig.readDays()[1], daysFrom(at(2025, 2, 11), 30));
    EXPECT_EQ(model->state(TrendChart::mode).periodLabel, "Today");
    model->goBack(TrendChart::mode);
    EXPECT_EQ(barMinutes(TrendChart::mode), 45);
}

TEST_F(TrendsPageModelTest, ABlockedTermDropsTheHistoryBeingReadAndReadsItAgain) {
    appear();
    model->setRange(TrendRange::week, TrendChart::mode);
    rig.storeDay(at(2025, 3, 11), minutes(at(2025, 3, 11, 9), 5));
    AppSettings blocked;
    blocked.blocklistTerms = {"Editor"};
    rig.setSettings(blocked);
    rig.deliver();
    EXPECT_TRUE(model->isLoadingHistory().value());
    rig.settle();
    // The week's read of the days ahead was dropped; the history and they were read again.
    EXPECT_EQ(rig.readDays().size(), 4U);
    EXPECT_FALSE(model->state(TrendChart::mode).isLoading);
    EXPECT_EQ(barMinutes(TrendChart::mode), 30 + 60 + 5);
}

TEST_F(TrendsPageModelTest, TheLongestStreakTodayIsTheEarliestOfEquallyLongOnes) {
    std::vector<DerivedMinute> day = minutes(at(2025, 3, 12, 9), 20, {.lockedIn = 0.9});
    day.push_back(minute(at(2025, 3, 12, 9, 20), {.mode = Mode::idle}));
    for (const auto& m : minutes(at(2025, 3, 12, 9, 21), 20, {.lockedIn = 0.9})) {
        day.push_back(m);
    }
    day.push_back(minute(at(2025, 3, 12, 9, 41), {.mode = Mode::idle}));
    const auto streaks = StreakCalculator::lockedInStreaks(day);
    ASSERT_EQ(streaks.size(), 2U);
    ASSERT_EQ(streaks[0].minutes(), streaks[1].minutes());

    rig.today.assign(day);
    rig.deliver();
    appear();
    EXPECT_EQ(model->streakTiles().value()[2],
              BestsAndStreaksTiles::longestLockedInStreakTodayTile(streaks[0], newYork()));
}

TEST_F(TrendsPageModelTest, PagesOfOneSourceReadAndHoldEachPastDayOnce) {
    DerivedDaySource source = rig.source();
    std::map<Date, std::span<const DerivedMinute>> given;
    source.read = [&given, read = source.read](std::span<const DateInterval> days, Date now) {
        auto answer = read(days, now);
        for (const DayMinutes& day : answer) {
            given.emplace(day.day, day.minutes);
        }
        return answer;
    };
    const auto trends = TrendsPageModel::create(source, rig.settings, rig.services());
    const auto stats = StatsPageModel::create(source, rig.settings, rig.services());
    trends->pageDidAppear();
    rig.settle();

    // The stats page finds the week in what the trends page read, the very same lists.
    stats->pageDidAppear();
    stats->setRange(TrendRange::week);
    EXPECT_FALSE(stats->isLoading().value());
    EXPECT_EQ(stats->sections().value().time.at(0).value, "3h"); // 30 + 60 + 90
    EXPECT_EQ(rig.reads.size(), 1U);
    // Kept as read, not copied.
    EXPECT_EQ(source.pastDays->find(at(2025, 3, 10)).span().data(),
              given.at(at(2025, 3, 10)).data());

    // February's first days, asked for by both pages while one read runs: read once, and
    // the page that did not read them is told when they are in.
    stats->setRange(TrendRange::month);
    stats->goBack();
    trends->setRange(TrendRange::month, TrendChart::mode);
    trends->goBack(TrendChart::mode);
    EXPECT_TRUE(trends->state(TrendChart::mode).isLoading);
    rig.settle();
    // The trends page read only March's days ahead of today itself.
    EXPECT_EQ(rig.readDays(), (std::vector<std::vector<Date>>{daysFrom(at(2025, 2, 10), 30),
                                                              daysFrom(at(2025, 2, 1), 9),
                                                              daysFrom(at(2025, 3, 13), 19)}));
    EXPECT_FALSE(stats->isLoading().value());
    EXPECT_FALSE(trends->state(TrendChart::mode).isLoading);
}

TEST_F(TrendsPageModelTest, TheRangeBindingFollowsItsChart) {
    Binding<TrendRange> binding = model->rangeBinding(TrendChart::purpose);
    binding.set(TrendRange::hour);
    EXPECT_EQ(model->state(TrendChart::purpose).range, TrendRange::hour);
    EXPECT_EQ(model->state(TrendChart::mode).range, TrendRange::day);
    EXPECT_EQ(binding.get(), TrendRange::hour);
    model.reset();
    EXPECT_EQ(binding.get(), TrendRange::day);
    rig.settle();
}

} // namespace
} // namespace larkvale
