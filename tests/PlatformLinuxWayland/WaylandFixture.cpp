#include "WaylandFixture.h"

#include "Support/EventLoop.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QTemporaryDir>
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

int run(const std::vector<std::string>& arguments) {
    pid_t pid = 0;
    if (posix_spawnp(&pid, arguments[0].c_str(), nullptr, nullptr, argv(arguments).data(),
                     environ) != 0) {
        return 127;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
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

} // namespace

std::unique_ptr<WaylandClient> WaylandClient::window(const std::string& appId,
                                                     const std::string& title) {
    return std::unique_ptr<WaylandClient>(
        new WaylandClient(appId, {LARKVALE_WAYLAND_TEST_WINDOW, appId, title}, true));
}

std::unique_ptr<WaylandClient> WaylandClient::terminal(const std::string& appId,
                                                       const std::string& title) {
    return std::unique_ptr<WaylandClient>(new WaylandClient(
        appId, {"foot", "--app-id=" + appId, "--title=" + title, "sleep", "600"}, false));
}

WaylandClient::WaylandClient(std::string appId, const std::vector<std::string>& arguments,
                             bool talks)
    : appId_(std::move(appId)) {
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
    // The Qt window must be a Wayland client, never an X11 one; it joins the accessibility
    // bus, and says which desktop entry started it as GNOME Shell's launches do.
    std::vector<std::string> environment{
        "QT_QPA_PLATFORM=wayland", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1",
        "GIO_LAUNCHED_DESKTOP_FILE=/usr/share/applications/" + appId_ + ".desktop"};
    for (char** each = environ; *each != nullptr; ++each) {
        const std::string_view entry(*each);
        if (!entry.starts_with("QT_QPA_PLATFORM=") && !entry.starts_with("GIO_LAUNCHED_")) {
            environment.emplace_back(entry);
        }
    }
    const int spawned = posix_spawnp(&pid_, arguments[0].c_str(), &actions, nullptr,
                                     argv(arguments).data(), argv(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(toClient[0]);
    ::close(fromClient[1]);
    input_ = ::fdopen(toClient[1], "w");
    output_ = ::fdopen(fromClient[0], "r");
    if (spawned != 0) {
        throw std::runtime_error("could not start " + arguments[0] +
                                 " (scripts/install-deps installs the Wayland test clients)");
    }
    if (talks && !readLine().starts_with("ready")) {
        throw std::runtime_error("the Wayland test window did not start");
    }
}

WaylandClient::~WaylandClient() {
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

std::string WaylandClient::readLine() {
    char buffer[512];
    return std::fgets(buffer, sizeof buffer, output_) != nullptr ? buffer : "";
}

void WaylandClient::command(const std::string& line) {
    std::fprintf(input_, "%s\n", line.c_str());
    std::fflush(input_);
    ASSERT_EQ(readLine(), "done\n") << line;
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

void WaylandTest::activate(const WaylandClient& client) {
    switch (compositor()) {
    case Compositor::sway: {
        glob_t found{};
        const std::string pattern = environmentValue("XDG_RUNTIME_DIR") + "/sway-ipc.*.sock";
        ASSERT_EQ(::glob(pattern.c_str(), 0, nullptr, &found), 0) << "no sway IPC socket";
        const std::string socket = found.gl_pathv[0];
        globfree(&found);
        ASSERT_EQ(run({"swaymsg", "-s", socket, "[app_id=\"" + client.appId() + "\"] focus"}), 0);
        break;
    }
    case Compositor::kwin:
        activateInKWin(client.appId());
        break;
    case Compositor::mutter:
        const_cast<WaylandClient&>(client).command("activate");
        break;
    }
}

} // namespace larkvale::Support
