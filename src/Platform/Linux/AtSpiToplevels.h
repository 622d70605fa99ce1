#pragma once

#include "Platform/Linux/Toplevels.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

namespace larkvale {

/// The toplevels of a compositor that tells a client nothing of other windows (GNOME's
/// Mutter), from the accessibility bus: applications announce a window's activation and
/// deactivation ("window:activate", "window:deactivate") and a change of its name
/// ("object:property-change:accessible-name"). The window's application is its process's:
/// the desktop entry the session launched it from (GIO_LAUNCHED_DESKTOP_FILE), else the
/// program's name.
///
/// Only windows of applications with an accessibility tree are seen, and only while the
/// desktop's accessibility is switched on. Main thread only.
class AtSpiToplevels final : public QObject {
    Q_OBJECT

public:
    /// None when the session has no accessibility bus.
    static std::unique_ptr<AtSpiToplevels> create(const QDBusConnection& sessionBus,
                                                  std::filesystem::path proc = "/proc");
    ~AtSpiToplevels() override;

    const Toplevels& toplevels() const { return toplevels_; }

    /// The application id of a process: the basename of its launched desktop file without
    /// ".desktop", else its program's file name; empty when the process cannot be read.
    static std::string applicationIdOf(const std::filesystem::path& proc, std::int32_t process);

private Q_SLOTS:
    void windowEvent(const QDBusMessage& message);
    void nameChanged(const QDBusMessage& message);

private:
    AtSpiToplevels(QDBusConnection bus, std::filesystem::path proc);
    std::uint64_t idOf(const QString& key);
    void learn(const QString& service, const QString& path, bool activate);

    QDBusConnection bus_;
    std::filesystem::path proc_;
    std::map<QString, std::uint64_t> ids_;
    std::uint64_t lastId_ = 0;
    Toplevels toplevels_;
};

} // namespace larkvale
