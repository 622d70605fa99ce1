#include "Pages/StatsPageModel.h"

#include "PageModelFixtures.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

using namespace page_models;

// The stats page over the rig's week.
class StatsPageModelTest : public ::testing::Test {
protected:
    StatsPageModelTest() {
        model = StatsPageModel::create(rig.source(), rig.settings, rig.services());
        recomputed = model->sections().changed.connect([this](const auto&) { ++recomputes; });
    }

    std::string presentMinutes() const { return model->sections().value().time.at(0).value; }

    PageModelRig rig;
    std::shared_ptr<StatsPageModel> model;
    Connection recomputed;
    int recomputes = 0;
};

TEST_F(StatsPageModelTest, ComputesNothingUntilThePageFirstAppears) {
    rig.settle();
    EXPECT_TRUE(model->isLoading().value());
    EXPECT_EQ(model->sections().value(), StatsSections::empty());
    EXPECT_EQ(model->periodLabel().value(), "");

    // Today alone: nothing to read.
    model->pageDidAppear();
    EXPECT_FALSE(model->isLoading().value());
    EXPECT_EQ(model->periodLabel().value(), "Today");
    EXPECT_EQ(presentMinutes(), "30m");
    EXPECT_EQ(model->rhythm().value().size(), 24U);
    EXPECT_EQ(rig.background.queuedCount(), 0U);

    // Appearing again with nothing changed does not recompute.
    model->pageDidDisappear();
    model->pageDidAppear();
    EXPECT_EQ(recomputes, 1);
}

TEST_F(StatsPageModelTest, AWeekShowsWhatIsReadAndReadsEachPastDayOnce) {
    model->pageDidAppear();
    model->setRange(TrendRange::week);
    // Sunday to Wednesday; Thursday on are not part of it.
    EXPECT_EQ(rig.background.queuedCount(), 1U);
    EXPECT_TRUE(model->isLoading().value());
    EXPECT_EQ(model->periodLabel().value(), "This week");
    EXPECT_EQ(presentMinutes(), "30m"); // today while the rest is read

    // Asking again while the read runs reads nothing more.
    model->setRange(TrendRange::month);
    model->setRange(TrendRange::week);
    rig.settle();
    EXPECT_EQ(rig.readDays(),
              (std::vector<std::vector<Date>>{{at(2025, 3, 9), at(2025, 3, 10), at(2025, 3, 11)},
                                              // The month's other days; the week's were being read.
                                              {at(2025, 3, 1), at(2025, 3, 2), at(2025, 3, 3),
                                               at(2025, 3, 4), at(2025, 3, 5), at(2025, 3, 6),
                                               at(2025, 3, 7), at(2025, 3, 8)}}));
    EXPECT_FALSE(model->isLoading().value());
    EXPECT_EQ(presentMinutes(), "3h"); // 30 + 60 + 90

    // Days read are kept: the month and the week again read nothing.
    model->setRange(TrendRange::month);
    model->setRange(TrendRange::week);
    EXPECT_FALSE(model->isLoading().value());
    EXPECT_EQ(rig.background.queuedCount(), 0U);
}

TEST_F(StatsPageModelTest, AReadFinishingAfterTheUserMovedOnIsKept) {
    model->pageDidAppear();
    model->goBack(); // yesterday
    EXPECT_EQ(model->periodLabel().value(), "Yesterday");
    EXPECT_TRUE(model->canGoForward());
    model->goForward();
    EXPECT_EQ(model->periodOffset().value(), 0);
    EXPECT_FALSE(model->isLoading().value());
    const int before = recomputes;
    rig.settle(); // yesterday arrives while today is shown
    EXPECT_EQ(presentMinutes(), "30m");
    EXPECT_EQ(recomputes, before); // the period shown did not change

    model->goBack();
    EXPECT_FALSE(model->isLoading().value());
    EXPECT_EQ(presentMinutes(), "1h 30m");
    EXPECT_EQ(rig.reads.size(), 1U);

    // Forward at the current period does nothing; the same range keeps the offset.
    model->goForward();
    model->goForward();
    EXPECT_EQ(model->periodOffset().value(), 0);
    model->goBack();
    model->setRange(TrendRange::day);
    EXPECT_EQ(model->periodOffset().value(), -1);
    model->setRange(TrendRange::week);
    EXPECT_EQ(model->periodOffset().value(), 0);
}

TEST_F(StatsPageModelTest, AHiddenPageRecomputesOnceWhenItAppears) {
    model->pageDidAppear();
    model->setRange(TrendRange::week);
    model->pageDidDisappear();
    const int before = recomputes;

    rig.settle(); // the week's days arrive
    rig.today.assign(minutes(at(2025, 3, 12, 9), 31));
    rig.today.assign(minutes(at(2025, 3, 12, 9), 32));
    rig.deliver();
    EXPECT_EQ(recomputes, before);
    EXPECT_TRUE(model->isLoading().value());

    model->pageDidAppear();
    EXPECT_EQ(recomputes, before + 1);
    EXPECT_FALSE(model->isLoading().value());
    EXPECT_EQ(presentMinutes(), "3h 2m");

    // While visible, today's minutes recompute at once (on the next turn of the main queue).
    rig.today.assign(minutes(at(2025, 3, 12, 9), 33));
    EXPECT_EQ(recomputes, before + 1);
    rig.deliver();
    EXPECT_EQ(presentMinutes(), "3h 3m");
}

TEST_F(StatsPageModelTest, AfterMidnightTheDayThatEndedIsReadAsAPastDay) {
    model->pageDidAppear();
    model->setRange(TrendRange::week);
    rig.settle();
    // The coordinator stores the ended day and begins Thursday empty.
    rig.storeDay(at(2025, 3, 12), minutes(at(2025, 3, 12, 9), 45));
    rig.clock.set(at(2025, 3, 13, 0, 1));
    rig.today.assign({});
    rig.deliver();
    EXPECT_TRUE(model->isLoading().value());
    rig.settle();
    EXPECT_EQ(rig.readDays().back(), (std::vector<Date>{at(2025, 3, 12)}));
    EXPECT_EQ(presentMinutes(), "3h 15m"); // 60 + 90 + 45
}

TEST_F(StatsPageModelTest, ABlockedTermForgetsThePastDaysRead) {
    model->pageDidAppear();
    model->setRange(TrendRange::week);
    rig.settle();
    EXPECT_EQ(presentMinutes(), "3h");

    // Monday was purged: its stored day holds less now. A read under way is dropped.
    model->goBack();
    rig.storeDay(at(2025, 3, 10), minutes(at(2025, 3, 10, 9), 10));
    AppSettings blocked;
    blocked.blocklistTerms = {"Editor"};
    rig.setSettings(blocked);
    rig.deliver();
    EXPECT_TRUE(model->isLoading().value());
    rig.settle();
    model->goForward();
    rig.settle();
    EXPECT_EQ(rig.readDays().size(), 4U); // the dropped read of last week, then both anew
    EXPECT_FALSE(model->isLoading().value());
    EXPECT_EQ(presentMinutes(), "2h 10m"); // 30 + 10 + 90

    // A change that leaves the blocklist as it was forgets nothing.
    blocked.idleMinutes = 7;
    blocked.blocklistTerms = {" editor "};
    rig.setSettings(blocked);
    rig.settle();
    EXPECT_EQ(rig.readDays().size(), 4U);
}

TEST_F(StatsPageModelTest, TheRangeBindingReadsAndWritesTheRange) {
    Binding<TrendRange> binding = model->rangeBinding();
    EXPECT_EQ(binding.get(), TrendRange::day);
    binding.set(TrendRange::month);
    EXPECT_EQ(model->range().value(), TrendRange::month);
    EXPECT_EQ(binding.get(), TrendRange::month);
    EXPECT_EQ(StatsPageModel::ranges,
              (std::array{TrendRange::day, TrendRange::week, TrendRange::month}));

    model.reset();
    EXPECT_EQ(binding.get(), TrendRange::day);
    binding.set(TrendRange::week); // dropped
    rig.settle();
}

} // namespace
} // namespace larkvale
