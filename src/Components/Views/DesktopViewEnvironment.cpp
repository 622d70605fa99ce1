#include "Components/Views/DesktopViewEnvironment.h"

#include "Components/DesktopPreferences.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPalette>
#include <optional>
#include <string>
#include <utility>

namespace larkvale {

namespace {

constexpr auto portalPath = "/org/freedesktop/portal/desktop";
constexpr auto settingsInterface = "org.freedesktop.portal.Settings";
// A portal that does not answer must not hold the first values back for long.
constexpr int readTimeoutMilliseconds = 1000;

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The portal wraps values in one or two variants depending on its version.
QVariant unwrapped(QVariant value) {
    while (value.metaType() == QMetaType::fromType<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}

std::optional<std::string> variable(const Environment& process, std::string_view name) {
    const auto found = process.find(name);
    if (found == process.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace

namespace detail {

DesktopEnvironmentParts::DesktopEnvironmentParts(MainQueue& queue)
    : ticker_(queue, &FrameTicker::steadyTime) {}

} // namespace detail

namespace detail {

/// Receives the portal's replies and change signals and the application's palette changes.
/// (Not a nested class: moc gives nested classes no slots.)
class DesktopSettingsWatcher final : public QObject {
    Q_OBJECT

public:
    DesktopSettingsWatcher(std::function<void()> refresh, const Environment& process,
                           const QString& service)
        : refresh_(std::move(refresh)), service_(service), bus_(QDBusConnection::sessionBus()) {
        motion_.override = variable(process, DesktopPreferences::reduceMotionVariable);
        gtkThemeVariable_ = variable(process, "GTK_THEME");
        // Read once, before the application paints from its own palette: a later palette
        // is ours and would only repeat the decision made with it.
        readPalette();
        if (!bus_.isConnected()) {
            return;
        }
        // Only the portal's own signals: QtDBus checks the sender against the name's owner.
        // The slot takes the whole message (a QDBusVariant argument is refused until QtDBus
        // has met that type once) and is named by its normalized signature.
        const QByteArray slot = QByteArrayLiteral("1") +
                                QMetaObject::normalizedSignature("settingChanged(QDBusMessage)");
        bus_.connect(service_, QString::fromLatin1(portalPath),
                     QString::fromLatin1(settingsInterface), QStringLiteral("SettingChanged"), this,
                     slot.constData());
        read(DesktopPreferences::appearanceNamespace, DesktopPreferences::colorSchemeKey);
        read(DesktopPreferences::gnomeInterfaceNamespace, DesktopPreferences::gtkThemeKey);
        read(DesktopPreferences::gnomeInterfaceNamespace, DesktopPreferences::enableAnimationsKey);
        read(DesktopPreferences::kdeGlobalsNamespace, DesktopPreferences::animationFactorKey);
    }

    EnvironmentValues values() const {
        DesktopPreferences::AppearanceSources sources = appearance_;
        if (!sources.gtkTheme) {
            sources.gtkTheme = gtkThemeVariable_;
        }
        EnvironmentValues values;
        values.appearance = DesktopPreferences::appearance(sources);
        values.reduceMotion = DesktopPreferences::reduceMotion(motion_);
        values.accent = accent_;
        return values;
    }

    int pending = 0;

private Q_SLOTS:
    void settingChanged(const QDBusMessage& message) {
        const QVariantList arguments = message.arguments();
        if (arguments.size() != 3) {
            return;
        }
        apply(arguments[0].toString(), arguments[1].toString(), unwrapped(arguments[2]));
        refresh_();
    }

private:
    void read(std::string_view space, std::string_view key) {
        auto message = QDBusMessage::createMethodCall(service_, QString::fromLatin1(portalPath),
                                                      QString::fromLatin1(settingsInterface),
                                                      QStringLiteral("Read"));
        message << toQString(space) << toQString(key);
        auto* call =
            new QDBusPendingCallWatcher(bus_.asyncCall(message, readTimeoutMilliseconds), this);
        ++pending;
        connect(call, &QDBusPendingCallWatcher::finished, this,
                [this, call, space = toQString(space), key = toQString(key)] {
                    --pending;
                    const QDBusMessage reply = call->reply();
                    call->deleteLater();
                    // No portal, an older one without the key, or no answer: the fallbacks
                    // keep deciding.
                    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                        return;
                    }
                    apply(space, key, unwrapped(reply.arguments().constFirst()));
                    refresh_();
                });
    }

    void apply(const QString& space, const QString& key, const QVariant& value) {
        if (space == toQString(DesktopPreferences::appearanceNamespace) &&
            key == toQString(DesktopPreferences::colorSchemeKey)) {
            bool ok = false;
            const uint scheme = value.toUInt(&ok);
            appearance_.colorScheme = ok ? std::optional<std::uint32_t>(scheme) : std::nullopt;
        } else if (space == toQString(DesktopPreferences::gnomeInterfaceNamespace) &&
                   key == toQString(DesktopPreferences::gtkThemeKey)) {
            appearance_.gtkTheme = value.toString().toStdString();
        } else if (space == toQString(DesktopPreferences::gnomeInterfaceNamespace) &&
                   key == toQString(DesktopPreferences::enableAnimationsKey)) {
            motion_.enableAnimations = value.toBool();
        } else if (space == toQString(DesktopPreferences::kdeGlobalsNamespace) &&
                   key == toQString(DesktopPreferences::animationFactorKey)) {
            bool ok = false;
            const double factor = value.toDouble(&ok);
            motion_.animationFactor = ok ? std::optional<double>(factor) : std::nullopt;
        }
    }

    void readPalette() {
        const QPalette palette = QGuiApplication::palette();
        appearance_.windowLightness = palette.color(QPalette::Window).lightnessF();
        const QColor highlight = palette.color(QPalette::Highlight);
        accent_ = Color{highlight.redF(), highlight.greenF(), highlight.blueF(), 1};
    }

    std::function<void()> refresh_;
    QString service_;
    QDBusConnection bus_;
    DesktopPreferences::AppearanceSources appearance_;
    DesktopPreferences::MotionSources motion_;
    std::optional<std::string> gtkThemeVariable_;
    Color accent_;
};

} // namespace detail

DesktopViewEnvironment::DesktopViewEnvironment(MainQueue& queue, const Clock& clock,
                                               const Environment& process, const QString& service)
    : detail::DesktopEnvironmentParts(queue), ViewEnvironment(clock, ticker_, {}),
      watcher_(std::make_unique<detail::DesktopSettingsWatcher>([this] { refresh(); }, process,
                                                                service)) {
    refresh();
}

DesktopViewEnvironment::~DesktopViewEnvironment() = default;

int DesktopViewEnvironment::pendingReads() const {
    return watcher_->pending;
}

void DesktopViewEnvironment::refresh() {
    // Replies can arrive while the watcher is still being made.
    if (watcher_) {
        update(watcher_->values());
    }
}

} // namespace larkvale

#include "DesktopViewEnvironment.moc"
