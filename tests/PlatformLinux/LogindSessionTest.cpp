#include "Platform/Linux/LogindSession.h"

#include "DesktopBuses.h"
#include "Platform/Linux/SessionPresenceCenter.h"
#include "ScriptedService.h"
#include "Support/EventLoop.h"

#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace larkvale {
namespace {

using namespace std::chrono_literals;

constexpr const char* sessionPath = "/org/freedesktop/login1/session/_32";
constexpr const char* manager = "org.freedesktop.login1.Manager";

// logind as far as the adapter uses it: it finds our session, hands out delay inhibitors
// (pipes whose far end it keeps, so a test sees when the adapter lets go) and reports the
// session's LockedHint.
class ScriptedLogind {
public:
    ScriptedService service;
    std::vector<int> inhibitorEnds;
    bool locked = false;

    explicit ScriptedLogind(QDBusConnection& connection) {
        service.script(manager, "GetSessionByPID", [](const QDBusMessage& call) {
            return call.createReply(QVariant::fromValue(QDBusObjectPath(sessionPath)));
        });
        service.script(manager, "Inhibit", [this](const QDBusMessage& call) {
            int ends[2];
            if (::pipe2(ends, O_CLOEXEC) != 0) {
                return call.createErrorReply(QDBusError::Failed, "no pipe");
            }
            inhibitorEnds.push_back(ends[0]);
            const QDBusUnixFileDescriptor handed(ends[1]); // keeps its own copy
            ::close(ends[1]);
            return call.createReply(QVariant::fromValue(handed));
        });
        service.script("org.freedesktop.DBus.Properties", "Get", [this](const QDBusMessage& call) {
            return call.createReply(QVariant::fromValue(QDBusVariant(locked)));
        });
        service.serve(connection, "/org/freedesktop/login1");
        connection.registerService(LogindSession::service);
    }
    ~ScriptedLogind() {
        for (int end : inhibitorEnds) {
            ::close(end);
        }
    }

    // Whether the inhibitor handed out last is still held by someone.
    bool lastInhibitorHeld() const {
        pollfd watched{inhibitorEnds.back(), POLLIN, 0};
        return ::poll(&watched, 1, 0) == 0;
    }
};

QDBusMessage lockedHintChanged(bool locked) {
    auto signal = QDBusMessage::createSignal(sessionPath, "org.freedesktop.DBus.Properties",
                                             "PropertiesChanged");
    signal << QString("org.freedesktop.login1.Session") << QVariantMap{{"LockedHint", locked}}
           << QStringList{};
    return signal;
}

QDBusMessage managerSignal(const char* name, const QList<QVariant>& arguments) {
    auto signal = QDBusMessage::createSignal("/org/freedesktop/login1", manager, name);
    signal.setArguments(arguments);
    return signal;
}

QDBusMessage activeChanged(const char* interface, const char* path, bool active) {
    auto signal = QDBusMessage::createSignal(path, interface, "ActiveChanged");
    signal << active;
    return signal;
}

// Each desktop's screensaver: its name, the path it announces on and its interface.
struct Screensaver {
    const char* service;
    const char* path;
    const char* interface;
};

constexpr Screensaver screensavers[] = {
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver"},
    {"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver"},
    {"org.kde.screensaver", "/ScreenSaver", "org.freedesktop.ScreenSaver"},
    {"org.xfce.ScreenSaver", "/org/xfce/ScreenSaver", "org.xfce.ScreenSaver"},
    {"org.cinnamon.ScreenSaver", "/org/cinnamon/ScreenSaver", "org.cinnamon.ScreenSaver"},
    {"org.mate.ScreenSaver", "/org/mate/ScreenSaver", "org.mate.ScreenSaver"},
};

class LogindSessionTest : public ::testing::Test {
protected:
    DesktopBuses buses;
    QDBusConnection logindConnection = DesktopBuses::connect(buses.system, "logind");
    QDBusConnection screensaverConnection = DesktopBuses::connect(buses.session, "screensaver");
    QDBusConnection gnomeConnection = DesktopBuses::connect(buses.session, "gnome-shell");
    QDBusConnection systemIntruder = DesktopBuses::connect(buses.system, "intruder");
    QDBusConnection sessionIntruder = DesktopBuses::connect(buses.session, "intruder");
    QDBusConnection systemAdapter = DesktopBuses::connect(buses.system, "adapter");
    QDBusConnection sessionAdapter = DesktopBuses::connect(buses.session, "adapter");
    std::unique_ptr<ScriptedLogind> logind;
    std::unique_ptr<LogindSession> session;
    std::unique_ptr<SessionPresenceCenter> center;
    std::vector<PresenceNotice> notices;
    std::vector<std::string> sessionEvents;
    std::vector<Connection> connections;

    void SetUp() override {
        DesktopBuses::requireRunning(buses.system);
        DesktopBuses::requireRunning(buses.session);
        logind = std::make_unique<ScriptedLogind>(logindConnection);
        screensaverConnection.registerService("org.freedesktop.ScreenSaver");
        gnomeConnection.registerService("org.gnome.ScreenSaver");
        session = std::make_unique<LogindSession>(systemAdapter);
        center = std::make_unique<SessionPresenceCenter>(*session, sessionAdapter);
        for (auto name :
             {PresenceCenter::screenIsLocked, PresenceCenter::screenIsUnlocked,
              PresenceCenter::screensaverDidStart, PresenceCenter::screensaverDidStop}) {
            center->addObserver(
                name, [this](const PresenceNotice& notice) { notices.push_back(notice); });
        }
        connections.push_back(session->willSleep().connect([this] {
            // The system must still be held back while the sleep is being recorded.
            sessionEvents.push_back(logind->lastInhibitorHeld() ? "willSleep(held)"
                                                                : "willSleep(released)");
        }));
        connections.push_back(
            session->didWake().connect([this] { sessionEvents.push_back("didWake"); }));
        connections.push_back(
            session->sessionEnding().connect([this] { sessionEvents.push_back("sessionEnding"); }));
        ASSERT_TRUE(processEventsUntil([this] {
            return session->holdsInhibitor() && session->sessionPath() == sessionPath &&
                   logind->service.count("Get") == 1;
        })) << "the adapter never found its session and inhibitor on the scripted logind";
    }

    // Lets whatever an intruder sent arrive, were the bus to deliver it.
    void settle() {
        for (auto* connection : {&systemIntruder, &sessionIntruder}) {
            connection->call(QDBusMessage::createMethodCall("org.freedesktop.DBus",
                                                            "/org/freedesktop/DBus",
                                                            "org.freedesktop.DBus.Peer", "Ping"));
        }
        processEventsFor(100ms);
    }

    std::string logindName() const { return logindConnection.baseService().toStdString(); }
};

TEST_F(LogindSessionTest, LockedHintChangesOfTheSessionPostLockAndUnlock) {
    logindConnection.send(lockedHintChanged(true));
    ASSERT_TRUE(processEventsUntil([this] { return notices.size() == 1; }));
    logindConnection.send(lockedHintChanged(true)); // no change: no notice
    logindConnection.send(lockedHintChanged(false));
    ASSERT_TRUE(processEventsUntil([this] { return notices.size() == 2; }));
    settle();
    EXPECT_EQ(notices, (std::vector<PresenceNotice>{
                           {std::string(PresenceCenter::screenIsLocked), logindName()},
                           {std::string(PresenceCenter::screenIsUnlocked), logindName()}}));
}

TEST_F(LogindSessionTest, EachDesktopsScreensaverStartsAndStopsFromItsOwner) {
    std::vector<QDBusConnection> owners;
    for (const Screensaver& screensaver : screensavers) {
        notices.clear();
        // The first two are the fixture's; the others get theirs here.
        QDBusConnection owner = screensaver.service == screensavers[0].service
                                    ? screensaverConnection
                                : screensaver.service == screensavers[1].service
                                    ? gnomeConnection
                                    : DesktopBuses::connect(buses.session, screensaver.service);
        owner.registerService(screensaver.service);
        owners.push_back(owner);
        owner.send(activeChanged(screensaver.interface, screensaver.path, true));
        owner.send(activeChanged(screensaver.interface, screensaver.path, false));
        ASSERT_TRUE(processEventsUntil([this] { return notices.size() == 2; }))
            << screensaver.service;
        const std::string sender = owner.baseService().toStdString();
        EXPECT_EQ(notices, (std::vector<PresenceNotice>{
                               {std::string(PresenceCenter::screensaverDidStart), sender},
                               {std::string(PresenceCenter::screensaverDidStop), sender}}))
            << screensaver.service;
    }
}

TEST_F(LogindSessionTest, ScreensaverOfEitherServiceStartsAndStopsOnce) {
    screensaverConnection.send(
        activeChanged("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", true));
    ASSERT_TRUE(processEventsUntil([this] { return notices.size() == 1; }));
    // GNOME Shell announcing the same start on its own name adds nothing.
    gnomeConnection.send(activeChanged("org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", true));
    gnomeConnection.send(activeChanged("org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", false));
    ASSERT_TRUE(processEventsUntil([this] { return notices.size() == 2; }));
    settle();
    EXPECT_EQ(notices,
              (std::vector<PresenceNotice>{{std::string(PresenceCenter::screensaverDidStart),
                                            screensaverConnection.baseService().toStdString()},
                                           {std::string(PresenceCenter::screensaverDidStop),
                                            gnomeConnection.baseService().toStdString()}}));
}

TEST_F(LogindSessionTest, SignalsOfAProcessThatOwnsNoServiceChangeNothing) {
    for (const bool directed : {false, true}) {
        auto send = [&](QDBusConnection& intruder, const QDBusMessage& signal, const QString& to) {
            if (!directed) {
                intruder.send(signal);
                return;
            }
            // Addressed to the adapter's connection, a signal passes every match rule.
            auto targeted = QDBusMessage::createTargetedSignal(to, signal.path(),
                                                               signal.interface(), signal.member());
            targeted.setArguments(signal.arguments());
            intruder.send(targeted);
        };
        const QString toSystem = systemAdapter.baseService();
        const QString toSession = sessionAdapter.baseService();
        send(systemIntruder, lockedHintChanged(true), toSystem);
        send(systemIntruder, managerSignal("PrepareForSleep", {true}), toSystem);
        send(systemIntruder, managerSignal("PrepareForShutdown", {true}), toSystem);
        send(systemIntruder,
             managerSignal("SessionRemoved",
                           {QString("32"), QVariant::fromValue(QDBusObjectPath(sessionPath))}),
             toSystem);
        for (const Screensaver& screensaver : screensavers) {
            send(sessionIntruder, activeChanged(screensaver.interface, screensaver.path, true),
                 toSession);
        }
    }
    settle();
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(sessionEvents.empty());
    EXPECT_TRUE(session->holdsInhibitor());
}

TEST_F(LogindSessionTest, SleepIsRecordedUnderTheInhibitorThenReleasedAndWakeTakesItAgain) {
    logindConnection.send(managerSignal("PrepareForSleep", {true}));
    ASSERT_TRUE(processEventsUntil([this] { return !sessionEvents.empty(); }));
    EXPECT_FALSE(session->holdsInhibitor());
    EXPECT_FALSE(logind->lastInhibitorHeld()) << "the machine would wait for the full delay";

    logindConnection.send(managerSignal("PrepareForSleep", {false}));
    ASSERT_TRUE(processEventsUntil([this] { return session->holdsInhibitor(); }));
    EXPECT_EQ(sessionEvents, (std::vector<std::string>{"willSleep(held)", "didWake"}));
    EXPECT_EQ(logind->service.count("Inhibit"), 2U);
    EXPECT_TRUE(logind->lastInhibitorHeld());
}

TEST_F(LogindSessionTest, ShutdownAndTheEndOfTheSessionEndLoggingOnce) {
    logindConnection.send(managerSignal("PrepareForShutdown", {true}));
    // Another session's end is none of ours.
    logindConnection.send(managerSignal(
        "SessionRemoved", {QString("7"), QVariant::fromValue(QDBusObjectPath(
                                             "/org/freedesktop/login1/session/_37"))}));
    logindConnection.send(managerSignal(
        "SessionRemoved", {QString("32"), QVariant::fromValue(QDBusObjectPath(sessionPath))}));
    ASSERT_TRUE(processEventsUntil([this] { return !sessionEvents.empty(); }));
    settle();
    EXPECT_EQ(sessionEvents, std::vector<std::string>{"sessionEnding"});
    EXPECT_FALSE(logind->lastInhibitorHeld());
}

} // namespace
} // namespace larkvale
