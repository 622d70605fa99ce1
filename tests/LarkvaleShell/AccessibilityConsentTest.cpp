// The way to the accessibility permission as a user takes it: the Settings page over the
// real model, the real consent dialog and the real accessibility bus launcher on a private
// session bus of this test (the display's own bus is shared with the tests that need
// accessibility on).

#include "Collection/AccessibilityStatus.h"
#include "Components/Testing/FakeViewEnvironment.h"
#include "Components/Views/AccessibilityPermissionRow.h"
#include "Components/Views/InlineNoticeLine.h"
#include "Components/Views/NoticeText.h"
#include "Components/Views/PushButton.h"
#include "Components/Views/SettingToggleRow.h"
#include "Components/Views/StatusLight.h"
#include "Components/Views/TextBlock.h"
#include "Larkvale/MessageBoxAccessibilityConsent.h"
#include "Pages/SettingsPageRig.h"
#include "Pages/Views/SettingsPage.h"
#include "PagesViews/ViewTesting.h"
#include "Platform/Linux/AtSpiAccessibility.h"
#include "Support/ChildProcess.h"
#include "Support/EventLoop.h"
#include "Support/PrivateBus.h"
#include "Support/ScopedEnvironment.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMessageBox>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

using namespace std::chrono_literals;
using page_views::click;

constexpr const char* launcherProgram = "/usr/libexec/at-spi-bus-launcher";

// A connection to the test's bus under a name no earlier test used.
QDBusConnection connectTo(const Support::PrivateBus& bus) {
    static int made = 0;
    return QDBusConnection::connectToBus(QString::fromStdString(bus.address()),
                                         QString("consent-%1").arg(++made));
}

class AccessibilityConsentTest : public ::testing::Test, protected SettingsPageRig {
protected:
    void SetUp() override {
        // Its own runtime directory for the accessibility bus's socket; no display, whose
        // root window would then name this test's bus to every application.
        ASSERT_NO_FATAL_FAILURE(
            startService(launcher, launcherProgram, "at-spi2-core",
                         {"DBUS_SESSION_BUS_ADDRESS=" + session.address(),
                          "XDG_RUNTIME_DIR=" + session.directory().path().string(),
                          "GSETTINGS_BACKEND=" + settingsBackend(), "DISPLAY=", "WAYLAND_DISPLAY="},
                         "org.a11y.Bus", "launcher.log"));
        tree.setConsent(&consent);
        model = makeModel(&status);
        page = std::make_unique<SettingsPage>(model, nullptr, environment);
        ASSERT_TRUE(page_views::showActive(*page, {720, 600}));
    }

    void TearDown() override {
        page.reset();
        Support::stopProcess(launcher);
    }

    // Starts `program` beside this test's bus and waits until it owns `name` there; its
    // output goes to `log` in the bus's directory, shown when it does not start.
    void startService(pid_t& process, const char* program, const char* package,
                      const std::vector<std::string>& variables, const char* name,
                      const std::string& log) {
        ASSERT_TRUE(session.isRunning()) << session.problem();
        const auto logFile = session.directory() / log;
        process = Support::spawn({program}, Support::environmentWith(variables), -1, -1,
                                 logFile.string());
        ASSERT_GT(process, 0) << "this test needs " << program << " (package " << package << ")";
        ASSERT_TRUE(processEventsUntil(
            [&] { return bus.interface()->isServiceRegistered(name).value(); }, 20s))
            << program << " did not start: " << Support::TemporaryDirectory::contentsOf(logFile);
    }

    // The switch as the launcher holds it, asked over a connection of its own.
    bool isEnabled() {
        auto call = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus",
                                                   "org.freedesktop.DBus.Properties", "Get");
        call << QString("org.a11y.Status") << QString("IsEnabled");
        const QDBusMessage reply = other.call(call);
        return reply.type() == QDBusMessage::ReplyMessage &&
               qvariant_cast<QDBusVariant>(reply.arguments().value(0)).variant().toBool();
    }

    void setElsewhere(bool enabled) {
        auto call = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus",
                                                   "org.freedesktop.DBus.Properties", "Set");
        call << QString("org.a11y.Status") << QString("IsEnabled")
             << QVariant::fromValue(QDBusVariant(enabled));
        other.call(call);
    }

    bool showsGranted() const {
        return page->permissionRow().light().value().label == "Accessibility granted";
    }
    bool showsNotice() const {
        return page->row(EventType::windowSwitches).noticeLine() != nullptr;
    }

    // Runs both the bus's events and the model's queue until the page shows `granted`.
    bool waitUntilShown(bool granted) {
        return processEventsUntil(
            [&] {
                mainQueue.runPending();
                return showsGranted() == granted && showsNotice() == !granted;
            },
            10s);
    }

    QAbstractButton* dialogButton(const char* title) const {
        QMessageBox* box = consent.box();
        if (box == nullptr) {
            return nullptr;
        }
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == QString::fromUtf8(title)) {
                return button;
            }
        }
        return nullptr;
    }

    static std::string settingsBackend() {
        const char* backend = std::getenv("GSETTINGS_BACKEND");
        return backend != nullptr ? backend : "";
    }

    // gsettings writes to memory, never to the display session's settings.
    Support::ScopedEnvironment noDesktopSettings{"GSETTINGS_BACKEND", "memory"};
    Support::PrivateBus session;
    QDBusConnection bus = connectTo(session);
    QDBusConnection other = connectTo(session);
    pid_t launcher = -1;
    MessageBoxAccessibilityConsent consent;
    AtSpiAccessibility tree{bus};
    AccessibilityStatus status{tree};
    FakeViewEnvironment environment;
    std::shared_ptr<SettingsPageModel> model;
    std::unique_ptr<SettingsPage> page;
};

TEST_F(AccessibilityConsentTest, OnlyTheUsersYesSwitchesItOnAndTheNoticesFollowTheSwitch) {
    EXPECT_FALSE(isEnabled());
    EXPECT_FALSE(showsGranted());
    EXPECT_TRUE(showsNotice());
    EXPECT_EQ(page->row(EventType::windowSwitches).noticeLine()->textBlock().text(),
              QString::fromUtf8(SettingsPageModel::needsAccessibilityText.data()));

    // "Not Now" switches nothing on.
    click(page->permissionRow().openSystemSettings());
    ASSERT_TRUE(processEventsUntil([&] { return dialogButton("Not Now") != nullptr; }));
    EXPECT_TRUE(consent.box()->informativeText().contains("may need a restart"));
    dialogButton("Not Now")->click();
    processEventsFor(200ms);
    mainQueue.runPending();
    EXPECT_FALSE(isEnabled());
    EXPECT_TRUE(showsNotice());

    // "Turn On" does, and the page follows without a re-check.
    click(page->permissionRow().openSystemSettings());
    ASSERT_TRUE(processEventsUntil([&] { return dialogButton("Turn On") != nullptr; }));
    dialogButton("Turn On")->click();
    EXPECT_TRUE(waitUntilShown(true)) << "the notices stayed";
    EXPECT_TRUE(isEnabled());
    EXPECT_EQ(desktop.accessibilitySettingsOpened, 0U) << "no second window asking the same";

    // Switched off and on again in the desktop's own settings.
    setElsewhere(false);
    EXPECT_TRUE(waitUntilShown(false));
    setElsewhere(true);
    EXPECT_TRUE(waitUntilShown(true));
}

// GNOME's key kept by a dconf of the test's own, as on a GNOME desktop, and written by a
// gsettings that takes its time, as on a busy login.
class AccessibilityConsentWithSlowSettings : public AccessibilityConsentTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startService(settings, settingsService, "dconf-service", {},
                                             "ca.desrt.dconf", "dconf.log"));
        AccessibilityConsentTest::SetUp();
    }

    void TearDown() override {
        AccessibilityConsentTest::TearDown();
        Support::stopProcess(settings);
    }

    static std::string pathWithSlowSettingsTool(const std::filesystem::path& directory) {
        std::filesystem::create_directories(directory);
        const auto tool = directory / "gsettings";
        Support::TemporaryDirectory::put(tool,
                                         "#!/bin/sh\nsleep 1\nexec /usr/bin/gsettings \"$@\"\n");
        std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
        return directory.string() + ":" + std::getenv("PATH");
    }

    static constexpr const char* settingsService = "/usr/libexec/dconf-service";
    Support::ScopedEnvironment dconf{"GSETTINGS_BACKEND", "dconf"};
    Support::ScopedEnvironment sessionBus{"DBUS_SESSION_BUS_ADDRESS", session.address().c_str()};
    Support::ScopedEnvironment runtime{"XDG_RUNTIME_DIR", session.directory().path().c_str()};
    Support::ScopedEnvironment configHome{"XDG_CONFIG_HOME",
                                          (session.directory() / "config").c_str()};
    Support::ScopedEnvironment path{
        "PATH", pathWithSlowSettingsTool(session.directory() / "tools").c_str()};
    pid_t settings = -1;
};

TEST_F(AccessibilityConsentWithSlowSettings, SwitchedOffRightAfterTheUsersYesItStaysOff) {
    click(page->permissionRow().openSystemSettings());
    ASSERT_TRUE(processEventsUntil([&] { return dialogButton("Turn On") != nullptr; }));
    dialogButton("Turn On")->click();
    ASSERT_TRUE(waitUntilShown(true));

    setElsewhere(false);
    ASSERT_TRUE(waitUntilShown(false));
    // Longer than the key's write takes: nothing of the yes comes after the user's no.
    processEventsFor(2s);
    mainQueue.runPending();
    EXPECT_FALSE(isEnabled());
    EXPECT_TRUE(showsNotice());
}

TEST_F(AccessibilityConsentTest, WithItOnTheDesktopsSettingsOpenOrTheUserIsToldThereAreNone) {
    setElsewhere(true);
    ASSERT_TRUE(waitUntilShown(true));
    click(page->permissionRow().openSystemSettings());
    EXPECT_EQ(desktop.accessibilitySettingsOpened, 1U);
    EXPECT_EQ(consent.box(), nullptr) << "nothing to ask";
    EXPECT_FALSE(page->permissionRow().failure().isVisibleTo(page.get()));

    desktop.hasAccessibilitySettings = false;
    click(page->permissionRow().openSystemSettings());
    mainQueue.runPending();
    EXPECT_TRUE(page->permissionRow().failure().isVisibleTo(page.get()));
    EXPECT_EQ(page->permissionRow().failure().text(),
              QString::fromUtf8(SettingsPageModel::noSystemSettingsText.data()));
}

} // namespace
} // namespace larkvale
