#pragma once

#include "Platform/Connection.h"
#include "Platform/ObserverRegistry.h"
#include "Platform/PresenceCenter.h"

#include <QDBusConnection>
#include <QObject>
#include <optional>

class QDBusMessage;

namespace larkvale {

class LogindSession;

/// The PresenceCenter of a Linux desktop session: lock and unlock from the logind session's
/// LockedHint, screensaver start and stop from ActiveChanged of the desktops' screensavers on
/// the session bus: org.freedesktop.ScreenSaver, and GNOME's, KDE's, Xfce's, Cinnamon's and
/// MATE's under their own names.
///
/// Every match names its service, so the bus delivers only signals sent by the connection
/// that owns that name; the notice's sender is that connection's unique name. A repeated
/// state (both screensaver services announcing the same start) gives one notice.
///
/// Lives on the main thread; observers are called there.
class SessionPresenceCenter final : public QObject, public PresenceCenter {
    Q_OBJECT

public:
    SessionPresenceCenter(LogindSession& session, QDBusConnection sessionBus);
    ~SessionPresenceCenter() override;

    ObserverToken addObserver(std::string_view name, Block block) override;
    void removeObserver(ObserverToken token) override;

private Q_SLOTS:
    void screensaverActiveChanged(bool active, const QDBusMessage& message);

private:
    void post(std::string_view name, const std::string& sender);

    QDBusConnection bus_;
    Connection lockConnection_;
    std::optional<bool> screensaverActive_;
    ObserverRegistry<std::string, PresenceNotice> observers_;
};

} // namespace larkvale
