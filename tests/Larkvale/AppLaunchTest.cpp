// Starts the real binary on the test display and drives it from outside, as a user would.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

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

class RunningApp {
public:
    RunningApp() {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execl(LARKVALE_APP_BINARY, LARKVALE_APP_BINARY, nullptr);
            ::_exit(127);
        }
    }
    ~RunningApp() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    // The window id once the main window is mapped, or empty after the timeout.
    std::string waitForMainWindow() const {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            // By pid too: other tests may run their own instance on the same display.
            auto id = run("xdotool search --onlyvisible --pid " + std::to_string(pid_) +
                          " --name '^Larkvale Time Tracker$' 2>/dev/null | head -n1");
            if (!id.empty()) {
                return id.substr(0, id.find('\n'));
            }
            std::this_thread::sleep_for(100ms);
        }
        return {};
    }

    // The exit status, or -1 when the process did not end in time.
    int waitForExit() {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }

    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
};

TEST(AppLaunch, OpensMainWindowAndQuitsCleanlyOnSigterm) {
    RunningApp app;
    ASSERT_FALSE(app.waitForMainWindow().empty());
    ::kill(app.pid(), SIGTERM);
    EXPECT_EQ(app.waitForExit(), 0);
}

TEST(AppLaunch, QuitsOnControlQ) {
    RunningApp app;
    const auto window = app.waitForMainWindow();
    ASSERT_FALSE(window.empty());
    pressKeys(window, "ctrl+q");
    EXPECT_EQ(app.waitForExit(), 0);
}

TEST(AppLaunch, QuitsWhenMainWindowCloses) {
    RunningApp app;
    const auto window = app.waitForMainWindow();
    ASSERT_FALSE(window.empty());
    // The window manager closes it the way a user does: WM_DELETE_WINDOW.
    pressKeys(window, "alt+F4");
    EXPECT_EQ(app.waitForExit(), 0);
}

} // namespace
