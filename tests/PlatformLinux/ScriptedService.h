#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace larkvale {

/// A stand-in for a desktop service on a test's private bus: answers the methods it is
/// given, under every object path below the one it is registered at, and records each call.
/// Unscripted methods get an error reply, as from a service that lacks them.
class ScriptedService final : public QDBusVirtualObject {
public:
    /// Makes the reply to a call.
    using Answer = std::function<QDBusMessage(const QDBusMessage& call)>;

    /// Answers `member` of `interface` (on any path) with `answer`.
    void script(const QString& interface, const QString& member, Answer answer) {
        answers_[{interface, member}] = std::move(answer);
    }

    /// Answers `member` only after `delay`, as a busy application does.
    void delay(const QString& member, std::chrono::milliseconds delay) { delays_[member] = delay; }

    /// Registers at `path` and below on `connection`.
    bool serve(QDBusConnection& connection, const QString& path) {
        return connection.registerVirtualObject(path, this, QDBusConnection::SubPath);
    }

    /// The calls received so far, in order.
    const std::vector<QDBusMessage>& calls() const { return calls_; }
    std::size_t count(const QString& member) const {
        std::size_t found = 0;
        for (const auto& call : calls_) {
            found += call.member() == member ? 1 : 0;
        }
        return found;
    }

    QString introspect(const QString& /*path*/) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        calls_.push_back(message);
        const auto found = answers_.find({message.interface(), message.member()});
        QDBusMessage reply = found != answers_.end()
                                 ? found->second(message)
                                 : message.createErrorReply(QDBusError::UnknownMethod,
                                                            "not scripted: " + message.member());
        if (const auto delayed = delays_.find(message.member()); delayed != delays_.end()) {
            QTimer::singleShot(delayed->second, [connection, reply] {
                QDBusConnection(connection).send(reply);
            });
            return true;
        }
        return QDBusConnection(connection).send(reply);
    }

private:
    std::map<std::pair<QString, QString>, Answer> answers_;
    std::map<QString, std::chrono::milliseconds> delays_;
    std::vector<QDBusMessage> calls_;
};

} // namespace larkvale
