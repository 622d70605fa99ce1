#include "Platform/Linux/MutterIdleMonitor.h"

#include "Platform/Linux/DBusCall.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <algorithm>

namespace larkvale {

namespace {

constexpr const char* monitorPath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* monitorInterface = "org.gnome.Mutter.IdleMonitor";

} // namespace

std::unique_ptr<MutterIdleMonitor> MutterIdleMonitor::create(QDBusConnection bus,
                                                             std::chrono::milliseconds timeout) {
    if (!bus.isConnected() || bus.interface() == nullptr ||
        !bus.interface()->isServiceRegistered(service).value()) {
        return nullptr;
    }
    return std::unique_ptr<MutterIdleMonitor>(new MutterIdleMonitor(std::move(bus), timeout));
}

MutterIdleMonitor::MutterIdleMonitor(QDBusConnection bus, std::chrono::milliseconds timeout)
    : bus_(std::move(bus)), timeout_(timeout) {
    bus_.connect(service, monitorPath, monitorInterface, QStringLiteral("WatchFired"), this,
                 SLOT(watchFired(unsigned int)));
    addWatch("AddIdleWatch", idleWatch_, static_cast<qulonglong>(timeout.count()));
}

MutterIdleMonitor::~MutterIdleMonitor() {
    bus_.disconnect(service, monitorPath, monitorInterface, QStringLiteral("WatchFired"), this,
                    SLOT(watchFired(unsigned int)));
    removeWatch(idleWatch_);
    removeWatch(activeWatch_);
}

void MutterIdleMonitor::addWatch(const char* method, std::optional<unsigned int>& into,
                                 std::optional<qulonglong> interval,
                                 std::function<void()> added) {
    auto call = QDBusMessage::createMethodCall(service, monitorPath, monitorInterface, method);
    if (interval) {
        call << *interval;
    }
    DBusCall::async(bus_, call, this,
                    [this, &into, added = std::move(added)](const QDBusMessage& reply) {
                        if (!DBusCall::succeeded(reply)) {
                            return;
                        }
                        const unsigned int id = reply.arguments().front().toUInt();
                        into = id;
                        if (const auto early = std::ranges::find(firedEarly_, id);
                            early != firedEarly_.end()) {
                            firedEarly_.erase(early);
                            watchFired(id);
                        } else if (added) {
                            added();
                        }
                    });
}

void MutterIdleMonitor::checkInputSinceIdle() {
    const auto ask =
        QDBusMessage::createMethodCall(service, monitorPath, monitorInterface, "GetIdletime");
    DBusCall::async(bus_, ask, this, [this](const QDBusMessage& reply) {
        if (!DBusCall::succeeded(reply) || !isIdle() || !activeWatch_) {
            return;
        }
        const auto idleFor = std::chrono::milliseconds(reply.arguments().front().toULongLong());
        if (idleFor < timeout_) {
            removeWatch(activeWatch_);
            setIdle(false);
        }
    });
}

void MutterIdleMonitor::removeWatch(std::optional<unsigned int>& watch) {
    if (watch) {
        auto call =
            QDBusMessage::createMethodCall(service, monitorPath, monitorInterface, "RemoveWatch");
        call << *watch;
        bus_.call(call, QDBus::NoBlock);
        watch.reset();
    }
}

void MutterIdleMonitor::watchFired(unsigned int id) {
    if (id == idleWatch_) {
        if (isIdle()) {
            // Back and idle again unseen: the input came before the user-active watch was in
            // place, which still waits for the next.
            setIdle(false);
            setIdle(true);
            return;
        }
        setIdle(true);
        // A user-active watch fires once: one for each way back.
        addWatch("AddUserActiveWatch", activeWatch_, std::nullopt,
                 [this] { checkInputSinceIdle(); });
    } else if (id == activeWatch_) {
        activeWatch_.reset();
        setIdle(false);
    } else if (firedEarly_.size() < 4) {
        // Mutter's answer telling a new watch's id may still be on its way.
        firedEarly_.push_back(id);
    }
}

} // namespace larkvale
