#include "ConnectionFixture.h"
#include "Platform/Linux/SecretServiceCredentialStore.h"
#include "Platform/Testing/ThreadBackgroundTasks.h"
#include "Support/KeyringSession.h"

#include <thread>

namespace larkvale {
namespace {

// The connection on the desktop's real credential store: a private session bus with a
// throwaway GNOME Keyring, called from background threads as in the program.
class SecretServiceSignInTest : public ConnectionFixture {
protected:
    ThreadBackgroundTasks threads;
    SecretServiceCredentialStore keyring{"org.larkvale.Test", "Larkvale Test"};
    WatchedKeyring watched{keyring, WatchedKeyring::unlocked};

    void SetUp() override {
        const auto& session = Support::KeyringSession::forThisProcess();
        ASSERT_TRUE(session.isRunning())
            << "this test needs gnome-keyring-daemon on a private bus: " << session.problem();
        ConnectionFixture::SetUp();
    }

    std::unique_ptr<LarkvaleConnection> connect() {
        auto connection =
            std::make_unique<LarkvaleConnection>(tokenFile(), services(watched, threads));
        settle();
        return connection;
    }

    // Keyring calls run one after another, each started by the completion of the one before.
    void settle() {
        do {
            threads.waitUntilIdle();
        } while (mainQueue.runPending() > 0);
    }
};

TEST_F(SecretServiceSignInTest, TheTokenMovesIntoTheKeyringOutlivesTheConnectionAndSignOutEndsIt) {
    Support::TemporaryDirectory::put(tokenFile(), "tok-keyring\n");
    auto connection = connect();
    EXPECT_EQ(connection->token(), "tok-keyring");
    EXPECT_FALSE(std::filesystem::exists(tokenFile()));

    connection.reset();
    connection = connect();
    EXPECT_TRUE(connection->isSignedIn().value());
    EXPECT_EQ(connection->token(), "tok-keyring");

    connection->signOut();
    settle();
    EXPECT_FALSE(connect()->isSignedIn().value());
    EXPECT_EQ(reportNames(), std::vector<std::string>{});

    // Save, read back, read, remove, read: none of them on the main thread.
    const auto calls = watched.callers();
    EXPECT_GE(calls.size(), 5U);
    for (const auto& thread : calls) {
        EXPECT_NE(thread, std::this_thread::get_id());
    }
}

} // namespace
} // namespace larkvale
