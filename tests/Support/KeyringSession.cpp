#include "Support/KeyringSession.h"

#include "Support/ChildProcess.h"

#include <chrono>
#include <cstdlib>
#include <gio/gio.h>
#include <libsecret/secret.h>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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
    for (const auto& made : {home, runtime}) {
        std::filesystem::create_directories(made);
        ::chmod(made.c_str(), 0700);
    }
    const std::string log = (directory_ / "daemons.log").string();
    if (!bus_.isRunning()) {
        throw std::runtime_error(bus_.problem());
    }
    const std::string& busAddress = bus_.address();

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
    stopProcess(keyring_);
}

} // namespace larkvale::Support
