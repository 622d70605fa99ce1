// Two holders in one process stand for two launches: the lock is per open file, so the
// second one finds it taken as another process would.
#include "Larkvale/SingleInstance.h"

#include "Support/EventLoop.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TemporaryDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace larkvale {
namespace {

using Role = SingleInstance::Role;

struct Dirs {
    Support::TemporaryDirectory runtime;
    Support::TemporaryDirectory storage;
};

/// The first launch of `dirs`, keeping what later launches hand over.
struct FirstLaunch {
    explicit FirstLaunch(const Dirs& dirs) : instance(dirs.runtime.path(), dirs.storage.path()) {
        role = instance.claim({});
        QObject::connect(&instance, &SingleInstance::messagesReceived,
                         [this](const QStringList& messages) { received += messages; });
    }
    SingleInstance instance;
    Role role;
    QStringList received;
};

TEST(SingleInstance, ALaterLaunchHandsItsURLsToTheFirst) {
    Dirs dirs;
    FirstLaunch first(dirs);
    ASSERT_EQ(first.role, Role::primary);
    auto& received = first.received;

    SingleInstance second(dirs.runtime.path(), dirs.storage.path());
    EXPECT_EQ(second.claim({"larkvale://auth/callback?code=1&state=a", "larkvale://other"}),
              Role::forwarded);
    ASSERT_TRUE(processEventsUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received,
              (QStringList{"larkvale://auth/callback?code=1&state=a", "larkvale://other"}));

    // Nothing to open: the first is asked to come forward.
    received.clear();
    SingleInstance third(dirs.runtime.path(), dirs.storage.path());
    EXPECT_EQ(third.claim({}), Role::forwarded);
    ASSERT_TRUE(processEventsUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received, QStringList{"activate"});
}

// The launcher's activation token travels as a line of its own; only a plain short token,
// since the first launch puts it in its environment.
TEST(SingleInstance, AnActivationTokenCrossesAsItsOwnLineAndNothingElseReadsAsOne) {
    const std::string token = "sway/1234-abcd_EF.5";
    EXPECT_EQ(SingleInstance::activationToken(SingleInstance::activationTokenMessage(token)),
              token);
    for (const std::string& bad :
         std::vector<std::string>{"", "two words", "tab\there", std::string(257, 'a'),
                                  std::string("new\nline"), std::string("caf\xc3\xa9")}) {
        EXPECT_EQ(SingleInstance::activationTokenMessage(bad), "") << bad;
        EXPECT_EQ(SingleInstance::activationToken("activation-token " + bad), std::nullopt) << bad;
    }
    for (const char* other : {"activate", "larkvale://auth/callback?code=1", "activation-token"}) {
        EXPECT_EQ(SingleInstance::activationToken(other), std::nullopt) << other;
    }
}

TEST(SingleInstance, OnlyItsOwnUserCanReachTheSocket) {
    Dirs dirs;
    SingleInstance first(dirs.runtime.path(), dirs.storage.path());
    ASSERT_EQ(first.claim({}), Role::primary);
    struct stat status {};
    ASSERT_EQ(::stat(first.socketPath().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0077, 0u);
    ASSERT_EQ(::stat(first.lockPath().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0077, 0u);
}

TEST(SingleInstance, EachStorageDirectoryHasItsOwnInstance) {
    Dirs dirs;
    Support::TemporaryDirectory otherStorage;
    SingleInstance first(dirs.runtime.path(), dirs.storage.path());
    SingleInstance other(dirs.runtime.path(), otherStorage.path());
    EXPECT_EQ(first.claim({}), Role::primary);
    EXPECT_EQ(other.claim({}), Role::primary);
}

TEST(SingleInstance, ASocketLeftByACrashedHolderIsTakenOver) {
    Dirs dirs;
    {
        SingleInstance crashed(dirs.runtime.path(), dirs.storage.path());
        std::ofstream(crashed.socketPath()) << "stale";
    }
    FirstLaunch first(dirs);
    ASSERT_EQ(first.role, Role::primary);
    auto& received = first.received;
    SingleInstance second(dirs.runtime.path(), dirs.storage.path());
    EXPECT_EQ(second.claim({"larkvale://x"}), Role::forwarded);
    EXPECT_TRUE(processEventsUntil([&] { return !received.isEmpty(); }));
}

TEST(SingleInstance, RuntimeDirectoryMustBeTheUsersOwn) {
    Support::TemporaryDirectory runtime;
    Support::TemporaryDirectory fallback;
    ::chmod(runtime.path().c_str(), 0700);
    // Puts the run's own value back at the end.
    Support::ScopedEnvironment environment("XDG_RUNTIME_DIR", runtime.path().c_str());
    EXPECT_EQ(SingleInstance::runtimeDirectory(fallback.path()), runtime.path());
    ::chmod(runtime.path().c_str(), 0777);
    EXPECT_EQ(SingleInstance::runtimeDirectory(fallback.path()), fallback.path());
    ::setenv("XDG_RUNTIME_DIR", "relative", 1);
    EXPECT_EQ(SingleInstance::runtimeDirectory(fallback.path()), fallback.path());
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(SingleInstance::runtimeDirectory(fallback.path()), fallback.path());
}

} // namespace
} // namespace larkvale
