#include "Platform/Linux/AccessibilitySwitch.h"

#include "Platform/Linux/DBusNames.h"
#include "Platform/Linux/DetachedProcess.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QPointer>
#include <QVariantMap>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace larkvale {

namespace {

constexpr const char* statusInterface = "org.a11y.Status";
constexpr std::string_view gnomeInterfaceSchema = "org.gnome.desktop.interface";

} // namespace

AccessibilitySwitch::AccessibilitySwitch(QDBusConnection sessionBus,
                                         std::vector<std::filesystem::path> gnomeSchemaDirectories)
    : bus_(std::move(sessionBus)), schemaDirectories_(std::move(gnomeSchemaDirectories)) {
    if (schemaDirectories_.empty()) {
        schemaDirectories_ = schemaDirectories();
    }
    // Naming the service makes the bus deliver only what its owner sends: anyone else could
    // otherwise make the pages claim the switch is on.
    bus_.connect(atspi::launcherService, atspi::launcherPath, dbus::propertiesInterface,
                 "PropertiesChanged", this, SLOT(propertiesChanged(QDBusMessage)));
    auto* watcher = new QDBusServiceWatcher(atspi::launcherService, bus_,
                                            QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                launcherChanged(!newOwner.isEmpty());
            });
}

AccessibilitySwitch::~AccessibilitySwitch() = default;

std::vector<std::filesystem::path> AccessibilitySwitch::schemaDirectories() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::vector<std::filesystem::path> bases;
    if (dataHome != nullptr && *dataHome != '\0') {
        bases.emplace_back(dataHome);
    } else if (home != nullptr && *home != '\0') {
        bases.push_back(std::filesystem::path(home) / ".local/share");
    }
    std::string_view list =
        dataDirs != nullptr && *dataDirs != '\0' ? dataDirs : "/usr/local/share:/usr/share";
    while (!list.empty()) {
        const auto colon = list.find(':');
        if (const auto entry = list.substr(0, colon); !entry.empty()) {
            bases.emplace_back(entry);
        }
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    std::vector<std::filesystem::path> found;
    for (const auto& base : bases) {
        found.push_back(base / "glib-2.0" / "schemas");
    }
    return found;
}

bool AccessibilitySwitch::isEnabled(int timeoutMs) {
    if (enabled_) {
        return *enabled_;
    }
    auto call = QDBusMessage::createMethodCall(atspi::launcherService, atspi::launcherPath,
                                               dbus::propertiesInterface, "Get");
    call << QString(statusInterface) << QString("IsEnabled");
    const QDBusMessage reply = bus_.call(call, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        // Asked again next time: the launcher may be starting.
        return false;
    }
    enabled_ = qvariant_cast<QDBusVariant>(reply.arguments().first()).variant().toBool();
    return *enabled_;
}

void AccessibilitySwitch::switchOn(int timeoutMs) {
    // The launcher keeps GNOME's key itself where it has the schema; it is set here too, for
    // a launcher built without it, so that the next session starts with it on. The key goes
    // first, and the switch only if the key's write changed nothing: either one coming late
    // could undo the user switching it off meanwhile.
    if (hasGnomeSchema()) {
        const QPointer self(this);
        const std::uint64_t changesBefore = changes_;
        const bool started = DetachedProcess::start(
            "gsettings",
            {"set", std::string(gnomeInterfaceSchema), "toolkit-accessibility", "true"},
            [self, changesBefore, timeoutMs](int) {
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [self, changesBefore, timeoutMs] {
                        if (self && self->changes_ == changesBefore) {
                            self->switchLauncherOn(timeoutMs);
                        }
                    },
                    Qt::QueuedConnection);
            });
        if (started) {
            return;
        }
    }
    switchLauncherOn(timeoutMs);
}

void AccessibilitySwitch::switchLauncherOn(int timeoutMs) {
    auto call = QDBusMessage::createMethodCall(atspi::launcherService, atspi::launcherPath,
                                               dbus::propertiesInterface, "Set");
    call << QString(statusInterface) << QString("IsEnabled")
         << QVariant::fromValue(QDBusVariant(true));
    const QDBusMessage reply = bus_.call(call, QDBus::Block, timeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        note(true);
    }
}

void AccessibilitySwitch::askToSwitchOn(AccessibilityConsent& consent, int timeoutMs) {
    if (*asking_) {
        return;
    }
    *asking_ = true;
    consent.ask([this, asking = std::weak_ptr(asking_), timeoutMs](bool agreed) {
        const auto alive = asking.lock();
        if (!alive) {
            return;
        }
        *alive = false;
        if (agreed) {
            switchOn(timeoutMs);
        }
    });
}

bool AccessibilitySwitch::hasGnomeSchema() const {
    const std::string file = std::string(gnomeInterfaceSchema) + ".gschema.xml";
    for (const auto& directory : schemaDirectories_) {
        std::error_code error;
        if (std::filesystem::exists(directory / file, error)) {
            return true;
        }
    }
    return false;
}

void AccessibilitySwitch::propertiesChanged(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2 || arguments.at(0).toString() != statusInterface) {
        return;
    }
    const QVariantMap changed = qdbus_cast<QVariantMap>(arguments.at(1));
    if (const auto found = changed.find("IsEnabled"); found != changed.end()) {
        note(found->toBool());
    }
}

void AccessibilitySwitch::launcherChanged(bool running) {
    // A new launcher has a value of its own. One that went is not asked (asking would start
    // another): without it nothing is on.
    const bool before = enabled_.value_or(false);
    enabled_.reset();
    const bool now = running ? isEnabled() : false;
    if (!running) {
        enabled_ = false;
    }
    if (now != before) {
        ++changes_;
        changed_.emit(now);
    }
}

void AccessibilitySwitch::note(bool enabled) {
    // Also when it was not known: whoever asked then was told it is off.
    const bool changed = enabled_ != enabled;
    enabled_ = enabled;
    if (changed) {
        ++changes_;
        changed_.emit(enabled);
    }
}

} // namespace larkvale
