#include "Support/KeyringSession.h"

#include "Support/ChildProcess.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMap>
#include <QString>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace larkvale::Support {

namespace {

// A secret as the service carries it ("(oayays)"): session, parameters, value, content type.
struct WireSecret {
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

QDBusArgument& operator<<(QDBusArgument& argument, const WireSecret& secret) {
    argument.beginStructure();
    argument << secret.session << secret.parameters << secret.value << secret.contentType;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, WireSecret& secret) {
    argument.beginStructure();
    argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    argument.endStructure();
    return argument;
}

} // namespace
} // namespace larkvale::Support

Q_DECLARE_METATYPE(larkvale::Support::WireSecret)

namespace larkvale::Support {

namespace {

const QString secretsService = QStringLiteral("org.freedesktop.secrets");

using namespace std::chrono_literals;

// The keyring daemon creates no login keyring for an empty password, so the throwaway
// keyring gets this one.
constexpr std::string_view keyringPassword = "larkvale-test";
constexpr auto startupLimit = 15s;
const QString checkConnection = QStringLiteral("larkvale-keyring-check");

// The object path the keyring gives for its default collection; "/" while there is none.
QString defaultCollection(const QDBusConnection& bus) {
    auto call = QDBusMessage::createMethodCall(
        secretsService, QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("ReadAlias"));
    call << QStringLiteral("default");
    call.setAutoStartService(false);
    const auto reply = bus.call(call, QDBus::Block, 1000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return QStringLiteral("/");
    }
    return qvariant_cast<QDBusObjectPath>(reply.arguments().first()).path();
}

// Calls on the keyring over one connection, so the plain session it opens lives as long as
// the calls that use it.
class KeyringCalls {
public:
    explicit KeyringCalls(const QDBusConnection& bus) : bus_(bus) {
        qDBusRegisterMetaType<WireSecret>();
        qDBusRegisterMetaType<QMap<QString, QString>>();
        qDBusRegisterMetaType<QList<QDBusObjectPath>>();
        const auto opened =
            call(QStringLiteral("/org/freedesktop/secrets"),
                 QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("OpenSession"),
                 {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(""))});
        session_ = qvariant_cast<QDBusObjectPath>(opened.value(1));
    }
    ~KeyringCalls() {
        if (error_.isEmpty()) {
            call(session_.path(), QStringLiteral("org.freedesktop.Secret.Session"),
                 QStringLiteral("Close"), {});
        }
    }
    KeyringCalls(const KeyringCalls&) = delete;
    KeyringCalls& operator=(const KeyringCalls&) = delete;

    /// The reply's arguments; after the first error, nothing more is sent.
    QList<QVariant> call(const QString& path, const QString& interface, const QString& member,
                         const QList<QVariant>& arguments) {
        if (!error_.isEmpty()) {
            return {};
        }
        auto message = QDBusMessage::createMethodCall(secretsService, path, interface, member);
        message.setArguments(arguments);
        const auto reply = bus_.call(message, QDBus::Block, 5000);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            error_ = member + QStringLiteral(": ") + reply.errorMessage();
            return {};
        }
        return reply.arguments();
    }

    QVariant secret(const std::string& value) const {
        return QVariant::fromValue(WireSecret{
            session_, {}, QByteArray::fromStdString(value), QStringLiteral("text/plain")});
    }

    /// Creates the item in `collection`; its path.
    QDBusObjectPath create(const QString& collection, const KeyringSession::Item& item) {
        QMap<QString, QString> attributes;
        for (const auto& [name, value] : item.attributes) {
            attributes.insert(QString::fromStdString(name), QString::fromStdString(value));
        }
        const QVariantMap properties{{QStringLiteral("org.freedesktop.Secret.Item.Label"),
                                      QString::fromStdString(item.label)},
                                     {QStringLiteral("org.freedesktop.Secret.Item.Attributes"),
                                      QVariant::fromValue(attributes)}};
        const auto created =
            call(collection, QStringLiteral("org.freedesktop.Secret.Collection"),
                 QStringLiteral("CreateItem"), {properties, secret(item.secret), true});
        return qvariant_cast<QDBusObjectPath>(created.value(0));
    }

    std::string error() const { return error_.toStdString(); }

private:
    QDBusConnection bus_;
    QDBusObjectPath session_;
    QString error_;
};

} // namespace

std::string KeyringSession::plant(const Item& item) {
    KeyringCalls calls{QDBusConnection(checkConnection)};
    calls.create(QStringLiteral("/org/freedesktop/secrets/aliases/default"), item);
    return calls.error();
}

std::string KeyringSession::plantLocked(const Item& item) {
    KeyringCalls calls{QDBusConnection(checkConnection)};
    // The daemon's own way to make a keyring with a password and no dialog.
    static int made = 0;
    const QVariantMap properties{{QStringLiteral("org.freedesktop.Secret.Collection.Label"),
                                  QStringLiteral("Locked %1").arg(++made)}};
    const auto collection = qvariant_cast<QDBusObjectPath>(
        calls
            .call(QStringLiteral("/org/freedesktop/secrets"),
                  QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"),
                  QStringLiteral("CreateWithMasterPassword"),
                  {properties, calls.secret(std::string(keyringPassword))})
            .value(0));
    calls.create(collection.path(), item);
    calls.call(QStringLiteral("/org/freedesktop/secrets"),
               QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"),
               {QVariant::fromValue(QList<QDBusObjectPath>{collection})});
    return calls.error();
}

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
