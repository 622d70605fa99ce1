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

// One row of KDE's ListInhibitions: the application and its reason.
struct KdeInhibition {
    QString application, reason;
};

QDBusArgument& operator<<(QDBusArgument& argument, const KdeInhibition& row) {
    argument.beginStructure();
    argument << row.application << row.reason;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, KdeInhibition& row) {
    argument.beginStructure();
    argument >> row.application >> row.reason;
    argument.endStructure();
    return argument;
}

} // namespace
} // namespace larkvale

Q_DECLARE_METATYPE(larkvale::LogindInhibitor)
Q_DECLARE_METATYPE(larkvale::KdeInhibition)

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
    QDBusConnection kdeConnection = DesktopBuses::connect(buses.session, "powerdevil");
    QDBusConnection xfceConnection = DesktopBuses::connect(buses.session, "xfce4-power-manager");
    ScriptedService logind;
    ScriptedService gnome;
    ScriptedService kde;
    ScriptedService xfce;

    void SetUp() override {
        DesktopBuses::requireRunning(buses.system);
        DesktopBuses::requireRunning(buses.session);
        qDBusRegisterMetaType<LogindInhibitor>();
        qDBusRegisterMetaType<QList<LogindInhibitor>>();
        qDBusRegisterMetaType<KdeInhibition>();
        qDBusRegisterMetaType<QList<KdeInhibition>>();
    }

    // KDE's policy agent: `screen` answers whether a screen inhibition is held.
    void serveKde(bool screen, QList<KdeInhibition> rows) {
        const QString agent = "org.kde.Solid.PowerManagement.PolicyAgent";
        kde.script(agent, "HasInhibition", [screen](const QDBusMessage& call) {
            // 4: the screen's settings; the only kind asked.
            return call.arguments().value(0).toUInt() == 4
                       ? call.createReply(screen)
                       : call.createErrorReply(QDBusError::InvalidArgs, "unexpected kind");
        });
        kde.script(agent, "ListInhibitions", [rows](const QDBusMessage& call) {
            return call.createReply(QVariant::fromValue(rows));
        });
        kde.serve(kdeConnection, "/org/kde/Solid/PowerManagement/PolicyAgent");
        kdeConnection.registerService(agent);
    }

    void serveXfce(QStringList applications) {
        xfce.script(
            "org.freedesktop.PowerManagement.Inhibit", "GetInhibitors",
            [applications](const QDBusMessage& call) { return call.createReply(applications); });
        xfce.serve(xfceConnection, "/org/freedesktop/PowerManagement/Inhibit");
        xfceConnection.registerService("org.freedesktop.PowerManagement");
    }

    void serveLogind(QList<LogindInhibitor> rows) {
        logind.script("org.freedesktop.login1.Manager", "ListInhibitors",
                      [rows](const QDBusMessage& call) {
                          return call.createReply(QVariant::fromValue(rows));
                      });
        logind.serve(logindConnection, "/org/freedesktop/login1");
        logindConnection.registerService("org.freedesktop.login1");
    }

    // Inhibitor n has flags[n-1] and application id ids[n-1], else "app<n>".
    void serveGnome(std::vector<quint32> flags, QStringList ids = {}) {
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
        gnome.script(interface, "GetAppId", [number, ids](const QDBusMessage& call) {
            const auto n = number(call);
            return call.createReply(n <= static_cast<quint32>(ids.size())
                                        ? ids.at(static_cast<int>(n) - 1)
                                        : QString("app%1").arg(n));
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
                          {::getpid(), {{display, ownCommandName()}}},
                          {999999, {{system, "Backup"}}},
                          {0, {{display, "app1"}}},
                          {0, {{display, "app2"}}},
                      }));
}

TEST_F(IdleInhibitorAssertionsTest, EveryApplicationADesktopNamesIsAHolderOfItsOwn) {
    // Two players and one of them asking twice; KDE and Xfce name theirs too.
    serveGnome({8, 8, 8}, {"org.gnome.Totem", "mpv", "mpv"});
    serveKde(true, {{"firefox", "Playing video"}, {"vlc", "Playing"}});
    serveXfce({"Parole"});
    const std::string display(PowerAssertions::preventUserIdleDisplaySleep);
    EXPECT_EQ(read(), (std::vector<ProcessPowerAssertions>{
                          {0, {{display, "Parole"}}},
                          {0, {{display, "firefox"}}},
                          {0, {{display, "mpv"}, {display, "mpv"}}},
                          {0, {{display, "org.gnome.Totem"}}},
                          {0, {{display, "vlc"}}},
                      }));
}

TEST_F(IdleInhibitorAssertionsTest, KdesListCountsOnlyWhileItKeepsTheScreenOn) {
    // Inhibitions that only keep the machine from sleeping (a download) are listed alike.
    serveKde(false, {{"ktorrent", "Downloading"}});
    EXPECT_EQ(read(), std::vector<ProcessPowerAssertions>{});
}

TEST_F(IdleInhibitorAssertionsTest, ReadsWhicheverListIsThereAndFailsWithoutEither) {
    EXPECT_EQ(read(), std::nullopt);
    serveGnome({});
    EXPECT_EQ(read(), std::vector<ProcessPowerAssertions>{});
}

} // namespace
} // namespace larkvale
