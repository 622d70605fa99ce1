#pragma once

#include "Platform/Linux/AccessibilitySwitch.h"
#include "Platform/Linux/Toplevels.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

namespace larkvale {

/// The toplevels of a compositor that tells a client nothing of other windows (GNOME's
/// Mutter), from the accessibility bus: applications announce a window's activation and
/// deactivation ("window:activate", "window:deactivate") and a change of its name
/// ("object:property-change:accessible-name"). The window's application is its process's:
/// the desktop entry the session launched it from (GIO_LAUNCHED_DESKTOP_FILE), a Flatpak's
/// id, else the program's file name.
///
/// Applications say only what changes, some lose a deactivation (Qt 6 on Mutter) and some
/// never announce a new title (Qt widgets), so the windows are also asked: at the start,
/// which window is active; when the active window deactivates and no other announces itself
/// soon after, which known window says it is active; and every few seconds, the active
/// window's title.
///
/// Only windows of applications with an accessibility tree are seen (GTK ones always, Qt
/// ones while the desktop's accessibility is switched on). Windows are followed only while
/// the desktop's accessibility switch is on, the user's permission to read them: switched
/// off, every window is forgotten and nothing is heard until it is on again. Main thread
/// only; nothing here waits for an application.
class AtSpiToplevels final : public QObject {
    Q_OBJECT

public:
    /// How long after a deactivation the next window may take to announce itself.
    static constexpr int settleMilliseconds = 250;
    /// How often the active window's title is asked.
    static constexpr int titleMilliseconds = 2000;

    /// None when the session has no accessibility bus; a bus launcher that is slow to answer
    /// (still starting its bus) is asked again until it does. `accessibility` outlives this
    /// object.
    static std::unique_ptr<AtSpiToplevels> create(const QDBusConnection& sessionBus,
                                                  AccessibilitySwitch& accessibility,
                                                  std::filesystem::path proc = "/proc");
    ~AtSpiToplevels() override;

    const Toplevels& toplevels() const { return toplevels_; }

    /// The application id of a process: the basename of its launched desktop file without
    /// ".desktop", else its Flatpak id, else its program's file name; empty when the process
    /// cannot be read.
    static std::string applicationIdOf(const std::filesystem::path& proc, std::int32_t process);

private Q_SLOTS:
    void windowEvent(const QDBusMessage& message);
    void nameChanged(const QDBusMessage& message);

private:
    /// Where a window lives on the accessibility bus.
    struct Window {
        QString service;
        QString path;
    };

    AtSpiToplevels(QDBusConnection sessionBus, AccessibilitySwitch& accessibility,
                   std::filesystem::path proc);
    /// Connects to the accessibility bus at `address` and follows it if switched on.
    bool join(const QString& address);
    /// Asks the launcher for the bus's address without waiting, and again later on failure.
    void askAddress();
    void follow(bool enabled);
    /// Registers for the events (or withdraws) with the registry.
    void registerEvents(bool listen);
    std::uint64_t idOf(const Window& window);
    /// Reads the window's title (and its process, once) into the toplevels; makes it the
    /// active one when `activate` and nothing was announced since.
    void learn(const Window& window, bool activate);
    /// Asks each window whether it is active; the first that says so becomes the active one,
    /// unless a window announced itself meanwhile. Rounds that share `decided` choose once.
    void askWhichIsActive(const std::vector<Window>& windows, const std::shared_ptr<bool>& decided);
    void scanApplications();
    void forget(std::uint64_t id);

    QDBusConnection session_;
    AccessibilitySwitch& accessibility_;
    // The accessibility bus; not connected until the launcher told its address.
    QDBusConnection bus_{QString()};
    std::filesystem::path proc_;
    bool following_ = false;
    // Counts starts and stops of following, so an answer asked for before one is dropped.
    std::uint64_t round_ = 0;
    std::map<QString, std::uint64_t> ids_;
    std::map<std::uint64_t, Window> windows_;
    std::uint64_t lastId_ = 0;
    // Counts activations announced (and withdrawn), so an answer that comes after one is
    // dropped: applications answer at their own pace, so reads finish out of order.
    std::uint64_t announcements_ = 0;
    // The window whose announced activation is still being read.
    std::optional<std::uint64_t> activating_;
    QTimer settle_;
    QTimer title_;
    // Titles asked and not yet answered: a slow application is not asked again meanwhile.
    int pendingTitles_ = 0;
    Toplevels toplevels_;
    Connection activeChanged_;
    Connection switched_;
};

} // namespace larkvale
