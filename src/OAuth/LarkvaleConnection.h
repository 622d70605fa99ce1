#pragma once

#include "OAuth/PendingSignIn.h"
#include "Platform/BackgroundTasks.h"
#include "Platform/BrowserOpener.h"
#include "Platform/CredentialStore.h"
#include "Platform/Environment.h"
#include "Platform/HttpTransport.h"
#include "Platform/Lifetime.h"
#include "Platform/MainQueue.h"
#include "Platform/Published.h"
#include "Platform/SecureRandom.h"
#include "Platform/Timer.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale {

class ErrorReporter;

/// Signs the user in through the browser and holds the access token for the rest of the
/// system.
///
/// A sign-in opens the backend's page with a random state and the SHA-256 of a random
/// code verifier; the backend sends the browser back to the application's scheme with a
/// one-time code; a callback whose state matches the pending sign-in (once: the pending
/// sign-in is then gone) has its code exchanged, off the main thread, for the token. The
/// token lives in the credential store, never in a file: a token file of an earlier
/// version is moved there as the connection loads and removed once the store holds it. When
/// the store refuses, the token is kept in memory for this run only. Tokens never appear in
/// error texts or reports.
///
/// Everything is called, and everything is published, on the main thread. The credential
/// store is called only in the background, one call after another in the order asked: the
/// token is loaded after construction (signed out until then), and a sign-in or sign-out
/// takes effect at once while the store catches up.
class LarkvaleConnection {
public:
    using RandomBytes = std::function<std::vector<std::uint8_t>(std::size_t)>;

    /// What the connection works with; the composition root passes the real ones.
    struct Services {
        CredentialStore& credentialStore;
        BrowserOpener& browser;
        BackgroundTasks& backgroundTasks;
        MainQueue& mainQueue;
        ErrorReporter& errorReporter;
        /// Consulted for "BACKEND_URL" as each sign-in starts and each code is exchanged.
        Environment environment;
        /// The backend address when the environment names none.
        std::string configuredBackendURL;
        /// The URL scheme of callbacks, compared exactly.
        std::string callbackScheme;
        std::shared_ptr<HttpTransport> transport;
        /// The secure random source; throws when it fails.
        RandomBytes randomBytes = SecureRandom::bytes;
    };

    /// The credential store's account of the token.
    static constexpr std::string_view tokenAccount = "access-token";
    static constexpr std::string_view signInPagePath = "desktop-auth";
    static constexpr std::string_view exchangePath = "api/exchange_desktop_auth_code/";
    static constexpr std::string_view callbackMismatchMessage =
        "Sign-in callback did not match the pending request";
    static constexpr std::string_view keyringLockedMessage =
        "Signed out for this session: the system keyring stayed locked";
    static constexpr std::string_view browserFailedMessage =
        "Couldn't open a web browser for the sign-in. Open the address below in your browser "
        "to go on.";
    static constexpr std::string_view noCallbackMessage =
        "The sign-in didn't come back from the browser. Try again, and finish signing in in "
        "the browser window that opens.";
    /// How long a sign-in is shown as waiting for the browser before the user is told that
    /// nothing came back.
    static constexpr Seconds callbackWaitLimit{600};

    /// A sign-in waiting for the browser to come back.
    struct SignInWait {
        /// The sign-in page, for the user to open by hand.
        std::string page;
        /// The desktop could not show the page in a browser.
        bool browserFailed = false;

        bool operator==(const SignInWait&) const = default;
    };

    /// Starts loading the token in the background: the former token file's (then moved
    /// into the store), else the store's; `isSignedIn` is published once it is loaded.
    LarkvaleConnection(std::filesystem::path tokenURL, Services services);
    ~LarkvaleConnection();

    LarkvaleConnection(const LarkvaleConnection&) = delete;
    LarkvaleConnection& operator=(const LarkvaleConnection&) = delete;

    /// True while a token is held. Published on every assignment, sign-out included.
    const Published<bool>& isSignedIn() const { return isSignedIn_; }
    /// The last sign-in problem to show the user.
    const Published<std::optional<std::string>>& lastError() const { return lastError_; }
    /// The token, for the backend client's "Authorization" header only.
    const std::optional<std::string>& token() const { return cachedToken_; }
    const std::optional<PendingSignIn>& pendingSignIn() const { return pendingSignIn_; }
    /// The sign-in the user is waiting on, from signIn() until its callback arrives, it is
    /// cancelled, or `callbackWaitLimit` passes (which sets lastError).
    const Published<std::optional<SignInWait>>& signInWait() const { return signInWait_; }
    const std::filesystem::path& tokenURL() const { return tokenURL_; }

    /// Starts a browser sign-in and waits for it; a browser that cannot be opened, now or
    /// when its opener gives up, sets lastError and keeps the wait, so that the page can be
    /// opened by hand.
    void signIn();
    /// Gives up the sign-in waited on: its callback is no longer taken.
    void cancelSignIn();
    /// Prepares a sign-in (replacing a pending one) and returns the page to open, or
    /// nothing after setting lastError.
    std::optional<std::string> beginSignIn();
    /// Takes an address the desktop opened the application with. Addresses that are not
    /// sign-in callbacks are ignored silently.
    void handleCallback(std::string_view url);
    /// Forgets the token at once, then in the store and the former file; the backend is not
    /// told.
    void signOut();

    /// `byteCount` bytes of `randomBytes` as lowercase hexadecimal digits. Throws when the
    /// source fails or gives fewer bytes.
    static std::string randomHex(std::size_t byteCount, const RandomBytes& randomBytes);
    /// The SHA-256 of the text's bytes as 64 lowercase hexadecimal digits (the form the
    /// backend expects as the challenge; not base64url).
    static std::string sha256Hex(std::string_view text);
    /// A token the system can keep and send: non-empty valid UTF-8 without control
    /// characters (which could end the "Authorization" header early).
    static bool isUsableToken(std::string_view token);

private:
    // What loading found: the token, or that the store kept it locked.
    struct LoadedToken {
        std::optional<std::string> token;
        bool keyringLocked = false;
    };
    // The token of the former file (then moved into the store), else the store's. Runs in
    // the background; reports its failures itself.
    static LoadedToken loadToken(CredentialStore& store, ErrorReporter& reporter,
                                 const std::filesystem::path& tokenURL);
    static void removeTokenFile(const std::filesystem::path& tokenURL, ErrorReporter& reporter);
    void saveToken(const std::string& token);
    void browserFailed(std::uint64_t attempt);
    void endWait();
    void exchange(std::string code, std::string codeVerifier);
    void finishExchange(std::exception_ptr failure, std::optional<std::string> token);
    void reportFailure(std::exception_ptr failure, std::string_view context);
    // The completion of a keyring job that tells whether it succeeded: a failure is reported
    // and shown as `message`.
    std::function<void(BackgroundResult<bool>)> showingFailure(std::string message);

    // The store may have to ask the user to unlock it, so its calls never run on the main
    // thread. `work` runs in the background once every keyring job asked before it has
    // finished, then `completion` gets its result on the main thread.
    template <class Work, class Completion> void inKeyringOrder(Work work, Completion completion) {
        enqueueKeyringJob([this, work = std::move(work), completion = std::move(completion)] {
            runInBackground(services_.backgroundTasks, services_.mainQueue, work,
                            lifetime_.guard([this, completion](auto result) {
                                completion(std::move(result));
                                startNextKeyringJob();
                            }));
        });
    }
    void enqueueKeyringJob(std::function<void()> start);
    void startNextKeyringJob();

    const std::filesystem::path tokenURL_;
    Services services_;
    Publisher<bool> isSignedIn_{false};
    Publisher<std::optional<std::string>> lastError_;
    std::optional<PendingSignIn> pendingSignIn_;
    Publisher<std::optional<SignInWait>> signInWait_;
    // Counts sign-ins, so that a late word from an earlier one's browser changes nothing.
    std::uint64_t signInAttempt_ = 0;
    Timer waitLimit_;
    std::optional<std::string> cachedToken_;
    // Counts sign-ins and sign-outs, so that a keyring result that comes back after one
    // changes nothing.
    std::uint64_t tokenGeneration_ = 0;
    std::deque<std::function<void()>> keyringJobs_;
    bool keyringBusy_ = false;
    // Guards the completions of background work in flight: a connection gone meanwhile
    // ignores them.
    Lifetime lifetime_;
};

} // namespace larkvale
