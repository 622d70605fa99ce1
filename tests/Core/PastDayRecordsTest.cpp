#include "Core/PastDayHistory.h"
#include "Core/PastDaySummary.h"

#include <gtest/gtest.h>
#include <set>
#include <unordered_set>

namespace larkvale {
namespace {

const Date windowEnd = dateFromUnixSeconds(1'710'063'660);
const DateInterval window{windowEnd - std::chrono::hours(24), windowEnd};

TEST(PastDayApp, TheSameIdentifierUnderAnotherNameIsAnotherValue) {
    const PastDayApp safari{"com.apple.Safari", "Safari"};
    const PastDayApp renamed{"com.apple.Safari", "Safari Technology Preview"};
    EXPECT_NE(safari, renamed);
    EXPECT_EQ(safari, (PastDayApp{"com.apple.Safari", "Safari"}));
    const std::unordered_set<PastDayApp> hashed{safari, renamed, safari};
    EXPECT_EQ(hashed.size(), 2u);
    const std::set<PastDayApp> sorted{renamed, PastDayApp{"com.apple.Mail", "Mail"}, safari};
    EXPECT_EQ(sorted.begin()->bundleIdentifier, "com.apple.Mail");
}

TEST(PastDayApp, TextFromTheSystemBecomesValidUtf8) {
    const PastDayApp app{"org.example.\xFF", "Caf\xC3"};
    EXPECT_EQ(app.bundleIdentifier, "org.example.\xEF\xBF\xBD");
    EXPECT_EQ(app.name, "Caf\xEF\xBF\xBD");
    const VideoPlayback playback{window, "Vid\xC0\xAF"};
    EXPECT_EQ(playback.processName, "Vid\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(PastDayHistory, AnEmptySwitchHistoryDiffersFromAnUnreadOne) {
    PastDayHistory unread{window, {}, {}, {}};
    EXPECT_EQ(unread.frontmostChanges, std::nullopt);
    auto read = unread;
    read.frontmostChanges.emplace();
    EXPECT_NE(read, unread);
}

TEST(PastDaySummary, EmptyExactlyWhenThereIsNoScreenTime) {
    const std::pair<double, bool> cases[] = {{0, true}, {-1, true}, {0.001, false}, {3600, false}};
    for (const auto& [seconds, empty] : cases) {
        PastDaySummary summary{.window = window};
        summary.screenTime = Seconds(seconds);
        EXPECT_EQ(summary.isEmpty(), empty) << seconds;
        EXPECT_TRUE(summary.segments.empty());
    }
}

} // namespace
} // namespace larkvale
