#include "Platform/Linux/AtSpiToplevels.h"

#include "DesktopBuses.h"
#include "ScriptedService.h"
#include "Support/EventLoop.h"

#include <QDBusVariant>
#include <QThread>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace larkvale {
namespace {

// An application on the accessibility bus with one window, which answers for its title and
// state at the pace the test sets and announces what the test tells it to.
struct ScriptedApplication {
    ScriptedApplication(const Support::PrivateBus& bus, QString name)
        : connection(DesktopBuses::connect(bus, "application")), title(std::move(name)) {
        window.script("org.freedesktop.DBus.Properties", "Get", [this](const QDBusMessage& call) {
            return call.createReply(QVariant::fromValue(QDBusVariant(title)));
        });
        window.script("org.a11y.atspi.Accessible", "GetState", [this](const QDBusMessage& call) {
            return call.createReply(QVariant::fromValue(QList<quint32>{active ? 2U : 0U, 0U}));
        });
        window.serve(connection, "/org/a11y/atspi/accessible");
    }

    // "Activate" or "Deactivate"; the window's state follows.
    void announce(const char* member) {
        active = QByteArray(member) == "Activate";
        connection.send(QDBusMessage::createSignal("/org/a11y/atspi/accessible/1",
                                                   "org.a11y.atspi.Event.Window", member));
    }

    QDBusConnection connection;
    ScriptedService window;
    QString title;
    bool active = false;
};

// One private bus stands for both the session bus and the accessibility bus it names.
class AtSpiToplevelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        DesktopBuses::requireRunning(bus);
        launcher.script("org.a11y.Bus", "GetAddress", [this](const QDBusMessage& call) {
            return call.createReply(QString::fromStdString(bus.address()));
        });
        launcher.script("org.freedesktop.DBus.Properties", "Get", [](const QDBusMessage& call) {
            return call.createReply(QVariant::fromValue(QDBusVariant(true)));
        });
        launcher.serve(launcherConnection, "/org/a11y/bus");
        // The source asks the launcher and waits for the answer.
        launcher.moveToThread(&launcherThread);
        launcherThread.start();
        ASSERT_TRUE(launcherConnection.registerService("org.a11y.Bus"));
    }

    void open() {
        source = AtSpiToplevels::create(session, accessibility);
        ASSERT_NE(source, nullptr);
        changes = source->toplevels().activeChanged().connect([this] {
            const auto active = source->toplevels().active();
            actives.push_back(active ? active->title : "");
        });
    }

    void TearDown() override {
        launcherThread.quit();
        launcherThread.wait();
    }

    std::string activeTitle() const {
        const auto active = source->toplevels().active();
        return active ? active->title : "";
    }

    // Announces the activation and waits until the source has asked the window about it.
    void activateAndWaitForTheQuestion(ScriptedApplication& application) {
        const auto asked = application.window.count("Get");
        application.announce("Activate");
        ASSERT_TRUE(processEventsUntil([&] { return application.window.count("Get") > asked; }));
    }

    Support::PrivateBus bus;
    QDBusConnection launcherConnection = DesktopBuses::connect(bus, "launcher");
    QDBusConnection session = DesktopBuses::connect(bus, "session");
    ScriptedService launcher;
    QThread launcherThread;
    AccessibilitySwitch accessibility{session};
    std::unique_ptr<AtSpiToplevels> source;
    Connection changes;
    std::vector<std::string> actives;
    ScriptedApplication slow{bus, "Slow"};
    ScriptedApplication quick{bus, "Quick"};
};

// Long enough for the slow application's answers and the rest after a deactivation.
constexpr auto slowAnswer = 400ms;
constexpr auto afterAll = slowAnswer + 2 * std::chrono::milliseconds(AtSpiToplevels::settleMilliseconds);

TEST_F(AtSpiToplevelsTest, ALaterActivationWinsOverAnEarlierOneWhoseAnswerComesLast) {
    ASSERT_NO_FATAL_FAILURE(open());
    slow.window.delay("Get", slowAnswer);
    activateAndWaitForTheQuestion(slow);
    slow.announce("Deactivate");
    quick.announce("Activate");

    processEventsFor(afterAll);
    EXPECT_EQ(activeTitle(), "Quick");
}

TEST_F(AtSpiToplevelsTest, AWindowDeactivatedBeforeItsActivationIsReadIsNotMadeActive) {
    ASSERT_NO_FATAL_FAILURE(open());
    activateAndWaitForTheQuestion(quick);
    ASSERT_TRUE(processEventsUntil([&] { return activeTitle() == "Quick"; }));
    slow.window.delay("Get", slowAnswer);
    quick.active = false;
    activateAndWaitForTheQuestion(slow);
    // Back to the first window, which (as some toolkits do) announces nothing.
    slow.announce("Deactivate");
    quick.active = true;

    processEventsFor(afterAll);
    EXPECT_EQ(activeTitle(), "Quick");
}

TEST_F(AtSpiToplevelsTest, TheFocusPassesWithoutAGapWhenTheDeactivationOvertakesTheActivation) {
    ASSERT_NO_FATAL_FAILURE(open());
    activateAndWaitForTheQuestion(quick);
    ASSERT_TRUE(processEventsUntil([&] { return activeTitle() == "Quick"; }));
    slow.window.delay("Get", slowAnswer);
    activateAndWaitForTheQuestion(slow);
    quick.announce("Deactivate");

    processEventsFor(afterAll);
    EXPECT_EQ(actives, (std::vector<std::string>{"Quick", "Slow"}));
}

// The launcher starts the bus on the first request, which a busy login may make slow.
TEST_F(AtSpiToplevelsTest, ALauncherThatAnswersLateIsJoinedOnceItAnswers) {
    launcher.delay("GetAddress", 2500ms);
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(processEventsUntil([&] { return launcher.count("GetAddress") == 2; }));

    ASSERT_TRUE(processEventsUntil(
        [&] {
            quick.announce("Activate");
            processEventsFor(100ms);
            return activeTitle() == "Quick";
        },
        10s));
}

} // namespace
} // namespace larkvale
