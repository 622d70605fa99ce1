#pragma once

#include "Platform/Linux/UserActivity.h"

#include <QDBusConnection>
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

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
    /// Adds a watch; its id goes to `into` once Mutter answers, then `added` runs.
    void addWatch(const char* method, std::optional<unsigned int>& into,
                  std::optional<qulonglong> interval, std::function<void()> added = {});
    void removeWatch(std::optional<unsigned int>& watch);
    /// Input that came between the idle watch firing and the user-active watch being in
    /// place would not fire it: Mutter's idle time tells.
    void checkInputSinceIdle();

    QDBusConnection bus_;
    std::chrono::milliseconds timeout_;
    std::optional<unsigned int> idleWatch_;
    std::optional<unsigned int> activeWatch_;
    // Watches that fired before Mutter's answer told their id.
    std::vector<unsigned int> firedEarly_;
};

} // namespace larkvale
