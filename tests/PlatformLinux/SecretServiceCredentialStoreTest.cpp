// The store on a real GNOME Keyring on a private session bus. The unlock dialog is the one
// part a test cannot run: a stand-in takes the system prompter's name and refuses every
// request, recording it, so a test sees whether the user would have been asked.
#include "Platform/Linux/SecretServiceCredentialStore.h"

#include "ScriptedService.h"
#include "Support/KeyringSession.h"
#include "Support/TemporaryDirectory.h"
#include "Support/UnloadableModules.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QEventLoop>
#include <QMetaObject>
#include <cstdlib>
#include <exception>
#include <gtest/gtest.h>
#include <thread>

namespace larkvale {
namespace {

using Attributes = QMap<QString, QString>;
using Paths = QList<QDBusObjectPath>;

const QString serviceName = QStringLiteral("org.freedesktop.secrets");
const QString serviceInterface = QStringLiteral("org.freedesktop.Secret.Service");

// The attributes every build has written: "service", "account" and the schema's name.
std::map<std::string, std::string> attributesOf(const std::string& account) {
    return {{"service", "org.larkvale.Test"},
            {"account", account},
            {"xdg:schema", SecretServiceCredentialStore::schemaName}};
}

QDBusMessage callKeyring(const QString& path, const QString& interface, const QString& member,
                         const QList<QVariant>& arguments) {
    auto message = QDBusMessage::createMethodCall(serviceName, path, interface, member);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message);
}

class SecretServiceCredentialStoreTest : public ::testing::Test {
protected:
    Support::KeyringSession& keyring = Support::KeyringSession::forThisProcess();
    QDBusConnection prompterBus = QDBusConnection::connectToBus(
        QString::fromLocal8Bit(std::getenv("DBUS_SESSION_BUS_ADDRESS")), "prompter");
    ScriptedService prompter;

    void SetUp() override {
        ASSERT_TRUE(keyring.isRunning())
            << "this test needs gnome-keyring-daemon on a private bus: " << keyring.problem();
        qDBusRegisterMetaType<Attributes>();
        qDBusRegisterMetaType<Paths>();
        ASSERT_TRUE(prompter.serve(prompterBus, "/"));
        ASSERT_TRUE(prompterBus.registerService("org.gnome.keyring.SystemPrompter"));
    }

    void TearDown() override {
        prompterBus.unregisterService("org.gnome.keyring.SystemPrompter");
        QDBusConnection::disconnectFromBus("prompter");
    }

    // Runs a call of the store on a thread of its own, as the program does, while this
    // thread's event loop lets the stand-in prompter answer the keyring.
    template <class Work> void offMainThread(Work work) {
        QEventLoop loop;
        std::exception_ptr failure;
        std::thread worker([&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        worker.join();
        if (failure) {
            std::rethrow_exception(failure);
        }
    }

    // What read() gives, or the error's message ("locked: " where the keyring stays locked).
    std::string outcomeOfRead(
        const std::string& account,
        const std::filesystem::path& module = SecretServiceCredentialStore::defaultModule()) {
        std::string outcome;
        offMainThread([&] {
            try {
                SecretServiceCredentialStore store("org.larkvale.Test", "Larkvale Test", module);
                outcome = store.read(account).value_or("(none)");
            } catch (const CredentialStoreLockedError& error) {
                outcome = std::string("locked: ") + error.what();
            } catch (const CredentialStoreError& error) {
                outcome = std::string("error: ") + error.what();
            }
        });
        return outcome;
    }

    Paths itemsOf(const std::string& account) {
        Attributes attributes;
        for (const auto& [name, value] : attributesOf(account)) {
            attributes.insert(QString::fromStdString(name), QString::fromStdString(value));
        }
        const auto reply = callKeyring("/org/freedesktop/secrets", serviceInterface, "SearchItems",
                                       {QVariant::fromValue(attributes)});
        return qdbus_cast<Paths>(reply.arguments().value(0)) +
               qdbus_cast<Paths>(reply.arguments().value(1));
    }

    QVariant propertyOf(const QDBusObjectPath& item, const QString& name) {
        const auto reply = callKeyring(item.path(), "org.freedesktop.DBus.Properties", "Get",
                                       {"org.freedesktop.Secret.Item", name});
        return qvariant_cast<QDBusVariant>(reply.arguments().value(0)).variant();
    }
};

TEST_F(SecretServiceCredentialStoreTest, SavesReadsReplacesAndRemovesASecretPerAccount) {
    const std::string token = "tok\xC3\xA9n with spaces and = signs";
    offMainThread([&] {
        SecretServiceCredentialStore store("org.larkvale.Test", "Larkvale Test");
        EXPECT_EQ(store.read("access-token"), std::nullopt);
        store.save("access-token", "first");
        store.save("access-token", token);
        store.save("other", "kept");
    });
    EXPECT_EQ(itemsOf("access-token").size(), 1);
    offMainThread([&] {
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
    });
    EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(SecretServiceCredentialStoreTest, RefusesASecretTheServiceCannotCarry) {
    offMainThread([&] {
        SecretServiceCredentialStore store("org.larkvale.Test", "Larkvale Test");
        EXPECT_THROW(store.save("nul-token", std::string("ab\0cd", 5)), CredentialStoreError);
        EXPECT_EQ(store.read("nul-token"), std::nullopt);
    });
}

// Earlier builds, whether through libsecret or over D-Bus themselves, wrote items with
// exactly these attributes; they are found, replaced in place and removed.
TEST_F(SecretServiceCredentialStoreTest, FindsReplacesAndRemovesAnItemOfAnEarlierBuild) {
    ASSERT_EQ(keyring.plant({attributesOf("earlier-token"), "earlier", "Larkvale Test (earlier)"}),
              "");
    EXPECT_EQ(outcomeOfRead("earlier-token"), "earlier");
    offMainThread([&] {
        SecretServiceCredentialStore("org.larkvale.Test", "Larkvale Test")
            .save("earlier-token", "later");
    });
    const auto items = itemsOf("earlier-token");
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(propertyOf(items.first(), "Label").toString(), "Larkvale Test (earlier-token)");
    Attributes expected;
    for (const auto& [name, value] : attributesOf("earlier-token")) {
        expected.insert(QString::fromStdString(name), QString::fromStdString(value));
    }
    EXPECT_EQ(qdbus_cast<Attributes>(propertyOf(items.first(), "Attributes")), expected);
    EXPECT_EQ(outcomeOfRead("earlier-token"), "later");
    offMainThread([&] {
        SecretServiceCredentialStore("org.larkvale.Test", "Larkvale Test").remove("earlier-token");
    });
    EXPECT_TRUE(itemsOf("earlier-token").isEmpty());
}

// A copy in a locked keyring beside an unlocked one: the unlocked one is read and the user is
// not asked to unlock anything.
TEST_F(SecretServiceCredentialStoreTest, AnUnlockedMatchIsReadWithoutAskingToUnlock) {
    ASSERT_EQ(keyring.plantLocked({attributesOf("both-token"), "locked copy", "Locked copy"}), "");
    ASSERT_EQ(keyring.plant({attributesOf("both-token"), "unlocked copy", "Unlocked copy"}), "");
    EXPECT_EQ(outcomeOfRead("both-token"), "unlocked copy");
    EXPECT_TRUE(prompter.calls().empty()) << prompter.calls().front().member().toStdString();
}

// With every match locked only the user can open it; a dialog that does not unlock is an
// error, never "no token". Removing asks too: a copy left behind would sign the user in again.
TEST_F(SecretServiceCredentialStoreTest, WhenEveryMatchIsLockedTheUserIsAsked) {
    ASSERT_EQ(keyring.plantLocked({attributesOf("locked-token"), "locked", "Locked"}), "");
    EXPECT_EQ(outcomeOfRead("locked-token"),
              "locked: The keyring could not read locked-token: the keyring stays locked");
    const auto asked = prompter.calls().size();
    EXPECT_GT(asked, 0U);

    std::string removal;
    offMainThread([&] {
        try {
            SecretServiceCredentialStore("org.larkvale.Test", "Larkvale Test")
                .remove("locked-token");
        } catch (const CredentialStoreError& error) {
            removal = error.what();
        }
    });
    EXPECT_EQ(removal, "The keyring could not remove locked-token: the keyring stays locked");
    EXPECT_GT(prompter.calls().size(), asked);
    EXPECT_EQ(itemsOf("locked-token").size(), 1);
}

// Only an item found needs libsecret: finding nothing and removing nothing never open the
// module, so a signed-out launch never maps it.
TEST_F(SecretServiceCredentialStoreTest, FindingNothingNeverOpensTheModule) {
    const std::filesystem::path noModule = "/nonexistent/liblarkvale-secret.so";
    EXPECT_EQ(outcomeOfRead("absent-token", noModule), "(none)");
    offMainThread([&] {
        SecretServiceCredentialStore("org.larkvale.Test", "Larkvale Test", noModule)
            .remove("absent-token");
    });
}

// A blocking call records its reply as the connection's last error, unlocked; one made off the
// main thread races the main thread's own blocking calls there and corrupts the heap.
TEST_F(SecretServiceCredentialStoreTest, AReadLeavesTheMainThreadsLastErrorAlone) {
    auto bus = QDBusConnection::sessionBus();
    bus.call(QDBusMessage::createMethodCall("org.larkvale.Nobody", "/", "org.larkvale.Nobody",
                                            "Answer"));
    const std::string error = bus.lastError().name().toStdString();
    ASSERT_FALSE(error.empty());
    EXPECT_EQ(outcomeOfRead("absent-token"), "(none)");
    ASSERT_NO_FATAL_FAILURE(offMainThread([&] {
        SecretServiceCredentialStore("org.larkvale.Test", "Larkvale Test").remove("absent-token");
    }));
    EXPECT_EQ(bus.lastError().name().toStdString(), error);
}

TEST_F(SecretServiceCredentialStoreTest, AModuleThatCannotBeLoadedIsAnError) {
    ASSERT_EQ(keyring.plant({attributesOf("module-token"), "stored", "Module"}), "");
    Support::TemporaryDirectory directory;
    for (const auto& refused : Support::unloadableModules(directory, LARKVALE_OTHER_MODULE,
                                                          SecretServiceCredentialStore::moduleEntry,
                                                          "liblarkvale-secret.so")) {
        const auto outcome = outcomeOfRead("module-token", refused.module);
        EXPECT_TRUE(Support::isRefusalOf(
            outcome, "error: The keyring could not read module-token: ", refused))
            << refused.what << ": " << outcome;
    }
    EXPECT_EQ(outcomeOfRead("module-token"), "stored");
}

} // namespace
} // namespace larkvale
