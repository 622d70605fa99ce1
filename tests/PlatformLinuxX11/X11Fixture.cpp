#include "X11Fixture.h"

#include "Support/EventLoop.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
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

} // namespace

TestClient::TestClient(const std::string& instance, const std::string& windowClass, int windows,
                       const std::vector<std::string>& options) {
    int toClient[2];
    int fromClient[2];
    // Close-on-exec: a program the test starts later must not hold the client's input open,
    // or the client never sees its end.
    if (::pipe2(toClient, O_CLOEXEC) != 0 || ::pipe2(fromClient, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toClient[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromClient[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, toClient[1]);
    posix_spawn_file_actions_addclose(&actions, fromClient[0]);
    std::vector<std::string> arguments{LARKVALE_X11_TEST_CLIENT, instance, windowClass,
                                       std::to_string(windows)};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const int spawned = posix_spawn(&pid_, arguments[0].c_str(), &actions, nullptr,
                                    argv(arguments).data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toClient[0]);
    ::close(fromClient[1]);
    input_ = ::fdopen(toClient[1], "w");
    output_ = ::fdopen(fromClient[0], "r");
    if (spawned != 0) {
        throw std::runtime_error("could not start the test X client " + arguments[0]);
    }
    const std::string ready = readLine();
    if (!ready.starts_with("ready")) {
        throw std::runtime_error("the test X client did not start: " + ready);
    }
    const char* at = ready.c_str() + 5;
    char* end = nullptr;
    for (unsigned long window = std::strtoul(at, &end, 10); end != at;
         window = std::strtoul(at, &end, 10)) {
        windows_.push_back(static_cast<xcb_window_t>(window));
        at = end;
    }
}

TestClient::~TestClient() {
    std::fclose(input_); // the client ends at the end of its input
    std::fclose(output_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

std::string TestClient::readLine() {
    std::string line;
    for (int c = std::fgetc(output_); c != EOF && c != '\n'; c = std::fgetc(output_)) {
        line += static_cast<char>(c);
    }
    return line;
}

void TestClient::command(const std::string& line) {
    std::fputs((line + "\n").c_str(), input_);
    std::fflush(input_);
    if (readLine() != "ok") {
        throw std::runtime_error("the test X client did not carry out: " + line);
    }
}

int runProgram(const std::vector<std::string>& arguments) {
    pid_t pid = 0;
    if (posix_spawnp(&pid, arguments[0].c_str(), nullptr, nullptr, argv(arguments).data(),
                     environ) != 0) {
        return 127;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

void xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const int status = runProgram(command);
    ASSERT_NE(status, 127) << "xdotool is missing (scripts/install-deps installs it)";
    ASSERT_EQ(status, 0) << "xdotool failed";
}

void X11Test::SetUp() {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display != nullptr && *display != '\0')
        << "no X display: run the X11 tests under scripts/with-display (Xvfb, openbox)";
    connection = XcbConnection::open();
    ASSERT_TRUE(connection) << "the X server at " << display << " does not answer";
}

void X11Test::TearDown() {
    if (connection) {
        sync();
        EXPECT_TRUE(connection->isAlive()) << "the X connection was closed, error "
                                           << xcb_connection_has_error(connection->connection());
    }
}

void X11Test::sync() {
    xcb_connection_t* c = connection->connection();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    connection->dispatchPending();
}

bool X11Test::waitUntil(const std::function<bool()>& condition) {
    // Generous: the window manager and the server share a loaded machine with the whole
    // test run, and the wait ends as soon as the condition holds.
    return processEventsUntil(condition, std::chrono::seconds(20));
}

void X11Test::activate(xcb_window_t window) {
    xdotool({"windowactivate", "--sync", std::to_string(window)});
}

void X11Test::waitUntilManaged(const TestClient& client) {
    const bool managed = waitUntil([&] {
        const auto listed = connection->property32(
            connection->root(), connection->atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
        return std::ranges::all_of(client.windows(), [&](xcb_window_t window) {
            return std::ranges::find(listed, window) != listed.end();
        });
    });
    ASSERT_TRUE(managed) << "the window manager does not manage the test windows (is openbox "
                            "running? scripts/with-display starts it)";
}

} // namespace larkvale::Support
