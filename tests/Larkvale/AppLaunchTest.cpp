// Starts the real binary on the test display and drives it from outside, as a user would.
#include "OAuth/LarkvaleConnection.h"
#include "Platform/AccessibilityNames.h"
#include "Platform/Files.h"
#include "Platform/Linux/AtSpiAccessibility.h"
#include "Support/AccessibleForm.h"
#include "Support/ChildProcess.h"
#include "Support/PrivateBus.h"
#include "Support/SignInBackend.h"
#include "Support/SystemData.h"
#include "Support/TemporaryDirectory.h"
#include "Support/TestBackend.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace larkvale {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::string run(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
            output.append(buffer, n);
        }
        ::pclose(pipe);
    }
    return output;
}

// Keys go through the X server to the focused window; keys sent to a window directly
// arrive marked as synthetic and Qt ignores them.
void pressKeys(const std::string& window, const std::string& keys) {
    run("xdotool windowactivate --sync " + window);
    run("xdotool key --clearmodifiers " + keys);
}

bool waitFor(const std::function<bool()>& condition, std::chrono::seconds timeout = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(100ms);
    }
    return condition();
}

/// A user's private directories: every launch in one test shares them, as launches of one
/// user do.
struct UserDirectories {
    /// `firstRun`: no launch has shown the 24-hour preview yet, so the next one does.
    explicit UserDirectories(bool firstRun = false) {
        for (const char* name : {"data", "config", "cache", "runtime"}) {
            fs::create_directories(home / name);
            fs::permissions(home / name, fs::perms::owner_all);
        }
        if (!firstRun) {
            fs::create_directories(storage());
            Files::writeAtomically(settings(), R"({"hasSeenPastDayPreview":true})");
        }
        systemData = Support::systemDataWithoutEntries(home / "system");
    }
    fs::path settings() const { return storage() / "settings.json"; }
    fs::path storage() const { return home / "data" / "Larkvale-Dev"; }
    fs::path events() const { return storage() / "events.jsonl"; }

    /// The environment of a launch: this process's, with the user's directories.
    std::vector<std::string> environment(const std::map<std::string, std::string>& extra) const {
        std::map<std::string, std::string> variables;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text(*entry);
            const auto equals = text.find('=');
            variables[text.substr(0, equals)] = text.substr(equals + 1);
        }
        variables["XDG_DATA_HOME"] = home / "data";
        variables["XDG_CONFIG_HOME"] = home / "config";
        variables["XDG_CACHE_HOME"] = home / "cache";
        variables["XDG_RUNTIME_DIR"] = home / "runtime";
        variables["XDG_DATA_DIRS"] = systemData;
        for (const auto& [name, value] : extra) {
            variables[name] = value;
        }
        std::vector<std::string> result;
        for (const auto& [name, value] : variables) {
            result.push_back(name + "=" + value);
        }
        return result;
    }

    Support::TemporaryDirectory home;
    std::string systemData;
};

class RunningApp {
public:
    RunningApp(const UserDirectories& user, std::vector<std::string> arguments = {},
               const std::map<std::string, std::string>& extra = {}) {
        auto environment = user.environment(extra);
        arguments.insert(arguments.begin(), LARKVALE_APP_BINARY);
        std::vector<char*> argv;
        std::vector<char*> envp;
        for (auto& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        for (auto& variable : environment) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execve(LARKVALE_APP_BINARY, argv.data(), envp.data());
            ::_exit(127);
        }
    }
    ~RunningApp() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    std::vector<std::string> windows(const std::string& title = "Larkvale Time Tracker") const {
        // By pid too: other tests may run their own instance on the same display. Criteria
        // are alternatives unless --all is given.
        std::istringstream lines(run("xdotool search --all --onlyvisible --pid " +
                                     std::to_string(pid_) + " --name '^" + title +
                                     "$' 2>/dev/null"));
        std::vector<std::string> ids;
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty()) {
                ids.push_back(line);
            }
        }
        return ids;
    }

    // The window id once the main window is mapped, or empty after the timeout.
    std::string waitForMainWindow(const std::string& title = "Larkvale Time Tracker") const {
        std::vector<std::string> ids;
        waitFor([&] { return !(ids = windows(title)).empty(); });
        return ids.empty() ? std::string() : ids.front();
    }

    bool isRunning() const {
        return ::kill(pid_, 0) == 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0;
    }

    // The exit status, or -1 when the process did not end in time.
    int waitForExit() {
        int status = 0;
        if (!waitFor([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; })) {
            return -1;
        }
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
};

std::vector<std::string> kindsIn(const fs::path& log) {
    std::vector<std::string> kinds;
    std::istringstream lines(Files::readAll(log).value_or(""));
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find("\"kind\":\"");
        if (at != std::string::npos) {
            kinds.push_back(line.substr(at + 8, line.find('"', at + 8) - at - 8));
        }
    }
    return kinds;
}

std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

/// A window of another program, to type into and switch to.
class OtherWindow {
public:
    explicit OtherWindow(const std::string& name) {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execlp("xmessage", "xmessage", "-name", name.c_str(), name.c_str(), nullptr);
            ::_exit(127);
        }
        waitFor([&] {
            id_ = run("xdotool search --classname '^" + name + "$' 2>/dev/null | head -n1");
            return !id_.empty();
        });
        id_ = id_.substr(0, id_.find('\n'));
    }
    ~OtherWindow() {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::string& id() const { return id_; }

private:
    pid_t pid_ = -1;
    std::string id_;
};

// This process's Qt, on the test display: for screen grabs and the accessibility bus.
void ensureApplication() {
    static int argc = 3;
    static char name[] = "LarkvaleAppTests";
    static char platformOption[] = "-platform";
    static char platform[] = "xcb";
    static char* argv[] = {name, platformOption, platform, nullptr};
    static auto* application = new QGuiApplication(argc, argv);
    (void)application;
}

// What the X server shows of a window.
QImage grab(const std::string& window) {
    ensureApplication();
    return QGuiApplication::primaryScreen()
        ->grabWindow(static_cast<WId>(std::stoul(window)))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The top of the sidebar's highlighted row: the accent-tinted run down the column just
// inside the rows' left edge; -1 when no row is highlighted.
int highlightedRowTop(const QImage& window) {
    constexpr int column = 13;
    for (int y = 0; y < window.height(); ++y) {
        const QColor pixel = window.pixelColor(column, y);
        if (pixel.blue() - pixel.red() > 15) {
            return y;
        }
    }
    return -1;
}

// The names of every element of the process's windows, as the accessibility bus gives them.
std::vector<std::string> accessibleNames(AtSpiAccessibility& accessibility, pid_t process) {
    std::vector<std::string> names;
    std::vector<std::pair<AccessibilityElement, int>> pending{
        {accessibility.applicationElement(process), 0}};
    while (!pending.empty() && names.size() < 5000) {
        const auto [element, depth] = pending.back();
        pending.pop_back();
        const auto title = accessibility.copyAttributeValue(element, AccessibilityNames::title);
        if (title.value && std::holds_alternative<std::string>(title.value->value)) {
            names.push_back(std::get<std::string>(title.value->value));
        }
        const auto children =
            accessibility.copyAttributeValue(element, AccessibilityNames::children);
        if (depth < 40 && children.value &&
            std::holds_alternative<AccessibilityValue::Array>(children.value->value)) {
            for (const auto& child : std::get<AccessibilityValue::Array>(children.value->value)) {
                if (std::holds_alternative<AccessibilityElement>(child.value)) {
                    pending.emplace_back(std::get<AccessibilityElement>(child.value), depth + 1);
                }
            }
        }
    }
    return names;
}

// A launch's environment with `script` as the desktop's opener, xdg-open, first on the path:
// whatever browser the machine has, the test decides what opening a page does.
std::map<std::string, std::string> withOpener(const UserDirectories& user,
                                              const std::string& script) {
    const auto bin = user.home / "bin";
    fs::create_directories(bin);
    Files::writeAtomically(bin / "xdg-open", script, 0755);
    const char* path = std::getenv("PATH");
    return {{"PATH", bin.string() + ":" + (path != nullptr ? path : "/usr/bin:/bin")}};
}

// The account button at the foot of the sidebar opens the Account page; its Sign in button
// comes next in the focus order. False when the window's height could not be read.
bool pressSignIn(const std::string& window) {
    const auto geometry = run("xdotool getwindowgeometry --shell " + window);
    const auto heightAt = geometry.find("HEIGHT=");
    if (heightAt == std::string::npos) {
        return false;
    }
    const int height = std::stoi(geometry.substr(heightAt + 7));
    run("xdotool windowactivate --sync " + window);
    run("xdotool mousemove --window " + window + " 100 " + std::to_string(height - 24) +
        " click 1");
    run("xdotool key --clearmodifiers Tab space");
    return true;
}

std::size_t countOf(const std::vector<std::string>& kinds, const std::string& kind) {
    return static_cast<std::size_t>(std::count(kinds.begin(), kinds.end(), kind));
}

TEST(AppLaunch, RecordsTypingAndSwitchingUntilSigterm) {
    UserDirectories user;
    // A row from thirteen months ago, stored before this launch: it goes at the launch.
    fs::create_directories(user.storage());
    const std::time_t old =
        std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) - 396 * 86400;
    std::tm utc{};
    ::gmtime_r(&old, &utc);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%SZ", &utc);
    Files::appendLine(user.events(),
                      std::string(R"({"id":"8B0F1C6E-2A57-4C1B-9E3D-1F2A3B4C5D6E","date":")") +
                          date + R"(","kind":"screen_locked"})");

    // The user said yes to assistive technologies before.
    ASSERT_TRUE(Support::switchAccessibilityOn())
        << "the accessibility bus did not answer (package at-spi2-core: org.a11y.Bus)";
    RunningApp app(user);
    ASSERT_FALSE(app.waitForMainWindow().empty());
    // A form whose text field the app sees over the accessibility bus, and a window of a
    // program that has no accessibility at all.
    Support::AccessibleForm form(LARKVALE_ACCESSIBLE_FORM);
    ASSERT_TRUE(form.started()) << form.log();
    auto formWindow = run("xdotool search --sync --onlyvisible --pid " + std::to_string(form.pid) +
                          " --name '^Accessible form$'");
    formWindow = formWindow.substr(0, formWindow.find('\n'));
    OtherWindow second("second");
    ASSERT_FALSE(formWindow.empty());
    ASSERT_FALSE(second.id().empty());
    run("xdotool windowactivate --sync " + formWindow);
    ASSERT_TRUE(form.send("focus name"));
    pressKeys(formWindow, "h e l l o");
    // Long enough for a focus sample in the form's text field.
    std::this_thread::sleep_for(5500ms);
    pressKeys(second.id(), "w o r l d");
    std::this_thread::sleep_for(1500ms);
    ::kill(app.pid(), SIGTERM);
    EXPECT_EQ(app.waitForExit(), 0);

    const auto kinds = kindsIn(user.events());
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.front(), "started");
    EXPECT_EQ(kinds.back(), "stopped");
    // Old rows are pruned; what this run wrote stays.
    EXPECT_EQ(countOf(kinds, "screen_locked"), 0u);
    EXPECT_GE(countOf(kinds, "session_start"), 2u);
    EXPECT_EQ(countOf(kinds, "session_start"), countOf(kinds, "session_end"));
    const auto events = Files::readAll(user.events()).value_or("");
    EXPECT_NE(events.find(R"("app":"Xmessage")"), std::string::npos) << events;
    // The sessions' minutes, typing included.
    const auto minutes = Files::readAll(user.storage() / "minutes.jsonl").value_or("");
    EXPECT_GE(std::count(minutes.begin(), minutes.end(), '\n'), 2);
    EXPECT_TRUE(std::regex_search(minutes, std::regex(R"("samplesWithKeyPresses":[1-9])")))
        << minutes;
    // The form's focused text field, read over the accessibility bus.
    EXPECT_TRUE(std::regex_search(minutes, std::regex(R"("samplesWithTextFocus":[1-9])")))
        << minutes;
    EXPECT_TRUE(fs::exists(user.storage() / "derived" / (today() + ".json")));
    // The scheme handler is in place for the browser's redirect.
    EXPECT_TRUE(fs::exists(user.home / "data" / "applications" / "larkvale.desktop"));
}

TEST(AppLaunch, ASecondLaunchHandsOverAndExits) {
    UserDirectories user;
    RunningApp first(user);
    ASSERT_FALSE(first.waitForMainWindow().empty());
    RunningApp second(user);
    EXPECT_EQ(second.waitForExit(), 0);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(first.windows().size(), 1u);
    ::kill(first.pid(), SIGTERM);
    EXPECT_EQ(first.waitForExit(), 0);
    // The second launch recorded nothing: one start, one stop.
    const auto kinds = kindsIn(user.events());
    EXPECT_EQ(countOf(kinds, "started"), 1u);
    EXPECT_EQ(countOf(kinds, "stopped"), 1u);
}

TEST(AppLaunch, ACallbackHandedToASecondLaunchReachesTheExchange) {
    UserDirectories user;
    TestBackend backend;
    SignInBackend signIn(backend, "larkvale-dev", "token-1");
    // The browser: notes the page it was asked to open.
    const auto opened = user.home / "opened";
    const auto browser = user.home / "browser";
    Files::writeAtomically(browser, "#!/bin/sh\necho \"$1\" >> '" + opened.string() + "'\n", 0755);
    // The user's default browser is this one, whatever browsers the machine has installed:
    // xdg-open asks the scheme's default handler before $BROWSER.
    fs::create_directories(user.home / "data" / "applications");
    Files::writeAtomically(
        user.home / "data" / "applications" / "test-browser.desktop",
        "[Desktop Entry]\nType=Application\nName=Test Browser\nExec=" + browser.string() + " %u\n");
    Files::writeAtomically(user.home / "config" / "mimeapps.list",
                           "[Default Applications]\nx-scheme-handler/http=test-browser.desktop\n"
                           "x-scheme-handler/https=test-browser.desktop\n");
    const std::map<std::string, std::string> environment{{"BACKEND_URL", backend.baseURL()},
                                                         {"BROWSER", browser.string()}};

    RunningApp first(user, {}, environment);
    const auto window = first.waitForMainWindow();
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(pressSignIn(window));
    ASSERT_TRUE(waitFor([&] {
        // The browser's shell creates the file before it writes the line.
        return Files::readAll(opened).value_or("").find('\n') != std::string::npos;
    }));
    auto page = *Files::readAll(opened);
    page = page.substr(0, page.find('\n'));

    // The backend's page sends the browser on to the callback, which the desktop hands to a
    // new launch of the program.
    const auto callback = run("curl -s -o /dev/null -w '%{redirect_url}' '" + page + "'");
    ASSERT_EQ(callback.rfind("larkvale-dev://auth/callback?", 0), 0u) << callback;
    RunningApp second(user, {callback}, environment);
    EXPECT_EQ(second.waitForExit(), 0);
    EXPECT_TRUE(waitFor([&] { return signIn.tokensIssued() == 1; }));
    ::kill(first.pid(), SIGTERM);
    EXPECT_EQ(first.waitForExit(), 0);
}

TEST(AppLaunch, ASignInWithoutABrowserSaysSoOnTheAccountPage) {
    ensureApplication();
    AtSpiAccessibility accessibility(QDBusConnection::sessionBus());
    // Switched on at the first calls; the bus takes a moment to start on a loaded machine.
    ASSERT_TRUE(waitFor([&] {
        return accessibility.isProcessTrustedWithPrompt() || accessibility.isProcessTrusted();
    })) << "this test needs the accessibility bus (package at-spi2-core)";
    UserDirectories user;
    // The desktop's opener finds no browser: it says so with its status.
    auto environment = withOpener(user, "#!/bin/sh\nexit 3\n");
    environment["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1";
    RunningApp app(user, {}, environment);
    const auto window = app.waitForMainWindow();
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(pressSignIn(window));

    const std::string error(LarkvaleConnection::browserFailedMessage);
    std::vector<std::string> names;
    EXPECT_TRUE(waitFor([&] {
        names = accessibleNames(accessibility, app.pid());
        return std::find(names.begin(), names.end(), error) != names.end();
    })) << "names on the accessibility bus: "
        << ::testing::PrintToString(names);
    // The address to open by hand, and the way back out of the wait.
    for (const char* shown : {"Sign-in address", "Copy address", "Cancel"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), shown), names.end()) << shown;
    }
    ::kill(app.pid(), SIGTERM);
    EXPECT_EQ(app.waitForExit(), 0);
}

TEST(AppLaunch, QuitsOnControlQ) {
    UserDirectories user;
    RunningApp app(user);
    const auto window = app.waitForMainWindow();
    ASSERT_FALSE(window.empty());
    pressKeys(window, "ctrl+q");
    EXPECT_EQ(app.waitForExit(), 0);
    EXPECT_EQ(kindsIn(user.events()).back(), "stopped");
}

TEST(AppLaunch, ClosingTheLastWindowKeepsCollectingUntilALaunchBringsItBack) {
    UserDirectories user;
    RunningApp app(user);
    const auto window = app.waitForMainWindow();
    ASSERT_FALSE(window.empty());
    // The window manager closes it the way a user does: WM_DELETE_WINDOW.
    pressKeys(window, "alt+F4");
    ASSERT_TRUE(waitFor([&] { return app.windows().empty(); }));
    // The test display has no tray, so the tray item is not seen here; the program stays.
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(app.isRunning());
    EXPECT_EQ(countOf(kindsIn(user.events()), "stopped"), 0u);

    RunningApp again(user);
    EXPECT_EQ(again.waitForExit(), 0);
    EXPECT_FALSE(app.waitForMainWindow().empty());
    ::kill(app.pid(), SIGTERM);
    EXPECT_EQ(app.waitForExit(), 0);
    const auto kinds = kindsIn(user.events());
    EXPECT_EQ(countOf(kinds, "started"), 1u);
    EXPECT_EQ(kinds.back(), "stopped");
}

/// A real XEmbed tray on the test display, for as long as it lives.
class TrayHost {
public:
    TrayHost() {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execlp("trayer", "trayer", "--edge", "bottom", "--align", "right", "--widthtype",
                     "request", "--height", "24", nullptr);
            ::_exit(127);
        }
    }
    ~TrayHost() {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    bool isRunning() const { return ::waitpid(pid_, nullptr, WNOHANG) == 0; }

private:
    pid_t pid_ = -1;
};

// The app's icon in the tray: its one small window (the toolkit's 1x1 helpers aside).
std::string trayIconOf(const RunningApp& app) {
    std::istringstream lines(
        run("xdotool search --pid " + std::to_string(app.pid()) + " '' 2>/dev/null"));
    for (std::string line; std::getline(lines, line);) {
        const std::string geometry = run("xdotool getwindowgeometry " + line);
        std::smatch size;
        if (std::regex_search(geometry, size, std::regex(R"(Geometry: (\d+)x(\d+))")) &&
            std::stoi(size[1]) >= 8 && std::stoi(size[1]) <= 64 && std::stoi(size[2]) >= 8 &&
            std::stoi(size[2]) <= 64) {
            return line;
        }
    }
    return {};
}

TEST(AppLaunch, AClickOnTheTrayIconBringsBackAWindowTheServerDestroyed) {
    TrayHost tray;
    UserDirectories user;
    RunningApp app(user);
    const auto window = app.waitForMainWindow();
    ASSERT_FALSE(window.empty());
    std::string icon;
    ASSERT_TRUE(waitFor([&] { return !(icon = trayIconOf(app)).empty(); }))
        << (tray.isRunning() ? "the app's icon never reached the tray"
                             : "trayer, the test's tray host, is missing or did not start");

    // Destroyed outright, not asked to close: the program hears of it only from the server.
    run("xdotool windowclose " + window);
    ASSERT_TRUE(waitFor([&] { return app.windows().empty(); }));
    run("xdotool mousemove --window " + icon + " 11 11 click 1");
    EXPECT_FALSE(app.waitForMainWindow().empty());
    EXPECT_TRUE(app.isRunning());
    ::kill(app.pid(), SIGTERM);
    EXPECT_EQ(app.waitForExit(), 0);
}

TEST(AppLaunch, TheSidebarSwitchesPages) {
    UserDirectories user;
    RunningApp app(user);
    const auto window = app.waitForMainWindow();
    ASSERT_FALSE(window.empty());
    // Activity is the page at launch: the first row is highlighted.
    int activityTop = -1;
    ASSERT_TRUE(waitFor([&] { return (activityTop = highlightedRowTop(grab(window))) > 0; }));
    // The rows are 28 high with 2 between them; Trends is the second.
    constexpr int rowPitch = 30;
    run("xdotool mousemove --window " + window + " 100 " +
        std::to_string(activityTop + rowPitch + 12) + " click 1");
    EXPECT_TRUE(
        waitFor([&] { return highlightedRowTop(grab(window)) == activityTop + rowPitch; }, 10s));
    run("xdotool mousemove --window " + window + " 100 " +
        std::to_string(activityTop + 3 * rowPitch + 12) + " click 1");
    EXPECT_TRUE(waitFor(
        [&] { return highlightedRowTop(grab(window)) == activityTop + 3 * rowPitch; }, 10s));
    ::kill(app.pid(), SIGTERM);
    EXPECT_EQ(app.waitForExit(), 0);
}

TEST(AppLaunch, TheFirstRunOpensThePreviewWhoseCloseOpensTheMainWindow) {
    UserDirectories user(true);
    {
        RunningApp app(user);
        const auto preview = app.waitForMainWindow("Larkvale");
        ASSERT_FALSE(preview.empty());
        EXPECT_TRUE(app.windows().empty());
        pressKeys(preview, "alt+F4");
        EXPECT_FALSE(app.waitForMainWindow().empty());
        EXPECT_TRUE(app.windows("Larkvale").empty());
        ::kill(app.pid(), SIGTERM);
        EXPECT_EQ(app.waitForExit(), 0);
    }
    const auto settings = Files::readAll(user.settings()).value_or("");
    EXPECT_TRUE(std::regex_search(settings, std::regex(R"("hasSeenPastDayPreview"\s*:\s*true)")))
        << settings;
    RunningApp next(user);
    EXPECT_FALSE(next.waitForMainWindow().empty());
    EXPECT_TRUE(next.windows("Larkvale").empty());
    ::kill(next.pid(), SIGTERM);
    EXPECT_EQ(next.waitForExit(), 0);
}

// The inode numbers of the process's open sockets.
std::vector<std::string> socketsOf(pid_t process) {
    std::vector<std::string> inodes;
    std::error_code error;
    for (const auto& entry :
         fs::directory_iterator(fs::path("/proc") / std::to_string(process) / "fd", error)) {
        const auto target = fs::read_symlink(entry.path(), error).string();
        if (target.starts_with("socket:[")) {
            inodes.push_back(target.substr(8, target.size() - 9));
        }
    }
    return inodes;
}

// Whether any of `inodes` is an internet socket (TCP or UDP, IPv4 or IPv6).
bool anyInternetSocket(const std::vector<std::string>& inodes) {
    for (const char* table : {"tcp", "tcp6", "udp", "udp6"}) {
        std::ifstream lines(fs::path("/proc/net") / table);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            std::vector<std::string> columns{std::istream_iterator<std::string>(fields), {}};
            if (columns.size() > 9 &&
                std::find(inodes.begin(), inodes.end(), columns[9]) != inodes.end()) {
                return true;
            }
        }
    }
    return false;
}

// Signed out on a desktop with no keyring at all: nothing to upload and nothing gone wrong, so
// the launch loads neither the HTTP nor the keyring module and sends nothing anywhere.
TEST(AppLaunch, ASignedOutLaunchWithoutAKeyringMakesNoRequest) {
    Support::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning()) << bus.problem();
    // What the bus answers the program's keyring lookup.
    const auto monitorLog = bus.directory() / "monitor.log";
    pid_t monitor = Support::spawn({"dbus-monitor", "--address", bus.address(),
                                    "type='method_call',member='SearchItems'", "type='error'"},
                                   Support::environmentWith({}), -1, -1, monitorLog.string());
    ASSERT_GT(monitor, 0) << "dbus-monitor (package dbus-bin) did not start";
    // It has become a monitor once it lost its own name.
    ASSERT_TRUE(waitFor([&] {
        return Files::readAll(monitorLog).value_or("").find("member=NameLost") != std::string::npos;
    })) << Files::readAll(monitorLog).value_or("");
    TestBackend backend;
    UserDirectories user;

    RunningApp app(
        user, {},
        {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}, {"BACKEND_URL", backend.baseURL()}});
    ASSERT_FALSE(app.waitForMainWindow().empty());
    EXPECT_TRUE(waitFor([&] {
        return Files::readAll(monitorLog)
                   .value_or("")
                   .find("org.freedesktop.secrets was not provided") != std::string::npos;
    })) << "the program never looked for its token: "
        << Files::readAll(monitorLog).value_or("");
    std::ifstream mapsFile(fs::path("/proc") / std::to_string(app.pid()) / "maps");
    const std::string maps{std::istreambuf_iterator<char>(mapsFile), {}};
    for (const char* library : {"liblarkvale-curl", "libcurl", "libcrypto", "libssl",
                                "liblarkvale-secret", "libsecret"}) {
        EXPECT_TRUE(maps.find(library) == std::string::npos) << library << " is mapped";
    }
    EXPECT_FALSE(anyInternetSocket(socketsOf(app.pid())));
    ::kill(app.pid(), SIGTERM);
    EXPECT_EQ(app.waitForExit(), 0);
    Support::stopProcess(monitor);
    EXPECT_TRUE(backend.requests().empty()) << backend.requests().front().path;
}

} // namespace
} // namespace larkvale
