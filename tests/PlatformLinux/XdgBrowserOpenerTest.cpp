#include "Platform/Linux/XdgBrowserOpener.h"

#include "Support/TemporaryDirectory.h"

#include <array>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace larkvale {
namespace {

// A stand-in for xdg-open that writes each argument it got, bracketed, into a FIFO, so the
// test reads exactly what the program received.
class XdgBrowserOpenerTest : public ::testing::Test {
protected:
    Support::TemporaryDirectory directory;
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
    XdgBrowserOpener opener(program.string());
    ASSERT_TRUE(opener.open(url));
    EXPECT_EQ(receivedArguments(), "[" + url + "]\n");
    EXPECT_FALSE(std::filesystem::exists(directory / "pwned"));
}

TEST_F(XdgBrowserOpenerTest, RefusesAnythingButAWebAddressAndReportsAMissingProgram) {
    XdgBrowserOpener opener(program.string());
    for (const char* refused : {"file:///etc/passwd", "--help", "larkvale-dev://auth/callback",
                                "https://example.org/\nsecond", "example.org"}) {
        EXPECT_FALSE(opener.open(refused)) << refused;
    }
    EXPECT_FALSE(XdgBrowserOpener((directory / "missing").string()).open("http://127.0.0.1/"));
    EXPECT_TRUE(opener.open("HTTP://127.0.0.1/"));
    EXPECT_EQ(receivedArguments(), "[HTTP://127.0.0.1/]\n");
}

} // namespace
} // namespace larkvale
