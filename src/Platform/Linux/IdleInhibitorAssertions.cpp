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
// KDE's policy: what an inhibition keeps from changing.
constexpr quint32 kdeScreenSettings = 4;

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

// The application names of KDE's inhibition list: pairs of application and reason, sent as
// structures by some versions and as a dictionary by others.
std::vector<QString> kdeApplications(const QVariant& value) {
    std::vector<QString> names;
    if (!value.canConvert<QDBusArgument>()) {
        return names;
    }
    const auto list = qvariant_cast<QDBusArgument>(value);
    if (list.currentType() == QDBusArgument::MapType) {
        list.beginMap();
        while (!list.atEnd()) {
            QString application, reason;
            list.beginMapEntry();
            list >> application >> reason;
            list.endMapEntry();
            names.push_back(application);
        }
        list.endMap();
        return names;
    }
    list.beginArray();
    while (!list.atEnd()) {
        QString application, reason;
        list.beginStructure();
        list >> application >> reason;
        list.endStructure();
        names.push_back(application);
    }
    list.endArray();
    return names;
}

QDBusMessage call(const char* service, const QString& path, const char* interface,
                  const char* method) {
    return QDBusMessage::createMethodCall(service, path, interface, method);
}

} // namespace

struct IdleInhibitorAssertions::Reading {
    std::map<std::int32_t, std::vector<PowerAssertion>> byProcess;
    // Holders known only by name, one entry each.
    std::map<std::string, std::vector<PowerAssertion>> byName;
    int pending = 0;
    bool anyAnswered = false;

    void addNamed(std::string_view type, const QString& name) {
        if (!name.isEmpty()) {
            byName[name.toStdString()].push_back({std::string(type), name.toStdString()});
        }
    }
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

template <class Read>
void IdleInhibitorAssertions::part(const std::shared_ptr<Reading>& reading,
                                   const QDBusConnection& bus, const QDBusMessage& message,
                                   Read read) {
    ++reading->pending;
    DBusCall::async(bus, message, this, [this, reading, read](const QDBusMessage& reply) {
        if (DBusCall::succeeded(reply)) {
            reading->anyAnswered = true;
            read(reply);
        }
        --reading->pending;
        finishIfDone(reading);
    });
}

void IdleInhibitorAssertions::startReading() {
    if (reading_) {
        return;
    }
    auto reading = std::make_shared<Reading>();
    reading_ = reading;
    // Held until every part is sent, so that a part answering at once cannot finish early.
    ++reading->pending;
    readLogind(reading);
    readGnome(reading);
    readKde(reading);
    readXfce(reading);
    --reading->pending;
    finishIfDone(reading);
}

void IdleInhibitorAssertions::readLogind(const std::shared_ptr<Reading>& reading) {
    part(reading, systemBus_,
         call("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
              "ListInhibitors"),
         [reading](const QDBusMessage& reply) {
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
         });
}

void IdleInhibitorAssertions::readGnome(const std::shared_ptr<Reading>& reading) {
    part(reading, sessionBus_,
         call("org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager",
              "GetInhibitors"),
         [this, reading](const QDBusMessage& reply) {
             const auto paths = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().first());
             for (const auto& path : paths) {
                 readGnomeInhibitor(reading, path.path());
             }
         });
}

void IdleInhibitorAssertions::readGnomeInhibitor(const std::shared_ptr<Reading>& reading,
                                                 const QString& path) {
    constexpr const char* inhibitor = "org.gnome.SessionManager.Inhibitor";
    part(reading, sessionBus_, call("org.gnome.SessionManager", path, inhibitor, "GetFlags"),
         [this, reading, path](const QDBusMessage& flagsReply) {
             const quint32 flags = flagsReply.arguments().first().toUInt();
             const std::optional<std::string_view> type =
                 (flags & gnomeInhibitsIdle) != 0      ? std::optional(preventUserIdleDisplaySleep)
                 : (flags & gnomeInhibitsSuspend) != 0 ? std::optional(preventUserIdleSystemSleep)
                                                       : std::nullopt;
             if (!type) {
                 return;
             }
             part(reading, sessionBus_,
                  call("org.gnome.SessionManager", path, inhibitor, "GetAppId"),
                  [reading, type](const QDBusMessage& reply) {
                      reading->addNamed(*type, reply.arguments().first().toString());
                  });
         });
}

void IdleInhibitorAssertions::readKde(const std::shared_ptr<Reading>& reading) {
    constexpr const char* service = "org.kde.Solid.PowerManagement.PolicyAgent";
    const QString path = "/org/kde/Solid/PowerManagement/PolicyAgent";
    // The list does not say what each inhibition keeps; the agent says whether any keeps
    // the screen on.
    auto screen = call(service, path, service, "HasInhibition");
    screen << kdeScreenSettings;
    part(reading, sessionBus_, screen, [this, reading, path](const QDBusMessage& reply) {
        if (!reply.arguments().first().toBool()) {
            return;
        }
        part(reading, sessionBus_, call(service, path, service, "ListInhibitions"),
             [reading](const QDBusMessage& list) {
                 for (const QString& application : kdeApplications(list.arguments().first())) {
                     reading->addNamed(preventUserIdleDisplaySleep, application);
                 }
             });
    });
}

void IdleInhibitorAssertions::readXfce(const std::shared_ptr<Reading>& reading) {
    part(reading, sessionBus_,
         call("org.freedesktop.PowerManagement", "/org/freedesktop/PowerManagement/Inhibit",
              "org.freedesktop.PowerManagement.Inhibit", "GetInhibitors"),
         [reading](const QDBusMessage& reply) {
             // Xfce's power manager keeps the display on while anything inhibits it.
             for (const QString& application : reply.arguments().first().toStringList()) {
                 reading->addNamed(preventUserIdleDisplaySleep, application);
             }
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
        for (auto& [name, assertions] : reading->byName) {
            found.push_back({0, std::move(assertions)});
        }
        last_ = std::move(found);
    } else {
        last_.reset();
    }
    reading_.reset();
}

} // namespace larkvale
