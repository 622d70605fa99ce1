#include "Larkvale/SessionEnd.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace larkvale {

namespace {

const QString service = QStringLiteral("org.freedesktop.login1");
const QString path = QStringLiteral("/org/freedesktop/login1");
const QString interface = QStringLiteral("org.freedesktop.login1.Manager");

} // namespace

SessionEnd::SessionEnd(QObject* parent) : QObject(parent) {
    auto bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        return;
    }
    // Connecting by the service name delivers only what the name's owner sends.
    bus.connect(service, path, interface, QStringLiteral("PrepareForShutdown"), this,
                SLOT(prepareForShutdown(bool)));
    takeDelayLock();
}

void SessionEnd::takeDelayLock() {
    auto call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Inhibit"));
    call << QStringLiteral("shutdown") << QStringLiteral("Larkvale")
         << QStringLiteral("Writing the last minute of activity") << QStringLiteral("delay");
    // Asked without waiting: the main thread never blocks on the bus.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
        if (reply.isValid()) {
            delayLock_ = reply.value();
        }
        w->deleteLater();
    });
}

void SessionEnd::prepareForShutdown(bool starting) {
    if (starting) {
        Q_EMIT sessionEnding();
    } else {
        // A shutdown that was called off: hold it off again next time.
        takeDelayLock();
    }
}

void SessionEnd::release() {
    delayLock_ = QDBusUnixFileDescriptor();
}

} // namespace larkvale
