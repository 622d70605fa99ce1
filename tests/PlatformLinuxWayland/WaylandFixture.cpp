#include "WaylandFixture.h"

#include "Platform/Linux/XcbConnection.h"
#include "Support/ChildProcess.h"
#include "Support/EventLoop.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <glob.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace larkvale::Support {

namespace {

std::vector<char*> argv(const std::vector<std::string>& arguments) {
    std::vector<char*> pointers;
    for (const std::string& argument : arguments) {
        pointers.push_back(const_cast<char*>(argument.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// KWin has no command to activate a window: a one-line script of ours does it.
void activateInKWin(const std::string& appId) {
    QTemporaryDir directory;
    const QString file = directory.filePath(QStringLiteral("activate.js"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QStringLiteral("var l = workspace.clientList();"
                             "for (var i = 0; i < l.length; ++i) {"
                             "  if (l[i].desktopFileName == '%1' || l[i].resourceClass == '%1')"
                             "    workspace.activeClient = l[i];"
                             "}")
                  .arg(QString::fromStdString(appId))
                  .toUtf8());
    out.close();
    auto bus = QDBusConnection::sessionBus();
    const QString name = QStringLiteral("larkvale-test-activate");
    auto load = QDBusMessage::createMethodCall("org.kde.KWin", "/Scripting",
                                               "org.kde.kwin.Scripting", "loadScript");
    load << file << name;
    const QDBusMessage loaded = bus.call(load);
    ASSERT_EQ(loaded.type(), QDBusMessage::ReplyMessage) << loaded.errorMessage().toStdString();
    const int id = loaded.arguments().value(0).toInt();
    bool ran = false;
    for (const QString& path :
         {QStringLiteral("/%1").arg(id), QStringLiteral("/Scripting/Script%1").arg(id)}) {
        const auto start =
            QDBusMessage::createMethodCall("org.kde.KWin", path, "org.kde.kwin.Script", "run");
        ran = ran || bus.call(start).type() == QDBusMessage::ReplyMessage;
    }
    EXPECT_TRUE(ran);
    auto unload = QDBusMessage::createMethodCall("org.kde.KWin", "/Scripting",
                                                 "org.kde.kwin.Scripting", "unloadScript");
    unload << name;
    bus.call(unload);
}

std::vector<WaylandClient*>& liveClients() {
    static std::vector<WaylandClient*> clients;
    return clients;
}

std::string launchedFrom(const std::string& appId) {
    return "GIO_LAUNCHED_DESKTOP_FILE=/usr/share/applications/" + appId + ".desktop";
}

// AT-SPI state bits of a window.
constexpr quint32 stateActive = 1U << 1U;
constexpr quint32 stateShowing = 1U << 25U;

// That process's accessibility tree, on a connection of the test's own.
class AccessibleTree {
public:
    using Node = std::pair<QString, QString>;

    explicit AccessibleTree(pid_t pid) {
        const QDBusMessage address =
            QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
                "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"));
        if (address.type() != QDBusMessage::ReplyMessage) {
            return;
        }
        bus_ = QDBusConnection::connectToBus(address.arguments().value(0).toString(),
                                             QStringLiteral("larkvale-test-observer"));
        // The process's connection that holds its tree: a program that also reads others'
        // windows has more than one there, and the registry may list either.
        const QStringList names = bus_->interface()->registeredServiceNames().value();
        for (const QString& service : names) {
            if (service.startsWith(':') &&
                bus_->interface()->servicePid(service).value() == static_cast<uint>(pid)) {
                const Node root{service, QStringLiteral("/org/a11y/atspi/accessible/root")};
                if (!application_ || !children(root).empty()) {
                    application_ = root;
                }
            }
        }
    }

    std::optional<Node> application() const { return application_; }

    std::vector<Node> children(const Node& node) const {
        std::vector<Node> found;
        const QDBusMessage reply = call(node, "org.a11y.atspi.Accessible", "GetChildren");
        if (reply.type() != QDBusMessage::ReplyMessage) {
            return found;
        }
        const auto argument = qvariant_cast<QDBusArgument>(reply.arguments().value(0));
        argument.beginArray();
        while (!argument.atEnd()) {
            QString name;
            QDBusObjectPath object;
            argument.beginStructure();
            argument >> name >> object;
            argument.endStructure();
            found.emplace_back(name, object.path());
        }
        argument.endArray();
        return found;
    }

    QString name(const Node& node) const {
        auto get = QDBusMessage::createMethodCall(node.first, node.second,
                                                  "org.freedesktop.DBus.Properties", "Get");
        get << QString("org.a11y.atspi.Accessible") << QString("Name");
        const QDBusMessage reply = bus_->call(get);
        return qvariant_cast<QDBusVariant>(reply.arguments().value(0)).variant().toString();
    }

    // Every element under the application, outermost first.
    std::vector<Node> elements() const {
        std::vector<Node> found;
        if (!application_) {
            return found;
        }
        std::vector<std::pair<Node, int>> pending{{*application_, 0}};
        while (!pending.empty() && found.size() < 5000) {
            auto [node, depth] = pending.back();
            pending.pop_back();
            found.push_back(node);
            if (depth < 40) {
                for (Node& child : children(node)) {
                    pending.emplace_back(std::move(child), depth + 1);
                }
            }
        }
        return found;
    }

    QDBusMessage call(const Node& node, const char* interface, const char* method,
                      const QVariantList& arguments = {}) const {
        if (!bus_) {
            return {};
        }
        auto message = QDBusMessage::createMethodCall(node.first, node.second, interface, method);
        message.setArguments(arguments);
        return bus_->call(message);
    }

private:
    std::optional<QDBusConnection> bus_;
    std::optional<Node> application_;
};

// The state of the first top-level window in that process's accessibility tree (none
// while it has none).
quint32 accessibleWindowState(pid_t pid) {
    const AccessibleTree tree(pid);
    if (const auto application = tree.application()) {
        for (const auto& window : tree.children(*application)) {
            const QDBusMessage state = tree.call(window, "org.a11y.atspi.Accessible", "GetState");
            const auto words = qdbus_cast<QList<quint32>>(state.arguments().value(0));
            return words.isEmpty() ? 0 : words.front();
        }
    }
    return 0;
}

// Mutter alone has no way to raise a window from outside but the user's own keys: its
// remote desktop session stands in for a keyboard. One session serves the whole run.
class MutterKeyboard {
public:
    static MutterKeyboard& shared() {
        static MutterKeyboard keyboard;
        return keyboard;
    }

    // Alt+Shift+Tab raises the window used least recently, so presses go round them all.
    void switchWindow() {
        press({std::pair{shiftKey, true}, std::pair{altKey, true}, std::pair{tabKey, true},
               std::pair{tabKey, false}, std::pair{altKey, false}, std::pair{shiftKey, false}});
    }

    // Shift alone: input for the focused window that changes nothing.
    void tapShift() { press({std::pair{shiftKey, true}, std::pair{shiftKey, false}}); }

    // Ctrl+Q, for the focused window.
    void controlQ() {
        press({std::pair{controlKey, true}, std::pair{qKey, true}, std::pair{qKey, false},
               std::pair{controlKey, false}});
    }

    // Alt+F4 closes the active window.
    void closeWindow() {
        press({std::pair{altKey, true}, std::pair{f4Key, true}, std::pair{f4Key, false},
               std::pair{altKey, false}});
    }

private:
    static constexpr const char* service = "org.gnome.Mutter.RemoteDesktop";
    static constexpr unsigned shiftKey = 0xffe1;
    static constexpr unsigned controlKey = 0xffe3;
    static constexpr unsigned qKey = 0x71;
    static constexpr unsigned altKey = 0xffe9;
    static constexpr unsigned tabKey = 0xff09;
    static constexpr unsigned f4Key = 0xffc1;

    void press(std::initializer_list<std::pair<unsigned, bool>> keys) {
        for (const auto& [keysym, down] : keys) {
            auto press = QDBusMessage::createMethodCall(service, session_,
                                                        "org.gnome.Mutter.RemoteDesktop.Session",
                                                        "NotifyKeyboardKeysym");
            press << keysym << down;
            const QDBusMessage reply = QDBusConnection::sessionBus().call(press);
            ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage)
                << reply.errorMessage().toStdString();
        }
    }

    MutterKeyboard() {
        auto bus = QDBusConnection::sessionBus();
        const QDBusMessage created = bus.call(QDBusMessage::createMethodCall(
            service, "/org/gnome/Mutter/RemoteDesktop", service, "CreateSession"));
        if (created.type() != QDBusMessage::ReplyMessage) {
            throw std::runtime_error("Mutter's remote desktop is missing: " +
                                     created.errorMessage().toStdString());
        }
        session_ = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QDBusMessage started = bus.call(QDBusMessage::createMethodCall(
            service, session_, "org.gnome.Mutter.RemoteDesktop.Session", "Start"));
        if (started.type() != QDBusMessage::ReplyMessage) {
            throw std::runtime_error("Mutter's remote desktop did not start: " +
                                     started.errorMessage().toStdString());
        }
    }

    QString session_;
};

} // namespace

const std::vector<WaylandClient*>& WaylandClient::all() {
    return liveClients();
}

std::unique_ptr<WaylandClient> WaylandClient::window(const std::string& appId,
                                                     const std::string& title, Display display) {
    // The Qt window joins the accessibility bus whatever the desktop's switch says.
    std::vector<std::string> environment{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"};
    if (display == Display::x11) {
        environment.insert(environment.end(), {"QT_QPA_PLATFORM=xcb", "RESOURCE_NAME=" + appId});
    } else {
        environment.emplace_back("QT_QPA_PLATFORM=wayland");
    }
    return std::unique_ptr<WaylandClient>(
        new WaylandClient(display == Display::x11 ? Kind::qtX11 : Kind::qtWayland, appId,
                          {LARKVALE_WAYLAND_TEST_WINDOW, appId, title}, std::move(environment)));
}

std::unique_ptr<WaylandClient> WaylandClient::dialog(const std::string& appId,
                                                     const std::string& title) {
    return std::unique_ptr<WaylandClient>(new WaylandClient(
        Kind::dialog, appId, {"zenity", "--info", "--title=" + title, "--text=" + title},
        {"GDK_BACKEND=wayland"}));
}

std::unique_ptr<WaylandClient> WaylandClient::terminal(const std::string& appId,
                                                       const std::string& title) {
    return std::unique_ptr<WaylandClient>(
        new WaylandClient(Kind::terminal, appId,
                          {"foot", "--app-id=" + appId, "--title=" + title, "sleep", "600"}, {}));
}

std::unique_ptr<WaylandClient> WaylandClient::launcher(const std::string& appId,
                                                       const std::string& title) {
    return std::unique_ptr<WaylandClient>(new WaylandClient(
        Kind::launcher, appId, {LARKVALE_WAYLAND_ACTIVATION_CLIENT, appId, title}, {}));
}

std::string WaylandClient::activationToken() {
    EXPECT_EQ(kind_, Kind::launcher);
    return ask("token");
}

WaylandClient::WaylandClient(Kind kind, std::string appId,
                             const std::vector<std::string>& arguments,
                             std::vector<std::string> environment)
    : kind_(kind), appId_(std::move(appId)) {
    const bool talks = kind == Kind::qtWayland || kind == Kind::qtX11 || kind == Kind::launcher;
    int toClient[2];
    int fromClient[2];
    if (::pipe(toClient) != 0 || ::pipe(fromClient) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toClient[0], STDIN_FILENO);
    if (talks) {
        posix_spawn_file_actions_adddup2(&actions, fromClient[1], STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addclose(&actions, toClient[1]);
    posix_spawn_file_actions_addclose(&actions, fromClient[0]);
    environment.push_back(launchedFrom(appId_));
    for (char** each = environ; *each != nullptr; ++each) {
        const std::string_view entry(*each);
        const bool replaced = std::ranges::any_of(environment, [&](const std::string& mine) {
            return entry.substr(0, entry.find('=')) == mine.substr(0, mine.find('='));
        });
        if (!replaced) {
            environment.emplace_back(entry);
        }
    }
    const int spawned = posix_spawnp(&pid_, arguments[0].c_str(), &actions, nullptr,
                                     argv(arguments).data(), argv(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(toClient[0]);
    ::close(fromClient[1]);
    input_ = ::fdopen(toClient[1], "w");
    if (talks) {
        output_ = ::fdopen(fromClient[0], "r");
    } else {
        ::close(fromClient[0]);
    }
    if (spawned != 0) {
        pid_ = 0;
        throw std::runtime_error("could not start " + arguments[0] +
                                 " (scripts/install-deps installs the Wayland test clients)");
    }
    liveClients().push_back(this);
    if (talks && ask("").empty()) {
        throw std::runtime_error("the test window did not start");
    }
}

WaylandClient::~WaylandClient() {
    std::erase(liveClients(), this);
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    if (input_ != nullptr) {
        std::fclose(input_);
    }
    if (output_ != nullptr) {
        std::fclose(output_);
    }
}

// Sends a line (none when empty) and reads the answer.
std::string WaylandClient::ask(const std::string& line) {
    if (!line.empty()) {
        std::fprintf(input_, "%s\n", line.c_str());
        std::fflush(input_);
    }
    char buffer[512];
    std::string answer = std::fgets(buffer, sizeof buffer, output_) != nullptr ? buffer : "";
    if (!answer.empty() && answer.back() == '\n') {
        answer.pop_back();
    }
    return answer;
}

void WaylandClient::command(const std::string& line) {
    ASSERT_TRUE(talks());
    ASSERT_EQ(ask(line), "done") << line;
}

bool WaylandClient::saysActive() {
    switch (kind_) {
    case Kind::qtWayland:
    case Kind::launcher:
        return ask("state") == "active";
    case Kind::qtX11: {
        // The X server's word: Qt notices a lost focus only after a while.
        static const auto x11 = XcbConnection::open();
        if (!x11) {
            return false;
        }
        const auto active =
            x11->property32(x11->root(), x11->atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 1);
        return !active.empty() && std::to_string(active.front()) == ask("id");
    }
    case Kind::dialog:
        return (accessibleWindowState(pid_) & stateActive) != 0;
    case Kind::terminal:
        break;
    }
    return false;
}

std::optional<int> WaylandClient::keyPresses() {
    if (kind_ != Kind::qtWayland && kind_ != Kind::launcher) {
        return std::nullopt;
    }
    return std::atoi(ask("keys").c_str());
}

bool WaylandClient::isShown() {
    // Mutter gives a new Qt window the focus; the dialog appears without it.
    return kind_ == Kind::dialog ? (accessibleWindowState(pid_) & stateShowing) != 0 : saysActive();
}

std::optional<bool> WaylandClient::isActive() {
    // Mutter may keep naming an X11 window active after a native one took the focus.
    if (kind_ != Kind::dialog && kind_ != Kind::launcher) {
        return std::nullopt;
    }
    return saysActive();
}

Compositor WaylandTest::compositor() {
    const std::string name = environmentValue("LARKVALE_WAYLAND_COMPOSITOR");
    return name == "kwin"     ? Compositor::kwin
           : name == "mutter" ? Compositor::mutter
                              : Compositor::sway;
}

void WaylandTest::SetUp() {
    ASSERT_FALSE(environmentValue("WAYLAND_DISPLAY").empty())
        << "no Wayland compositor: run this test under scripts/with-wayland";
    connection = WaylandConnection::open();
    ASSERT_TRUE(connection) << "cannot connect to " << environmentValue("WAYLAND_DISPLAY");
    if (compositor() == Compositor::mutter) {
        // Its keyboard is made now, before any window: a device Mutter has just added can
        // miss the first keys.
        MutterKeyboard::shared();
    }
    std::filesystem::create_directories(data.path() / "applications");
    for (const auto& [id, name] : {std::pair{"larkvale-terminal", "Larkvale Terminal"},
                                   std::pair{"larkvale-editor", "Larkvale Editor"},
                                   std::pair{"larkvale-viewer", "Larkvale Viewer"}}) {
        std::ofstream(data.path() / "applications" / (std::string(id) + ".desktop"))
            << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=" << id << "\n";
    }
}

bool WaylandTest::waitUntil(const std::function<bool()>& condition) {
    return processEventsUntil(condition, std::chrono::seconds(20));
}

void WaylandTest::activate(WaylandClient& client) {
    switch (compositor()) {
    case Compositor::sway:
        swayMessage({"[app_id=\"" + client.appId() + "\"] focus"});
        break;
    case Compositor::kwin:
        activateInKWin(client.appId());
        break;
    case Compositor::mutter:
        activateInMutter(client);
        break;
    }
}

std::string WaylandTest::swayMessage(const std::vector<std::string>& arguments) {
    glob_t found{};
    const std::string pattern = environmentValue("XDG_RUNTIME_DIR") + "/sway-ipc.*.sock";
    if (::glob(pattern.c_str(), 0, nullptr, &found) != 0) {
        ADD_FAILURE() << "no sway IPC socket";
        return {};
    }
    std::vector<std::string> command{"swaymsg", "-s", found.gl_pathv[0]};
    globfree(&found);
    command.insert(command.end(), arguments.begin(), arguments.end());
    QTemporaryDir directory;
    const std::string output = directory.filePath(QStringLiteral("reply")).toStdString();
    EXPECT_EQ(runToEnd(command, std::chrono::seconds(10), output), 0) << arguments.back();
    QFile reply(QString::fromStdString(output));
    return reply.open(QIODevice::ReadOnly) ? reply.readAll().toStdString() : std::string();
}

std::unique_ptr<WaylandClient> WaylandTest::shown(std::unique_ptr<WaylandClient> client) {
    if (compositor() != Compositor::mutter) {
        return client;
    }
    EXPECT_TRUE(waitUntil([&] { return client->isShown(); }))
        << client->appId() << " did not appear";
    if (!client->keyPresses()) {
        return client;
    }
    // Qt 6.4 may take itself for active while Mutter left the focus with a window that came
    // up just before; a Shift press tells where the focus really is.
    const auto hasTheKeyboard = [&] {
        const auto before = client->keyPresses();
        MutterKeyboard::shared().tapShift();
        return processEventsUntil([&] { return client->keyPresses() > before; },
                                  std::chrono::seconds(2));
    };
    for (std::size_t press = 0; press <= 2 * WaylandClient::all().size(); ++press) {
        if (hasTheKeyboard()) {
            return client;
        }
        MutterKeyboard::shared().switchWindow();
    }
    ADD_FAILURE() << client->appId() << " never got the keyboard";
    return client;
}

std::vector<std::string> WaylandTest::accessibleNames(pid_t pid) {
    const AccessibleTree tree(pid);
    std::vector<std::string> names;
    for (const auto& element : tree.elements()) {
        names.push_back(tree.name(element).toStdString());
    }
    return names;
}

bool WaylandTest::pressAccessible(pid_t pid, const std::string& name) {
    const AccessibleTree tree(pid);
    for (const auto& element : tree.elements()) {
        if (tree.name(element).toStdString() == name) {
            // Its first action, as a screen reader's user gives it.
            return tree.call(element, "org.a11y.atspi.Action", "DoAction", {0}).type() ==
                   QDBusMessage::ReplyMessage;
        }
    }
    return false;
}

void WaylandTest::setAccessibility(bool enabled) {
    // A connection of its own, as the desktop's settings would be.
    auto bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                             QStringLiteral("larkvale-test-settings"));
    auto set = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus",
                                              "org.freedesktop.DBus.Properties", "Set");
    set << QString("org.a11y.Status") << QString("IsEnabled")
        << QVariant::fromValue(QDBusVariant(enabled));
    const QDBusMessage reply = bus.call(set);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage)
        << "no accessibility bus launcher (package at-spi2-core): "
        << reply.errorMessage().toStdString();
}

void WaylandTest::pressShiftInMutter() {
    MutterKeyboard::shared().tapShift();
}

void WaylandTest::pressControlQInMutter() {
    MutterKeyboard::shared().controlQ();
}

void WaylandTest::closeActiveWindowInMutter() {
    MutterKeyboard::shared().closeWindow();
}

void WaylandTest::activateInMutter(WaylandClient& client) {
    // The windows that can tell their state; one that cannot (at most one) is active when
    // none of them is.
    const auto states = [] {
        std::vector<bool> active;
        for (WaylandClient* each : WaylandClient::all()) {
            if (const auto state = each->isActive()) {
                active.push_back(*state);
            }
        }
        return active;
    };
    const auto isActive = [&](const std::vector<bool>& now) {
        const auto known = client.isActive();
        return known ? *known : std::ranges::none_of(now, std::identity());
    };
    std::vector<bool> before = states();
    // A window still appearing may take the focus after a press: a few rounds more.
    for (std::size_t press = 0; press <= 2 * WaylandClient::all().size(); ++press) {
        if (isActive(before)) {
            return;
        }
        MutterKeyboard::shared().switchWindow();
        std::vector<bool> after;
        ASSERT_TRUE(waitUntil([&] {
            after = states();
            return after != before;
        })) << "Alt+Shift+Tab changed no window's state";
        before = std::move(after);
    }
    FAIL() << "Alt+Shift+Tab never reached " << client.appId();
}

} // namespace larkvale::Support
