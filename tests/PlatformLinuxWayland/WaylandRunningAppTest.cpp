// The real program on the compositor of scripts/with-wayland, driven from outside as a user
// would: it records the windows of two other applications until it is told to stop. It runs
// after the other tests of the binary: closing its window leaves Mutter's focus history
// unlike a fresh session's.
#include "Platform/Files.h"
#include "Support/ChildProcess.h"
#include "Support/TemporaryDirectory.h"
#include "WaylandFixture.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>

namespace larkvale {
namespace {

using namespace Support;
namespace fs = std::filesystem;

class WaylandRunningAppTest : public WaylandTest {
protected:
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

    void launch() {
        for (const char* name : {"data", "config", "cache"}) {
            fs::create_directories(home.path() / name);
        }
        fs::create_directories(storage());
        Files::writeAtomically(storage() / "settings.json", R"({"hasSeenPastDayPreview":true})");
        // The test clients' desktop entries name them; the runtime directory is the
        // compositor's, where its socket is.
        auto environment =
            environmentWith({"XDG_DATA_HOME=" + (home.path() / "data").string(),
                             "XDG_CONFIG_HOME=" + (home.path() / "config").string(),
                             "XDG_CACHE_HOME=" + (home.path() / "cache").string(),
                             "XDG_DATA_DIRS=" + dataDirectory().string() + ":/usr/share",
                             // GNOME's source sees its window as a user's with a screen
                             // reader would.
                             "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"});
        // The platform the program picks itself, not this test's offscreen one.
        std::erase_if(environment, [](const std::string& entry) {
            return entry.starts_with("QT_QPA_PLATFORM=");
        });
        app = spawn({LARKVALE_APP_BINARY}, environment, -1, -1, (home.path() / "app.log").string());
        ASSERT_GT(app, 0) << "cannot start " << LARKVALE_APP_BINARY;
        ASSERT_TRUE(waitUntil([&] { return count("started") == 1; })) << log();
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
    ASSERT_TRUE(waitUntil([&] { return drawsOnWayland(); })) << "the window is not on Wayland";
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

} // namespace
} // namespace larkvale
