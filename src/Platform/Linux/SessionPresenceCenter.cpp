#include "Platform/Linux/SessionPresenceCenter.h"

#include "Platform/Linux/LogindSession.h"

#include <QDBusMessage>

namespace larkvale {

namespace {

struct ScreensaverService {
    const char* name;
    const char* interface;
};

// Each desktop's screensaver under its own name; KDE's also answers as the freedesktop one.
// Any object path: they announce on one or two of their own.
constexpr ScreensaverService screensaverServices[] = {
    {"org.freedesktop.ScreenSaver", "org.freedesktop.ScreenSaver"},
    {"org.gnome.ScreenSaver", "org.gnome.ScreenSaver"},
    {"org.kde.screensaver", "org.freedesktop.ScreenSaver"},
    {"org.xfce.ScreenSaver", "org.xfce.ScreenSaver"},
    {"org.cinnamon.ScreenSaver", "org.cinnamon.ScreenSaver"},
    {"org.mate.ScreenSaver", "org.mate.ScreenSaver"},
};

} // namespace

SessionPresenceCenter::SessionPresenceCenter(LogindSession& session, QDBusConnection sessionBus)
    : bus_(std::move(sessionBus)) {
    lockConnection_ =
        session.lockedChanged().connect([this](bool locked, const std::string& sender) {
            post(locked ? screenIsLocked : screenIsUnlocked, sender);
        });
    for (const auto& service : screensaverServices) {
        bus_.connect(service.name, QString(), service.interface, "ActiveChanged", this,
                     SLOT(screensaverActiveChanged(bool, QDBusMessage)));
    }
}

SessionPresenceCenter::~SessionPresenceCenter() = default;

ObserverToken SessionPresenceCenter::addObserver(std::string_view name, Block block) {
    return observers_.add(std::string(name), std::move(block));
}

void SessionPresenceCenter::removeObserver(ObserverToken token) {
    observers_.remove(token);
}

void SessionPresenceCenter::screensaverActiveChanged(bool active, const QDBusMessage& message) {
    if (screensaverActive_ == active) {
        return;
    }
    screensaverActive_ = active;
    post(active ? screensaverDidStart : screensaverDidStop, message.service().toStdString());
}

void SessionPresenceCenter::post(std::string_view name, const std::string& sender) {
    observers_.post(std::string(name), PresenceNotice{std::string(name), sender});
}

} // namespace larkvale
