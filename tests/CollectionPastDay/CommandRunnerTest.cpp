#include "Collection/PastDay/CommandRunner.h"

#include "Platform/FileDescriptor.h"
#include "Support/TemporaryDirectory.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/syscall.h>
#include <sys/types.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace larkvale {
namespace {

using namespace std::chrono_literals;

// Long enough that a runner waiting for it would hang the test rather than pass.
constexpr Seconds never{3600};

std::optional<std::string> run(const std::string& path, const std::vector<std::string>& arguments,
                               Seconds timeout = never) {
    return CommandRunner::runToCompletion(path, arguments, timeout, Seconds(0.2));
}

std::optional<std::string> shell(const std::string& script, Seconds timeout = never) {
    return run("/bin/sh", {"-c", script}, timeout);
}

TEST(CommandRunner, OutputCountsOnlyForANormalExitWithStatusZero) {
    const struct {
        const char* name;
        std::string path;
        std::vector<std::string> arguments;
        std::optional<std::string> expected;
    } cases[] = {
        {"nothing printed is still present", "/bin/sh", {"-c", "exit 0"}, ""},
        {"printed, then status 1", "/bin/sh", {"-c", "printf partial; exit 1"}, std::nullopt},
        {"ended by a signal", "/bin/sh", {"-c", "printf partial; kill -KILL $$"}, std::nullopt},
        {"standard error is dropped", "/bin/sh", {"-c", "printf out; printf err >&2"}, "out"},
        {"standard input is empty", "/bin/sh", {"-c", "cat; printf done"}, "done"},
        {"arguments reach the program as they are",
         "/usr/bin/printf",
         {"%s|", "a b", "$HOME", "*", "'q'", ""},
         "a b|$HOME|*|'q'||"},
        {"invalid bytes become U+FFFD",
         "/usr/bin/printf",
         {"a\\377b\\300\\257"},
         "a\uFFFDb\uFFFD\uFFFD"},
        {"no such program", "/nonexistent/program", {}, std::nullopt},
        {"not a program", "/etc/passwd", {}, std::nullopt},
        {"a folder", "/tmp", {}, std::nullopt},
        {"no search of PATH", "sh", {"-c", "exit 0"}, std::nullopt},
        {"no relative paths", "./sh", {"-c", "exit 0"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.path, c.arguments), c.expected);
    }
}

TEST(CommandRunner, OutputLargerThanThePipeArrivesWhole) {
    const auto output = shell("head -c 1048576 /dev/zero | tr '\\0' x; printf end");
    ASSERT_TRUE(output.has_value());
    EXPECT_EQ(*output, std::string(1'048'576, 'x') + "end");
}

TEST(CommandRunner, CommandsStartWithNoSignalBlockedOrIgnored) {
    // The application blocks and ignores signals for its own handling; a command that
    // inherited that would not hear the termination request.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ::sigaction(SIGTERM, &ignore, &previous);
    std::optional<std::string> status;
    std::thread([&] {
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGTERM);
        sigaddset(&blocked, SIGINT);
        ::pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
        status = shell("grep -E 'SigBlk|SigIgn' /proc/self/status");
    }).join();
    ::sigaction(SIGTERM, &previous, nullptr);
    // "SigBlk:\t<hex mask>\nSigIgn:\t<hex mask>\n"; bit n - 1 stands for signal n.
    ASSERT_TRUE(status.has_value());
    std::istringstream lines(*status);
    std::string name;
    std::string blocked;
    std::string ignored;
    lines >> name >> blocked >> name >> ignored;
    EXPECT_EQ(std::stoull(blocked, nullptr, 16), 0u);
    const unsigned long long mask = (1ull << (SIGTERM - 1)) | (1ull << (SIGINT - 1));
    EXPECT_EQ(std::stoull(ignored, nullptr, 16) & mask, 0u);
}

// Whether the process has ended (gone, or only waiting to be reaped). A process killed a
// moment ago may still be on its way out, so its end is awaited through a process descriptor,
// for ten seconds at most.
bool hasEnded(pid_t pid) {
    const FileDescriptor process(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    if (!process) {
        return errno == ESRCH;
    }
    pollfd ended{process.get(), POLLIN, 0};
    return ::poll(&ended, 1, 10'000) == 1;
}

pid_t pidIn(const std::filesystem::path& file) {
    std::ifstream in(file);
    pid_t pid = 0;
    in >> pid;
    return pid;
}

// Each command would run for a minute, so a runner that waited for it would take that long;
// finishing well inside it shows the time-out ended it. Each writes the pid of the process
// that must not outlive the call to "PIDFILE".
TEST(CommandRunner, ACommandPastItsTimeoutIsEndedWithWhatItStarted) {
    const struct {
        const char* name;
        std::string script;
        bool inTheGroup;
    } cases[] = {
        {"runs too long", "echo $$ > PIDFILE; printf partial; exec sleep 60", true},
        {"ignores the request to terminate", "trap '' TERM; echo $$ > PIDFILE; sleep 60; sleep 60",
         true},
        // The command exits at once with status 0, but what it started keeps the output
        // open, so the output never ends and counts for nothing.
        {"a descendant holds the output", "trap '' TERM; sleep 60 & echo $! > PIDFILE; exit 0",
         true},
        {"a descendant left the group", "setsid sleep 60 & echo $! > PIDFILE; exit 0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Support::TemporaryDirectory directory;
        const std::filesystem::path pidFile = directory / "pid";
        std::string script = c.script;
        script.replace(script.find("PIDFILE"), 7, "'" + pidFile.string() + "'");

        // On a busy machine the shell may be ended before it wrote the pid; such a run shows
        // nothing, so it is tried again with a longer time-out.
        pid_t pid = 0;
        for (const double timeout : {0.2, 1.0, 5.0}) {
            const auto started = std::chrono::steady_clock::now();
            EXPECT_EQ(shell(script, Seconds(timeout)), std::nullopt);
            EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
            pid = pidIn(pidFile);
            if (pid > 0) {
                break;
            }
        }
        ASSERT_GT(pid, 0);
        if (c.inTheGroup) {
            EXPECT_TRUE(hasEnded(pid));
        } else {
            // Out of reach of the group's signals: the call returned all the same, and the
            // test ends the process itself.
            ::kill(pid, SIGKILL);
        }
    }
}

} // namespace
} // namespace larkvale
