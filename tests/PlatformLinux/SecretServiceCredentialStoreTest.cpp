#include "Platform/Linux/SecretServiceCredentialStore.h"

#include "Platform/Linux/SecretServiceValue.h"
#include "Support/KeyringSession.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <gtest/gtest.h>
#include <memory>

namespace larkvale {
namespace {

using Attributes = QMap<QString, QString>;
using Paths = QList<QDBusObjectPath>;

const QString serviceName = QStringLiteral("org.freedesktop.secrets");
const QString serviceInterface = QStringLiteral("org.freedesktop.Secret.Service");

Attributes attributesWrittenByKeyringLibraries(const QString& account) {
    return {{"service", "org.larkvale.Test"},
            {"account", account},
            {"xdg:schema", SecretServiceCredentialStore::schemaName}};
}

QDBusMessage callKeyring(const QDBusConnection& bus, const QString& path, const QString& interface,
                         const QString& member, const QList<QVariant>& arguments) {
    auto message = QDBusMessage::createMethodCall(serviceName, path, interface, member);
    message.setArguments(arguments);
    return bus.call(message);
}

class SecretServiceCredentialStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto& session = Support::KeyringSession::forThisProcess(); !session.isRunning()) {
            GTEST_SKIP() << "No Secret Service to test against: " << session.problem();
        }
        qDBusRegisterMetaType<SecretServiceValue>();
        qDBusRegisterMetaType<Attributes>();
        qDBusRegisterMetaType<Paths>();
    }

    // Fetched only after the keyring's bus is this process's session bus.
    static QDBusConnection bus() { return QDBusConnection::sessionBus(); }

    Paths itemsOf(const QString& account) {
        const auto reply =
            callKeyring(bus(), "/org/freedesktop/secrets", serviceInterface, "SearchItems",
                        {QVariant::fromValue(attributesWrittenByKeyringLibraries(account))});
        return qdbus_cast<Paths>(reply.arguments().value(0)) +
               qdbus_cast<Paths>(reply.arguments().value(1));
    }

    QVariant propertyOf(const QDBusObjectPath& item, const QString& name) {
        const auto reply = callKeyring(bus(), item.path(), "org.freedesktop.DBus.Properties", "Get",
                                       {"org.freedesktop.Secret.Item", name});
        return qvariant_cast<QDBusVariant>(reply.arguments().value(0)).variant();
    }
};

TEST_F(SecretServiceCredentialStoreTest, SavesReadsReplacesAndRemovesASecretPerAccount) {
    const std::string token = "tok\xC3\xA9n with spaces and = signs";
    {
        SecretServiceCredentialStore store("org.larkvale.Test", "Larkvale Test");
        EXPECT_EQ(store.read("access-token"), std::nullopt);
        store.save("access-token", "first");
        store.save("access-token", token);
        store.save("other", "kept");
    }
    // A new store object finds what the keyring kept; another service finds nothing.
    SecretServiceCredentialStore store("org.larkvale.Test", "Larkvale Test");
    SecretServiceCredentialStore otherBuild("org.larkvale.Test.dev", "Larkvale Test");
    EXPECT_EQ(store.read("access-token"), token);
    EXPECT_EQ(otherBuild.read("access-token"), std::nullopt);

    store.remove("access-token");
    store.remove("access-token"); // nothing left to remove is no error
    EXPECT_EQ(store.read("access-token"), std::nullopt);
    EXPECT_EQ(store.read("other"), "kept");
    store.remove("other");
}

TEST_F(SecretServiceCredentialStoreTest, RefusesASecretTheServiceCannotCarry) {
    SecretServiceCredentialStore store("org.larkvale.Test", "Larkvale Test");
    EXPECT_THROW(store.save("access-token", std::string("ab\0cd", 5)), CredentialStoreError);
    EXPECT_EQ(store.read("access-token"), std::nullopt);
}

// Items that an earlier build wrote through a keyring library carry the schema's name as an
// attribute; they are found, replaced in place and removed.
TEST_F(SecretServiceCredentialStoreTest, FindsAndReplacesAnItemWrittenByAKeyringLibrary) {
    const auto opened =
        callKeyring(bus(), "/org/freedesktop/secrets", serviceInterface, "OpenSession",
                    {"plain", QVariant::fromValue(QDBusVariant(""))});
    const auto session = qvariant_cast<QDBusObjectPath>(opened.arguments().value(1));
    const QVariantMap properties{
        {"org.freedesktop.Secret.Item.Label", "Larkvale Test (earlier build)"},
        {"org.freedesktop.Secret.Item.Attributes",
         QVariant::fromValue(attributesWrittenByKeyringLibraries("library-token"))}};
    const auto created = callKeyring(
        bus(), "/org/freedesktop/secrets/aliases/default", "org.freedesktop.Secret.Collection",
        "CreateItem",
        {properties, QVariant::fromValue(SecretServiceValue{session, {}, "earlier", "text/plain"}),
         true});
    ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();

    SecretServiceCredentialStore store("org.larkvale.Test", "Larkvale Test");
    EXPECT_EQ(store.read("library-token"), "earlier");
    store.save("library-token", "later");
    const auto items = itemsOf("library-token");
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(propertyOf(items.first(), "Label").toString(), "Larkvale Test (library-token)");
    EXPECT_EQ(qdbus_cast<Attributes>(propertyOf(items.first(), "Attributes")),
              attributesWrittenByKeyringLibraries("library-token"));
    EXPECT_EQ(
        SecretServiceCredentialStore("org.larkvale.Test", "Larkvale Test").read("library-token"),
        "later");
    store.remove("library-token");
    EXPECT_TRUE(itemsOf("library-token").isEmpty());
}

} // namespace
} // namespace larkvale
