#include "Support/KeyringSession.h"

#include "Support/ChildProcess.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QString>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace larkvale::Support {

namespace {

using namespace std::chrono_literals;

// The keyring daemon creates no login keyring for an empty password, so the throwaway
// keyring gets this one.
constexpr std::string_view keyringPassword = "larkvale-test";
constexpr auto startupLimit = 15s;
const QString checkConnection = QStringLiteral("larkvale-keyring-check");

// The object path the keyring gives for its default collection; "/" while there is none.
QString defaultCollection(const QDBusConnection& bus) {
    auto call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("ReadAlias"));
    call << QStringLiteral("default");
    call.setAutoStartService(false);
    const auto reply = bus.call(call, QDBus::Block, 1000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return QStringLiteral("/");
    }
    return qvariant_cast<QDBusObjectPath>(reply.arguments().first()).path();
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

    // The adapters under test use the session bus, which this process now finds here; the
    // check has a connection of its own.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", busAddress.c_str(), 1);
    const auto bus =
        QDBusConnection::connectToBus(QString::fromStdString(busAddress), checkConnection);
    if (!bus.isConnected()) {
        throw std::runtime_error("the private session bus could not be reached: " +
                                 bus.lastError().message().toStdString());
    }

    const auto deadline = std::chrono::steady_clock::now() + startupLimit;
    while (defaultCollection(bus) == QStringLiteral("/")) {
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
    QDBusConnection::disconnectFromBus(checkConnection);
    stopProcess(keyring_);
}

} // namespace larkvale::Support
