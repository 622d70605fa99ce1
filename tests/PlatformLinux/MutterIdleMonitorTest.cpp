#include "Platform/Linux/MutterIdleMonitor.h"

#include "DesktopBuses.h"
#include "ScriptedService.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace larkvale {
namespace {

constexpr const char* monitorPath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* monitorInterface = "org.gnome.Mutter.IdleMonitor";
constexpr unsigned int idleWatch = 1;
constexpr unsigned int activeWatch = 2;

// Mutter's idle monitor, scripted: the idle watch is 1, the user-active watch 2.
class MutterIdleMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        DesktopBuses::requireRunning(bus);
        mutter.script(monitorInterface, "AddIdleWatch", [this](const QDBusMessage& call) {
            if (idleBeforeTheAnswer) {
                fire(idleWatch);
            }
            return call.createReply(idleWatch);
        });
        mutter.script(monitorInterface, "AddUserActiveWatch",
                      [](const QDBusMessage& call) { return call.createReply(activeWatch); });
        mutter.script(monitorInterface, "RemoveWatch",
                      [](const QDBusMessage& call) { return call.createReply(); });
        mutter.script(monitorInterface, "GetIdletime", [this](const QDBusMessage& call) {
            return call.createReply(QVariant::fromValue(idleMilliseconds));
        });
        ASSERT_TRUE(mutter.serve(mutterConnection, monitorPath));
        ASSERT_TRUE(mutterConnection.registerService(MutterIdleMonitor::service));
    }

    void fire(unsigned int watch) {
        mutterConnection.send(
            QDBusMessage::createSignal(monitorPath, monitorInterface, "WatchFired") << watch);
    }

    Support::PrivateBus bus;
    QDBusConnection mutterConnection = DesktopBuses::connect(bus, "mutter");
    QDBusConnection session = DesktopBuses::connect(bus, "session");
    ScriptedService mutter;
    bool idleBeforeTheAnswer = false;
    qulonglong idleMilliseconds = 600'000;
};

TEST_F(MutterIdleMonitorTest, AWatchThatFiresBeforeMuttersAnswerIsStillSeen) {
    idleBeforeTheAnswer = true;
    const auto monitor = MutterIdleMonitor::create(session, 300ms);
    ASSERT_NE(monitor, nullptr);

    EXPECT_TRUE(processEventsUntil([&] { return monitor->isIdle(); }));
}

TEST_F(MutterIdleMonitorTest, InputBeforeTheUserActiveWatchIsInPlaceBringsTheUserBack) {
    const auto monitor = MutterIdleMonitor::create(session, 300ms);
    ASSERT_NE(monitor, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return mutter.count("AddIdleWatch") == 1; }));
    // The input came just after the idle watch fired: Mutter's idle time starts again.
    idleMilliseconds = 20;
    fire(idleWatch);

    ASSERT_TRUE(processEventsUntil([&] { return monitor->resumptions() == 1; }));
    EXPECT_FALSE(monitor->isIdle());
    EXPECT_TRUE(processEventsUntil([&] { return mutter.count("RemoveWatch") == 1; }))
        << "the user-active watch that will not fire now stays in Mutter";
}

TEST_F(MutterIdleMonitorTest, NoInputSinceTheIdleWatchFiredKeepsTheUserIdle) {
    const auto monitor = MutterIdleMonitor::create(session, 300ms);
    ASSERT_NE(monitor, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return mutter.count("AddIdleWatch") == 1; }));
    fire(idleWatch);
    ASSERT_TRUE(processEventsUntil([&] { return mutter.count("GetIdletime") == 1; }));
    processEventsFor(100ms);
    EXPECT_TRUE(monitor->isIdle());

    fire(activeWatch);
    EXPECT_TRUE(processEventsUntil([&] { return !monitor->isIdle(); }));
    EXPECT_EQ(monitor->resumptions(), 1u);
}

} // namespace
} // namespace larkvale
