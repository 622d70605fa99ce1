// The real program on the compositor of scripts/with-wayland, driven from outside as a user
// would: it records the windows of two other applications until it is told to stop. It runs
// after the other tests of the binary: closing its window leaves Mutter's focus history
// unlike a fresh session's.
#include "Platform/Files.h"
#include "PlatformLinux/ScriptedService.h"
#include "Support/ChildProcess.h"
#include "Support/SignInBackend.h"
#include "Support/SystemData.h"
#include "Support/TemporaryDirectory.h"
#include "WaylandFixture.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <QColor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <linux/input-event-codes.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

namespace larkvale {
namespace {

using namespace Support;
namespace fs = std::filesystem;

// Where the page sends the browser on to, as curl reads it.
std::string redirectOf(const std::string& page) {
    std::string output;
    if (FILE* pipe =
            ::popen(("curl -s -o /dev/null -w '%{redirect_url}' '" + page + "'").c_str(), "r")) {
        char buffer[512];
        while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) {
            output.append(buffer, read);
        }
        ::pclose(pipe);
    }
    return output;
}

class WaylandRunningAppTest : public WaylandTest {
protected:
    // What a screen reader reads of the program, for a failure message.
    static std::string namesOf(pid_t process) {
        std::string text;
        for (const std::string& name : accessibleNames(process)) {
            if (!name.empty()) {
                text += name + "\n";
            }
        }
        return text;
    }

    fs::path storage() const { return home.path() / "data" / "Larkvale-Dev"; }

    std::string events() const { return Files::readAll(storage() / "events.jsonl").value_or(""); }

    // Each row's kind, with the application of a session's start.
    std::vector<std::string> rows() const {
        std::vector<std::string> found;
        std::istringstream lines(events());
        for (std::string line; std::getline(lines, line);) {
            const auto field = [&](const std::string& name) {
                const auto at = line.find("\"" + name + "\":\"");
                if (at == std::string::npos) {
                    return std::string();
                }
                const auto start = at + name.size() + 4;
                return line.substr(start, line.find('"', start) - start);
            };
            const std::string kind = field("kind");
            found.push_back(kind == "session_start" ? kind + " " + field("app") : kind);
        }
        return found;
    }

    std::size_t count(const std::string& row) const { return std::ranges::count(rows(), row); }

    // The environment of each launch of this user, with `extra` (NAME=value).
    std::vector<std::string> appEnvironment(const std::vector<std::string>& extra = {}) const {
        // The test clients' desktop entries name them; the runtime directory is the
        // compositor's, where its socket is.
        std::vector<std::string> overrides{
            "XDG_DATA_HOME=" + (home.path() / "data").string(),
            "XDG_CONFIG_HOME=" + (home.path() / "config").string(),
            "XDG_CACHE_HOME=" + (home.path() / "cache").string(),
            "XDG_DATA_DIRS=" + dataDirectory().string() + ":" +
                Support::systemDataWithoutEntries(home.path() / "system"),
            // GNOME's source sees its window as a user's with a screen reader would, and
            // the tests press its buttons as that user does.
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"};
        overrides.insert(overrides.end(), extra.begin(), extra.end());
        auto environment = environmentWith(overrides);
        // The platform the program picks itself, not this test's offscreen one.
        std::erase_if(environment, [](const std::string& entry) {
            return entry.starts_with("QT_QPA_PLATFORM=");
        });
        return environment;
    }

    // On GNOME the user has let it read windows through the desktop's accessibility, unless
    // `accessibilityOn` is false.
    void launch(const std::vector<std::string>& extra = {}, bool accessibilityOn = true) {
        if (compositor() == Compositor::mutter) {
            ASSERT_NO_FATAL_FAILURE(setAccessibility(accessibilityOn));
        }
        for (const char* name : {"data", "config", "cache"}) {
            fs::create_directories(home.path() / name);
        }
        fs::create_directories(storage());
        Files::writeAtomically(storage() / "settings.json", R"({"hasSeenPastDayPreview":true})");
        app = spawn({LARKVALE_APP_BINARY}, appEnvironment(extra), -1, -1,
                    (home.path() / "app.log").string());
        ASSERT_GT(app, 0) << "cannot start " << LARKVALE_APP_BINARY;
        ASSERT_TRUE(waitUntil([&] { return count("started") == 1; })) << log();
    }

    // Another launch of the program, as the desktop starts it; its exit status.
    int launchAgain(std::vector<std::string> arguments, const std::vector<std::string>& extra) {
        arguments.insert(arguments.begin(), LARKVALE_APP_BINARY);
        const auto environment = appEnvironment(extra);
        pid_t second = spawn(arguments, environment, -1, -1, (home.path() / "second.log").string());
        int status = -1;
        if (second > 0 &&
            !waitUntil([&] { return ::waitpid(second, &status, WNOHANG) == second; })) {
            stopProcess(second);
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Whether the program draws its windows through the compositor rather than an X server.
    bool drawsOnWayland() const {
        // The kernel gives /proc files no size: read as a stream.
        std::ifstream maps(fs::path("/proc") / std::to_string(app) / "maps");
        const std::string text{std::istreambuf_iterator<char>(maps), {}};
        return text.find("libQt6WaylandClient") != std::string::npos;
    }

    std::string log() const {
        return events() + Files::readAll(home.path() / "app.log").value_or("");
    }

    void TearDown() override {
        if (app > 0) {
            stopProcess(app);
        }
    }

    TemporaryDirectory home;
    pid_t app = -1;
};

TEST_F(WaylandRunningAppTest, RecordsTheSessionsOfTwoApplicationsFromStartToStop) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitUntil([&] { return drawsOnWayland(); })) << "the window is not on Wayland\n"
                                                             << log();
    // Its own window first, so that no client appears while it is still opening.
    ASSERT_TRUE(waitUntil([&] { return count("session_start Larkvale Dev") == 1; })) << log();

    // The clients of the collection tests there: foot on sway, GTK's dialog on Mutter. Each
    // takes the focus as it appears, as a window the user just opened does; on Mutter, whose
    // keys reach windows in an order only those that can tell their state show, the
    // program's window is closed first (it goes on recording) and the clients activated.
    if (compositor() == Compositor::mutter) {
        closeActiveWindowInMutter();
    }
    const std::string firstName =
        compositor() == Compositor::sway ? "Larkvale Terminal" : "Larkvale Viewer";
    auto first = shown(compositor() == Compositor::sway
                           ? WaylandClient::terminal("larkvale-terminal", "Shell")
                       : compositor() == Compositor::mutter
                           ? WaylandClient::dialog("larkvale-viewer", "Overview")
                           : WaylandClient::window("larkvale-viewer", "Overview"));
    if (compositor() == Compositor::mutter) {
        activate(*first);
    }
    ASSERT_TRUE(waitUntil([&] { return count("session_start " + firstName) == 1; })) << log();
    auto second = shown(WaylandClient::window("larkvale-editor", "Chapter one"));
    if (compositor() == Compositor::mutter) {
        activate(*second);
    }
    ASSERT_TRUE(waitUntil([&] { return count("session_start Larkvale Editor") == 1; })) << log();

    ASSERT_EQ(::kill(app, SIGTERM), 0);
    int status = 0;
    ASSERT_TRUE(waitUntil([&] { return ::waitpid(app, &status, WNOHANG) == app; }));
    app = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log();
    const auto kinds = rows();
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.front(), "started");
    EXPECT_EQ(kinds.back(), "stopped");
    EXPECT_EQ(std::ranges::count_if(
                  kinds, [](const std::string& row) { return row.starts_with("session_start"); }),
              std::ranges::count(kinds, "session_end"))
        << log();
}

// A launcher hands the program the token the compositor gave it for the user's click; the
// second launch passes it on, and the running program's window comes to the front with it.
TEST_F(WaylandRunningAppTest, ASecondLaunchWithTheLaunchersTokenBringsTheWindowToTheFront) {
    if (compositor() == Compositor::sway) {
        // As a sway user who lets activation focus windows has it (its default only marks
        // them urgent).
        ASSERT_NO_FATAL_FAILURE(swayCommand("focus_on_window_activation focus"));
    }
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitUntil([&] { return count("session_start Larkvale Dev") == 1; })) << log();
    // Whether the program's window is in front, as the compositor tells the program (not on
    // GNOME, whose source cannot see the launcher: it has no accessibility tree).
    const auto inFront = [&] {
        const auto kinds = rows();
        const auto last = std::ranges::find_if(kinds.rbegin(), kinds.rend(), [](const auto& row) {
            return row.starts_with("session_start");
        });
        return last != kinds.rend() && *last == "session_start Larkvale Dev";
    };
    // The launcher opens over it and takes the focus, as a new window does.
    auto launcher = WaylandClient::launcher("larkvale-viewer", "Launcher");
    ASSERT_TRUE(waitUntil([&] { return launcher->saysActive(); })) << "the launcher got no focus";
    if (compositor() != Compositor::mutter) {
        ASSERT_TRUE(waitUntil([&] { return !inFront(); })) << log();
    }

    if (compositor() == Compositor::mutter) {
        // Mutter grants activation only for the user's input in the launcher's window.
        const auto before = launcher->keyPresses();
        ASSERT_NO_FATAL_FAILURE(pressShiftInMutter());
        ASSERT_TRUE(waitUntil([&] { return launcher->keyPresses() > before; }))
            << "the launcher never saw the key";
    }
    const std::string token = launcher->activationToken();
    ASSERT_FALSE(token.empty()) << "the compositor issued no activation token";
    EXPECT_EQ(launchAgain({}, {"XDG_ACTIVATION_TOKEN=" + token}), 0);
    if (compositor() == Compositor::mutter) {
        // Qt may not tell Mutter's activation on the accessibility bus: the window that has
        // the keyboard quits on Ctrl+Q.
        ASSERT_TRUE(waitUntil([&] { return !launcher->saysActive(); }));
        ASSERT_NO_FATAL_FAILURE(pressControlQInMutter());
        int status = -1;
        EXPECT_TRUE(waitUntil([&] { return ::waitpid(app, &status, WNOHANG) == app; })) << log();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log();
        app = -1;
    } else {
        EXPECT_TRUE(waitUntil(inFront)) << log();
        EXPECT_FALSE(launcher->saysActive());
    }
}

// Only GNOME's windows are read through the desktop's accessibility: there Settings says it
// is needed until it is switched on, and follows the switch without a restart; the other
// compositors tell windows without it.
TEST_F(WaylandRunningAppTest, SettingsSaysAccessibilityIsNeededOnlyWhereWindowsAreReadThroughIt) {
    ASSERT_NO_FATAL_FAILURE(launch({}, false));
    ASSERT_TRUE(waitUntil([&] { return pressAccessible(app, "Settings"); })) << namesOf(app);
    const auto says = [&](const std::string& text) {
        return namesOf(app).find(text) != std::string::npos;
    };
    if (compositor() != Compositor::mutter) {
        ASSERT_TRUE(waitUntil([&] { return says("Accessibility granted"); })) << namesOf(app);
        EXPECT_FALSE(says("Needs Accessibility")) << namesOf(app);
        return;
    }
    ASSERT_TRUE(waitUntil([&] {
        return says("Accessibility not granted") && says("Needs Accessibility");
    })) << namesOf(app);
    ASSERT_NO_FATAL_FAILURE(setAccessibility(true));
    EXPECT_TRUE(waitUntil([&] {
        return says("Accessibility granted") && !says("Needs Accessibility");
    })) << namesOf(app);
}

// The browser's redirect to the callback starts a second launch, which hands the address to
// the running program over its socket; the program finishes the sign-in with the backend.
class WaylandSignInTest : public WaylandRunningAppTest {};

TEST_F(WaylandSignInTest, ACallbackHandedToASecondLaunchSignsTheRunningProgramIn) {
    TestBackend backend;
    SignInBackend signIn(backend, "larkvale-dev", "token-1");
    // The user's browser: notes the page it was asked to open.
    const auto opened = home.path() / "opened";
    const auto browser = home.path() / "browser";
    Files::writeAtomically(browser, "#!/bin/sh\necho \"$1\" >> '" + opened.string() + "'\n", 0755);
    fs::create_directories(home.path() / "data" / "applications");
    Files::writeAtomically(
        home.path() / "data" / "applications" / "test-browser.desktop",
        "[Desktop Entry]\nType=Application\nName=Test Browser\nExec=" + browser.string() + " %u\n");
    fs::create_directories(home.path() / "config");
    Files::writeAtomically(home.path() / "config" / "mimeapps.list",
                           "[Default Applications]\nx-scheme-handler/http=test-browser.desktop\n"
                           "x-scheme-handler/https=test-browser.desktop\n");
    const std::vector<std::string> environment{"BACKEND_URL=" + backend.baseURL(),
                                               "BROWSER=" + browser.string()};
    ASSERT_NO_FATAL_FAILURE(launch(environment));
    ASSERT_TRUE(waitUntil([&] { return count("session_start Larkvale Dev") == 1; })) << log();

    // Signing in as a screen reader's user would: the Account page, then its button.
    ASSERT_TRUE(waitUntil([&] { return pressAccessible(app, "Account"); })) << namesOf(app);
    ASSERT_TRUE(waitUntil([&] { return pressAccessible(app, "Sign in"); })) << namesOf(app);
    ASSERT_TRUE(waitUntil([&] {
        // The browser's shell creates the file before it writes the line.
        return Files::readAll(opened).value_or("").find('\n') != std::string::npos;
    })) << log();
    auto page = *Files::readAll(opened);
    page = page.substr(0, page.find('\n'));
    const std::string callback = redirectOf(page);
    ASSERT_EQ(callback.rfind("larkvale-dev://auth/callback?", 0), 0U) << callback;

    EXPECT_EQ(launchAgain({callback}, environment), 0);
    EXPECT_TRUE(waitUntil([&] { return signIn.tokensIssued() == 1; })) << log();
    EXPECT_TRUE(waitUntil([&] {
        return std::ranges::count(accessibleNames(app), "Connected") > 0;
    })) << namesOf(app);
}

// The desktop's own screen locker (KWin's, in its session as in Plasma), locked and unlocked
// as logind's lock-session and unlock-session have it do. Only logind is scripted: this
// machine runs none; the locker finds it on the session's own system bus.
class WaylandLockTest : public WaylandRunningAppTest {
protected:
    static constexpr const char* sessionPath = "/org/freedesktop/login1/session/_31";
    static constexpr const char* sessionInterface = "org.freedesktop.login1.Session";

    // logind as far as the locker and the program use it: the session of any process, its
    // lock hint, and its Lock and Unlock signals.
    void standInForLogind() {
        for (const char* lookup : {"GetSessionByPID", "GetSession"}) {
            logind.script("org.freedesktop.login1.Manager", lookup, [](const QDBusMessage& call) {
                return call.createReply(QVariant::fromValue(QDBusObjectPath(sessionPath)));
            });
        }
        logind.script(sessionInterface, "SetLockedHint", [this](const QDBusMessage& call) {
            lockedHint = call.arguments().value(0).toBool();
            auto changed = QDBusMessage::createSignal(
                sessionPath, "org.freedesktop.DBus.Properties", "PropertiesChanged");
            changed << QString(sessionInterface) << QVariantMap{{"LockedHint", lockedHint}}
                    << QStringList{};
            system.send(changed);
            return call.createReply();
        });
        logind.script("org.freedesktop.DBus.Properties", "Get", [this](const QDBusMessage& call) {
            if (call.arguments().value(1).toString() != "LockedHint") {
                return call.createErrorReply(QDBusError::InvalidArgs, "not scripted");
            }
            return call.createReply(QVariant::fromValue(QDBusVariant(lockedHint)));
        });
        ASSERT_TRUE(system.isConnected()) << "the session has no system bus of its own";
        ASSERT_TRUE(logind.serve(system, "/org/freedesktop/login1"));
        ASSERT_TRUE(system.registerService("org.freedesktop.login1"));
    }

    // What logind sends its session on `loginctl lock-session` or `unlock-session`.
    void send(const char* signal) {
        system.send(QDBusMessage::createSignal(sessionPath, sessionInterface, signal));
    }

    QDBusConnection system = QDBusConnection::systemBus();
    ScriptedService logind;
    bool lockedHint = false;
};

TEST_F(WaylandLockTest, TheLockersLockAndUnlockAreRecorded) {
    ASSERT_NO_FATAL_FAILURE(standInForLogind());
    ASSERT_TRUE(waitUntil([&] {
        return logind.count("GetSessionByPID") + logind.count("GetSession") > 0;
    })) << "KWin's screen locker never looked for its session";
    ASSERT_NO_FATAL_FAILURE(launch());
    // The program watches the lock hint once it has read it.
    ASSERT_TRUE(waitUntil([&] {
        return std::ranges::any_of(logind.calls(), [&](const QDBusMessage& call) {
            return call.member() == "Get" &&
                   system.interface()->servicePid(call.service()).value() == static_cast<uint>(app);
        });
    })) << "the program never read its session's lock hint\n"
        << log();

    send("Lock");
    EXPECT_TRUE(waitUntil([&] { return count("screen_locked") == 1; })) << log();
    // The locker's screensaver news comes from KWin, the lock from logind: either may be first.
    EXPECT_TRUE(waitUntil([&] { return count("screensaver_started") == 1; })) << log();
    send("Unlock");
    EXPECT_TRUE(waitUntil([&] { return count("screen_unlocked") == 1; })) << log();
    EXPECT_TRUE(waitUntil([&] { return count("screensaver_stopped") == 1; })) << log();
}

// The panel's tray: the bar sway starts (swaybar), which is also the StatusNotifierWatcher.
class WaylandTrayTest : public WaylandRunningAppTest {
protected:
    // Every item the watcher lists (bus name and path).
    static QStringList registeredItems() {
        auto get = QDBusMessage::createMethodCall("org.kde.StatusNotifierWatcher",
                                                  "/StatusNotifierWatcher",
                                                  "org.freedesktop.DBus.Properties", "Get");
        get << QStringLiteral("org.kde.StatusNotifierWatcher")
            << QStringLiteral("RegisteredStatusNotifierItems");
        const QDBusMessage reply = QDBusConnection::sessionBus().call(get);
        return qvariant_cast<QDBusVariant>(reply.arguments().value(0)).variant().toStringList();
    }

    // Our item as the watcher lists it, once registered.
    QString registeredItem() const {
        auto bus = QDBusConnection::sessionBus();
        for (const QString& item : registeredItems()) {
            const QString name = item.section('/', 0, 0);
            if (bus.interface()->servicePid(name).value() == static_cast<uint>(app)) {
                return item;
            }
        }
        return {};
    }

    // The whole output, as grim takes it from the compositor.
    QImage screen() const {
        const auto file = home.path() / "screen.png";
        EXPECT_EQ(runToEnd({"grim", file.string()}, std::chrono::seconds(10)), 0)
            << "grim, the test's screenshot tool, is missing or failed";
        return QImage(QString::fromStdString(file.string()));
    }

    // Whether sway shows a window of the program.
    bool hasWindow() const {
        return swayMessage({"-t", "get_tree"}).find("\"pid\": " + std::to_string(app) + ",") !=
               std::string::npos;
    }

    // Where sway shows the program's window with that title (its content, without the
    // title bar); empty while there is none.
    QRect windowNamed(const QString& title) const {
        const auto tree =
            QJsonDocument::fromJson(QByteArray::fromStdString(swayMessage({"-t", "get_tree"})));
        std::function<QRect(const QJsonObject&)> find = [&](const QJsonObject& node) {
            if (node.value("pid").toInt() == app && node.value("name").toString() == title) {
                const auto rect = node.value("rect").toObject();
                const auto inner = node.value("window_rect").toObject();
                return QRect(rect.value("x").toInt() + inner.value("x").toInt(),
                             rect.value("y").toInt() + inner.value("y").toInt(),
                             inner.value("width").toInt(), inner.value("height").toInt());
            }
            for (const char* children : {"nodes", "floating_nodes"}) {
                for (const auto child : node.value(children).toArray()) {
                    if (const QRect found = find(child.toObject()); !found.isEmpty()) {
                        return found;
                    }
                }
            }
            return QRect();
        };
        return find(tree.object());
    }

    // The middles of a menu's items as the screen shows them: the bands of rows with dark
    // text on the menu's light ground, which leaves out the separators' light lines.
    static std::vector<QPoint> menuItems(const QImage& screen, const QRect& menu) {
        std::vector<QPoint> items;
        int bandStart = -1;
        for (int y = menu.top(); y <= menu.bottom() + 1; ++y) {
            bool inked = false;
            const bool light =
                y <= menu.bottom() && QColor(screen.pixel(menu.left() + 1, y)).lightness() > 200;
            for (int x = menu.left() + 4; light && x < menu.right() - 4; ++x) {
                inked = inked || QColor(screen.pixel(x, y)).lightness() < 100;
            }
            if (inked && bandStart < 0) {
                bandStart = y;
            } else if (!inked && bandStart >= 0) {
                items.emplace_back(menu.center().x(), (bandStart + y) / 2);
                bandStart = -1;
            }
        }
        return items;
    }

    // Where the bar draws icons at its right end: the box of what differs from the bar's
    // own colour there.
    static QRect trayIcons(const QImage& screen) {
        const QRgb bar = screen.pixel(screen.width() / 2, 0);
        int height = 0;
        while (height < screen.height() && screen.pixel(screen.width() / 2, height) == bar) {
            ++height;
        }
        QRect box;
        for (int y = 0; y < height; ++y) {
            for (int x = screen.width() - 100; x < screen.width(); ++x) {
                if (screen.pixel(x, y) != bar) {
                    box |= QRect(x, y, 1, 1);
                }
            }
        }
        return box;
    }

    // Event times as a device gives them, in milliseconds.
    static std::uint32_t now() {
        return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count());
    }

    // A mouse of the test's own (a virtual pointer), made early: the bar takes pointer
    // events only once the seat it knows has a pointer.
    void plugMouse() {
        pointerConnection = WaylandConnection::open();
        ASSERT_TRUE(pointerConnection);
        pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            pointerConnection->bind(zwlr_virtual_pointer_manager_v1_interface.name,
                                    &zwlr_virtual_pointer_manager_v1_interface, 1));
        ASSERT_NE(pointers, nullptr) << "the compositor takes no virtual pointer";
        pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointers,
                                                                         pointerConnection->seat());
        pointerConnection->roundtrip();
    }

    // Onto `at`, then a step within it, as a hand moves a mouse.
    void moveTo(QPoint at) {
        for (const int step : {1, 0}) {
            zwlr_virtual_pointer_v1_motion_absolute(pointer, now(), at.x() - step, at.y(), 1280,
                                                    720);
            zwlr_virtual_pointer_v1_frame(pointer);
        }
        pointerConnection->roundtrip();
    }

    // A press and release of `button` where the pointer is, the button held as a hand holds
    // it.
    void press(std::uint32_t button) {
        zwlr_virtual_pointer_v1_button(pointer, now(), button, WL_POINTER_BUTTON_STATE_PRESSED);
        zwlr_virtual_pointer_v1_frame(pointer);
        pointerConnection->roundtrip();
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        zwlr_virtual_pointer_v1_button(pointer, now(), button, WL_POINTER_BUTTON_STATE_RELEASED);
        zwlr_virtual_pointer_v1_frame(pointer);
        pointerConnection->roundtrip();
    }

    void TearDown() override {
        WaylandRunningAppTest::TearDown();
        if (pointer != nullptr) {
            zwlr_virtual_pointer_v1_destroy(pointer);
            zwlr_virtual_pointer_manager_v1_destroy(pointers);
            pointerConnection->roundtrip();
        }
    }

    std::unique_ptr<WaylandConnection> pointerConnection;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
    zwlr_virtual_pointer_v1* pointer = nullptr;
};

TEST_F(WaylandTrayTest, TheBarShowsTheItemWhoseClickAndMenuReachTheProgram) {
    ASSERT_NO_FATAL_FAILURE(plugMouse());
    // The program of an earlier test may still be on the bar, its icon where ours will be.
    ASSERT_TRUE(waitUntil([&] {
        return registeredItems().isEmpty() && trayIcons(screen()).isEmpty();
    })) << "the bar still shows an item: "
        << registeredItems().join(' ').toStdString();
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitUntil([&] { return count("session_start Larkvale Dev") == 1; })) << log();
    QString item;
    ASSERT_TRUE(waitUntil([&] { return !(item = registeredItem()).isEmpty(); }))
        << "the bar's watcher never listed the program's item";
    QRect icon;
    ASSERT_TRUE(waitUntil([&] { return !(icon = trayIcons(screen())).isEmpty(); }))
        << "the bar drew no icon for the item";

    // The window closed, a click on the icon brings it back.
    swayMessage({"[pid=" + std::to_string(app) + "] kill"});
    ASSERT_TRUE(waitUntil([&] { return !hasWindow(); }));
    moveTo(icon.center());
    press(BTN_LEFT);
    EXPECT_TRUE(waitUntil([&] { return hasWindow(); })) << "a click on the icon opened no window";

    // The bar draws no menus: a right click asks the program to show its own, whose
    // "Pause logging" (the third item in this development build) reaches the logger.
    press(BTN_RIGHT);
    // sway centres the window once it has its size: the items are read off a screen taken
    // while the window stayed in place.
    QRect menu;
    std::vector<QPoint> items;
    ASSERT_TRUE(waitUntil([&] {
        menu = windowNamed("Larkvale");
        items = menu.isEmpty() ? std::vector<QPoint>() : menuItems(screen(), menu);
        return items.size() == 5 && windowNamed("Larkvale") == menu;
    })) << "a right click on the icon showed no menu of five items ("
        << items.size() << ")";
    // The pointer is on the item once the menu shows it chosen.
    moveTo(items[2]);
    ASSERT_TRUE(waitUntil([&] {
        return QColor(screen().pixel(menu.left() + 6, items[2].y())).lightness() < 200;
    })) << "the menu never showed its item under the pointer";
    press(BTN_LEFT);
    EXPECT_TRUE(waitUntil([&] { return windowNamed("Larkvale").isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return count("stopped") == 1; })) << log();
    EXPECT_FALSE(hasExited(app)) << "the click reached Quit, not Pause logging";
}

} // namespace
} // namespace larkvale
