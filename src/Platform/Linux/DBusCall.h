#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QObject>
#include <utility>

namespace larkvale::DBusCall {

/// Sends `call` and hands the reply (or error) to `done` on `owner`'s thread, unless `owner`
/// is gone by then: the main thread never waits on another process.
template <class Done>
void async(const QDBusConnection& bus, const QDBusMessage& call, QObject* owner, Done done) {
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), owner);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, owner,
                     [watcher, done = std::move(done)]() mutable {
                         watcher->deleteLater();
                         done(QDBusMessage(watcher->reply()));
                     });
}

/// Whether a reply is a method return with at least one value.
inline bool succeeded(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
}

} // namespace larkvale::DBusCall
