// The stats page over the real storage files in a temporary directory and the real day
// derivation, its reads on a real background thread.

#include "Pages/StatsPageModel.h"
#include "Pages/Support/DayDerivation.h"
#include "PagesSupport/TestRows.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Platform/Testing/ThreadBackgroundTasks.h"
#include "Support/StorageDirectory.h"

#include <gtest/gtest.h>
#include <memory>

namespace larkvale {
namespace {

using namespace testing_rows;

class PagesOnFilesTest : public ::testing::Test, protected Support::StorageDirectory {
protected:
    PagesOnFilesTest()
        : StorageDirectory(berlin(), [this](std::string_view message, auto, auto) {
              logFailures.emplace_back(message);
          }) {}

    // A session of `count` typing minutes from `start`, in both logs.
    void work(Date start, int count) {
        const Event session = rows.sessionStart(start);
        eventLog.append(session);
        for (int i = 0; i < count; ++i) {
            minuteLog.append(Rows::typing(session, start + std::chrono::minutes(i)));
        }
        eventLog.append(rows.sessionEnd(session, start + std::chrono::minutes(count)));
    }

    void settle() {
        do {
            background.waitUntilIdle();
        } while (mainQueue.runPending() > 0);
    }

    std::vector<std::string> logFailures;
    std::shared_ptr<DayDerivation> history = std::make_shared<DayDerivation>(
        eventLog, minuteLog, dayFiles, overrides, [] { return AppSettings(); }, berlin());
    ListPublisher<DerivedMinute> today;
    Publisher<AppSettings> settings;
    ManualClock clock;
    ManualMainQueue mainQueue{clock};
    ThreadBackgroundTasks background{1};
    Rows rows;
    const DateInterval monday = testing_rows::monday();
    const DateInterval sunday = dayOf(monday.start - std::chrono::hours(12));
    const DateInterval tuesday = dayOf(monday.end);
    const DateInterval wednesday = dayOf(tuesday.end);
};

TEST_F(PagesOnFilesTest, StoredDaysAreReusedAndMissingDaysDerivedAndStored) {
    work(plus(monday.start, 9), 60);
    work(plus(tuesday.start, 9), 90);
    work(plus(wednesday.start, 9), 15);
    // An earlier run stored Monday at 09:30; the day file wins over the logs while current.
    dayFiles.save(history->minutes(monday, plus(monday.start, 9, 30)), monday.start);
    ASSERT_TRUE(dayFiles.minutes(tuesday.start).empty());

    clock.set(plus(wednesday.start, 12));
    today.assign(history->minutes(wednesday, clock.now()));
    auto model = StatsPageModel::create({today, history}, settings, {mainQueue, background, clock});
    model->pageDidAppear();
    model->setRange(TrendRange::week); // Sunday to Wednesday in Berlin's calendar here
    EXPECT_TRUE(model->isLoading().value());
    settle();

    EXPECT_FALSE(model->isLoading().value());
    const StatsSections& sections = model->sections().value();
    EXPECT_EQ(sections.time.at(0).value, "2h 15m"); // 30 stored + 90 derived + 15 today
    ASSERT_EQ(sections.apps.size(), 1U);
    EXPECT_EQ(sections.apps[0].label, editor);
    // Tuesday was derived from the logs and stored; Monday kept as it was.
    const auto storedTuesday = dayFiles.minutes(tuesday.start);
    ASSERT_EQ(storedTuesday.size(), 24U * 60);
    EXPECT_EQ(storedTuesday.at(9 * 60).mode, Mode::typing);
    EXPECT_EQ(dayFiles.minutes(monday.start).size(), 9U * 60 + 30);
    EXPECT_TRUE(logFailures.empty());
}

} // namespace
} // namespace larkvale
