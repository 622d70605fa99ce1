#include "Storage/SettingsController.h"

#include "Core/Testing/InMemorySettingsStore.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "ReportLog.h"
#include "Storage/SettingsFile.h"
#include "Support/TemporaryDirectory.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace larkvale {
namespace {

using namespace std::chrono_literals;

AppSettings withTerms(std::vector<std::string> terms) {
    AppSettings settings;
    settings.blocklistTerms = std::move(terms);
    return settings;
}

class SettingsControllerTest : public ::testing::Test {
protected:
    ManualClock clock{dateFromUnixSeconds(1717236000)};
    ManualMainQueue mainQueue{clock};
};

TEST_F(SettingsControllerTest, EachOperationFollowsItsRules) {
    const auto edited = [](const AppSettings& start,
                           const std::function<void(AppSettings&)>& edit) {
        AppSettings settings = start;
        edit(settings);
        return settings;
    };
    const AppSettings fooBar = withTerms({"foo", "Bar"});
    const Date dismissal = dateFromUnixSeconds(1717243512);
    const struct {
        const char* name;
        AppSettings start;
        std::function<void(SettingsController&)> operation;
        AppSettings expected;
        int notifications;
    } cases[] = {
        {"blank term", fooBar, [](auto& c) { c.addBlocklistTerm(" \t\n"); }, fooBar, 0},
        {"listed in another case", fooBar, [](auto& c) { c.addBlocklistTerm("BAR "); }, fooBar, 0},
        {"listed decomposed", withTerms({"Caf\u00e9"}),
         [](auto& c) { c.addBlocklistTerm("cafe\u0301"); }, withTerms({"Caf\u00e9"}), 0},
        {"new term", fooBar, [](auto& c) { c.addBlocklistTerm(" baz\n"); },
         withTerms({"foo", "Bar", "baz"}), 1},
        {"remove every case", withTerms({"foo", "Bar", "FOO", "fOo"}),
         [](auto& c) { c.removeBlocklistTerm(" FOO"); }, withTerms({"Bar"}), 1},
        {"remove unlisted", fooBar, [](auto& c) { c.removeBlocklistTerm("baz"); }, fooBar, 1},
        {"idle below",
         {},
         [](auto& c) { c.setIdleMinutes(0); },
         edited({}, [](auto& s) { s.idleMinutes = 1; }),
         1},
        {"idle above",
         {},
         [](auto& c) { c.setIdleMinutes(500); },
         edited({}, [](auto& s) { s.idleMinutes = 120; }),
         1},
        {"idle within",
         {},
         [](auto& c) { c.setIdleMinutes(45); },
         edited({}, [](auto& s) { s.idleMinutes = 45; }),
         1},
        {"sessions stay on",
         {},
         [](auto& c) { c.setEventTypeEnabled(EventType::sessions, false); },
         {},
         0},
        {"video off",
         {},
         [](auto& c) { c.setEventTypeEnabled(EventType::video, false); },
         edited({}, [](auto& s) { s.disabledEventTypes = {EventType::video}; }),
         1},
        {"video on",
         edited({}, [](auto& s) { s.disabledEventTypes = {EventType::video}; }),
         [](auto& c) { c.setEventTypeEnabled(EventType::video, true); },
         {},
         1},
        {"input activity stays on",
         {},
         [](auto& c) { c.setContextMetricEnabled(ContextMetric::inputActivity, false); },
         {},
         0},
        {"clicks off",
         {},
         [](auto& c) { c.setContextMetricEnabled(ContextMetric::clicks, false); },
         edited({}, [](auto& s) { s.disabledContextMetrics = {ContextMetric::clicks}; }),
         1},
        {"clicks on",
         edited({}, [](auto& s) { s.disabledContextMetrics = {ContextMetric::clicks}; }),
         [](auto& c) { c.setContextMetricEnabled(ContextMetric::clicks, true); },
         {},
         1},
        {"preview seen",
         {},
         [](auto& c) { c.markPastDayPreviewSeen(); },
         edited({}, [](auto& s) { s.hasSeenPastDayPreview = true; }),
         1},
        {"upsell dismissed",
         {},
         [&](auto& c) { c.dismissAccountUpsell(dismissal); },
         edited({}, [&](auto& s) { s.accountUpsellDismissedAt = dismissal; }),
         1},
        {"upsell opted out",
         {},
         [](auto& c) { c.optOutOfAccountUpsell(); },
         edited({}, [](auto& s) { s.hasOptedOutOfAccountUpsell = true; }),
         1},
    };
    for (const auto& c : cases) {
        InMemorySettingsStore store(c.start);
        SettingsController controller(store, mainQueue);
        int notifications = 0;
        const auto connection =
            controller.settings().changed.connect([&](const AppSettings&) { ++notifications; });
        c.operation(controller);
        EXPECT_EQ(controller.settings().value(), c.expected) << c.name;
        EXPECT_EQ(controller.settingsProvider()(), c.expected) << c.name;
        EXPECT_EQ(notifications, c.notifications) << c.name;
        mainQueue.advance(1s);
        EXPECT_EQ(store.saveCount(), c.expected == c.start ? 0u : 1u)
            << c.name << ": only a change is saved";
    }
}

TEST_F(SettingsControllerTest, ABurstOfChangesIsOneSaveAfterTheLast) {
    InMemorySettingsStore store;
    SettingsController controller(store, mainQueue);
    controller.addBlocklistTerm("bank");
    mainQueue.advance(0.1s);
    controller.setIdleMinutes(10);
    mainQueue.advance(0.29s);
    EXPECT_EQ(store.saveCount(), 0u) << "the first change's delay was restarted";
    mainQueue.advance(0.01s);
    ASSERT_EQ(store.saveCount(), 1u);
    AppSettings both = withTerms({"bank"});
    both.idleMinutes = 10;
    EXPECT_EQ(store.stored(), both);
    mainQueue.advance(10s);
    EXPECT_EQ(store.saveCount(), 1u);
}

TEST_F(SettingsControllerTest, FlushWritesAPendingSaveAtOnceAndNothingOtherwise) {
    InMemorySettingsStore store;
    SettingsController controller(store, mainQueue);
    controller.flush();
    EXPECT_EQ(store.saveCount(), 0u);

    controller.markPastDayPreviewSeen();
    controller.flush();
    EXPECT_EQ(store.saveCount(), 1u);
    EXPECT_TRUE(store.stored()->hasSeenPastDayPreview);
    mainQueue.advance(1s);
    controller.flush();
    EXPECT_EQ(store.saveCount(), 1u) << "the delayed save never ran";
}

TEST_F(SettingsControllerTest, TheSettingsFileHoldsTheLastChangeAfterTheDelayOrAtTermination) {
    const Support::TemporaryDirectory directory;
    ReportLog reports;
    SettingsFile file(directory.path(), reports.reporter());
    {
        SettingsController controller(file, mainQueue);
        controller.addBlocklistTerm("bank");
        controller.setEventTypeEnabled(EventType::video, false);
        mainQueue.advance(SettingsController::saveDebounceInterval);
        EXPECT_EQ(file.load(), controller.settings().value());

        controller.setIdleMinutes(7);
        controller.flush(); // the application terminates
        EXPECT_EQ(file.load().idleMinutes, 7);
    }
    EXPECT_EQ(SettingsController(file, mainQueue).settings().value().blocklistTerms,
              std::vector<std::string>{"bank"});
}

TEST_F(SettingsControllerTest, TheProviderReadsWholeSettingsFromAnyThreadAndOutlivesTheController) {
    InMemorySettingsStore store;
    SettingsController::SettingsProvider provider;
    {
        SettingsController controller(store, mainQueue);
        provider = controller.settingsProvider();
        {
            std::atomic<bool> done = false;
            std::jthread reader([&] {
                while (!done) {
                    const AppSettings seen = provider();
                    // Each change sets both together, so a torn read shows as a mismatch.
                    ASSERT_EQ(seen.idleMinutes, std::ssize(seen.blocklistTerms) + 3);
                }
            });
            for (int i = 1; i <= 200; ++i) {
                AppSettings next = controller.settings().value();
                next.blocklistTerms.push_back("term " + std::to_string(i));
                next.idleMinutes = i + 3;
                controller.setSettings(next);
            }
            done = true;
        }
        controller.addBlocklistTerm("pending");
    }
    EXPECT_EQ(provider(), AppSettings()) << "the defaults once the controller is gone";
    mainQueue.advance(1s);
    EXPECT_EQ(store.saveCount(), 0u) << "a pending save dies with its controller";
}

} // namespace
} // namespace larkvale
