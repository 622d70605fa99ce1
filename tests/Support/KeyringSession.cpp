#include "Support/KeyringSession.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gio/gio.h>
#include <libsecret/secret.h>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ; // NOLINT: the process environment, as POSIX declares it

// GDBus keeps some per-connection allocations of its worker thread unreachable until the
// process ends; they are GLib's, not ours, and would fail every sanitized run. GLib is
// built without frame pointers, so only the slow unwinder sees that they come from GIO.
extern "C" const char* __lsan_default_suppressions() { // NOLINT: the sanitizer's hook
    return "leak:libgio-2.0.so\n";
}
extern "C" const char* __asan_default_options() { // NOLINT: the sanitizer's hook
    return "fast_unwind_on_malloc=0";
}

namespace larkvale::Support {

namespace {

using namespace std::chrono_literals;

// The keyring daemon creates no login keyring for an empty password, so the throwaway
// keyring gets this one.
constexpr std::string_view keyringPassword = "larkvale-test";
constexpr auto startupLimit = 15s;

// A bus that knows no services to start on demand, so nothing but our daemon can answer.
constexpr std::string_view busConfiguration = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=@DIR@</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            throw std::runtime_error("could not create a pipe");
        }
        read = ends[0];
        write = ends[1];
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void closeRead() {
        if (read >= 0) {
            ::close(read);
            read = -1;
        }
    }
    void closeWrite() {
        if (write >= 0) {
            ::close(write);
            write = -1;
        }
    }
};

// The program's path on PATH; empty when it is not there.
std::string onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string_view directories = path != nullptr ? path : "/usr/bin:/bin";
    while (!directories.empty()) {
        const auto colon = directories.find(':');
        const auto candidate = std::filesystem::path(directories.substr(0, colon)) / program;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
        directories.remove_prefix(colon == std::string_view::npos ? directories.size() : colon + 1);
    }
    return {};
}

// Starts `arguments[0]` from PATH with the given standard streams (-1: /dev/null for input,
// the log for output). The child gets SIGTERM when this process dies, so a crashed test
// leaves no daemon behind.
pid_t spawn(std::vector<std::string> arguments, std::vector<std::string> environment, int input,
            int output, const std::string& logFile) {
    const std::string program = onPath(arguments[0]);
    const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    pid_t child = -1;
    if (!program.empty() && log >= 0 && nothing >= 0) {
        const pid_t parent = ::getpid();
        child = ::fork();
        if (child == 0) {
            // Only system calls from here to exec: other threads may hold locks.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent) {
                ::_exit(127);
            }
            ::dup2(input >= 0 ? input : nothing, STDIN_FILENO);
            ::dup2(output >= 0 ? output : log, STDOUT_FILENO);
            ::dup2(log, STDERR_FILENO);
            ::execve(program.c_str(), argv.data(), envp.data());
            ::_exit(127);
        }
    }
    if (log >= 0) {
        ::close(log);
    }
    if (nothing >= 0) {
        ::close(nothing);
    }
    return child > 0 ? child : -1;
}

// This process's environment with `overrides` (NAME=value) in place of their names.
std::vector<std::string> environmentWith(const std::vector<std::string>& overrides) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const auto name = text.substr(0, text.find('=') + 1);
        bool replaced = false;
        for (const auto& override : overrides) {
            replaced = replaced || override.starts_with(name);
        }
        if (!replaced) {
            result.emplace_back(text);
        }
    }
    result.insert(result.end(), overrides.begin(), overrides.end());
    return result;
}

// The first line the process writes to `fd`, or empty when none comes in time.
std::string readLine(int fd, std::chrono::milliseconds limit) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd watched{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&watched, 1, static_cast<int>(left.count())) <= 0) {
            return {};
        }
        std::array<char, 256> buffer{};
        const auto got = ::read(fd, buffer.data(), buffer.size());
        if (got <= 0) {
            return {};
        }
        line.append(buffer.data(), static_cast<std::size_t>(got));
    }
    return line.substr(0, line.find('\n'));
}

bool hasExited(pid_t process) {
    int status = 0;
    return ::waitpid(process, &status, WNOHANG) == process;
}

// The object path the keyring gives for its default collection; "/" while there is none.
std::string defaultCollection(GDBusConnection* bus) {
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.secrets", "/org/freedesktop/secrets",
        "org.freedesktop.Secret.Service", "ReadAlias", g_variant_new("(s)", "default"),
        G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, 1000, nullptr, nullptr);
    if (reply == nullptr) {
        return "/";
    }
    const gchar* path = nullptr;
    g_variant_get(reply, "(&o)", &path);
    std::string result(path);
    g_variant_unref(reply);
    return result;
}

} // namespace

KeyringSession& KeyringSession::forThisProcess() {
    static KeyringSession session;
    return session;
}

KeyringSession::KeyringSession() {
    try {
        start();
    } catch (const std::exception& error) {
        problem_ = error.what();
    }
}

void KeyringSession::start() {
    const auto home = directory_ / "home";
    const auto runtime = directory_ / "runtime";
    const auto sockets = directory_ / "bus";
    for (const auto& made : {home, runtime, sockets}) {
        std::filesystem::create_directories(made);
        ::chmod(made.c_str(), 0700);
    }
    std::string configuration(busConfiguration);
    configuration.replace(configuration.find("@DIR@"), 5, sockets.string());
    TemporaryDirectory::put(directory_ / "bus.conf", configuration);
    const std::string log = (directory_ / "daemons.log").string();

    Pipe address;
    bus_ = spawn({"dbus-daemon", "--config-file=" + (directory_ / "bus.conf").string(), "--nofork",
                  "--nopidfile", "--nosyslog", "--print-address=1"},
                 environmentWith({}), -1, address.write, log);
    address.closeWrite();
    if (bus_ < 0) {
        throw std::runtime_error("dbus-daemon could not be started");
    }
    const std::string busAddress = readLine(address.read, startupLimit);
    if (busAddress.empty()) {
        throw std::runtime_error("dbus-daemon did not report its address: " +
                                 TemporaryDirectory::contentsOf(log));
    }

    Pipe password;
    keyring_ =
        spawn({"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets",
               "--control-directory=" + (runtime / "keyring").string()},
              environmentWith({"DBUS_SESSION_BUS_ADDRESS=" + busAddress, "HOME=" + home.string(),
                               "XDG_DATA_HOME=" + (home / "data").string(),
                               "XDG_CONFIG_HOME=" + (home / "config").string(),
                               "XDG_CACHE_HOME=" + (home / "cache").string(),
                               "XDG_RUNTIME_DIR=" + runtime.string()}),
              password.read, -1, log);
    password.closeRead();
    if (keyring_ < 0) {
        throw std::runtime_error("gnome-keyring-daemon could not be started");
    }
    [[maybe_unused]] const auto written =
        ::write(password.write, keyringPassword.data(), keyringPassword.size());
    password.closeWrite();

    // libsecret and this check share GLib's one session connection, which must not end
    // the process when the bus goes away at the end of the tests.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", busAddress.c_str(), 1);
    GError* error = nullptr;
    auto* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        const std::string reason = error != nullptr ? error->message : "unknown reason";
        g_clear_error(&error);
        throw std::runtime_error("the private session bus could not be reached: " + reason);
    }
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    connection_ = bus;

    const auto deadline = std::chrono::steady_clock::now() + startupLimit;
    while (defaultCollection(bus) == "/") {
        if (hasExited(keyring_)) {
            keyring_ = -1;
            throw std::runtime_error("gnome-keyring-daemon exited: " +
                                     TemporaryDirectory::contentsOf(log));
        }
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("gnome-keyring-daemon served no unlocked keyring: " +
                                     TemporaryDirectory::contentsOf(log));
        }
        // An outside daemon starting up: there is nothing to wait on but time.
        std::this_thread::sleep_for(20ms);
    }
}

KeyringSession::~KeyringSession() {
    secret_service_disconnect();
    if (connection_ != nullptr) {
        g_object_unref(static_cast<GDBusConnection*>(connection_));
    }
    stop(keyring_);
    stop(bus_);
}

void KeyringSession::stop(pid_t& process) {
    if (process > 0) {
        ::kill(process, SIGTERM);
        int status = 0;
        while (::waitpid(process, &status, 0) == -1 && errno == EINTR) {
        }
        process = -1;
    }
}

} // namespace larkvale::Support
