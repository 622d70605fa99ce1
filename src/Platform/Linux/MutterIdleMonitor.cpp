#include "Platform/Linux/MutterIdleMonitor.h"

#include "Platform/Linux/DBusCall.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace larkvale {

namespace {

constexpr const char* path = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* interface = "org.gnome.Mutter.IdleMonitor";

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
    : bus_(std::move(bus)) {
    bus_.connect(service, path, interface, QStringLiteral("WatchFired"), this,
                 SLOT(watchFired(unsigned int)));
    addWatch("AddIdleWatch", idleWatch_, static_cast<qulonglong>(timeout.count()));
}

MutterIdleMonitor::~MutterIdleMonitor() {
    bus_.disconnect(service, path, interface, QStringLiteral("WatchFired"), this,
                    SLOT(watchFired(unsigned int)));
    removeWatch(idleWatch_);
    removeWatch(activeWatch_);
}

void MutterIdleMonitor::addWatch(const char* method, std::optional<unsigned int>& into,
                                 std::optional<qulonglong> interval) {
    auto call = QDBusMessage::createMethodCall(service, path, interface, method);
    if (interval) {
        call << *interval;
    }
    DBusCall::async(bus_, call, this, [&into](const QDBusMessage& reply) {
        if (DBusCall::succeeded(reply)) {
            into = reply.arguments().front().toUInt();
        }
    });
}

void MutterIdleMonitor::removeWatch(std::optional<unsigned int>& watch) {
    if (watch) {
        auto call = QDBusMessage::createMethodCall(service, path, interface, "RemoveWatch");
        call << *watch;
        bus_.call(call, QDBus::NoBlock);
        watch.reset();
    }
}

void MutterIdleMonitor::watchFired(unsigned int id) {
    if (id == idleWatch_) {
        setIdle(true);
        // A user-active watch fires once: one for each way back.
        addWatch("AddUserActiveWatch", activeWatch_, std::nullopt);
    } else if (id == activeWatch_) {
        activeWatch_.reset();
        setIdle(false);
    }
}

} // namespace larkvale
