#include "Platform/Linux/SecretServiceCredentialStore.h"

#include "Support/KeyringSession.h"

#include <gtest/gtest.h>
#include <memory>

namespace larkvale {
namespace {

class SecretServiceCredentialStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto& session = Support::KeyringSession::forThisProcess(); !session.isRunning()) {
            GTEST_SKIP() << "No Secret Service to test against: " << session.problem();
        }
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
}

TEST_F(SecretServiceCredentialStoreTest, RefusesASecretTheServiceCannotCarry) {
    SecretServiceCredentialStore store("org.larkvale.Test", "Larkvale Test");
    EXPECT_THROW(store.save("access-token", std::string("ab\0cd", 5)), CredentialStoreError);
    EXPECT_EQ(store.read("access-token"), std::nullopt);
}

} // namespace
} // namespace larkvale
