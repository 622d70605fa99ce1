#include "Core/ErrorReporter.h"

#include "Platform/CurlHttpTransport.h"
#include "Platform/Files.h"
#include "Platform/Json.h"
#include "Support/TemporaryDirectory.h"
#include "Support/TestBackend.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>

namespace larkvale {
namespace {

ErrorReporter::Setup setupFor(const Support::TemporaryDirectory& storage, Environment environment,
                              std::string configuredBackendURL = "") {
    return {storage.path(),
            std::move(environment),
            std::move(configuredBackendURL),
            std::make_shared<CurlHttpTransport>(),
            "1.2.3",
            "Test OS 1 (Linux 6.1.0)"};
}

std::string reportLine(const std::string& name, const char* source = "desktop") {
    return R"({"name":")" + name + R"(","stack_trace":"frame","source":")" + source + "\"}";
}

std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream stream(file);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string nameIn(const std::string& json) {
    return Json::requiredString(Json::object(Json::parse(json)), "name");
}

class ErrorReporterTest : public ::testing::Test {
protected:
    Support::TemporaryDirectory storage;
    TestBackend backend;

    ErrorReporter::Setup setup() { return setupFor(storage, {{"BACKEND_URL", backend.baseURL()}}); }

    std::vector<std::string> sentNames() const {
        std::vector<std::string> names;
        for (const auto& request : backend.requests("/api/report_error/")) {
            names.push_back(nameIn(request.body));
        }
        return names;
    }
};

TEST_F(ErrorReporterTest, EachNameOnceAndFiftyNamesPerLaunch) {
    ErrorReporter reporter(setup());
    reporter.start();
    std::vector<std::string> expected;
    for (int i = 1; i <= 51; ++i) {
        reporter.report("failure " + std::to_string(i), std::nullopt, "sync");
        if (i <= 50) {
            expected.push_back("sync: failure " + std::to_string(i));
        }
    }
    reporter.report("failure 1", "another detail", "sync");
    reporter.waitUntilIdle();
    EXPECT_EQ(sentNames(), expected);
    EXPECT_FALSE(std::filesystem::exists(reporter.pendingFile()));
}

TEST_F(ErrorReporterTest, TheSameMessageUnderTwoContextsIsTwoReports) {
    ErrorReporter reporter(setup());
    reporter.start();
    reporter.report("disk full", std::nullopt, "sync");
    reporter.report("disk full", std::nullopt, "sign in");
    reporter.report("disk full", std::nullopt, "sync");
    reporter.waitUntilIdle();
    EXPECT_EQ(sentNames(), (std::vector<std::string>{"sync: disk full", "sign in: disk full"}));
}

TEST_F(ErrorReporterTest, AReportCarriesItsDetailThenTheCallStack) {
    ErrorReporter reporter(setup());
    reporter.start();
    reporter.report("it broke", "first line\nsecond line", "download today's data");
    reporter.report(std::runtime_error("bad reply"), "sync");
    reporter.waitUntilIdle();

    const auto requests = backend.requests("/api/report_error/");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
    EXPECT_EQ(requests[0].header("Authorization"), std::nullopt);
    EXPECT_TRUE(requests[0].body.starts_with(
        R"({"name":"download today's data: it broke","stack_trace":"first line\nsecond line\n\n)"))
        << requests[0].body;
    const auto report = Json::object(Json::parse(requests[0].body));
    EXPECT_EQ(report.size(), 5u);
    EXPECT_EQ(Json::requiredString(report, "source"), "desktop");
    EXPECT_EQ(Json::requiredString(report, "app_version"), "1.2.3");
    EXPECT_EQ(Json::requiredString(report, "os_version"), "Test OS 1 (Linux 6.1.0)");
    const auto stack = Json::requiredString(report, "stack_trace");
    EXPECT_GT(stack.size(), std::string("first line\nsecond line\n\n").size()) << "no call stack";

    const auto fromError = Json::object(Json::parse(requests[1].body));
    EXPECT_EQ(Json::requiredString(fromError, "name"), "sync: bad reply");
    EXPECT_TRUE(Json::requiredString(fromError, "stack_trace")
                    .starts_with("std::runtime_error: bad reply\n\n"));
}

TEST_F(ErrorReporterTest, ReportsBeforeStartWaitThenGoBeforeThePendingOnes) {
    ASSERT_TRUE(Files::appendLine(storage / ErrorReporter::pendingFileName, reportLine("old")));
    ErrorReporter reporter(setup());
    reporter.report("early", std::nullopt, "launch");
    reporter.waitUntilIdle();
    EXPECT_TRUE(backend.requests().empty());

    reporter.start();
    reporter.waitUntilIdle();
    EXPECT_EQ(sentNames(), (std::vector<std::string>{"launch: early", "old"}));
    EXPECT_FALSE(std::filesystem::exists(reporter.pendingFile()));
}

TEST_F(ErrorReporterTest, ReportsThatCannotBeSentArePendingForTheNextStart) {
    backend.reply("/api/report_error/", {500, "down", {}, {}, false});
    struct Case {
        const char* description;
        Environment environment;
        std::string configuredBackendURL;
    };
    const Case cases[] = {
        {"no host in BACKEND_URL", {{"BACKEND_URL", "localhost"}}, backend.baseURL()},
        {"a file address configured", {}, "file:///tmp/backend"},
        {"the backend fails", {{"BACKEND_URL", backend.baseURL()}}, ""},
        {"nothing listening", {{"BACKEND_URL", "http://127.0.0.1:1/"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        const Support::TemporaryDirectory directory;
        {
            ErrorReporter reporter(setupFor(directory, c.environment, c.configuredBackendURL));
            reporter.start();
            reporter.report("one", std::nullopt, "sync");
            reporter.report("two", std::nullopt, "sync");
        }
        const auto pending = directory / ErrorReporter::pendingFileName;
        const auto lines = linesOf(pending);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(nameIn(lines[0]), "sync: one");
        EXPECT_EQ(nameIn(lines[1]), "sync: two");
        struct stat status {};
        ASSERT_EQ(::stat(pending.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }
    // Only the failing backend was ever asked.
    EXPECT_EQ(backend.requests().size(), 2u);
}

TEST_F(ErrorReporterTest, StartSendsTheNewestHundredPendingLinesThatRead) {
    std::string contents;
    std::vector<std::string> expected;
    for (int line = 1; line <= 150; ++line) {
        const auto name = "pending " + std::to_string(line);
        if (line == 60) {
            contents += "{not json\n";
        } else if (line == 70) {
            contents += R"({"name":"no source","stack_trace":""})"
                        "\n";
        } else {
            contents += reportLine(name) + "\n\n"; // empty lines in between are no lines
            if (line > 50) {
                expected.push_back(name);
            }
        }
    }
    Files::writeAtomically(storage / ErrorReporter::pendingFileName, contents);

    ErrorReporter reporter(setup());
    reporter.start();
    reporter.waitUntilIdle();
    EXPECT_EQ(sentNames(), expected);
    EXPECT_FALSE(std::filesystem::exists(reporter.pendingFile()));
}

TEST(ErrorReporter, OperatingSystemVersionNamesTheDistributionAndTheKernel) {
    EXPECT_EQ(ErrorReporter::operatingSystemVersion(
                  "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
                  "6.1.0-18-amd64"),
              "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0-18-amd64)");
    EXPECT_EQ(ErrorReporter::operatingSystemVersion("PRETTY_NAME='Say \\\"hi\\\"'\n", "6.1"),
              "Say \"hi\" (Linux 6.1)");
    EXPECT_EQ(ErrorReporter::operatingSystemVersion("NAMESPACE=x\nNAME=Arch\n", "6.9"),
              "Arch (Linux 6.9)");
    EXPECT_EQ(ErrorReporter::operatingSystemVersion("", "6.9"), "Linux 6.9");
    EXPECT_EQ(ErrorReporter::operatingSystemVersion("", ""), "Linux");
}

// Throws on a thread of its own, where nothing can catch it.
void throwUncaught(int kind) {
    std::thread([kind] {
        if (kind == 0) {
            throw std::runtime_error("the disk vanished");
        }
        throw 42;
    }).join();
}

TEST(ErrorReporterDeathTest, UncaughtExceptionsArePendingAndSentAtTheNextStart) {
    struct Case {
        int kind;
        const char* name;
    };
    const Case cases[] = {
        {0, "uncaught exception: std::runtime_error: the disk vanished"},
        {1, "uncaught exception: int: no reason"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Support::TemporaryDirectory storage;
        // The "fast" style forks right here, so the child writes into this directory. The
        // child's reporter then runs the handler installed before, which prints and aborts.
        EXPECT_EXIT(
            {
                ErrorReporter reporter(setupFor(storage, {{"BACKEND_URL", "http://127.0.0.1:1/"}}));
                reporter.start();
                throwUncaught(c.kind);
            },
            ::testing::KilledBySignal(SIGABRT), "terminate called after throwing");

        const auto lines = linesOf(storage / ErrorReporter::pendingFileName);
        ASSERT_EQ(lines.size(), 1u);
        const auto report = Json::object(Json::parse(lines[0]));
        EXPECT_EQ(Json::requiredString(report, "name"), c.name);
        EXPECT_EQ(Json::requiredString(report, "app_version"), "1.2.3");
        EXPECT_EQ(Json::requiredString(report, "source"), "desktop");
        EXPECT_FALSE(Json::requiredString(report, "stack_trace").empty());

        const TestBackend backend;
        {
            ErrorReporter reporter(setupFor(storage, {{"BACKEND_URL", backend.baseURL()}}));
            reporter.start();
        }
        const auto sent = backend.requests("/api/report_error/");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].body, lines[0]);
        EXPECT_FALSE(std::filesystem::exists(storage / ErrorReporter::pendingFileName));
    }
}

} // namespace
} // namespace larkvale
