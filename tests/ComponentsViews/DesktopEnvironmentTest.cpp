// The desktop environment against a settings portal of our own on the real session bus
// (scripts/with-display provides one).
#include "Components/DesktopPreferences.h"
#include "Components/SystemColor.h"
#include "Components/Testing/FakeViewEnvironment.h"
#include "Components/Views/ApplicationAppearance.h"
#include "Components/Views/DesktopViewEnvironment.h"
#include "Components/Views/QtColor.h"
#include "Platform/Qt/QtMainQueue.h"
#include "Support/EventLoop.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPalette>
#include <QStyle>
#include <gtest/gtest.h>
#include <unistd.h>

namespace larkvale {
namespace {

constexpr auto portalPath = "/org/freedesktop/portal/desktop";
constexpr auto settingsInterface = "org.freedesktop.portal.Settings";

/// Answers Read the way the portal does (a value in a variant in a variant) and says
/// SettingChanged when told to.
class FakePortal final : public QDBusVirtualObject {
public:
    QMap<QString, QVariant> settings;

    static QString key(std::string_view space, std::string_view name) {
        return QString::fromLatin1(space.data(), static_cast<qsizetype>(space.size())) +
               QLatin1Char(' ') +
               QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    }

    QString introspect(const QString&) const override {
        return QStringLiteral("<interface name=\"org.freedesktop.portal.Settings\">"
                              "<method name=\"Read\"><arg type=\"s\" direction=\"in\"/>"
                              "<arg type=\"s\" direction=\"in\"/>"
                              "<arg type=\"v\" direction=\"out\"/></method>"
                              "<signal name=\"SettingChanged\"><arg type=\"s\"/><arg type=\"s\"/>"
                              "<arg type=\"v\"/></signal></interface>");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != QLatin1String("Read") || message.arguments().size() != 2) {
            return false;
        }
        const QString wanted = message.arguments()[0].toString() + QLatin1Char(' ') +
                               message.arguments()[1].toString();
        if (!settings.contains(wanted)) {
            connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.portal.Error.NotFound"), wanted));
            return true;
        }
        const QVariant inner = QVariant::fromValue(QDBusVariant(settings.value(wanted)));
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(inner))));
        return true;
    }
};

class DesktopEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus.isConnected()) {
            GTEST_SKIP() << "no session bus: run under scripts/with-display";
        }
        ASSERT_TRUE(bus.registerService(service));
        ASSERT_TRUE(bus.registerVirtualObject(QString::fromLatin1(portalPath), &portal));
    }

    void TearDown() override {
        if (bus.isConnected()) {
            bus.unregisterObject(QString::fromLatin1(portalPath));
            bus.unregisterService(service);
        }
        QDBusConnection::disconnectFromBus(bus.name());
    }

    std::unique_ptr<DesktopViewEnvironment> start(const Environment& process = {},
                                                  const QString& name = {}) {
        auto environment = std::make_unique<DesktopViewEnvironment>(
            queue, clock, process, name.isEmpty() ? service : name);
        EXPECT_TRUE(processEventsUntil([&] { return environment->pendingReads() == 0; }));
        return environment;
    }

    void announce(std::string_view space, std::string_view name, const QVariant& value) {
        portal.settings[FakePortal::key(space, name)] = value;
        auto signal = QDBusMessage::createSignal(QString::fromLatin1(portalPath),
                                                 QString::fromLatin1(settingsInterface),
                                                 QStringLiteral("SettingChanged"));
        signal << QString::fromLatin1(space.data(), static_cast<qsizetype>(space.size()))
               << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))
               << QVariant::fromValue(QDBusVariant(value));
        bus.send(signal);
    }

    void set(std::string_view space, std::string_view name, const QVariant& value) {
        portal.settings[FakePortal::key(space, name)] = value;
    }

    // A connection of its own, as the real portal is another peer on the bus.
    QDBusConnection bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-portal"));
    QString service = QStringLiteral("org.larkvale.test.Portal%1").arg(::getpid());
    FakePortal portal;
    QtMainQueue queue;
    SystemClock clock;
};

using namespace DesktopPreferences;

TEST_F(DesktopEnvironment, FollowsThePortalsColourSchemeAndAnimationSwitch) {
    set(appearanceNamespace, colorSchemeKey, QVariant::fromValue(1u));
    set(gnomeInterfaceNamespace, enableAnimationsKey, false);
    const auto environment = start();
    EXPECT_EQ(environment->appearance(), Appearance::dark);
    EXPECT_TRUE(environment->reduceMotion());

    std::vector<EnvironmentValues> announced;
    auto watch = environment->changed().connect(
        [&](const EnvironmentValues& values) { announced.push_back(values); });
    announce(appearanceNamespace, colorSchemeKey, QVariant::fromValue(2u));
    ASSERT_TRUE(processEventsUntil([&] { return !announced.empty(); }));
    EXPECT_EQ(environment->appearance(), Appearance::light);
    announce(gnomeInterfaceNamespace, enableAnimationsKey, true);
    ASSERT_TRUE(processEventsUntil([&] { return !environment->reduceMotion(); }));
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[0].appearance, Appearance::light);
    EXPECT_TRUE(announced[0].reduceMotion);
    EXPECT_FALSE(announced[1].reduceMotion);

    // A portal that says what it said before is no change.
    announce(appearanceNamespace, colorSchemeKey, QVariant::fromValue(2u));
    processEventsFor(std::chrono::milliseconds(50));
    EXPECT_EQ(announced.size(), 2u);
}

TEST_F(DesktopEnvironment, TheVariableOverridesTheDesktop) {
    set(gnomeInterfaceNamespace, enableAnimationsKey, true);
    EXPECT_TRUE(start({{"LARKVALE_REDUCE_MOTION", "1"}})->reduceMotion());
    set(gnomeInterfaceNamespace, enableAnimationsKey, false);
    EXPECT_FALSE(start({{"LARKVALE_REDUCE_MOTION", "0"}})->reduceMotion());
    set(kdeGlobalsNamespace, animationFactorKey, 0.0);
    set(gnomeInterfaceNamespace, enableAnimationsKey, true);
    EXPECT_TRUE(start()->reduceMotion());
}

TEST_F(DesktopEnvironment, WithoutAPortalTheThemeNameAndTheFirstPaletteDecide) {
    const QString absent = QStringLiteral("org.larkvale.test.NoPortal%1").arg(::getpid());
    EXPECT_EQ(start({{"GTK_THEME", "Adwaita:dark"}}, absent)->appearance(), Appearance::dark);

    const QPalette original = QGuiApplication::palette();
    QPalette dark = original;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::Highlight, QColor(200, 40, 120));
    QApplication::setPalette(dark);
    const auto environment = start({}, absent);
    EXPECT_EQ(environment->appearance(), Appearance::dark);
    const Color accent = environment->theme().accent;
    EXPECT_EQ(QColor::fromRgbF(static_cast<float>(accent.red), static_cast<float>(accent.green),
                               static_cast<float>(accent.blue)),
              QColor(200, 40, 120));

    // The palette the application paints with afterwards is its own: it decides nothing.
    QApplication::setPalette(original);
    QApplication::processEvents();
    EXPECT_EQ(environment->appearance(), Appearance::dark);
}

TEST_F(DesktopEnvironment, TheApplicationPaintsFromTheKitsPaletteAndFollowsIt) {
    const QPalette original = QGuiApplication::palette();
    QPalette foreign = original;
    foreign.setColor(QPalette::Window, QColor(50, 50, 50));
    foreign.setColor(QPalette::Base, QColor(36, 36, 36));
    foreign.setColor(QPalette::Text, QColor(240, 240, 240));
    QApplication::setPalette(foreign);

    FakeViewEnvironment environment({Appearance::light});
    {
        ApplicationAppearance appearance(environment);
        for (const auto appearanceNow : {Appearance::light, Appearance::dark, Appearance::light}) {
            environment.setAppearance(appearanceNow);
            const Theme theme = environment.theme();
            QLineEdit field;
            QMenu menu;
            for (const QWidget* widget :
                 {static_cast<const QWidget*>(&field), static_cast<const QWidget*>(&menu)}) {
                EXPECT_EQ(widget->palette().color(QPalette::Window),
                          toQColor(systemColor(SystemColor::windowBackground, theme)));
                EXPECT_EQ(widget->palette().color(QPalette::Base),
                          toQColor(systemColor(SystemColor::textBackground, theme)));
            }
            EXPECT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));
        }
    }
    QApplication::setPalette(original);
}

TEST_F(DesktopEnvironment, FramesTickOnTheEventLoopOnlyWhileSubscribed) {
    const auto environment = start();
    int frames = 0;
    auto subscription = environment->frames().subscribe([&](Seconds) { ++frames; });
    EXPECT_TRUE(processEventsUntil([&] { return frames >= 3; }));
    subscription.cancel();
    EXPECT_FALSE(environment->frames().isRunning());
}

} // namespace
} // namespace larkvale
