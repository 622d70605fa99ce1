#include "Platform/Linux/LogindSession.h"

#include "Platform/Linux/DBusCall.h"
#include "Platform/Linux/DBusNames.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <unistd.h>

namespace larkvale {

namespace {

constexpr const char* managerPath = "/org/freedesktop/login1";
constexpr const char* managerInterface = "org.freedesktop.login1.Manager";
constexpr const char* sessionInterface = "org.freedesktop.login1.Session";

QDBusMessage managerCall(const QString& method) {
    return QDBusMessage::createMethodCall(LogindSession::service, managerPath, managerInterface,
                                          method);
}

} // namespace

LogindSession::LogindSession(QDBusConnection systemBus) : bus_(std::move(systemBus)) {
    // Each match names logind's service, so the bus delivers only what its owner sends.
    bus_.connect(service, managerPath, managerInterface, "PrepareForSleep", this,
                 SLOT(prepareForSleep(bool)));
    bus_.connect(service, managerPath, managerInterface, "PrepareForShutdown", this,
                 SLOT(prepareForShutdown(bool)));
    bus_.connect(service, managerPath, managerInterface, "SessionRemoved", this,
                 SLOT(sessionRemoved(QString, QDBusObjectPath)));
    takeInhibitor();
    resolveSession();
}

LogindSession::~LogindSession() = default;

void LogindSession::resolveSession() {
    resolveSessionBy("GetSessionByPID", QVariant::fromValue(static_cast<quint32>(::getpid())),
                     false);
}

void LogindSession::resolveSessionBy(const QString& method, const QVariant& argument,
                                     bool lastTry) {
    auto call = managerCall(method);
    call << argument;
    DBusCall::async(bus_, call, this, [this, lastTry](const QDBusMessage& reply) {
        if (DBusCall::succeeded(reply)) {
            watchSession(qvariant_cast<QDBusObjectPath>(reply.arguments().first()).path());
        } else if (!lastTry) {
            // Started outside the session (a user service): the session the environment
            // names. Never ".../session/auto": property changes are not sent on that path.
            const QString id = qEnvironmentVariable("XDG_SESSION_ID");
            if (!id.isEmpty()) {
                resolveSessionBy("GetSession", id, true);
            }
        }
    });
}

void LogindSession::watchSession(const QString& path) {
    if (path.isEmpty() || path == sessionPath_) {
        return;
    }
    sessionPath_ = path;
    bus_.connect(service, sessionPath_, dbus::propertiesInterface, "PropertiesChanged", this,
                 SLOT(propertiesChanged(QString, QVariantMap, QStringList, QDBusMessage)));
    readLockedHint();
}

void LogindSession::readLockedHint() {
    auto call =
        QDBusMessage::createMethodCall(service, sessionPath_, dbus::propertiesInterface, "Get");
    call << QString(sessionInterface) << QString("LockedHint");
    DBusCall::async(bus_, call, this, [this](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            return;
        }
        const QVariant value = qvariant_cast<QDBusVariant>(reply.arguments().first()).variant();
        if (!lockKnown_) {
            // The state at start is no change: nothing is announced for it.
            lockKnown_ = true;
            locked_ = value.toBool();
        } else {
            noteLocked(value.toBool(), reply.service().toStdString());
        }
    });
}

void LogindSession::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                      const QStringList& invalidated, const QDBusMessage& message) {
    if (interface != sessionInterface) {
        return;
    }
    if (const auto found = changed.find("LockedHint"); found != changed.end()) {
        lockKnown_ = true;
        noteLocked(found->toBool(), message.service().toStdString());
    } else if (invalidated.contains("LockedHint")) {
        readLockedHint();
    }
}

void LogindSession::noteLocked(bool locked, const std::string& sender) {
    if (locked == locked_) {
        return;
    }
    locked_ = locked;
    lockedChanged_.emit(locked, sender);
}

void LogindSession::prepareForSleep(bool sleeping) {
    if (sleeping) {
        willSleep_.emit();
        // The observers have written what must be on disk before the machine sleeps.
        releaseInhibitor();
    } else {
        takeInhibitor();
        didWake_.emit();
    }
}

void LogindSession::prepareForShutdown(bool stopping) {
    if (stopping && !ending_) {
        ending_ = true;
        sessionEnding_.emit();
        releaseInhibitor();
    } else if (!stopping) {
        // A cancelled shutdown.
        ending_ = false;
        takeInhibitor();
    }
}

void LogindSession::sessionRemoved(const QString& /*id*/, const QDBusObjectPath& path) {
    if (path.path() == sessionPath_ && !ending_) {
        ending_ = true;
        sessionEnding_.emit();
        releaseInhibitor();
    }
}

void LogindSession::takeInhibitor() {
    if (inhibitor_.isValid()) {
        return;
    }
    auto call = managerCall("Inhibit");
    call << QString("sleep:shutdown") << QString("Larkvale")
         << QString("Recording the last minute of activity") << QString("delay");
    DBusCall::async(bus_, call, this, [this](const QDBusMessage& reply) {
        if (DBusCall::succeeded(reply)) {
            inhibitor_ = qvariant_cast<QDBusUnixFileDescriptor>(reply.arguments().first());
        }
    });
}

void LogindSession::releaseInhibitor() {
    // Closing our copy of the descriptor is what ends the inhibitor.
    inhibitor_ = QDBusUnixFileDescriptor();
}

} // namespace larkvale
