// The store against a scripted Secret Service, for the answers a real keyring gives only
// rarely: locked items, prompts, a plain-only service and malformed replies.
#include "DesktopBuses.h"
#include "Platform/Linux/SecretServiceCipher.h"
#include "Platform/Linux/SecretServiceCredentialStore.h"
#include "Platform/Linux/SecretServiceValue.h"
#include "ScriptedService.h"
#include "Support/EventLoop.h"
#include "Support/TemporaryDirectory.h"
#include "Support/UnloadableModules.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QEventLoop>
#include <QMetaObject>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace larkvale {
namespace {

using Paths = QList<QDBusObjectPath>;

const QString service = QStringLiteral("org.freedesktop.secrets");
const QString serviceInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString promptInterface = QStringLiteral("org.freedesktop.Secret.Prompt");
const QDBusObjectPath item("/org/freedesktop/secrets/collection/login/1");
const QDBusObjectPath collection("/org/freedesktop/secrets/collection/login");
const QDBusObjectPath sessionPath("/org/freedesktop/secrets/session/1");
const QDBusObjectPath promptPath("/org/freedesktop/secrets/prompt/1");
const QDBusObjectPath noPrompt("/");

QDBusMessage replyWith(const QDBusMessage& call, const QList<QVariant>& values) {
    return call.createReply(values);
}

template <class T> QVariant variantOf(const T& value) {
    return QVariant::fromValue(QDBusVariant(QVariant::fromValue(value)));
}

// A keyring with one item holding "s3cret", which the tests script differently case by case.
class SecretServiceProtocolTest : public ::testing::Test {
protected:
    DesktopBuses buses;
    QDBusConnection keyringConnection = DesktopBuses::connect(buses.session, "keyring");
    ScriptedService keyring;
    std::unique_ptr<SecretServiceCipher> keyringCipher;
    bool encrypted = false;

    void SetUp() override {
        DesktopBuses::requireRunning(buses.session);
        qDBusRegisterMetaType<SecretServiceValue>();
        qDBusRegisterMetaType<Paths>();
        scriptWorkingKeyring();
    }

    void scriptWorkingKeyring() {
        keyring.script(serviceInterface, "OpenSession", [this](const QDBusMessage& call) {
            const auto input = qvariant_cast<QDBusVariant>(call.arguments().value(1)).variant();
            encrypted = call.arguments().value(0).toString() == SecretServiceCipher::algorithm;
            if (!encrypted) {
                return replyWith(call, {variantOf(QString()), QVariant::fromValue(sessionPath)});
            }
            keyringCipher = std::make_unique<SecretServiceCipher>();
            const auto peer = input.toByteArray();
            keyringCipher->agree({reinterpret_cast<const std::uint8_t*>(peer.constData()),
                                  static_cast<std::size_t>(peer.size())});
            const auto& publicKey = keyringCipher->publicKey();
            return replyWith(call,
                             {variantOf(QByteArray(reinterpret_cast<const char*>(publicKey.data()),
                                                   static_cast<qsizetype>(publicKey.size()))),
                              QVariant::fromValue(sessionPath)});
        });
        keyring.script("org.freedesktop.Secret.Session", "Close",
                       [](const QDBusMessage& call) { return replyWith(call, {}); });
        keyring.script(serviceInterface, "SearchItems", [](const QDBusMessage& call) {
            return replyWith(call,
                             {QVariant::fromValue(Paths{item}), QVariant::fromValue(Paths{})});
        });
        keyring.script("org.freedesktop.Secret.Item", "GetSecret",
                       [this](const QDBusMessage& call) {
                           return replyWith(call, {QVariant::fromValue(secretHolding("s3cret"))});
                       });
        keyring.script(serviceInterface, "ReadAlias", [](const QDBusMessage& call) {
            return replyWith(call, {QVariant::fromValue(collection)});
        });
        keyring.script("org.freedesktop.DBus.Properties", "Get", [](const QDBusMessage& call) {
            return replyWith(call, {variantOf(false)});
        });
        keyring.script(
            "org.freedesktop.Secret.Collection", "CreateItem", [](const QDBusMessage& call) {
                return replyWith(call, {QVariant::fromValue(item), QVariant::fromValue(noPrompt)});
            });
    }

    void serve() {
        ASSERT_TRUE(keyring.serve(keyringConnection, "/org/freedesktop/secrets"));
        ASSERT_TRUE(keyringConnection.registerService(service));
    }

    SecretServiceValue secretHolding(const std::string& plaintext) const {
        if (!encrypted) {
            return {sessionPath, {}, QByteArray::fromStdString(plaintext), "text/plain"};
        }
        const auto sealed = keyringCipher->seal(plaintext);
        return {sessionPath,
                QByteArray(reinterpret_cast<const char*>(sealed.parameters.data()),
                           static_cast<qsizetype>(sealed.parameters.size())),
                QByteArray(reinterpret_cast<const char*>(sealed.value.data()),
                           static_cast<qsizetype>(sealed.value.size())),
                "text/plain"};
    }

    // Items locked until the prompt completes, dismissed or with the unlocked objects.
    void lockWithPrompt(bool dismissed, Paths unlockedByPrompt) {
        keyring.script(serviceInterface, "SearchItems", [](const QDBusMessage& call) {
            return replyWith(call,
                             {QVariant::fromValue(Paths{}), QVariant::fromValue(Paths{item})});
        });
        keyring.script("org.freedesktop.DBus.Properties", "Get",
                       [](const QDBusMessage& call) { return replyWith(call, {variantOf(true)}); });
        keyring.script(serviceInterface, "Unlock", [](const QDBusMessage& call) {
            return replyWith(call, {QVariant::fromValue(Paths{}), QVariant::fromValue(promptPath)});
        });
        promptCompletes(dismissed, variantOf(unlockedByPrompt));
    }

    // The prompt at `promptPath` completes as soon as it is shown.
    void promptCompletes(bool dismissed, const QVariant& result) {
        keyring.script(promptInterface, "Prompt", [=, this](const QDBusMessage& call) {
            auto completed =
                QDBusMessage::createSignal(promptPath.path(), promptInterface, "Completed");
            completed << dismissed << result;
            keyringConnection.send(completed);
            return replyWith(call, {});
        });
    }

    void saveThroughStore() {
        offMainThread([&] {
            SecretServiceCredentialStore store("org.larkvale.Test", "Larkvale Test",
                                               DesktopBuses::connect(buses.session, "store"));
            store.save("access-token", "s3cret");
        });
    }

    const QDBusMessage& onlyCall(const QString& member) {
        EXPECT_EQ(keyring.count(member), 1U) << member.toStdString();
        return *std::find_if(keyring.calls().begin(), keyring.calls().end(),
                             [&](const auto& call) { return call.member() == member; });
    }

    // Runs a call of the store on a thread of its own, as the program does, while this
    // thread's event loop lets the scripted keyring answer.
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

    /// What read() gives, or the error's message.
    std::string outcomeOfRead(
        const std::filesystem::path& cipherModule = SecretServiceCipher::defaultModule()) {
        std::string outcome;
        offMainThread([&] {
            try {
                SecretServiceCredentialStore store("org.larkvale.Test", "Larkvale Test",
                                                   DesktopBuses::connect(buses.session, "store"),
                                                   cipherModule);
                outcome = store.read("access-token").value_or("(none)");
            } catch (const CredentialStoreError& error) {
                outcome = std::string("error: ") + error.what();
            }
        });
        return outcome;
    }
};

TEST_F(SecretServiceProtocolTest, ReadsEncryptedAndFallsBackToPlainOnlyWhenTheServiceRefuses) {
    serve();
    EXPECT_EQ(outcomeOfRead(), "s3cret");
    EXPECT_TRUE(encrypted);

    keyring.script(serviceInterface, "OpenSession", [this](const QDBusMessage& call) {
        encrypted = false;
        if (call.arguments().value(0).toString() != "plain") {
            return call.createErrorReply("org.freedesktop.DBus.Error.NotSupported", "no");
        }
        return replyWith(call, {variantOf(QString()), QVariant::fromValue(sessionPath)});
    });
    EXPECT_EQ(outcomeOfRead(), "s3cret");
    // Sessions are closed without waiting for the answer.
    EXPECT_TRUE(processEventsUntil([&] { return keyring.count("Close") == 2; }));
}

TEST_F(SecretServiceProtocolTest, UnlocksThroughThePromptAndFailsWhenItIsDismissed) {
    lockWithPrompt(false, {item});
    serve();
    EXPECT_EQ(outcomeOfRead(), "s3cret");
    lockWithPrompt(true, {});
    EXPECT_EQ(outcomeOfRead(), "error: The keyring could not read access-token: the keyring's "
                               "prompt was dismissed");
    EXPECT_EQ(keyring.count("Prompt"), 2U);
}

TEST_F(SecretServiceProtocolTest, SavesEncryptedIntoTheUnlockedDefaultCollectionReplacingTheItem) {
    lockWithPrompt(false, {collection});
    serve();
    saveThroughStore();
    ASSERT_EQ(keyring.count("CreateItem"), 1U);
    const auto& created = onlyCall("CreateItem");
    EXPECT_EQ(created.path(), collection.path());
    const auto arguments = created.arguments();
    const auto secret = qdbus_cast<SecretServiceValue>(arguments.value(1));
    EXPECT_NE(secret.value, QByteArray("s3cret"));
    EXPECT_EQ(
        keyringCipher->open({reinterpret_cast<const std::uint8_t*>(secret.parameters.constData()),
                             static_cast<std::size_t>(secret.parameters.size())},
                            {reinterpret_cast<const std::uint8_t*>(secret.value.constData()),
                             static_cast<std::size_t>(secret.value.size())}),
        "s3cret");
    EXPECT_TRUE(arguments.value(2).toBool());
}

TEST_F(SecretServiceProtocolTest, WithoutADefaultCollectionMakesOneUnderTheDefaultAlias) {
    keyring.script(serviceInterface, "ReadAlias", [](const QDBusMessage& call) {
        return replyWith(call, {QVariant::fromValue(noPrompt)});
    });
    keyring.script(serviceInterface, "CreateCollection", [](const QDBusMessage& call) {
        return replyWith(call, {QVariant::fromValue(noPrompt), QVariant::fromValue(promptPath)});
    });
    promptCompletes(false, variantOf(collection));
    serve();
    saveThroughStore();
    EXPECT_EQ(onlyCall("CreateCollection").arguments().value(1).toString(), "default");
    EXPECT_EQ(onlyCall("CreateItem").path(), collection.path());
}

// Each case breaks one answer; the store reports an error and never crashes.
TEST_F(SecretServiceProtocolTest, AMalformedOrMissingAnswerIsAnError) {
    struct Case {
        const char* name;
        QString interface;
        QString member;
        std::function<QDBusMessage(const QDBusMessage&)> answer;
    };
    const std::vector<Case> cases{
        {"search answers with text", serviceInterface, "SearchItems",
         [](const QDBusMessage& call) {
             return replyWith(call, {QStringList{"a"}, QStringList{}});
         }},
        {"search answers with one list", serviceInterface, "SearchItems",
         [](const QDBusMessage& call) { return replyWith(call, {QVariant::fromValue(Paths{})}); }},
        {"session key is text", serviceInterface, "OpenSession",
         [](const QDBusMessage& call) {
             return replyWith(call, {variantOf(QString("key")), QVariant::fromValue(sessionPath)});
         }},
        {"session key is one", serviceInterface, "OpenSession",
         [](const QDBusMessage& call) {
             return replyWith(call,
                              {variantOf(QByteArray(1, '\1')), QVariant::fromValue(sessionPath)});
         }},
        {"secret is not a secret", "org.freedesktop.Secret.Item", "GetSecret",
         [](const QDBusMessage& call) { return replyWith(call, {QString("s3cret")}); }},
        {"secret is not whole blocks", "org.freedesktop.Secret.Item", "GetSecret",
         [](const QDBusMessage& call) {
             return replyWith(
                 call, {QVariant::fromValue(SecretServiceValue{
                           sessionPath, QByteArray(16, 'i'), QByteArray(20, 'x'), "text/plain"})});
         }},
        {"secret of another session", "org.freedesktop.Secret.Item", "GetSecret",
         [](const QDBusMessage& call) {
             return replyWith(call, {QVariant::fromValue(SecretServiceValue{
                                        QDBusObjectPath("/other"), {}, "s3cret", "text/plain"})});
         }},
        {"search fails", serviceInterface, "SearchItems",
         [](const QDBusMessage& call) {
             return call.createErrorReply("org.freedesktop.Secret.Error.IsLocked", "locked");
         }},
    };
    serve();
    for (const auto& broken : cases) {
        SCOPED_TRACE(broken.name);
        keyring.script(broken.interface, broken.member, broken.answer);
        EXPECT_TRUE(outcomeOfRead().starts_with("error: The keyring could not read access-token"));
        scriptWorkingKeyring();
    }
    keyringConnection.unregisterService(service);
    EXPECT_TRUE(outcomeOfRead().starts_with("error: "));
}

// Only fetching or storing a secret needs a session: a launch that finds no secret, or a
// sign-out, never loads the encryption module.
TEST_F(SecretServiceProtocolTest, FindingNoSecretAndRemovingOpenNoSession) {
    keyring.script(serviceInterface, "SearchItems", [](const QDBusMessage& call) {
        return replyWith(call, {QVariant::fromValue(Paths{}), QVariant::fromValue(Paths{})});
    });
    keyring.script("org.freedesktop.Secret.Item", "Delete", [](const QDBusMessage& call) {
        return replyWith(call, {QVariant::fromValue(noPrompt)});
    });
    serve();
    const std::filesystem::path noModule = "/nonexistent/liblarkvale-cipher.so";
    EXPECT_EQ(outcomeOfRead(noModule), "(none)");
    scriptWorkingKeyring();
    offMainThread([&] {
        SecretServiceCredentialStore store("org.larkvale.Test", "Larkvale Test",
                                           DesktopBuses::connect(buses.session, "store"), noModule);
        store.remove("access-token");
    });
    EXPECT_EQ(keyring.count("Delete"), 1U);
    EXPECT_EQ(keyring.count("OpenSession"), 0U);
}

TEST_F(SecretServiceProtocolTest, AnEncryptionModuleThatCannotBeLoadedIsAnError) {
    Support::TemporaryDirectory directory;
    serve();
    for (const auto& refused :
         Support::unloadableModules(directory, LARKVALE_OTHER_MODULE,
                                    SecretServiceCipher::moduleEntry, "liblarkvale-cipher.so")) {
        const auto outcome = outcomeOfRead(refused.module);
        EXPECT_TRUE(Support::isRefusalOf(
            outcome, "error: The keyring could not read access-token: ", refused))
            << refused.what << ": " << outcome;
    }
    // No session was opened without its encryption.
    EXPECT_EQ(keyring.count("OpenSession"), 0U);
    EXPECT_EQ(outcomeOfRead(), "s3cret");
}

} // namespace
} // namespace larkvale
