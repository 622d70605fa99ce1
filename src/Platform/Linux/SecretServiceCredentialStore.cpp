#include "Platform/Linux/SecretServiceCredentialStore.h"

#include "Platform/LoadableModule.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QList>
#include <QMap>

namespace larkvale {

namespace {

using Attributes = QMap<QString, QString>;
using Paths = QList<QDBusObjectPath>;

// Adds the action to the service's, the loader's or the module's reason.
[[noreturn]] void fail(const std::string& action, const std::string& reason) {
    throw CredentialStoreError("The keyring could not " + action + ": " + reason);
}

template <class Work> auto failingAs(const std::string& action, Work work) {
    try {
        return work();
    } catch (const CredentialStoreError&) {
        throw;
    } catch (const std::exception& error) {
        fail(action, error.what());
    }
}

// A list of object paths as the bus hands it over, or nothing when it is anything else.
std::optional<Paths> pathsIn(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<QDBusArgument>()) {
        return std::nullopt;
    }
    const auto argument = qvariant_cast<QDBusArgument>(value);
    if (argument.currentSignature() != QLatin1String("ao")) {
        return std::nullopt;
    }
    return qdbus_cast<Paths>(argument);
}

// Whether the error says that nothing on the session bus provides the service, or that there
// is no session bus at all.
bool noServiceAnswers(const QDBusMessage& reply) {
    const QString name = reply.errorName();
    return name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
           name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
           name == QLatin1String("org.freedesktop.DBus.Error.Disconnected");
}

} // namespace

SecretServiceCredentialStore::SecretServiceCredentialStore(std::string service,
                                                           std::string applicationName)
    : SecretServiceCredentialStore(std::move(service), std::move(applicationName),
                                   defaultModule()) {}

SecretServiceCredentialStore::SecretServiceCredentialStore(std::string service,
                                                           std::string applicationName,
                                                           std::filesystem::path module)
    : service_(std::move(service)), applicationName_(std::move(applicationName)),
      module_(std::move(module)) {}

SecretServiceCredentialStore::~SecretServiceCredentialStore() = default;

std::filesystem::path SecretServiceCredentialStore::defaultModule() {
    return LoadableModule::location(LARKVALE_SECRET_MODULE_NAME);
}

bool SecretServiceCredentialStore::holdsItemOf(std::string_view account,
                                               const std::string& action) const {
    static const bool registered = [] {
        qDBusRegisterMetaType<Attributes>();
        qDBusRegisterMetaType<Paths>();
        return true;
    }();
    (void)registered;
    const Attributes attributes{
        {QStringLiteral("service"), QString::fromStdString(service_)},
        {QStringLiteral("account"),
         QString::fromUtf8(account.data(), static_cast<qsizetype>(account.size()))},
        {QStringLiteral("xdg:schema"), QString::fromLatin1(schemaName)}};
    auto call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    call << QVariant::fromValue(attributes);
    // Not QDBusConnection::call: it stores every reply as the shared connection's last error
    // without a lock, and racing the main thread's blocking calls that way corrupts the heap.
    auto pending = QDBusConnection::sessionBus().asyncCall(call);
    pending.waitForFinished();
    const QDBusMessage reply = pending.reply();
    if (reply.type() != QDBusMessage::ReplyMessage && noServiceAnswers(reply)) {
        // A desktop without a keyring can hold none of our items; that is no fault to
        // report at every launch.
        return false;
    }
    if (reply.type() != QDBusMessage::ReplyMessage) {
        const QString reason =
            reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
        fail(action, reason.isEmpty() ? std::string("no answer") : reason.toStdString());
    }
    const auto values = reply.arguments();
    const auto unlocked = pathsIn(values.value(0));
    const auto locked = pathsIn(values.value(1));
    if (!unlocked || !locked) {
        fail(action, "the keyring's answer to SearchItems is malformed");
    }
    return !unlocked->isEmpty() || !locked->isEmpty();
}

CredentialStore& SecretServiceCredentialStore::loaded(const std::string& action) {
    const std::lock_guard lock(mutex_);
    if (!loaded_) {
        CredentialStore* (*entry)(const char*, const char*) = nullptr;
        try {
            entry = LoadableModule::entryPoint<CredentialStore*(const char*, const char*)>(
                module_, moduleEntry);
        } catch (const LoadableModule::LoadError& error) {
            fail(action, error.what());
        }
        loaded_.reset(entry(service_.c_str(), applicationName_.c_str()));
        if (!loaded_) {
            fail(action, "the keyring module could not set up a store");
        }
    }
    return *loaded_;
}

std::optional<std::string> SecretServiceCredentialStore::read(std::string_view account) {
    const std::string action = "read " + std::string(account);
    return failingAs(action, [&]() -> std::optional<std::string> {
        if (!holdsItemOf(account, action)) {
            return std::nullopt;
        }
        return loaded(action).read(account);
    });
}

void SecretServiceCredentialStore::save(std::string_view account, std::string_view secret) {
    const std::string action = "save " + std::string(account);
    failingAs(action, [&] { loaded(action).save(account, secret); });
}

void SecretServiceCredentialStore::remove(std::string_view account) {
    const std::string action = "remove " + std::string(account);
    failingAs(action, [&] {
        if (holdsItemOf(account, action)) {
            loaded(action).remove(account);
        }
    });
}

} // namespace larkvale
