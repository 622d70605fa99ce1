// The account offer: the pure rule over lists of minutes, and the model over the real
// connection, settings and session-minute log, with its counts held until the test runs them.

#include "Pages/AccountUpsell.h"

#include "Pages/AccountUpsellModel.h"
#include "Platform/Testing/QueuedBackgroundTasks.h"
#include "Storage/SettingsController.h"
#include "Storage/SettingsFile.h"
#include "Sync/SyncFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace larkvale {
namespace {

const Calendar& utcCalendar() {
    static const Calendar calendar = Calendar::utc();
    return calendar;
}

Date day(int number, int minute = 0) {
    // Day 0 is 2023-11-01, 00:00 UTC.
    return dateFromUnixSeconds(1'698'796'800.0 + number * 86'400.0 + minute * 60.0);
}

// `count` minutes from `first`, one a minute.
std::vector<SessionMinute> minutesFrom(Date first, int count, std::uint8_t session = 1) {
    std::vector<SessionMinute> minutes;
    for (int i = 0; i < count; ++i) {
        Uuid::Bytes bytes{};
        bytes[15] = session;
        minutes.emplace_back(Uuid(bytes), first + std::chrono::minutes(i), "UTC", "device-1");
    }
    return minutes;
}

std::vector<SessionMinute> joined(std::vector<std::vector<SessionMinute>> parts) {
    std::vector<SessionMinute> all;
    for (auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

TEST(AccountUpsellUsageRule, CountsDistinctMinutesAndDaysWithAnHourOfThem) {
    const struct {
        const char* name;
        std::vector<SessionMinute> minutes;
        Date since;
        AccountUpsellUsage usage;
    } cases[] = {
        {"two full days",
         joined({minutesFrom(day(0), 300), minutesFrom(day(1), 60)}),
         AccountUpsell::distantPast,
         {360, 2}},
        {"a minute of two sessions counts once",
         joined({minutesFrom(day(0), 60, 1), minutesFrom(day(0), 60, 2)}),
         AccountUpsell::distantPast,
         {60, 1}},
        {"59 minutes make no active day but count",
         joined({minutesFrom(day(0), 59), minutesFrom(day(1), 61)}),
         AccountUpsell::distantPast,
         {120, 1}},
        {"minutes before the start are left out, one at it counts",
         joined({minutesFrom(day(0), 120), minutesFrom(day(1), 60)}),
         day(0, 119),
         {61, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AccountUpsell::usage(c.minutes, c.since, utcCalendar()), c.usage) << c.name;
    }
    // 23:00 to 00:59 UTC: two days of an hour in UTC, one day of two hours in Berlin.
    const auto lateEvening = minutesFrom(day(0, 23 * 60), 120);
    EXPECT_EQ(AccountUpsell::usage(lateEvening, AccountUpsell::distantPast, utcCalendar()),
              (AccountUpsellUsage{120, 2}));
    EXPECT_EQ(
        AccountUpsell::usage(lateEvening, AccountUpsell::distantPast, Calendar("Europe/Berlin")),
        (AccountUpsellUsage{120, 1}));
}

TEST(AccountUpsellShowRule, NeedsTheThresholdOfItsCountingStartAndASignedOutUser) {
    AppSettings fresh;
    AppSettings dismissed;
    dismissed.accountUpsellDismissedAt = day(3);
    AppSettings optedOut;
    optedOut.hasOptedOutOfAccountUpsell = true;
    const struct {
        const char* name;
        bool isSignedIn;
        const AppSettings& settings;
        AccountUpsellUsage usage;
        bool shows;
    } cases[] = {
        {"first threshold met", false, fresh, {360, 2}, true},
        {"359 minutes", false, fresh, {359, 5}, false},
        {"one active day", false, fresh, {400, 1}, false},
        {"signed in", true, fresh, {9000, 30}, false},
        {"opted out", false, optedOut, {9000, 30}, false},
        {"after a dismissal the first threshold is not enough",
         false,
         dismissed,
         {5999, 30},
         false},
        {"after a dismissal, 20 days", false, dismissed, {6000, 20}, false},
        {"after a dismissal, both met", false, dismissed, {6000, 21}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AccountUpsell::shouldShow(c.isSignedIn, c.settings, c.usage), c.shows) << c.name;
    }
    EXPECT_EQ(AccountUpsell::countingStart(dismissed), day(3));
    EXPECT_EQ(AccountUpsell::countingStart(fresh), AccountUpsell::distantPast);
}

class AccountUpsellModelTest : public SyncFixture {
protected:
    AccountUpsellModelTest() { clock.set(day(5)); }

    void makeModel(bool signedIn) {
        makeSync(signedIn);
        model = AccountUpsellModel::create(*connection, settings, minutes, utcCalendar(),
                                           {mainQueue, counts, clock});
    }

    // Two days of use, enough for the first offer.
    void useTwoDays() {
        for (const auto& minute : joined({minutesFrom(day(1), 200), minutesFrom(day(2), 200)})) {
            minutes.append(minute);
        }
    }

    // Runs the counts started so far and takes their results.
    void finishCounts() {
        counts.runAll();
        mainQueue.runPending();
    }

    SettingsFile settingsFile{storage.path(), reporter};
    SettingsController settings{settingsFile, mainQueue};
    QueuedBackgroundTasks counts;
    std::shared_ptr<AccountUpsellModel> model;
};

TEST_F(AccountUpsellModelTest, ShowsAfterEnoughUseAndHidesAtOnceOnSignIn) {
    useTwoDays();
    makeModel(false);
    EXPECT_EQ(counts.queuedCount(), 0U) << "the first check comes on a later turn";
    mainQueue.runPending();
    EXPECT_TRUE(model->isCounting());
    model->recheck();
    EXPECT_EQ(counts.queuedCount(), 1U) << "one count at a time";
    finishCounts();
    EXPECT_TRUE(model->isShowing().value());
    model->recheck();
    EXPECT_EQ(counts.queuedCount(), 0U) << "a showing banner is not counted again";

    signIn();
    EXPECT_FALSE(model->isShowing().value());
    EXPECT_EQ(counts.queuedCount(), 0U);

    connection->signOut();
    mainQueue.runPending();
    EXPECT_EQ(counts.queuedCount(), 1U) << "signing out counts again";
    finishCounts();
    EXPECT_TRUE(model->isShowing().value());

    model->optOut();
    EXPECT_FALSE(model->isShowing().value());
    mainQueue.advance(Seconds(0.3));
    EXPECT_TRUE(settingsFile.load().hasOptedOutOfAccountUpsell);
    mainQueue.advance(AccountUpsellModel::recheckInterval);
    EXPECT_EQ(counts.queuedCount(), 0U) << "opted out, nothing is counted";
    EXPECT_FALSE(model->isShowing().value());
}

TEST_F(AccountUpsellModelTest, ADismissalDuringACountDropsItsResultAndCountsFromTheDismissal) {
    useTwoDays();
    makeModel(false);
    mainQueue.runPending();
    ASSERT_TRUE(model->isCounting());

    model->dismiss();
    mainQueue.runPending();
    EXPECT_EQ(settings.settings().value().accountUpsellDismissedAt, day(5));
    EXPECT_EQ(counts.queuedCount(), 1U) << "the settings change finds the count running";

    // The first count, from the distant past, would show the banner.
    counts.runNext();
    mainQueue.runPending();
    EXPECT_FALSE(model->isShowing().value()) << "its result was dropped";
    EXPECT_TRUE(model->isCounting()) << "and a count from the dismissal began";
    finishCounts();
    EXPECT_FALSE(model->isShowing().value()) << "nothing used since the dismissal";
    EXPECT_FALSE(model->isCounting());
}

TEST_F(AccountUpsellModelTest, TheHourlyCheckShowsTheBannerOnceTheUseIsThere) {
    makeModel(false);
    mainQueue.runPending();
    finishCounts();
    EXPECT_FALSE(model->isShowing().value());

    useTwoDays();
    mainQueue.advance(AccountUpsellModel::recheckInterval - Seconds(1));
    EXPECT_EQ(counts.queuedCount(), 0U);
    mainQueue.advance(Seconds(1));
    finishCounts();
    EXPECT_TRUE(model->isShowing().value());
}

TEST_F(AccountUpsellModelTest, AClockBeforeTheDismissalCountsNothing) {
    useTwoDays();
    AppSettings dismissed;
    dismissed.accountUpsellDismissedAt = day(9);
    settings.setSettings(dismissed);
    makeModel(false);
    mainQueue.runPending();
    finishCounts();
    EXPECT_FALSE(model->isShowing().value());
    EXPECT_FALSE(model->isCounting());
}

} // namespace
} // namespace larkvale
