#include "Pages/DurationText.h"

#include "Pages/StreamRowText.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace larkvale {
namespace {

TEST(DurationText, StreamSecondsRoundDownAndNeverShowSecondsBesideHours) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "0s"},
        {0.99, "0s"},
        {-5, "0s"},
        {NAN, "0s"},
        {59.9, "59s"},
        {60, "1m"},
        {61, "1m 1s"},
        {3599, "59m 59s"},
        {3600, "1h"},
        {3659, "1h"},
        {3660, "1h 1m"},
        {90000, "25h"},
        {1e300, "2555555555555555h 33m"},
        {INFINITY, "2555555555555555h 33m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(DurationText::seconds(c.seconds), c.text);
        EXPECT_EQ(StreamRowText::durationText(c.seconds), c.text);
    }
}

TEST(DurationText, EachPageKeepsItsOwnEdges) {
    const struct {
        std::int64_t minutes;
        const char* whole;
        const char* streak;
    } minuteCases[] = {
        {-5, "0m", "-5m"},
        {0, "0m", "0m"},
        {1, "1m", "1m"},
        {45, "45m", "45m"},
        {59, "59m", "59m"},
        {60, "1h", "1h"},
        {65, "1h 5m", "1h 5m"},
        {125, "2h 5m", "2h 5m"},
        {1500, "25h", "25h"},
        {std::numeric_limits<std::int64_t>::max(), "153722867280912930h 7m",
         "153722867280912930h 7m"},
    };
    for (const auto& c : minuteCases) {
        SCOPED_TRACE(c.minutes);
        EXPECT_EQ(DurationText::wholeMinutes(c.minutes), c.whole);
        EXPECT_EQ(DurationText::streakMinutes(c.minutes), c.streak);
    }

    const struct {
        double seconds;
        const char* text;
    } previewCases[] = {
        {0, "0m"},     {-1, "0m"},    {NAN, "0m"},  {0.5, "<1m"},    {59, "<1m"},      {60, "1m"},
        {2700, "45m"}, {3599, "59m"}, {3600, "1h"}, {3660, "1h 1m"}, {7199, "1h 59m"},
    };
    for (const auto& c : previewCases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(DurationText::preview(c.seconds), c.text);
    }
}

} // namespace
} // namespace larkvale
