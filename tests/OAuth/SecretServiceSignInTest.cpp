#include "ConnectionFixture.h"
#include "Platform/Linux/SecretServiceCredentialStore.h"
#include "Support/KeyringSession.h"

namespace larkvale {
namespace {

// The connection on the desktop's real credential store: a private session bus with a
// throwaway GNOME Keyring.
class SecretServiceSignInTest : public ConnectionFixture {
protected:
    void SetUp() override {
        if (const auto& session = Support::KeyringSession::forThisProcess(); !session.isRunning()) {
            GTEST_SKIP() << "No Secret Service to test against: " << session.problem();
        }
        ConnectionFixture::SetUp();
    }
};

TEST_F(SecretServiceSignInTest, TheTokenMovesIntoTheKeyringOutlivesTheConnectionAndSignOutEndsIt) {
    Support::TemporaryDirectory::put(tokenFile(), "tok-keyring\n");
    SecretServiceCredentialStore keyring("org.larkvale.Test", "Larkvale Test");
    credentialStore = &keyring;
    auto connection = makeConnection();
    EXPECT_EQ(connection->token(), "tok-keyring");
    EXPECT_FALSE(std::filesystem::exists(tokenFile()));

    connection.reset();
    SecretServiceCredentialStore reopened("org.larkvale.Test", "Larkvale Test");
    EXPECT_EQ(reopened.read("access-token"), "tok-keyring");
    credentialStore = &reopened;
    connection = makeConnection();
    EXPECT_TRUE(connection->isSignedIn().value());
    EXPECT_EQ(connection->token(), "tok-keyring");

    connection->signOut();
    EXPECT_EQ(reopened.read("access-token"), std::nullopt);
    EXPECT_FALSE(makeConnection()->isSignedIn().value());
    EXPECT_EQ(reportNames(), std::vector<std::string>{});
}

} // namespace
} // namespace larkvale
