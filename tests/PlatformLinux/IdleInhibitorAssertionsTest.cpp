#include "Platform/Linux/IdleInhibitorAssertions.h"

#include "DesktopBuses.h"
#include "ScriptedService.h"
#include "Support/EventLoop.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

namespace larkvale {
namespace {

// One row of logind's ListInhibitors.
struct LogindInhibitor {
    QString what, who, why, mode;
    quint32 uid = 0, pid = 0;
};

QDBusArgument& operator<<(QDBusArgument& argument, const LogindInhibitor& row) {
    argument.beginStructure();
    argument << row.what << row.who << row.why << row.mode << row.uid << row.pid;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, LogindInhibitor& row) {
    argument.beginStructure();
    argument >> row.what >> row.who >> row.why >> row.mode >> row.uid >> row.pid;
    argument.endStructure();
    return argument;
}

} // namespace
} // namespace larkvale

Q_DECLARE_METATYPE(larkvale::LogindInhibitor)

namespace larkvale {
namespace {

std::string ownCommandName() {
    QFile comm("/proc/self/comm");
    comm.open(QIODevice::ReadOnly);
    return comm.readAll().trimmed().toStdString();
}

class IdleInhibitorAssertionsTest : public ::testing::Test {
protected:
    DesktopBuses buses;
    QDBusConnection logindConnection = DesktopBuses::connect(buses.system, "logind");
    QDBusConnection gnomeConnection = DesktopBuses::connect(buses.session, "gnome-session");
    ScriptedService logind;
    ScriptedService gnome;

    void SetUp() override {
        DesktopBuses::requireRunning(buses.system);
        DesktopBuses::requireRunning(buses.session);
        qDBusRegisterMetaType<LogindInhibitor>();
        qDBusRegisterMetaType<QList<LogindInhibitor>>();
    }

    void serveLogind(QList<LogindInhibitor> rows) {
        logind.script("org.freedesktop.login1.Manager", "ListInhibitors",
                      [rows](const QDBusMessage& call) {
                          return call.createReply(QVariant::fromValue(rows));
                      });
        logind.serve(logindConnection, "/org/freedesktop/login1");
        logindConnection.registerService("org.freedesktop.login1");
    }

    // Inhibitor n has flags[n-1] and application id "app<n>".
    void serveGnome(std::vector<quint32> flags) {
        const QString interface = "org.gnome.SessionManager.Inhibitor";
        gnome.script(
            "org.gnome.SessionManager", "GetInhibitors", [flags](const QDBusMessage& call) {
                QList<QDBusObjectPath> paths;
                for (std::size_t n = 1; n <= flags.size(); ++n) {
                    paths.push_back(
                        QDBusObjectPath(QString("/org/gnome/SessionManager/Inhibitor%1").arg(n)));
                }
                return call.createReply(QVariant::fromValue(paths));
            });
        auto number = [](const QDBusMessage& call) {
            return call.path().section("Inhibitor", -1).toUInt();
        };
        gnome.script(interface, "GetFlags", [flags, number](const QDBusMessage& call) {
            return call.createReply(flags.at(number(call) - 1));
        });
        gnome.script(interface, "GetAppId", [number](const QDBusMessage& call) {
            return call.createReply(QString("app%1").arg(number(call)));
        });
        gnome.serve(gnomeConnection, "/org/gnome/SessionManager");
        gnomeConnection.registerService("org.gnome.SessionManager");
    }

    std::optional<std::vector<ProcessPowerAssertions>> read() {
        IdleInhibitorAssertions assertions(DesktopBuses::connect(buses.system, "adapter"),
                                           DesktopBuses::connect(buses.session, "adapter"));
        EXPECT_TRUE(processEventsUntil([&] { return !assertions.isReading(); }));
        return assertions.assertionsByProcess();
    }
};

TEST_F(IdleInhibitorAssertionsTest, IdleInhibitorsKeepTheDisplayOnSleepOnesTheSystem) {
    const auto self = static_cast<quint32>(::getpid());
    serveLogind({
        {"idle:sleep", "Firefox", "video", "block", 1000, self},
        {"sleep", "Backup", "copying", "block", 1000, 999999}, // gone: logind's name for it
        {"sleep:shutdown", "Larkvale", "last minute", "delay", 1000, 77}, // only postpones
        {"handle-lid-switch", "GNOME", "docked", "block", 1000, 78},
    });
    serveGnome({8, 4 | 8, 1});
    const std::string display(PowerAssertions::preventUserIdleDisplaySleep);
    const std::string system(PowerAssertions::preventUserIdleSystemSleep);
    EXPECT_EQ(read(), (std::vector<ProcessPowerAssertions>{
                          {0, {{display, "app1"}, {display, "app2"}}},
                          {::getpid(), {{display, ownCommandName()}}},
                          {999999, {{system, "Backup"}}},
                      }));
}

TEST_F(IdleInhibitorAssertionsTest, ReadsWhicheverListIsThereAndFailsWithoutEither) {
    EXPECT_EQ(read(), std::nullopt);
    serveGnome({});
    EXPECT_EQ(read(), std::vector<ProcessPowerAssertions>{});
}

} // namespace
} // namespace larkvale
