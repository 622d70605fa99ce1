// Real timerfds on Qt's event loop; delays are kept to a few milliseconds.
#include "Platform/Qt/BoottimeTimers.h"

#include "Support/EventLoop.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The clock each timerfd this process holds counts on, from the kernel's fdinfo.
std::vector<int> timerfdClocks() {
    std::vector<int> clocks;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const auto target = fs::read_symlink(entry.path(), error);
        if (error || target.string() != "anon_inode:[timerfd]") {
            continue;
        }
        std::ifstream info("/proc/self/fdinfo/" + entry.path().filename().string());
        std::string key;
        while (info >> key) {
            if (key == "clockid:") {
                int clock = -1;
                info >> clock;
                clocks.push_back(clock);
            }
        }
    }
    return clocks;
}

TEST(BoottimeTimers, ATimerCountsOnTheBootClock) {
    BoottimeTimers timers;
    const auto before = timerfdClocks().size();
    auto timer = timers.after(10s, [] {});
    const auto clocks = timerfdClocks();
    ASSERT_EQ(clocks.size(), before + 1);
    EXPECT_EQ(std::multiset<int>(clocks.begin(), clocks.end()).count(CLOCK_BOOTTIME), 1U);
    timer.cancel();
    EXPECT_EQ(timerfdClocks().size(), before); // the descriptor is closed with the timer
}

TEST(BoottimeTimers, FiresOnceOnTheEventLoop) {
    BoottimeTimers timers;
    int fired = 0;
    auto timer = timers.after(3ms, [&] { ++fired; });
    EXPECT_TRUE(timer.isActive());
    ASSERT_TRUE(processEventsUntil([&] { return fired > 0; }));
    processEventsFor(20ms);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.isActive());
}

TEST(BoottimeTimers, CancelledDroppedOrOutlivedTimersNeverFire) {
    std::vector<std::string> fired;
    bool done = false;
    Timer outlived;
    {
        BoottimeTimers gone;
        outlived = gone.after(1ms, [&] { fired.push_back("outlived"); });
    }
    EXPECT_FALSE(outlived.isActive());

    BoottimeTimers timers;
    auto cancelled = timers.after(1ms, [&] { fired.push_back("cancelled"); });
    cancelled.cancel();
    {
        auto dropped = timers.after(1ms, [&] { fired.push_back("dropped"); });
    }
    // A timer whose work replaces itself, as a toast's timer does.
    Timer chained;
    chained = timers.after(2ms, [&] {
        fired.push_back("first");
        chained = timers.after(2ms, [&] { fired.push_back("second"); });
    });
    // A zero delay still fires (a timerfd set to zero would be disarmed instead).
    auto immediate = timers.after(0s, [&] { fired.push_back("immediate"); });
    auto marker = timers.after(40ms, [&] { done = true; });
    ASSERT_TRUE(processEventsUntil([&] { return done; }));
    // Under load several may fall due in one turn of the loop: only the chain has an order.
    EXPECT_EQ(std::multiset<std::string>(fired.begin(), fired.end()),
              (std::multiset<std::string>{"immediate", "first", "second"}));
    EXPECT_LT(std::find(fired.begin(), fired.end(), "first"),
              std::find(fired.begin(), fired.end(), "second"));
}

} // namespace
} // namespace larkvale
