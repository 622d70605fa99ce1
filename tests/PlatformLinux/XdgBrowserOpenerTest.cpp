#include "Platform/Linux/XdgBrowserOpener.h"

#include "Platform/Linux/DetachedProcess.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Support/TemporaryDirectory.h"

#include <array>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace larkvale {
namespace {

// A stand-in for xdg-open that writes each argument it got, bracketed, into a FIFO, so the
// test reads exactly what the program received.
class XdgBrowserOpenerTest : public ::testing::Test {
protected:
    Support::TemporaryDirectory directory;
    ManualClock clock;
    ManualMainQueue queue{clock};
    std::filesystem::path fifo = directory / "arguments";
    std::filesystem::path program = directory / "xdg-open";

    void SetUp() override {
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        Support::TemporaryDirectory::put(program, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' "
                                                  "\"$a\"; done > '" +
                                                      fifo.string() + "'\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }

    // What the stand-in wrote: the blocking open returns once it opens its end, and the
    // reads end when it closes it.
    std::string receivedArguments() const {
        const int fd = ::open(fifo.c_str(), O_RDONLY);
        std::string received;
        std::array<char, 512> buffer{};
        for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;) {
            received.append(buffer.data(), static_cast<std::size_t>(got));
        }
        ::close(fd);
        return received;
    }
};

TEST_F(XdgBrowserOpenerTest, HandsTheAddressOverAsOneArgumentWithoutAShell) {
    const std::string url = "https://example.org/desktop-auth?state=a b&x=$(touch pwned);`id`'\"";
    XdgBrowserOpener opener(queue, program.string());
    ASSERT_TRUE(opener.open(url));
    EXPECT_EQ(receivedArguments(), "[" + url + "]\n");
    EXPECT_FALSE(std::filesystem::exists(directory / "pwned"));
}

TEST_F(XdgBrowserOpenerTest, RefusesAnythingButAWebAddressAndReportsAMissingProgram) {
    XdgBrowserOpener opener(queue, program.string());
    for (const char* refused : {"file:///etc/passwd", "--help", "larkvale-dev://auth/callback",
                                "https://example.org/\nsecond", "example.org"}) {
        EXPECT_FALSE(opener.open(refused)) << refused;
    }
    EXPECT_FALSE(
        XdgBrowserOpener(queue, (directory / "missing").string()).open("http://127.0.0.1/"));
    EXPECT_TRUE(opener.open("HTTP://127.0.0.1/"));
    EXPECT_EQ(receivedArguments(), "[HTTP://127.0.0.1/]\n");
}

// Polls for a condition that another thread brings about.
bool eventually(const std::function<bool()>& condition) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

TEST(DetachedProcess, HandsOverHowTheHelperEnded) {
    struct Case {
        const char* script;
        int status;
    };
    for (const Case c : {Case{"exit 0", 0}, Case{"exit 3", 3}, Case{"kill -TERM $$", 128 + 15}}) {
        SCOPED_TRACE(c.script);
        std::atomic<int> ended{-1};
        ASSERT_TRUE(DetachedProcess::start("/bin/sh", {"-c", c.script},
                                           [&](int status) { ended = status; }));
        EXPECT_TRUE(eventually([&] { return ended != -1; }));
        EXPECT_EQ(ended, c.status);
    }
}

TEST_F(XdgBrowserOpenerTest, AnOpenerThatGivesUpIsReportedOnTheMainThread) {
    // No browser: xdg-open says so with its status, after it was started.
    Support::TemporaryDirectory::put(program, "#!/bin/sh\nexit 3\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    XdgBrowserOpener opener(queue, program.string());
    bool failed = false;
    ASSERT_TRUE(opener.open("https://example.org/", [&] {
        EXPECT_TRUE(queue.isMainThread());
        failed = true;
    }));
    EXPECT_TRUE(eventually([&] {
        queue.runPending();
        return failed;
    }));
}

} // namespace
} // namespace larkvale
