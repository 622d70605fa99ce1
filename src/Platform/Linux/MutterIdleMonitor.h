#pragma once

#include "Platform/Linux/UserActivity.h"

#include <QDBusConnection>
#include <QObject>
#include <chrono>
#include <memory>
#include <optional>

namespace larkvale {

/// GNOME's idle notification, from Mutter's "org.gnome.Mutter.IdleMonitor": an idle watch
/// of the time-out, and once it fires a user-active watch (which fires once) for the way
/// back. Only the monitor's own signals count: QtDBus delivers those of the name's owner.
class MutterIdleMonitor final : public QObject, public UserActivity {
    Q_OBJECT

public:
    static constexpr const char* service = "org.gnome.Mutter.IdleMonitor";

    /// None when Mutter's monitor is not on the bus.
    static std::unique_ptr<MutterIdleMonitor> create(QDBusConnection bus,
                                                     std::chrono::milliseconds timeout);
    ~MutterIdleMonitor() override;

private Q_SLOTS:
    void watchFired(unsigned int id);

private:
    MutterIdleMonitor(QDBusConnection bus, std::chrono::milliseconds timeout);
    void addWatch(const char* method, std::optional<unsigned int>& into,
                  std::optional<qulonglong> interval);
    void removeWatch(std::optional<unsigned int>& watch);

    QDBusConnection bus_;
    std::optional<unsigned int> idleWatch_;
    std::optional<unsigned int> activeWatch_;
};

} // namespace larkvale
