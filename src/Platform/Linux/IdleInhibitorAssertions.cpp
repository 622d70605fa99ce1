#include "Platform/Linux/IdleInhibitorAssertions.h"

#include "Platform/Linux/DBusCall.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>
#include <map>

namespace larkvale {

namespace {

// GNOME's inhibitor flags.
constexpr quint32 gnomeInhibitsSuspend = 4;
constexpr quint32 gnomeInhibitsIdle = 8;

// What a logind inhibitor's "what" list (colon-separated) keeps from happening.
std::optional<std::string_view> assertTypeOf(const QString& what) {
    const QStringList kinds = what.split(':');
    if (kinds.contains("idle")) {
        return PowerAssertions::preventUserIdleDisplaySleep;
    }
    if (kinds.contains("sleep")) {
        return PowerAssertions::preventUserIdleSystemSleep;
    }
    return std::nullopt;
}

std::optional<std::string> processNameOf(std::int32_t pid) {
    QFile comm(QString("/proc/%1/comm").arg(pid));
    if (pid <= 0 || !comm.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray name = comm.readAll().trimmed();
    return name.isEmpty() ? std::nullopt : std::optional(name.toStdString());
}

} // namespace

struct IdleInhibitorAssertions::Reading {
    std::map<std::int32_t, std::vector<PowerAssertion>> byProcess;
    int pending = 0;
    bool anyAnswered = false;
};

IdleInhibitorAssertions::IdleInhibitorAssertions(QDBusConnection systemBus,
                                                 QDBusConnection sessionBus)
    : systemBus_(std::move(systemBus)), sessionBus_(std::move(sessionBus)) {
    startReading();
}

IdleInhibitorAssertions::~IdleInhibitorAssertions() = default;

std::optional<std::vector<ProcessPowerAssertions>> IdleInhibitorAssertions::assertionsByProcess() {
    startReading();
    return last_;
}

void IdleInhibitorAssertions::startReading() {
    if (reading_) {
        return;
    }
    auto reading = std::make_shared<Reading>();
    reading_ = reading;
    reading->pending = 2;

    DBusCall::async(
        systemBus_,
        QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                       "org.freedesktop.login1.Manager", "ListInhibitors"),
        this, [this, reading](const QDBusMessage& reply) {
            if (DBusCall::succeeded(reply)) {
                reading->anyAnswered = true;
                const auto list = qvariant_cast<QDBusArgument>(reply.arguments().first());
                list.beginArray();
                while (!list.atEnd()) {
                    QString what, who, why, mode;
                    quint32 uid = 0, pid = 0;
                    list.beginStructure();
                    list >> what >> who >> why >> mode >> uid >> pid;
                    list.endStructure();
                    const auto type = assertTypeOf(what);
                    // A delay inhibitor only postpones; it keeps nothing awake.
                    if (!type || mode != "block") {
                        continue;
                    }
                    const auto holder = static_cast<std::int32_t>(pid);
                    reading->byProcess[holder].push_back(
                        {std::string(*type), processNameOf(holder).value_or(who.toStdString())});
                }
                list.endArray();
            }
            --reading->pending;
            finishIfDone(reading);
        });

    DBusCall::async(
        sessionBus_,
        QDBusMessage::createMethodCall("org.gnome.SessionManager", "/org/gnome/SessionManager",
                                       "org.gnome.SessionManager", "GetInhibitors"),
        this, [this, reading](const QDBusMessage& reply) {
            if (DBusCall::succeeded(reply)) {
                reading->anyAnswered = true;
                const auto paths = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().first());
                for (const auto& path : paths) {
                    readGnomeInhibitor(reading, path.path());
                }
            }
            --reading->pending;
            finishIfDone(reading);
        });
}

void IdleInhibitorAssertions::readGnomeInhibitor(const std::shared_ptr<Reading>& reading,
                                                 const QString& path) {
    auto call = [path](const char* method) {
        return QDBusMessage::createMethodCall("org.gnome.SessionManager", path,
                                              "org.gnome.SessionManager.Inhibitor", method);
    };
    ++reading->pending;
    DBusCall::async(
        sessionBus_, call("GetFlags"), this, [this, reading, call](const QDBusMessage& flagsReply) {
            const quint32 flags =
                DBusCall::succeeded(flagsReply) ? flagsReply.arguments().first().toUInt() : 0;
            const std::optional<std::string_view> type =
                (flags & gnomeInhibitsIdle) != 0      ? std::optional(preventUserIdleDisplaySleep)
                : (flags & gnomeInhibitsSuspend) != 0 ? std::optional(preventUserIdleSystemSleep)
                                                      : std::nullopt;
            if (!type) {
                --reading->pending;
                finishIfDone(reading);
                return;
            }
            DBusCall::async(sessionBus_, call("GetAppId"), this,
                            [this, reading, type](const QDBusMessage& reply) {
                                const QString name = DBusCall::succeeded(reply)
                                                         ? reply.arguments().first().toString()
                                                         : QString();
                                reading->byProcess[0].push_back(
                                    {std::string(*type), name.isEmpty()
                                                             ? std::nullopt
                                                             : std::optional(name.toStdString())});
                                --reading->pending;
                                finishIfDone(reading);
                            });
        });
}

void IdleInhibitorAssertions::finishIfDone(const std::shared_ptr<Reading>& reading) {
    if (reading->pending > 0 || reading != reading_) {
        return;
    }
    if (reading->anyAnswered) {
        std::vector<ProcessPowerAssertions> found;
        for (auto& [pid, assertions] : reading->byProcess) {
            found.push_back({pid, std::move(assertions)});
        }
        last_ = std::move(found);
    } else {
        last_.reset();
    }
    reading_.reset();
}

} // namespace larkvale
