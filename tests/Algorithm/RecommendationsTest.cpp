#include "Algorithm/TrendsCalculator.h"
#include "AnalyticsFixtures.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using namespace fixtures;

// Dates are in `berlin`: 2024-03-04 is a Monday.

DayMinutes plannedDay(int dayOfMarch, int hour, const std::vector<MinutePlan>& plans) {
    return dayFrom(at(berlin, 2024, 3, dayOfMarch, hour), plans);
}

// `count` active days from Monday, March 4: an hour of typing at 09:00, nothing to
// recommend.
std::vector<DayMinutes> activeDays(int count) {
    std::vector<DayMinutes> days;
    for (int i = 0; i < count; ++i) {
        days.push_back(plannedDay(4 + i, 9, times(60, {.app = "Editor"})));
    }
    return days;
}

std::vector<DayMinutes> operator+(std::vector<DayMinutes> days, const DayMinutes& more) {
    days.push_back(more);
    return days;
}

// Switches between apps with the given names, one minute each.
std::vector<MinutePlan> appSwitches(std::initializer_list<const char*> names,
                                    const MinutePlan& plan) {
    std::vector<MinutePlan> plans;
    for (const char* name : names) {
        plans.push_back(plan);
        plans.back().app = name;
    }
    return plans;
}

const Recommendation takeBreaks = {"take-breaks", "Take breaks",
                                   "Your longest stretch without a break was 3.0 hours."};

TEST(TrendsCalculator, RecommendationRulesAndTheirThresholds) {
    const MinutePlan call = {.mode = Mode::talking, .purpose = Purpose::meet};
    const MinutePlan admin = {.mode = Mode::clicking, .purpose = Purpose::admin};
    const MinutePlan mail = {.mode = Mode::clicking, .purpose = Purpose::communicate};
    const MinutePlan chaotic = {.chaos = 0.75};
    const MinutePlan borderline = {.chaos = 0.5};
    const std::vector<MinutePlan> fiveAdminRuns =
        times(5, admin) + times(1, mail) + times(1, admin) + times(1, mail) + times(1, admin) +
        times(1, mail) + times(1, admin) + times(1, mail) + times(1, admin);
    const std::vector<MinutePlan> fourAdminRuns =
        times(1, admin) + times(1, mail) + times(1, admin) + times(1, mail) + times(1, admin) +
        times(1, mail) + times(1, admin);
    const struct {
        std::string name;
        std::vector<DayMinutes> days;
        std::vector<Recommendation> expected;
    } cases[] = {
        {"nothing to recommend", activeDays(5), {}},
        {"four active days give none, whatever the inactive days hold",
         activeDays(4) + plannedDay(11, 18, times(200, call)),
         {}},
        {"five active days: the rules read the inactive days too",
         activeDays(5) + plannedDay(11, 18, times(180, call)),
         {takeBreaks}},
        {"179 minutes without a break are fine",
         activeDays(5) + plannedDay(11, 18, times(179, call)),
         {}},
        {"30 call minutes in the one peak hour",
         activeDays(5) + plannedDay(11, 9, times(30, call)),
         {{"meetings-in-peak-hours", "Move meetings out of your peak hours",
           "30 minutes of calls fell inside 09:00, your most productive hours."}}},
        {"29 call minutes are too few", activeDays(5) + plannedDay(11, 9, times(29, call)), {}},
        {"two peak hours in ascending order",
         activeDays(5) + plannedDay(11, 14, times(2, {.intensity = 0.75})) +
             plannedDay(12, 9, times(20, call)) + plannedDay(12, 14, times(22, call)),
         {{"meetings-in-peak-hours", "Move meetings out of your peak hours",
           "42 minutes of calls fell inside 09:00 and 14:00, your most productive hours."}}},
        {"five admin runs in one day",
         activeDays(5) + plannedDay(11, 9, fiveAdminRuns),
         {{"batch-admin", "Batch admin",
           "Admin work was split into up to 5 separate stretches in one day. Try grouping it "
           "into a single block."}}},
        {"four runs on each of two days are not added up",
         activeDays(5) + plannedDay(11, 9, fourAdminRuns) + plannedDay(12, 9, fourAdminRuns),
         {}},
        {"the most frequent switches of the chaotic days",
         activeDays(5) +
             // Work switches; a minute without an application or a break purpose cuts them.
             plannedDay(11, 9,
                        appSwitches({"Slack", "Mail", "Slack", "Mail"}, chaotic) +
                            times(1, chaotic) +
                            appSwitches({"Notion", "Figma", "Notion"}, chaotic) +
                            times(1, chaotic) + appSwitches({"Zoom", "Figma", "Zoom"}, chaotic) +
                            appSwitches({"Atlas", "Beacon"}, {.mode = Mode::scrolling,
                                                              .purpose = Purpose::browse,
                                                              .chaos = 1})) +
             // Averaging exactly 0.5 is not chaotic, so these switches do not count.
             plannedDay(12, 9,
                        appSwitches({"Alpha", "Beta", "Alpha", "Beta", "Alpha"}, borderline)) +
             plannedDay(13, 9, times(1, {.chaos = 0.25}) + times(1, {.chaos = 1.0})),
         {{"fewer-context-switches", "Fewer context switches",
           "2 days averaged a chaos above 5.0 out of 10 across the day. Most frequent "
           "switches: Mail and Slack; Figma and Notion."}}},
        {"one chaotic day without switches",
         activeDays(5) + plannedDay(13, 9, times(1, {.chaos = 0.25}) + times(1, {.chaos = 1.0})),
         {{"fewer-context-switches", "Fewer context switches",
           "1 day averaged a chaos above 5.0 out of 10 across the day."}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrendsCalculator::recommendations(c.days, berlin), c.expected) << c.name;
    }
}

TEST_F(GermanLocaleTest, RecommendationsComeInTheirFixedOrderWithDecimalPoints) {
    const MinutePlan call = {.mode = Mode::talking, .purpose = Purpose::meet};
    const MinutePlan admin = {.purpose = Purpose::admin, .chaos = 0.75};
    const MinutePlan work = {.chaos = 0.75};
    const auto days = activeDays(5) + plannedDay(11, 9, times(200, call)) +
                      plannedDay(12, 12,
                                 times(1, admin) + times(1, work) + times(1, admin) +
                                     times(1, work) + times(1, admin) + times(1, work) +
                                     times(1, admin) + times(1, work) + times(1, admin));
    const auto found = TrendsCalculator::recommendations(days, berlin);
    std::vector<std::string> ids;
    for (const Recommendation& recommendation : found) {
        ids.push_back(recommendation.id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"meetings-in-peak-hours", "fewer-context-switches",
                                             "batch-admin", "take-breaks"}));
    EXPECT_EQ(found[1].detail, "1 day averaged a chaos above 5.0 out of 10 across the day.");
    EXPECT_EQ(found[3].detail, "Your longest stretch without a break was 3.3 hours.");
}

} // namespace
} // namespace larkvale
