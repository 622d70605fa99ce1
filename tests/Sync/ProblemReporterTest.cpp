#include "Sync/ProblemReporter.h"

#include "SyncFixture.h"

namespace larkvale {
namespace {

using State = ProblemReporter::State;

class ProblemReporterTest : public SyncFixture {
protected:
    void makeReporter(bool signedIn, Environment reporterEnvironment = {}) {
        makeSync(signedIn);
        problems = std::make_unique<ProblemReporter>(
            *connection, *sync, updateControl,
            ProblemReporter::Services{mainQueue, tasks(), reporter, runningVersion, "Test OS 1.0",
                                      reporterEnvironment.empty() ? environment
                                                                  : std::move(reporterEnvironment),
                                      "", http});
    }

    std::vector<TestBackend::Request> reports() const {
        return backend.requests("/api/report_desktop_problem/");
    }

    boost::json::object lastReportBody() const {
        return Json::object(Json::parse(reports().back().body));
    }

    std::unique_ptr<ProblemReporter> problems;
};

TEST(ProblemReporterEmail, MatchesOneAtSignWithAFullStopInsideTheDomain) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"me@example.com", true},
        {"a@b.c", true},
        {"my name@example.com", true},
        {" me@ example.com", true},
        {"me@mail.example.co.uk", true},
        {"me@a..b", true},
        {"", false},
        {"example.com", false},
        {"me@you@example.com", false},
        {"@example.com", false},
        {"me@localhost", false},
        {"me@.com", false},
        {"me@example.", false},
        {"me@.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ProblemReporter::isValidEmail(c.text), c.valid);
    }
}

TEST(ProblemReporterReport, WritesItsKeysInOrderAndLeavesAbsentOnesOut) {
    ProblemReporter::Report report{"secret", "It broke", "me@example.com",
                                   "0.2.0",  "OS 1",     "Signed in: yes"};
    JsonWriter writer;
    report.encode(writer);
    EXPECT_EQ(writer.take(),
              R"({"message":"It broke","email":"me@example.com","app_version":"0.2.0",)"
              R"("os_version":"OS 1","diagnostics":"Signed in: yes"})");
    report.email.reset();
    report.diagnostics.reset();
    report.encode(writer);
    EXPECT_EQ(writer.take(), R"({"message":"It broke","app_version":"0.2.0","os_version":"OS 1"})");
}

TEST_F(ProblemReporterTest, DiagnosticsOfAUserWhoNeverSyncedAreFourLines) {
    makeReporter(false);
    const std::string fourLines =
        "Signed in: no\nLast sync: never\nEvents in last sync: 0\nMinutes in last sync: 0";
    EXPECT_EQ(problems->diagnostics(), fourLines);

    updateControl.noteUpdateRequired("old");
    EXPECT_EQ(problems->diagnostics(), fourLines + "\nUpdate required: minimum version unknown");
}

// The minimum version comes from the backend's reply to the successful sync.
TEST_F(ProblemReporterTest, DiagnosticsNameTheLastSyncTheErrorsAndAClosedGate) {
    makeReporter(true);
    appendEvents(3);
    appendMinutes(2);
    syncNow();
    const std::string lastSync = Iso8601::format(clock.now());
    appendEvents(1, 3);
    backend.reply(std::string(SyncBackend::eventsPath), {503, "busy", {}, {}, false});
    clock.advance(std::chrono::minutes(5));
    syncNow();
    connection->handleCallback(std::string(scheme) + "://auth/callback?code=c&state=s");
    updateControl.noteUpdateRequired("old");

    EXPECT_EQ(problems->diagnostics(),
              "Signed in: yes\nLast sync: " + lastSync +
                  "\nEvents in last sync: 3\nMinutes in last sync: 2\n"
                  "Last sync error: HTTP 503: busy\n"
                  "Last sign-in error: Sign-in callback did not match the pending request\n"
                  "Update required: minimum version 0.1.0");
}

TEST_F(ProblemReporterTest, SignedInReportCarriesTheTokenInItsHeaderOnly) {
    makeReporter(true);
    problems->send("  The meter froze\n", "  me@example.com ", true);
    EXPECT_EQ(problems->state().value(), State::sending());
    settle();
    EXPECT_EQ(problems->state().value(), State::sent());

    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].header("Authorization"), std::string("Token ") + token);
    const auto body = lastReportBody();
    EXPECT_EQ(Json::requiredString(body, "message"), "The meter froze");
    EXPECT_EQ(Json::requiredString(body, "email"), "me@example.com");
    EXPECT_EQ(Json::requiredString(body, "app_version"), runningVersion);
    EXPECT_EQ(Json::requiredString(body, "os_version"), "Test OS 1.0");
    EXPECT_EQ(Json::requiredString(body, "diagnostics"), problems->diagnostics());
    EXPECT_FALSE(body.contains("token"));
}

TEST_F(ProblemReporterTest, SignedOutReportHasNoAuthorizationAndOnlyWhatWasGiven) {
    makeReporter(false);
    problems->send("Crashed", "   ", false);
    settle();
    EXPECT_EQ(problems->state().value(), State::sent());
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].header("Authorization"), std::nullopt);
    const auto body = lastReportBody();
    EXPECT_FALSE(body.contains("email"));
    EXPECT_FALSE(body.contains("diagnostics"));
}

TEST_F(ProblemReporterTest, ASecondSendWhileOneIsInFlightIsIgnored) {
    makeReporter(false);
    problems->send("First", "", false);
    problems->send("Second", "", false);
    settle();
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(Json::requiredString(lastReportBody(), "message"), "First");

    // Once it has ended, another report may go, and reset() starts over.
    problems->send("Third", "", false);
    settle();
    EXPECT_EQ(reports().size(), 2u);
    problems->reset();
    EXPECT_EQ(problems->state().value(), State::idle());
}

TEST_F(ProblemReporterTest, AFieldErrorIsShownAsTheBackendWordsItAndAnythingElseIsReported) {
    const std::string fallback(ProblemReporter::fallbackFailureMessage);
    const struct {
        const char* name;
        TestBackend::Reply reply;
        std::string shown;
        bool reported;
    } cases[] = {
        {"field error",
         {400,
          R"({"sub_errors":{"email":{"base_error":"Enter a valid email address."}}})",
          {},
          {},
          false},
         "Enter a valid email address.",
         false},
        {"field without a base error",
         {400, R"({"sub_errors":{"email":{"code":"invalid"}}})", {}, {}, false},
         fallback,
         true},
        {"no sub-errors", {400, R"({"detail":"Bad request"})", {}, {}, false}, fallback, true},
        {"not JSON",
         {400, "Bad request", {{"Content-Type", "text/plain"}}, {}, false},
         fallback,
         true},
        {"server error",
         {500, R"({"sub_errors":{"email":{"base_error":"x"}}})", {}, {}, false},
         fallback,
         true},
    };
    makeReporter(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend.reply("/api/report_desktop_problem/", c.reply);
        const std::size_t reportsBefore = reportNames().size();
        problems->send(c.name, "", false);
        settle();
        EXPECT_EQ(problems->state().value(), State::failed(c.shown));
        const auto names = reportNames();
        ASSERT_EQ(names.size(), reportsBefore + (c.reported ? 1 : 0));
        if (c.reported) {
            EXPECT_TRUE(names.back().starts_with("problem report: HTTP ")) << names.back();
        }
    }
}

TEST_F(ProblemReporterTest, NoBackendToReachShowsTheFallbackText) {
    // Nothing listens on port 1.
    makeReporter(false, {{"BACKEND_URL", "http://127.0.0.1:1/"}});
    problems->send("Anyone there?", "", false);
    settle();
    EXPECT_EQ(problems->state().value(),
              State::failed(std::string(ProblemReporter::fallbackFailureMessage)));
    EXPECT_EQ(reportNames().size(), 1u);
}

} // namespace
} // namespace larkvale
