#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace larkvale {

/// A stand-in for a desktop service on a test's private bus: answers the methods it is
/// given, under every object path below the one it is registered at, and records each call.
/// Unscripted methods get an error reply, as from a service that lacks them. QtDBus hands a
/// virtual object its calls on its own thread: what the test reads and scripts is locked.
class ScriptedService final : public QDBusVirtualObject {
public:
    /// Makes the reply to a call.
    using Answer = std::function<QDBusMessage(const QDBusMessage& call)>;

    /// Answers `member` of `interface` (on any path) with `answer`.
    void script(const QString& interface, const QString& member, Answer answer) {
        const std::scoped_lock lock(mutex_);
        answers_[{interface, member}] = std::move(answer);
    }

    /// Answers `member` only after `delay`, as a busy application does.
    void delay(const QString& member, std::chrono::milliseconds delay) {
        const std::scoped_lock lock(mutex_);
        delays_[member] = delay;
    }

    /// Registers at `path` and below on `connection`.
    bool serve(QDBusConnection& connection, const QString& path) {
        return connection.registerVirtualObject(path, this, QDBusConnection::SubPath);
    }

    /// The calls received so far, in order.
    std::vector<QDBusMessage> calls() const {
        const std::scoped_lock lock(mutex_);
        return calls_;
    }
    std::size_t count(const QString& member) const {
        const std::scoped_lock lock(mutex_);
        std::size_t found = 0;
        for (const auto& call : calls_) {
            found += call.member() == member ? 1 : 0;
        }
        return found;
    }

    QString introspect(const QString& /*path*/) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        Answer answer;
        std::optional<std::chrono::milliseconds> delay;
        {
            const std::scoped_lock lock(mutex_);
            calls_.push_back(message);
            if (const auto found = answers_.find({message.interface(), message.member()});
                found != answers_.end()) {
                answer = found->second;
            }
            if (const auto delayed = delays_.find(message.member()); delayed != delays_.end()) {
                delay = delayed->second;
            }
        }
        // Answered outside the lock: an answer may read what the test holds.
        QDBusMessage reply = answer ? answer(message)
                                    : message.createErrorReply(QDBusError::UnknownMethod,
                                                               "not scripted: " + message.member());
        if (delay) {
            QTimer::singleShot(*delay,
                               [connection, reply] { QDBusConnection(connection).send(reply); });
            return true;
        }
        return QDBusConnection(connection).send(reply);
    }

private:
    mutable std::mutex mutex_;
    std::map<std::pair<QString, QString>, Answer> answers_;
    std::map<QString, std::chrono::milliseconds> delays_;
    std::vector<QDBusMessage> calls_;
};

} // namespace larkvale
