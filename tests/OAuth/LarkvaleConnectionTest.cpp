#include "ConnectionFixture.h"
#include "OAuth/SignInCallback.h"
#include "Platform/ConnectionBag.h"
#include "Platform/Testing/ThreadBackgroundTasks.h"

#include <array>
#include <deque>
#include <thread>
#include <vector>

namespace larkvale {
namespace {

// From the fixture's random bytes: 0x00..0x0f, then 0x10..0x2f.
constexpr const char* firstState = "000102030405060708090a0b0c0d0e0f";
constexpr const char* firstVerifier =
    "101112131415161718191a1b1c1d1e1f202122232425262728292a2b2c2d2e2f";
constexpr const char* firstChallenge =
    "baf45c7a347cc1bbc98688c263f9281a76b2fee02b011e1959dee4aaa68efcc0";

std::string callbackURL(const std::string& query) {
    return std::string("larkvale-test://auth/callback?") + query;
}

using LarkvaleConnectionTest = ConnectionFixture;

TEST_F(LarkvaleConnectionTest, SignInOpensTheBackendPageWithStateAndHexChallenge) {
    environment.clear();
    configuredBackendURL = "https://larkvale.example/root";
    auto connection = makeConnection();

    connection->signIn();
    ASSERT_EQ(browser.openedURLs.size(), 1u);
    EXPECT_EQ(browser.openedURLs[0],
              std::string("https://larkvale.example/root/desktop-auth?state=") + firstState +
                  "&challenge=" + firstChallenge);
    EXPECT_EQ(connection->pendingSignIn(), (PendingSignIn{firstState, firstVerifier}));
    EXPECT_EQ(LarkvaleConnection::sha256Hex(firstVerifier), firstChallenge);
    // Known digests: empty, one block, and a text whose padding needs a second block.
    for (const auto& [text, digest] : std::to_array<std::pair<std::string_view, std::string_view>>({
             {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
             {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
             {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
         })) {
        EXPECT_EQ(LarkvaleConnection::sha256Hex(text), digest) << text;
    }

    // A second sign-in replaces the pending one with fresh bytes.
    connection->signIn();
    EXPECT_EQ(connection->pendingSignIn()->state, "303132333435363738393a3b3c3d3e3f");
    EXPECT_EQ(connection->lastError().value(), std::nullopt);
}

TEST_F(LarkvaleConnectionTest, CallbacksAreCheckedOnTheRawTextAgainstThePendingState) {
    enum class Outcome { ignored, rejected, accepted };
    struct Case {
        std::string url;
        Outcome outcome;
        const char* exchangedCode = nullptr;
    };
    const std::string state = firstState;
    const std::string good = "code=abc&state=" + state;
    const Case cases[] = {
        {callbackURL(good), Outcome::accepted, "abc"},
        {callbackURL("state=" + state + "&code=a%2Bb+c&extra=1"), Outcome::accepted, "a+b+c"},
        {callbackURL("code=first&code=second&state=" + state), Outcome::accepted, "first"},
        {callbackURL("state=" + state + "&state=other&code=abc"), Outcome::accepted, "abc"},
        {callbackURL(good) + "#fragment", Outcome::accepted, "abc"},
        {callbackURL("code=%C3%A9&state=" + state), Outcome::accepted, "\xC3\xA9"},
        // Not a callback at all: silently ignored.
        {"LARKVALE-TEST://auth/callback?" + good, Outcome::ignored},
        {"Larkvale-test://auth/callback?" + good, Outcome::ignored},
        {"larkvale-other://auth/callback?" + good, Outcome::ignored},
        {"https://auth/callback?" + good, Outcome::ignored},
        {"larkvale-test://Auth/callback?" + good, Outcome::ignored},
        {"larkvale-test://auth:1/callback?" + good, Outcome::ignored},
        {"larkvale-test://x@auth/callback?" + good, Outcome::ignored},
        {"larkvale-test://auth.example/callback?" + good, Outcome::ignored},
        {"larkvale-test://%61uth/callback?" + good, Outcome::ignored},
        {"larkvale-test://auth/callback/?" + good, Outcome::ignored},
        {"larkvale-test://auth/Callback?" + good, Outcome::ignored},
        {"larkvale-test://auth/callbacks?" + good, Outcome::ignored},
        {"larkvale-test://auth/%63allback?" + good, Outcome::ignored},
        {"larkvale-test://auth?" + good, Outcome::ignored},
        {"larkvale-test:auth/callback?" + good, Outcome::ignored},
        {"larkvale-test:///auth/callback?" + good, Outcome::ignored},
        {"", Outcome::ignored},
        // A callback that does not complete the pending sign-in.
        {callbackURL("state=" + state), Outcome::rejected},
        {callbackURL("code=abc"), Outcome::rejected},
        {callbackURL("code=&state=" + state), Outcome::rejected},
        {callbackURL("code&state=" + state), Outcome::rejected},
        {callbackURL("code&code=abc&state=" + state), Outcome::rejected},
        {callbackURL("code=%FF&state=" + state), Outcome::rejected},
        {callbackURL("code=a%C3&state=" + state), Outcome::rejected},
        {callbackURL("code=abc&state=0" + state.substr(1, 30) + "0"), Outcome::rejected},
        {callbackURL("code=abc&state=000102030405060708090A0B0C0D0E0F"), Outcome::rejected},
        {callbackURL("code=abc&state=" + state + "0"), Outcome::rejected},
        {callbackURL("code=abc&state=other&state=" + state), Outcome::rejected},
        {"larkvale-test://auth/callback#code=abc&state=" + state, Outcome::rejected},
        {"larkvale-test://auth/callback", Outcome::rejected},
        {"larkvale-test://auth/callback?code=abc&state=" + state + " x", Outcome::rejected},
    };
    exchangeReplies({200, R"({"token":"t"})", {}, {}, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        nextRandomByte = 0;
        store.remove("access-token");
        auto connection = makeConnection();
        ASSERT_TRUE(connection->beginSignIn());
        const auto exchangesBefore = exchanges().size();

        connection->handleCallback(c.url);
        mainQueue.runPending();

        switch (c.outcome) {
        case Outcome::ignored:
        case Outcome::rejected:
            EXPECT_EQ(exchanges().size(), exchangesBefore);
            EXPECT_EQ(connection->pendingSignIn(), (PendingSignIn{firstState, firstVerifier}));
            EXPECT_FALSE(connection->isSignedIn().value());
            EXPECT_EQ(
                connection->lastError().value(),
                c.outcome == Outcome::ignored
                    ? std::nullopt
                    : std::optional<std::string>(LarkvaleConnection::callbackMismatchMessage));
            break;
        case Outcome::accepted:
            ASSERT_EQ(exchanges().size(), exchangesBefore + 1);
            EXPECT_EQ(exchanges().back().body, std::string(R"({"code":")") + c.exchangedCode +
                                                   R"(","code_verifier":")" + firstVerifier +
                                                   "\"}");
            EXPECT_EQ(connection->pendingSignIn(), std::nullopt);
            EXPECT_TRUE(connection->isSignedIn().value());
            break;
        }
    }
}

TEST_F(LarkvaleConnectionTest, AMatchingCallbackSignsInOnceAndItsReplayIsRejected) {
    exchangeReplies({200, R"({"token":"tok-1","user":"ignored"})", {}, {}, false});
    auto connection = makeConnection();
    std::vector<bool> published;
    ConnectionBag connections;
    connections.add(connection->isSignedIn().changed.connect(
        [&](bool signedIn) { published.push_back(signedIn); }));

    connection->signIn();
    const std::string url = callbackURL(std::string("code=c1&state=") + firstState);
    connection->handleCallback(url);
    // The outcome is applied on the main queue, not inside the callback.
    EXPECT_FALSE(connection->isSignedIn().value());
    mainQueue.runPending();
    EXPECT_TRUE(connection->isSignedIn().value());
    EXPECT_EQ(connection->token(), "tok-1");
    EXPECT_EQ(store.secrets().at("access-token"), "tok-1");
    EXPECT_EQ(connection->lastError().value(), std::nullopt);
    const auto sent = exchanges();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("Authorization"), std::nullopt);
    EXPECT_EQ(sent[0].header("Content-Type"), "application/json");

    connection->handleCallback(url);
    mainQueue.runPending();
    EXPECT_EQ(exchanges().size(), 1u);
    EXPECT_EQ(connection->lastError().value(), LarkvaleConnection::callbackMismatchMessage);
    EXPECT_EQ(connection->token(), "tok-1"); // the replay costs nothing already held
    EXPECT_EQ(published, (std::vector<bool>{true}));
    EXPECT_EQ(reportNames(),
              std::vector<std::string>{"sign in: callback did not match the pending request"});
    EXPECT_FALSE(std::filesystem::exists(tokenFile()));
}

TEST_F(LarkvaleConnectionTest, OnlyTheLatestOfTwoSignInsCompletes) {
    exchangeReplies({200, R"({"token":"tok-2"})", {}, {}, false});
    auto connection = makeConnection();
    connection->signIn();
    const auto first = *connection->pendingSignIn();
    connection->signIn();
    const auto second = *connection->pendingSignIn();

    connection->handleCallback(callbackURL("code=c&state=" + first.state));
    EXPECT_EQ(connection->lastError().value(), LarkvaleConnection::callbackMismatchMessage);
    connection->handleCallback(callbackURL("code=c&state=" + second.state));
    mainQueue.runPending();
    EXPECT_TRUE(connection->isSignedIn().value());
    EXPECT_EQ(connection->lastError().value(), std::nullopt);
    ASSERT_EQ(exchanges().size(), 1u);
    EXPECT_NE(exchanges()[0].body.find(second.codeVerifier), std::string::npos);
}

TEST_F(LarkvaleConnectionTest, AFailedExchangeChangesNothingButTheErrorAndEndsThePendingSignIn) {
    struct Case {
        TestBackend::Reply reply;
        std::string lastError;
    };
    const std::string secret = "se\ncret";
    const Case cases[] = {
        {{200, R"({"user":"u"})", {}, {}, false}, "key \"token\": required key is missing"},
        {{400, "bad code", {{"Content-Type", "text/plain"}}, {}, false}, "HTTP 400: bad code"},
        {{200, R"({"token":"se\ncret"})", {}, {}, false},
         "The backend's sign-in reply held an unusable token (empty or with control "
         "characters)"},
        {{200, R"({"token":""})", {}, {}, false},
         "The backend's sign-in reply held an unusable token (empty or with control "
         "characters)"},
    };
    store.save("access-token", "earlier");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastError);
        exchangeReplies(c.reply);
        auto connection = makeConnection();
        connection->signIn();
        const std::string url = callbackURL("code=c&state=" + connection->pendingSignIn()->state);
        connection->handleCallback(url);
        mainQueue.runPending();

        EXPECT_EQ(connection->lastError().value(), c.lastError);
        EXPECT_EQ(connection->token(), "earlier");
        EXPECT_EQ(store.secrets().at("access-token"), "earlier");
        EXPECT_EQ(connection->pendingSignIn(), std::nullopt);
        connection->handleCallback(url); // the user starts again instead
        EXPECT_EQ(connection->lastError().value(), LarkvaleConnection::callbackMismatchMessage);
    }
    const auto names = reportNames();
    EXPECT_EQ(names.size(), 4u); // three distinct exchange failures and one mismatch
    EXPECT_EQ(std::count(names.begin(), names.end(), "sign-in code exchange: HTTP 400: bad code"),
              1);
    EXPECT_EQ(allReports().find("cret"), std::string::npos);
}

TEST_F(LarkvaleConnectionTest, NoSignInStartsWithoutABackendOrRandomBytesOrABrowser) {
    environment = {{"BACKEND_URL", "not a url"}};
    auto connection = makeConnection();
    connection->signIn();
    EXPECT_EQ(connection->lastError().value(), "Invalid backend URL: not a url");
    EXPECT_EQ(connection->pendingSignIn(), std::nullopt);

    environment = {{"BACKEND_URL", backend.baseURL()}};
    randomFails = true;
    connection = makeConnection();
    connection->signIn();
    EXPECT_EQ(connection->lastError().value(),
              "Could not start the sign-in: the secure random source failed");
    EXPECT_EQ(connection->pendingSignIn(), std::nullopt);
    EXPECT_TRUE(browser.openedURLs.empty());

    EXPECT_EQ(connection->signInWait().value(), std::nullopt);

    // Without a browser the sign-in still waits, with its page to open by hand.
    randomFails = false;
    browser.succeeds = false;
    connection->signIn();
    EXPECT_EQ(connection->lastError().value(), LarkvaleConnection::browserFailedMessage);
    ASSERT_EQ(browser.openedURLs.size(), 1u);
    EXPECT_NE(connection->pendingSignIn(), std::nullopt);
    EXPECT_EQ(connection->signInWait().value(),
              (LarkvaleConnection::SignInWait{browser.openedURLs[0], true}));

    EXPECT_EQ(reportNames(), (std::vector<std::string>{"sign in: Invalid backend URL: not a url",
                                                       "sign in: no entropy"}));
}

TEST_F(LarkvaleConnectionTest, TheWaitForTheBrowserEndsWithTheCallbackACancelOrTheLimit) {
    exchangeReplies({200, R"({"token":"tok-1"})", {}, {}, false});
    auto connection = makeConnection();
    using Wait = LarkvaleConnection::SignInWait;

    // Waiting from the start, until the callback comes back.
    connection->signIn();
    EXPECT_EQ(connection->signInWait().value(), (Wait{browser.openedURLs.back(), false}));
    connection->handleCallback(callbackURL("code=c&state=" + connection->pendingSignIn()->state));
    EXPECT_EQ(connection->signInWait().value(), std::nullopt);
    mainQueue.runPending();
    EXPECT_TRUE(connection->isSignedIn().value());

    // An opener that gives up later: said, with the page to open by hand. A late word from
    // the browser of a sign-in since replaced changes nothing.
    connection->signIn();
    const auto earlierFailure = browser.lastFailure;
    connection->signIn();
    earlierFailure();
    EXPECT_EQ(connection->lastError().value(), std::nullopt);
    EXPECT_EQ(connection->signInWait().value(), (Wait{browser.openedURLs.back(), false}));
    browser.lastFailure();
    EXPECT_EQ(connection->lastError().value(), LarkvaleConnection::browserFailedMessage);
    EXPECT_EQ(connection->signInWait().value(), (Wait{browser.openedURLs.back(), true}));

    // Cancel: nothing waits, nothing is said, and the callback is no longer taken.
    const auto cancelled = connection->pendingSignIn()->state;
    connection->cancelSignIn();
    EXPECT_EQ(connection->signInWait().value(), std::nullopt);
    EXPECT_EQ(connection->lastError().value(), std::nullopt);
    EXPECT_EQ(connection->pendingSignIn(), std::nullopt);
    browser.lastFailure();
    EXPECT_EQ(connection->lastError().value(), std::nullopt);
    connection->handleCallback(callbackURL("code=c&state=" + cancelled));
    EXPECT_EQ(connection->lastError().value(), LarkvaleConnection::callbackMismatchMessage);

    // Nothing comes back: the wait ends with a word of it once the limit passes, and a
    // callback that still comes completes the sign-in.
    connection->signIn();
    mainQueue.advance(LarkvaleConnection::callbackWaitLimit - Seconds(1));
    EXPECT_NE(connection->signInWait().value(), std::nullopt);
    mainQueue.advance(Seconds(1));
    EXPECT_EQ(connection->signInWait().value(), std::nullopt);
    EXPECT_EQ(connection->lastError().value(), LarkvaleConnection::noCallbackMessage);
    connection->handleCallback(callbackURL("code=c&state=" + connection->pendingSignIn()->state));
    mainQueue.runPending();
    EXPECT_EQ(connection->lastError().value(), std::nullopt);
    EXPECT_EQ(exchanges().size(), 2u);
}

TEST_F(LarkvaleConnectionTest, AFormerTokenFileMovesIntoTheStoreAndIsRemovedOnlyOnceItIsThere) {
    Support::TemporaryDirectory::put(tokenFile(), "  tok-file\n");
    store.failsSaves = true;
    auto connection = makeConnection();
    // The store refused: signed in for this run, and the file still holds the sign-in.
    EXPECT_TRUE(connection->isSignedIn().value());
    EXPECT_EQ(connection->token(), "tok-file");
    EXPECT_TRUE(store.secrets().empty());
    EXPECT_TRUE(std::filesystem::exists(tokenFile()));

    // Saved but not read back: the file stays until the store has shown it holds the token.
    store.failsSaves = false;
    store.failsReads = true;
    connection = makeConnection();
    EXPECT_EQ(connection->token(), "tok-file");
    EXPECT_TRUE(std::filesystem::exists(tokenFile()));

    store.failsReads = false;
    connection = makeConnection();
    EXPECT_EQ(connection->token(), "tok-file");
    EXPECT_EQ(store.secrets().at("access-token"), "tok-file");
    EXPECT_FALSE(std::filesystem::exists(tokenFile()));

    // From then on the store alone signs the user in.
    connection = makeConnection();
    EXPECT_TRUE(connection->isSignedIn().value());
    EXPECT_EQ(connection->token(), "tok-file");
    EXPECT_EQ(connection->lastError().value(), std::nullopt);
    EXPECT_EQ(reportNames(),
              (std::vector<std::string>{"credential store: the credential store refused to save",
                                        "credential store: the credential store refused to read"}));
}

TEST_F(LarkvaleConnectionTest, AFileWithoutATokenLeavesTheStoresTokenInCharge) {
    store.save("access-token", "stored");
    for (const std::string& contents :
         {std::string(" \n\t"), std::string("\xFF\xFE"), std::string("a\x01z")}) {
        Support::TemporaryDirectory::put(tokenFile(), contents);
        auto connection = makeConnection();
        EXPECT_EQ(connection->token(), "stored");
        EXPECT_EQ(store.secrets().at("access-token"), "stored");
    }

    store.failsReads = true;
    auto unreadable = makeConnection();
    EXPECT_FALSE(unreadable->isSignedIn().value());
    EXPECT_EQ(unreadable->token(), std::nullopt);

    store.failsReads = false;
    store.remove("access-token");
    EXPECT_FALSE(makeConnection()->isSignedIn().value());

    // A stored token that could not go into a header signs no one in.
    for (const std::string& unusable : {std::string(), std::string("tok\nen")}) {
        store.save("access-token", unusable);
        EXPECT_FALSE(makeConnection()->isSignedIn().value());
    }
}

// Dismissing the unlock dialog at launch leaves the user signed out for this run, says so,
// and keeps the stored token for the next launch.
TEST_F(LarkvaleConnectionTest, AKeyringLeftLockedAtLaunchIsShownAndKeepsTheToken) {
    store.save("access-token", "tok-kept");
    store.staysLocked = true;
    auto connection = makeConnection();
    EXPECT_FALSE(connection->isSignedIn().value());
    EXPECT_EQ(connection->lastError().value(), LarkvaleConnection::keyringLockedMessage);
    EXPECT_EQ(store.secrets().at("access-token"), "tok-kept");
    EXPECT_EQ(reportNames(), std::vector<std::string>{});

    store.staysLocked = false;
    connection = makeConnection();
    EXPECT_EQ(connection->token(), "tok-kept");
    EXPECT_EQ(connection->lastError().value(), std::nullopt);
}

TEST_F(LarkvaleConnectionTest, AStoreThatRefusesTheNewTokenKeepsItInMemoryOnly) {
    exchangeReplies({200, R"({"token":"tok-3"})", {}, {}, false});
    store.failsSaves = true;
    auto connection = makeConnection();
    connection->signIn();
    connection->handleCallback(callbackURL(std::string("code=c&state=") + firstState));
    mainQueue.runPending();

    EXPECT_TRUE(connection->isSignedIn().value());
    EXPECT_EQ(connection->token(), "tok-3");
    EXPECT_EQ(connection->lastError().value(),
              "Signed in for this session only: the system keyring could not save the sign-in");
    EXPECT_FALSE(std::filesystem::exists(tokenFile()));
    EXPECT_EQ(allReports().find("tok-3"), std::string::npos);
}

TEST_F(LarkvaleConnectionTest, SignOutForgetsTheTokenEverywhereAndAlwaysPublishes) {
    store.save("access-token", "tok");
    Support::TemporaryDirectory::put(tokenFile(), "\n");
    auto connection = makeConnection();
    int publications = 0;
    ConnectionBag connections;
    connections.add(connection->isSignedIn().changed.connect([&](bool) { ++publications; }));

    connection->signOut();
    EXPECT_FALSE(connection->isSignedIn().value());
    EXPECT_EQ(connection->token(), std::nullopt);
    EXPECT_TRUE(store.secrets().empty());
    EXPECT_FALSE(std::filesystem::exists(tokenFile()));
    connection->signOut();
    EXPECT_EQ(publications, 2);
    EXPECT_EQ(connection->lastError().value(), std::nullopt);

    // A store that cannot forget says so, since the next launch would sign in again.
    store.save("access-token", "tok");
    store.failsRemovals = true;
    connection = makeConnection();
    connection->signOut();
    EXPECT_FALSE(connection->isSignedIn().value());
    EXPECT_EQ(connection->token(), std::nullopt);
    mainQueue.runPending();
    EXPECT_EQ(connection->lastError().value(),
              "The system keyring could not forget the sign-in; it may come back at the next "
              "launch");
}

TEST_F(LarkvaleConnectionTest, TheKeyringIsCalledOnlyInTheBackgroundAndInOrder) {
    InMemoryCredentialStore secrets;
    secrets.save("access-token", "tok");
    WatchedKeyring keyring(secrets, WatchedKeyring::locked);
    ThreadBackgroundTasks threads;
    const auto connectTo = [&] {
        return std::make_unique<LarkvaleConnection>(tokenFile(), services(keyring, threads));
    };
    const auto settle = [&] {
        threads.waitUntilIdle();
        mainQueue.runPending();
    };

    // Made while the keyring waits for its password: signed out until the token comes back
    // on the main queue.
    auto connection = connectTo();
    EXPECT_FALSE(connection->isSignedIn().value());
    keyring.unlock();
    threads.waitUntilIdle();
    EXPECT_FALSE(connection->isSignedIn().value()) << "not before the main queue runs";
    mainQueue.runPending();
    EXPECT_TRUE(connection->isSignedIn().value());
    EXPECT_EQ(connection->token(), "tok");

    // Signing out takes effect at once; the keyring forgets in the background.
    connection->signOut();
    EXPECT_FALSE(connection->isSignedIn().value());
    settle();
    EXPECT_TRUE(secrets.secrets().empty());

    // A sign-in: the keyring keeps the token in the background.
    exchangeReplies({200, R"({"token":"new"})", {}, {}, false});
    connection->signIn();
    connection->handleCallback(callbackURL(std::string("code=c&state=") + firstState));
    settle();
    EXPECT_EQ(connection->token(), "new");
    settle();
    EXPECT_EQ(secrets.secrets().at("access-token"), "new");

    const auto callers = keyring.callers();
    EXPECT_EQ(callers.size(), 3u); // the load's read, the sign-out's remove, the save
    for (const auto& caller : callers) {
        EXPECT_NE(caller, std::this_thread::get_id()) << "a keyring call on the main thread";
    }
}

// Background work run one piece at a time, when the test says.
class SteppedBackgroundTasks final : public BackgroundTasks {
public:
    void run(std::function<void()> work) override { waiting_.push_back(std::move(work)); }
    std::size_t waiting() const { return waiting_.size(); }
    void runOldest() {
        auto work = std::move(waiting_.front());
        waiting_.pop_front();
        work();
    }
    void runNewest() {
        auto work = std::move(waiting_.back());
        waiting_.pop_back();
        work();
    }

private:
    std::deque<std::function<void()>> waiting_;
};

TEST_F(LarkvaleConnectionTest, AKeyringResultThatComesBackLateUndoesNothingNewer) {
    store.save("access-token", "old");
    SteppedBackgroundTasks steps;
    auto connection = std::make_unique<LarkvaleConnection>(tokenFile(), services(store, steps));
    ASSERT_EQ(steps.waiting(), 1u); // the load

    // A sign-in completes before the load does.
    exchangeReplies({200, R"({"token":"new"})", {}, {}, false});
    connection->signIn();
    connection->handleCallback(callbackURL(std::string("code=c&state=") + firstState));
    steps.runNewest(); // the exchange
    mainQueue.runPending();
    EXPECT_EQ(connection->token(), "new");
    EXPECT_EQ(steps.waiting(), 1u) << "the save waits for the load";

    steps.runOldest(); // the load finds "old"
    mainQueue.runPending();
    EXPECT_EQ(connection->token(), "new");
    EXPECT_TRUE(connection->isSignedIn().value());
    ASSERT_EQ(steps.waiting(), 1u);
    steps.runOldest(); // the save
    mainQueue.runPending();
    EXPECT_EQ(store.secrets().at("access-token"), "new");

    // A sign-out before an earlier save has finished: the save runs first, the removal last.
    connection->signOut();
    EXPECT_EQ(connection->token(), std::nullopt);
    steps.runOldest();
    mainQueue.runPending();
    EXPECT_TRUE(store.secrets().empty());
    EXPECT_FALSE(connection->isSignedIn().value());
    EXPECT_EQ(connection->lastError().value(), std::nullopt);
}

TEST_F(LarkvaleConnectionTest, AnExchangeFinishingAfterTheConnectionIsGoneIsDropped) {
    exchangeReplies({200, R"({"token":"late"})", {}, {}, false});
    auto connection = makeConnection();
    connection->signIn();
    connection->handleCallback(callbackURL(std::string("code=c&state=") + firstState));
    connection.reset();
    mainQueue.runPending();
    EXPECT_TRUE(store.secrets().empty());
}

TEST(SignInCallback, ReadsOnlyTheFirstItemOfEachNameAndNeverAPlusAsASpace) {
    EXPECT_EQ(SignInCallback::parse("s://auth/callback?state=a+b&code=%20x&code=y", "s"),
              (SignInCallback{" x", "a+b"}));
    EXPECT_EQ(SignInCallback::parse("s://auth/callback?%63ode=x", "s"),
              (SignInCallback{"x", std::nullopt}));
    EXPECT_EQ(SignInCallback::parse("s://auth/callback?code=x", ""), std::nullopt);
    EXPECT_EQ(SignInCallback::parse("://auth/callback?code=x", ""), std::nullopt);
    EXPECT_EQ(SignInCallback::parse("s://auth/callback?code=%zz", "s"), SignInCallback{});
}

TEST(SignInCallback, QueriesOfEveryShapeGiveTheirItems) {
    const struct {
        const char* url;
        SignInCallback expected;
    } cases[] = {
        // Any web page can open these: none may take the application down.
        {"s://auth/callback?#x", {}},
        {"s://auth/callback?#", {}},
        {"s://auth/callback?", {}},
        {"s://auth/callback#x", {}},
        {"s://auth/callback", {}},
        {"s://auth/callback?&&#", {}},
        {"s://auth/callback?=#x", {}},
        {"s://auth/callback?code#x", {}},
        {"s://auth/callback?code=&code=x", {}},
        {"s://auth/callback?state=s&code=c#code=other", {"c", "s"}},
        {"s://auth/callback?&code=c&#", {"c", std::nullopt}},
        {"s://auth/callback?code=a=b&state=%26", {"a=b", "&"}},
        {"s://auth/callback?code=%FF&state=%E2%82%AC", {std::nullopt, "\xE2\x82\xAC"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SignInCallback::parse(c.url, "s"), c.expected) << c.url;
    }
}

} // namespace
} // namespace larkvale
