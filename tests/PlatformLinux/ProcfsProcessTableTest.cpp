#include "Platform/Linux/ProcfsProcessTable.h"

#include "Platform/Linux/XcbConnection.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace larkvale {
namespace {

TEST(ProcfsProcessTable, ReadsTheParentAfterTheLastParenthesisOfTheName) {
    const struct {
        std::string_view stat;
        std::optional<std::int32_t> parent;
    } cases[] = {
        {"4242 (bash) S 17 4242 4242 34816 0", 17},
        // A name may hold blanks and parentheses of its own.
        {"99 (Web Content (x) 2) R 1 99 99 0", 1},
        {"7 (a) b) c) S 5 7", 5},
        {"1 (systemd) S 0 1 1 0", 0},
        {"12 (name without end S 3", std::nullopt},
        {"12 (x) S", std::nullopt},
        {"12 (x) S -4 1", std::nullopt},
        {"12 (x) S 3x 1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProcfsProcessTable::parentInStat(c.stat), c.parent) << c.stat;
    }
}

TEST(ProcfsProcessTable, AnswersForThisProcessAndNoneForAProcessThatIsGone) {
    ProcfsProcessTable table;
    EXPECT_EQ(table.currentProcessIdentifier(), static_cast<std::int32_t>(::getpid()));
    EXPECT_EQ(table.parentProcessIdentifier(table.currentProcessIdentifier()),
              static_cast<std::int32_t>(::getppid()));
    EXPECT_EQ(table.parentProcessIdentifier(0), std::nullopt);
    EXPECT_EQ(table.parentProcessIdentifier(-3), std::nullopt);
    // Above the kernel's largest process identifier.
    EXPECT_EQ(table.parentProcessIdentifier(0x7ffffffe), std::nullopt);
}

TEST(XcbConnection, AnX11SessionHasADisplayAndIsNoWaylandSession) {
    const struct {
        Environment environment;
        bool isX11;
    } cases[] = {
        {{{"DISPLAY", ":0"}}, true},
        {{{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, true},
        // Xwayland shows an X client none of the Wayland windows or input.
        {{{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "wayland"}}, false},
        {{{"XDG_SESSION_TYPE", "x11"}}, false},
        {{{"DISPLAY", ""}}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XcbConnection::isX11Session(c.environment), c.isX11);
    }
}

} // namespace
} // namespace larkvale
