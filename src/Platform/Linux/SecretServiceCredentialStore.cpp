#include "Platform/Linux/SecretServiceCredentialStore.h"

#include "Platform/Linux/SecretServiceCipher.h"
#include "Platform/Linux/SecretServicePrompt.h"
#include "Platform/Linux/SecretServiceValue.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QList>
#include <QMap>
#include <chrono>
#include <cstring>
#include <memory>

namespace larkvale {

namespace {

using Attributes = QMap<QString, QString>;
using Paths = QList<QDBusObjectPath>;

const QString serviceName = QStringLiteral("org.freedesktop.secrets");
const QString servicePath = QStringLiteral("/org/freedesktop/secrets");
const QString serviceInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString collectionInterface = QStringLiteral("org.freedesktop.Secret.Collection");
const QString itemInterface = QStringLiteral("org.freedesktop.Secret.Item");
const QString sessionInterface = QStringLiteral("org.freedesktop.Secret.Session");
const QString noObject = QStringLiteral("/");
// Long enough for the user to type the keyring's password.
constexpr auto promptLimit = std::chrono::minutes(2);

void registerTypes() {
    static const bool registered = [] {
        qDBusRegisterMetaType<SecretServiceValue>();
        qDBusRegisterMetaType<Attributes>();
        qDBusRegisterMetaType<Paths>();
        return true;
    }();
    (void)registered;
}

[[noreturn]] void malformed(const QString& member) {
    throw CredentialStoreError("the keyring's answer to " + member.toStdString() + " is malformed");
}

// Clears a copy of a secret we hold; a copy still shared with a message gets its own.
void cleanse(QByteArray& bytes) {
    if (!bytes.isEmpty()) {
        ::explicit_bzero(bytes.data(), static_cast<std::size_t>(bytes.size()));
    }
}

template <class T> T basicValue(const QVariant& value, const QString& member) {
    if (value.metaType() != QMetaType::fromType<T>()) {
        malformed(member);
    }
    return value.value<T>();
}

// A composite value arrives unread, with its signature; anything else is refused before a
// cast could read it wrongly.
template <class T>
T compositeValue(const QVariant& value, const char* signature, const QString& member) {
    if (value.metaType() == QMetaType::fromType<T>()) {
        return value.value<T>();
    }
    if (value.metaType() != QMetaType::fromType<QDBusArgument>()) {
        malformed(member);
    }
    const auto argument = qvariant_cast<QDBusArgument>(value);
    if (argument.currentSignature() != QLatin1String(signature)) {
        malformed(member);
    }
    return qdbus_cast<T>(argument);
}

Paths pathsIn(const QVariant& value, const QString& member) {
    return compositeValue<Paths>(value, "ao", member);
}

/// The calls of one operation on the service.
class Conversation {
public:
    explicit Conversation(const QDBusConnection& bus) : bus_(bus) { registerTypes(); }

    /// The reply's arguments, at least `count` of them; an error reply throws with the
    /// service's message.
    QList<QVariant> call(const QString& path, const QString& interface, const QString& member,
                         const QList<QVariant>& arguments, qsizetype count) {
        const auto reply = send(path, interface, member, arguments);
        throwIfError(reply);
        auto values = reply.arguments();
        if (values.size() < count) {
            malformed(member);
        }
        return values;
    }

    QDBusMessage send(const QString& path, const QString& interface, const QString& member,
                      const QList<QVariant>& arguments) {
        auto message = QDBusMessage::createMethodCall(serviceName, path, interface, member);
        message.setArguments(arguments);
        return bus_.call(message);
    }

    /// Sends without waiting for the reply.
    void post(const QString& path, const QString& interface, const QString& member) {
        bus_.send(QDBusMessage::createMethodCall(serviceName, path, interface, member));
    }

    static void throwIfError(const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ReplyMessage) {
            return;
        }
        const QString reason =
            reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
        throw CredentialStoreError(reason.isEmpty() ? std::string("no answer")
                                                    : reason.toStdString());
    }

    /// Shows a prompt unless there is none ("/") and hands back its result.
    std::optional<QVariant> prompt(const QDBusObjectPath& path) {
        if (path.path() == noObject) {
            return std::nullopt;
        }
        SecretServicePrompt prompt(bus_, serviceName, path.path());
        return prompt.run(promptLimit).variant();
    }

    /// Unlocks `objects`, asking the user if the service needs to; what is unlocked after.
    Paths unlock(const Paths& objects) {
        const QString member = QStringLiteral("Unlock");
        const auto reply =
            call(servicePath, serviceInterface, member, {QVariant::fromValue(objects)}, 2);
        Paths unlocked = pathsIn(reply[0], member);
        if (const auto result = prompt(basicValue<QDBusObjectPath>(reply[1], member))) {
            unlocked += pathsIn(*result, QStringLiteral("the unlock prompt"));
        }
        return unlocked;
    }

    /// The matching items, unlocked (asking the user for locked ones when there are no
    /// unlocked ones).
    Paths search(const Attributes& attributes) {
        const QString member = QStringLiteral("SearchItems");
        const auto reply =
            call(servicePath, serviceInterface, member, {QVariant::fromValue(attributes)}, 2);
        Paths unlocked = pathsIn(reply[0], member);
        const Paths locked = pathsIn(reply[1], member);
        if (!locked.isEmpty()) {
            unlocked += unlock(locked);
        }
        return unlocked;
    }

    /// The unlocked default collection, made (asking the user) when there is none.
    QDBusObjectPath defaultCollection() {
        const QString member = QStringLiteral("ReadAlias");
        auto collection = basicValue<QDBusObjectPath>(
            call(servicePath, serviceInterface, member, {QStringLiteral("default")}, 1)[0], member);
        if (collection.path() == noObject) {
            collection = createDefaultCollection();
        }
        const QString get = QStringLiteral("Get");
        const auto locked = basicValue<QDBusVariant>(
            call(collection.path(), QStringLiteral("org.freedesktop.DBus.Properties"), get,
                 {collectionInterface, QStringLiteral("Locked")}, 1)[0],
            get);
        if (basicValue<bool>(locked.variant(), get) && !unlock({collection}).contains(collection)) {
            throw CredentialStoreError("the default keyring stays locked");
        }
        return collection;
    }

private:
    QDBusObjectPath createDefaultCollection() {
        const QString member = QStringLiteral("CreateCollection");
        const QVariantMap properties{
            {collectionInterface + QStringLiteral(".Label"), QStringLiteral("Default keyring")}};
        const auto reply =
            call(servicePath, serviceInterface, member, {properties, QStringLiteral("default")}, 2);
        auto collection = basicValue<QDBusObjectPath>(reply[0], member);
        if (const auto result = prompt(basicValue<QDBusObjectPath>(reply[1], member))) {
            collection = basicValue<QDBusObjectPath>(*result, member);
        }
        if (collection.path() == noObject) {
            throw CredentialStoreError("there is no default keyring");
        }
        return collection;
    }

    QDBusConnection bus_;
};

/// A session with the service, closed when it goes; encrypted unless the service offers
/// only the plain form.
class Session {
public:
    Session(Conversation& conversation, const std::filesystem::path& cipherModule)
        : conversation_(conversation) {
        const QString member = QStringLiteral("OpenSession");
        auto cipher = std::make_unique<SecretServiceCipher>(cipherModule);
        const auto& publicKey = cipher->publicKey();
        const QByteArray input(reinterpret_cast<const char*>(publicKey.data()),
                               static_cast<qsizetype>(publicKey.size()));
        auto reply = conversation.send(servicePath, serviceInterface, member,
                                       {QString::fromLatin1(SecretServiceCipher::algorithm),
                                        QVariant::fromValue(QDBusVariant(input))});
        if (reply.type() == QDBusMessage::ErrorMessage &&
            reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NotSupported")) {
            reply = conversation.send(
                servicePath, serviceInterface, member,
                {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))});
            cipher.reset();
        }
        Conversation::throwIfError(reply);
        const auto values = reply.arguments();
        if (values.size() < 2) {
            malformed(member);
        }
        path_ = basicValue<QDBusObjectPath>(values[1], member);
        try {
            if (cipher) {
                const auto peer = basicValue<QByteArray>(
                    basicValue<QDBusVariant>(values[0], member).variant(), member);
                cipher->agree({reinterpret_cast<const std::uint8_t*>(peer.constData()),
                               static_cast<std::size_t>(peer.size())});
            }
        } catch (const CredentialStoreError&) {
            // The service keeps a session until it is closed or we disconnect, which the
            // session bus connection never does.
            close();
            throw;
        }
        cipher_ = std::move(cipher);
    }

    ~Session() { close(); }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    SecretServiceValue seal(std::string_view plaintext) const {
        SecretServiceValue secret{path_, {}, {}, QStringLiteral("text/plain")};
        if (!cipher_) {
            secret.value = QByteArray(plaintext.data(), static_cast<qsizetype>(plaintext.size()));
            return secret;
        }
        const auto sealed = cipher_->seal(plaintext);
        secret.parameters = QByteArray(reinterpret_cast<const char*>(sealed.parameters.data()),
                                       static_cast<qsizetype>(sealed.parameters.size()));
        secret.value = QByteArray(reinterpret_cast<const char*>(sealed.value.data()),
                                  static_cast<qsizetype>(sealed.value.size()));
        return secret;
    }

    std::string open(const SecretServiceValue& secret) const {
        if (secret.session != path_) {
            malformed(QStringLiteral("GetSecret"));
        }
        if (!cipher_) {
            return secret.value.toStdString();
        }
        const auto bytes = [](const QByteArray& array) {
            return std::span<const std::uint8_t>(
                reinterpret_cast<const std::uint8_t*>(array.constData()),
                static_cast<std::size_t>(array.size()));
        };
        return cipher_->open(bytes(secret.parameters), bytes(secret.value));
    }

    const QDBusObjectPath& path() const { return path_; }

private:
    void close() { conversation_.post(path_.path(), sessionInterface, QStringLiteral("Close")); }

    Conversation& conversation_;
    QDBusObjectPath path_;
    std::unique_ptr<SecretServiceCipher> cipher_;
};

// Adds the action and account to the service's or our reason.
template <class Work> auto failingAs(const std::string& action, Work work) {
    try {
        return work();
    } catch (const CredentialStoreError& error) {
        throw CredentialStoreError("The keyring could not " + action + ": " + error.what());
    }
}

} // namespace

SecretServiceCredentialStore::SecretServiceCredentialStore(std::string service,
                                                           std::string applicationName)
    : SecretServiceCredentialStore(std::move(service), std::move(applicationName),
                                   QDBusConnection::sessionBus()) {}

SecretServiceCredentialStore::SecretServiceCredentialStore(std::string service,
                                                           std::string applicationName,
                                                           QDBusConnection bus)
    : SecretServiceCredentialStore(std::move(service), std::move(applicationName), std::move(bus),
                                   SecretServiceCipher::defaultModule()) {}

SecretServiceCredentialStore::SecretServiceCredentialStore(std::string service,
                                                           std::string applicationName,
                                                           QDBusConnection bus,
                                                           std::filesystem::path cipherModule)
    : service_(std::move(service)), applicationName_(std::move(applicationName)),
      bus_(std::move(bus)), cipherModule_(std::move(cipherModule)) {}

namespace {

// Keyring libraries store the schema's name with the item and look for it, so items written
// by either are the same items.
Attributes attributesOf(const std::string& service, std::string_view account) {
    return {{QStringLiteral("service"), QString::fromStdString(service)},
            {QStringLiteral("account"),
             QString::fromUtf8(account.data(), static_cast<qsizetype>(account.size()))},
            {QStringLiteral("xdg:schema"),
             QString::fromLatin1(SecretServiceCredentialStore::schemaName)}};
}

} // namespace

std::optional<std::string> SecretServiceCredentialStore::read(std::string_view account) {
    return failingAs("read " + std::string(account), [&]() -> std::optional<std::string> {
        Conversation conversation(bus_);
        const auto items = conversation.search(attributesOf(service_, account));
        if (items.isEmpty()) {
            return std::nullopt;
        }
        const Session session(conversation, cipherModule_);
        const QString member = QStringLiteral("GetSecret");
        auto secret = compositeValue<SecretServiceValue>(
            conversation.call(items.first().path(), itemInterface, member,
                              {QVariant::fromValue(session.path())}, 1)[0],
            "(oayays)", member);
        auto value = session.open(secret);
        cleanse(secret.value);
        return value;
    });
}

void SecretServiceCredentialStore::save(std::string_view account, std::string_view secret) {
    failingAs("save " + std::string(account), [&] {
        if (secret.find('\0') != std::string_view::npos) {
            throw CredentialStoreError("the secret contains a NUL byte");
        }
        Conversation conversation(bus_);
        const auto collection = conversation.defaultCollection();
        const Session session(conversation, cipherModule_);
        auto sealed = session.seal(secret);
        const std::string label = applicationName_ + " (" + std::string(account) + ")";
        const QVariantMap properties{
            {itemInterface + QStringLiteral(".Label"), QString::fromStdString(label)},
            {itemInterface + QStringLiteral(".Attributes"),
             QVariant::fromValue(attributesOf(service_, account))}};
        const QString member = QStringLiteral("CreateItem");
        const auto created = [&] {
            // The message's copy of a plain secret goes before ours is cleared.
            const auto reply =
                conversation.call(collection.path(), collectionInterface, member,
                                  {properties, QVariant::fromValue(sealed), true}, 2);
            basicValue<QDBusObjectPath>(reply[0], member);
            return basicValue<QDBusObjectPath>(reply[1], member);
        }();
        cleanse(sealed.value);
        conversation.prompt(created);
    });
}

void SecretServiceCredentialStore::remove(std::string_view account) {
    failingAs("remove " + std::string(account), [&] {
        Conversation conversation(bus_);
        const QString member = QStringLiteral("Delete");
        for (const auto& item : conversation.search(attributesOf(service_, account))) {
            conversation.prompt(basicValue<QDBusObjectPath>(
                conversation.call(item.path(), itemInterface, member, {}, 1)[0], member));
        }
    });
}

} // namespace larkvale
