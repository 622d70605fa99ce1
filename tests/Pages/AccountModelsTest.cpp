// The Account page and the Report a Problem window over the real connection, sync manager and
// problem reporter, talking to the loopback backend on virtual time.

#include "Pages/AccountPageModel.h"
#include "Pages/ReportProblemModel.h"
#include "Sync/ProblemReporter.h"
#include "Sync/SyncFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace larkvale {
namespace {

// ICU writes a narrow no-break space before "PM"; the texts compared here use a space.
std::string plainSpaces(std::string text) {
    for (std::size_t at; (at = text.find("\u202F")) != std::string::npos;) {
        text.replace(at, 3, " ");
    }
    return text;
}

class AccountModelsTest : public SyncFixture {
protected:
    void makeModels(bool signedIn) {
        makeSync(signedIn);
        problems = std::make_unique<ProblemReporter>(
            *connection, *sync, updateControl,
            ProblemReporter::Services{mainQueue, tasks(), reporter, runningVersion, "Test OS 1.0",
                                      environment, "", http});
        account = AccountPageModel::create(*connection, *sync, updateControl, mainQueue,
                                           {Locale("en_US"), Calendar("America/New_York")});
        report = ReportProblemModel::create(*problems, *connection, mainQueue, Locale("en_US"));
        accountChanges = account->changed().connect([this] { ++accountAnnouncements; });
        reportChanges = report->changed().connect([this] { ++reportAnnouncements; });
    }

    std::vector<TestBackend::Request> reports() const {
        return backend.requests("/api/report_desktop_problem/");
    }

    // Makes the next uploads fail the way a proxy in front of the backend does.
    void failUploadsWithAWebPage() {
        syncBackend.intercept([](const SyncBackend::Upload&) {
            return SyncBackend::Fault{{500, "<html><body>Bad gateway</body></html>", {}}};
        });
    }

    std::unique_ptr<ProblemReporter> problems;
    std::shared_ptr<AccountPageModel> account;
    std::shared_ptr<ReportProblemModel> report;
    std::size_t accountAnnouncements = 0;
    std::size_t reportAnnouncements = 0;
    Connection accountChanges;
    Connection reportChanges;
};

TEST_F(AccountModelsTest, TheSyncSummaryNeedsASignInAndASuccessfulUpload) {
    makeModels(true);
    EXPECT_EQ(account->syncSummary(), std::nullopt) << "signed in, nothing uploaded yet";

    appendEvents(1);
    accountAnnouncements = 0;
    syncNow();
    EXPECT_GT(accountAnnouncements, 0U) << "a new upload is announced";
    // 1'700'000'000 is 17:13 in New York.
    EXPECT_EQ(plainSpaces(account->syncSummary().value_or("")),
              "Last synced 5:13 PM \u00B7 1 new events");

    connection->signOut();
    EXPECT_FALSE(account->isSignedIn());
    EXPECT_EQ(account->syncSummary(), std::nullopt) << "an upload from before the sign-out";
}

TEST_F(AccountModelsTest, ABackendReplyIsShownAsAFixedTextAndKeptForTheProblemReport) {
    makeModels(true);
    appendEvents(1);
    failUploadsWithAWebPage();
    syncNow();

    const std::string raw = "HTTP 500: <html><body>Bad gateway</body></html>";
    ASSERT_EQ(sync->lastError().value(), raw);
    EXPECT_EQ(account->errorMessage(),
              "The Larkvale server couldn't handle the request (error 500). If this keeps "
              "happening, report a problem.");
    EXPECT_NE(problems->diagnostics().find("Last sync error: " + raw), std::string::npos);

    // A sign-in error comes first; signed out, a sync error left behind is not shown.
    connection->handleCallback(std::string(scheme) + "://auth/callback?code=c&state=s");
    EXPECT_EQ(account->errorMessage(), LarkvaleConnection::callbackMismatchMessage);
    connection->signOut();
    EXPECT_EQ(account->errorMessage(), LarkvaleConnection::callbackMismatchMessage);
}

TEST(AccountPageModelErrors, OnlyTextsCarryingAReplyAreReplaced) {
    const struct {
        const char* error;
        const char* shown;
    } cases[] = {
        {"HTTP 502: <html>", "The Larkvale server couldn't handle the request (error 502). If "
                             "this keeps happening, report a problem."},
        {"HTTP 401: ", "The Larkvale server couldn't handle the request (error 401). If this "
                       "keeps happening, report a problem."},
        {"HTTP 5000: x", "HTTP 5000: x"},
        {"HTTP 50: x", "HTTP 50: x"},
        {"Could not open the web browser for the sign-in",
         "Could not open the web browser for the sign-in"},
        {"Couldn't connect to server", "Couldn't connect to server"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AccountPageModel::readableError(c.error), c.shown) << c.error;
    }
}

TEST_F(AccountModelsTest, AWaitedSignInOffersItsAddressOnlyWhenNoBrowserOpened) {
    makeModels(false);
    account->signIn();
    EXPECT_TRUE(account->isWaitingForSignIn());
    EXPECT_EQ(account->signInAddress(), std::nullopt);
    accountAnnouncements = 0;
    browser.lastFailure();
    mainQueue.runPending();
    EXPECT_GT(accountAnnouncements, 0U);
    EXPECT_EQ(account->signInAddress(), browser.openedURLs.back());
    EXPECT_EQ(account->errorMessage(), LarkvaleConnection::browserFailedMessage);

    account->cancelSignIn();
    EXPECT_FALSE(account->isWaitingForSignIn());
    EXPECT_EQ(account->signInAddress(), std::nullopt);
    EXPECT_EQ(account->errorMessage(), std::nullopt);
}

TEST_F(AccountModelsTest, TheUpdateMessageShowsOnlyWhileAnUpdateIsRequired) {
    makeModels(true);
    EXPECT_EQ(account->updateMessage(), std::nullopt);
    updateControl.noteUpdateRequired("Please update");
    EXPECT_EQ(account->updateMessage(), "Please update");
    updateControl.clear();
    updateControl.noteMinimumAppVersion("9.0.0");
    EXPECT_EQ(account->updateMessage(), std::string(UpdateControl::defaultMessage));
    mainQueue.runPending();
    EXPECT_GT(accountAnnouncements, 0U);
}

TEST(ReportProblemValidation, CountsScalarsAfterTrimmingAndNeedsAValidAddressWhenOneIsAsked) {
    const std::string limit(ProblemReporter::maximumMessageLength, 'a');
    // U+1F44D with a skin-tone modifier: one character, two scalars.
    const std::string thumbsUp = "\U0001F44D\U0001F3FD";
    const struct {
        std::string message;
        std::optional<std::string> email;
        bool canSend;
    } cases[] = {
        {" \n\t ", std::nullopt, false},
        {limit, std::nullopt, true},
        {"  \n" + limit + "\n ", std::nullopt, true},
        {limit + "a", std::nullopt, false},
        {limit.substr(1) + thumbsUp, std::nullopt, false},
        {limit.substr(2) + thumbsUp, std::nullopt, true},
        {limit.substr(2) + " " + thumbsUp, std::nullopt, false},
        {"It broke", std::string(""), false},
        {"It broke", std::string("me@example"), false},
        {"It broke", std::string("me@you@example.com"), false},
        {"It broke", std::string(" me@example.com\n"), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReportProblemModel::canSend(c.message, c.email), c.canSend)
            << ReportProblemModel::messageLength(c.message) << " " << c.email.value_or("(none)");
    }
}

TEST_F(AccountModelsTest, AReportGoesToTheBackendOnceAndTheFormStartsOverAfterwards) {
    makeModels(false);
    EXPECT_TRUE(report->showsEmailField());
    report->message().set("  The stats page is empty \n");
    EXPECT_FALSE(report->canSend()) << "a signed-out user must give an address";
    report->email().set("  me@example.com ");
    EXPECT_TRUE(report->canSend());

    report->send();
    report->send();
    EXPECT_TRUE(report->isSending());
    settle();
    EXPECT_TRUE(report->isSent());
    ASSERT_EQ(reports().size(), 1U);
    const auto body = Json::object(Json::parse(reports().back().body));
    EXPECT_EQ(Json::requiredString(body, "message"), "The stats page is empty");
    EXPECT_EQ(Json::requiredString(body, "email"), "me@example.com");
    EXPECT_EQ(Json::requiredString(body, "diagnostics"), problems->diagnostics());
    EXPECT_GT(reportAnnouncements, 0U);

    report->includesDiagnostics().set(false);
    report->pageDidAppear();
    EXPECT_EQ(report->message().value(), "");
    EXPECT_TRUE(report->includesDiagnostics().value());
    EXPECT_EQ(report->email().value(), "  me@example.com ") << "the address stays as typed";
    EXPECT_FALSE(report->isSent());
}

TEST_F(AccountModelsTest, SignedInTheAddressFieldIsIgnoredUntilTheUserSignsOut) {
    makeModels(true);
    EXPECT_FALSE(report->showsEmailField());
    report->email().set("not an address");
    report->message().set("Crash on launch");
    EXPECT_TRUE(report->canSend());

    connection->signOut();
    EXPECT_TRUE(report->showsEmailField());
    EXPECT_FALSE(report->canSend());
    reportAnnouncements = 0;
    mainQueue.runPending();
    EXPECT_GT(reportAnnouncements, 0U) << "the sign-out is announced";

    signIn();
    report->send();
    settle();
    ASSERT_EQ(reports().size(), 1U);
    const auto body = Json::object(Json::parse(reports().back().body));
    EXPECT_FALSE(body.contains("email"));
    EXPECT_EQ(reports().back().header("Authorization"), std::string("Token ") + token);
}

TEST_F(AccountModelsTest, AFailedReportKeepsTheFormAndMayBeSentAgain) {
    makeModels(true);
    backend.reply("/api/report_desktop_problem/", {503, "<html>down</html>", {}});
    report->message().set(std::string(ProblemReporter::maximumMessageLength + 1, 'x'));
    EXPECT_EQ(report->messageLengthWarning(), "Keep it under 10,000 characters (10,001 now).");
    report->send();
    EXPECT_TRUE(reports().empty()) << "too long to send";

    report->message().set("Sync stopped");
    EXPECT_EQ(report->messageLengthWarning(), std::nullopt);
    report->send();
    settle();
    EXPECT_TRUE(report->failureMessage().has_value());
    EXPECT_EQ(report->message().value(), "Sync stopped");
    EXPECT_TRUE(report->canSend());
    report->pageDidAppear();
    EXPECT_EQ(report->message().value(), "Sync stopped") << "only a sent report starts over";
}

} // namespace
} // namespace larkvale
