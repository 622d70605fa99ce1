#include "Core/ErrorReporter.h"
#include "OAuth/LarkvaleConnection.h"
#include "Platform/CurlHttpTransport.h"
#include "Platform/SecureRandom.h"
#include "Platform/Testing/InMemoryCredentialStore.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Platform/Testing/RecordingBrowserOpener.h"
#include "Platform/Testing/ThreadBackgroundTasks.h"
#include "Support/SignInBackend.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

// The whole round trip against the loopback backend, with real threads and real random
// bytes: the page the browser would open redirects to the callback, and the connection
// exchanges its code for the token.
TEST(SignInEndToEnd, TheBrowserRoundTripStoresTheTokenAndAReplayIsRejected) {
    Support::TemporaryDirectory storage;
    TestBackend backend;
    SignInBackend signInBackend(backend, "larkvale-test", "tok-e2e");
    InMemoryCredentialStore store;
    RecordingBrowserOpener browser;
    ThreadBackgroundTasks tasks;
    ManualClock clock;
    ManualMainQueue mainQueue(clock);
    const auto transport = std::make_shared<CurlHttpTransport>();
    ErrorReporter reporter(
        {storage / "reports", {{"BACKEND_URL", backend.baseURL()}}, "", transport, "0.2.0", "OS"});
    LarkvaleConnection connection(storage / "access-token",
                                  {store, browser, tasks, mainQueue, reporter,
                                   Environment{{"BACKEND_URL", backend.baseURL()}}, "",
                                   "larkvale-test", transport, SecureRandom::bytes});

    connection.signIn();
    ASSERT_EQ(browser.openedURLs.size(), 1u);
    // What the browser does: load the page, and hand the redirect into our scheme over to
    // the desktop (which passes it to the application).
    HttpRequest page{"GET", browser.openedURLs[0], {}, std::nullopt};
    page.followRedirects = false;
    const HttpResponse redirect = transport->send(page);
    ASSERT_EQ(redirect.status, 302) << redirect.body;
    const auto callback = redirect.header("Location");
    ASSERT_TRUE(callback);
    EXPECT_TRUE(callback->starts_with("larkvale-test://auth/callback?code=")) << *callback;

    connection.handleCallback(*callback);
    tasks.waitUntilIdle();
    EXPECT_FALSE(connection.isSignedIn().value()); // not before the main queue runs
    mainQueue.runPending();
    EXPECT_TRUE(connection.isSignedIn().value());
    EXPECT_EQ(connection.token(), "tok-e2e");
    // The keyring keeps it in the background.
    tasks.waitUntilIdle();
    mainQueue.runPending();
    EXPECT_EQ(store.secrets().at("access-token"), "tok-e2e");
    EXPECT_EQ(connection.lastError().value(), std::nullopt);

    connection.handleCallback(*callback);
    tasks.waitUntilIdle();
    mainQueue.runPending();
    EXPECT_EQ(connection.lastError().value(), LarkvaleConnection::callbackMismatchMessage);
    EXPECT_EQ(signInBackend.tokensIssued(), 1u);
    EXPECT_EQ(signInBackend.exchangesRefused(), 0u);
    EXPECT_FALSE(std::filesystem::exists(storage / "access-token"));
}

} // namespace
} // namespace larkvale
