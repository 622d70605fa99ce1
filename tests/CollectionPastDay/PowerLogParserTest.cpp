#include "Collection/PastDay/PowerLogParser.h"

#include "PastDayTestSupport.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using namespace PastDayTest;
using Kind = PowerLogEvent::Kind;

const std::string marker = " NoDisplaySleepAssertion \"Video Wake Lock\"";

TEST(PowerLogParser, OnlyTheLogsOwnLineFormsCount) {
    const std::string stamp = "2026-11-06 08:00:00 -0800";
    const struct {
        std::string line;
        std::optional<PowerLogEvent> expected;
    } cases[] = {
        {stamp + " Notification        \tDisplay is turned on",
         PowerLogEvent{at(8), Kind(PowerLogEvent::DisplayOn{})}},
        {stamp + " Notification        \tDisplay is turned off  ",
         PowerLogEvent{at(8), Kind(PowerLogEvent::DisplayOff{})}},
        {stamp + " Sleep  \tEntering Sleep state due to 'Clamshell Sleep'",
         PowerLogEvent{at(8), Kind(PowerLogEvent::DisplayOff{})}},
        {stamp + "\tDisplay is turned on\tDisplay is turned off",
         PowerLogEvent{at(8), Kind(PowerLogEvent::DisplayOn{})}},
        {"2026-11-06 17:30:00 +0930 Notification\tDisplay is turned on",
         PowerLogEvent{at(0), Kind(PowerLogEvent::DisplayOn{})}},
        {"2026-11-06 08:00:00 +0000 Notification\tDisplay is turned on",
         PowerLogEvent{at(0), Kind(PowerLogEvent::DisplayOn{})}},
        // Not one of the messages, or not at the start of the message.
        {stamp + " DarkWake \tEntering DarkWake state due to 'rtc'", std::nullopt},
        {stamp + " Notification \t Display is turned on", std::nullopt},
        {stamp + " Notification \tdisplay is turned on", std::nullopt},
        {stamp + " Notification \tDisplay is turned", std::nullopt},
        // The tab expanded to spaces, or the line re-indented.
        {stamp + " Notification        Display is turned on", std::nullopt},
        {"  " + stamp + " Notification\tDisplay is turned on", std::nullopt},
        // Timestamps in any other form.
        {"2026-11-06T08:00:00 -0800 Notification\tDisplay is turned on", std::nullopt},
        {"2026-11-06 08:00:00 -08:00 Notification\tDisplay is turned on", std::nullopt},
        {"2026-11-06 08:00:00 PST   Notification\tDisplay is turned on", std::nullopt},
        {"2026-02-30 08:00:00 -0800 Notification\tDisplay is turned on", std::nullopt},
        {"2026-11-06 24:00:00 -0800 Notification\tDisplay is turned on", std::nullopt},
        {"2026-11-06 08:00:00 -0800\tDisplay is turned on",
         PowerLogEvent{at(8), Kind(PowerLogEvent::DisplayOn{})}},
        {"2026-11-06 08:00 -0800\tDisplay is turned on", std::nullopt},
        {"\tDisplay is turned on", std::nullopt},
        // Assertion lines: the owner's text between its first "(" and its last ")" names
        // the process; the identifier runs from "id:" to the next white space.
        {stamp + " Assertions \tPID 412(Safari) Created" + marker +
             " 00:00:00  id:0x0xd000a1b2c [System: kDisp]",
         PowerLogEvent{at(8), Kind(PowerLogEvent::VideoStarted{"0x0xd000a1b2c", "Safari"})}},
        {stamp + " Assertions \tPID 97(Helper (Renderer)) Created" + marker + " id:0x1",
         PowerLogEvent{at(8), Kind(PowerLogEvent::VideoStarted{"0x1", "Helper (Renderer)"})}},
        {stamp + " Assertions \tPID 7(Player) Created" + marker + " id:0x7\u00A0more",
         PowerLogEvent{at(8), Kind(PowerLogEvent::VideoStarted{"0x7", "Player"})}},
        {stamp + " Assertions \tPID 7(Player) Released" + marker + " 00:30:00 id:0x7",
         PowerLogEvent{at(8), Kind(PowerLogEvent::VideoEnded{"0x7"})}},
        {stamp + " Assertions \tPID 7(Player) ClientDied" + marker + " id:0x7",
         PowerLogEvent{at(8), Kind(PowerLogEvent::VideoEnded{"0x7"})}},
        {stamp + " Assertions \tPID 7(Player) TimedOut" + marker + " id:0x7",
         PowerLogEvent{at(8), Kind(PowerLogEvent::VideoEnded{"0x7"})}},
        {stamp + " Assertions \tPID 7(Player) Summary" + marker + " id:0x7", std::nullopt},
        {stamp + " Assertions \tPID 7(Player) Created" + marker + " id: 0x7", std::nullopt},
        {stamp + " Assertions \tPID 7(Player) Created" + marker + " id:", std::nullopt},
        {stamp + " Assertions \tPID 7(Player) Created" + marker + " 00:00:00", std::nullopt},
        {stamp +
             " Assertions \tPID 7(Player) Created NoDisplaySleepAssertion Video Wake Lock id:0x7",
         std::nullopt},
        {stamp +
             " Assertions \tPID 7(Player) Created PreventUserIdleDisplaySleep \"Playing\" id:0x7",
         std::nullopt},
        {stamp + " Assertions \tPID 7 Player Created" + marker + " id:0x7", std::nullopt},
        {stamp + " Assertions \tPID 7)Player( Created" + marker + " id:0x7", std::nullopt},
        {stamp + " Assertions \tPID 7(Player)" + marker + " id:0x7", std::nullopt},
        {stamp + " Assertions \tPID" + marker + " id:0x7", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<PowerLogEvent> events = PowerLogParser::events(c.line);
        if (c.expected) {
            EXPECT_EQ(events, std::vector<PowerLogEvent>{*c.expected});
        } else {
            EXPECT_TRUE(events.empty());
        }
    }
}

TEST(PowerLogParser, ADayOfTheLogGivesDisplayAndVideoSpans) {
    const std::vector<PowerLogEvent> events = PowerLogParser::events(fixture("pmset-log.txt"));
    ASSERT_EQ(events.size(), 13u);
    EXPECT_EQ(PowerLogParser::displayOnIntervals(events, day),
              (std::vector<DateInterval>{span(at(8), at(9, 10)), span(at(10), at(11)),
                                         span(at(21), at(24))}));
    EXPECT_EQ(PowerLogParser::videoPlaybacks(events, day),
              (std::vector<VideoPlayback>{
                  {span(at(8, 5), at(8, 35)), "Safari"},
                  {span(at(8, 20), at(10, 30)), "Google Chrome Helper (Renderer)"},
                  {span(at(23, 30), at(24)), "IINA"},
              }));
}

TEST(PowerLogParser, EmptyOrUnrelatedTextGivesNothing) {
    for (const std::string text : {"", "\n\n", "no tabs here\nat all", "\xFF\xFE\t\x80"}) {
        EXPECT_TRUE(PowerLogParser::events(text).empty());
    }
    EXPECT_TRUE(PowerLogParser::displayOnIntervals({}, day).empty());
    EXPECT_TRUE(PowerLogParser::videoPlaybacks({}, day).empty());
}

PowerLogEvent displayOn(Date date) {
    return {date, PowerLogEvent::DisplayOn{}};
}
PowerLogEvent displayOff(Date date) {
    return {date, PowerLogEvent::DisplayOff{}};
}
PowerLogEvent videoStarted(Date date, const std::string& id, const std::string& name) {
    return {date, PowerLogEvent::VideoStarted{id, name}};
}
PowerLogEvent videoEnded(Date date, const std::string& id) {
    return {date, PowerLogEvent::VideoEnded{id}};
}

TEST(PowerLogParser, DisplayOnIntervalsStayInsideTheWindow) {
    const struct {
        const char* name;
        std::vector<PowerLogEvent> events;
        std::vector<DateInterval> expected;
    } cases[] = {
        {"on, then off", {displayOn(at(8)), displayOff(at(9))}, {span(at(8), at(9))}},
        {"a repeated on keeps the first start",
         {displayOn(at(8)), displayOn(at(8, 30)), displayOff(at(9))},
         {span(at(8), at(9))}},
        {"on before the window", {displayOn(at(-2)), displayOff(at(1))}, {span(at(0), at(1))}},
        {"still on at the end", {displayOn(at(22))}, {span(at(22), at(24))}},
        {"an off after the window's end changes nothing",
         {displayOn(at(22)), displayOff(at(25))},
         {span(at(22), at(24))}},
        {"an on at the window's end opens nothing", {displayOn(at(24)), displayOff(at(25))}, {}},
        {"an off without an on",
         {displayOff(at(3)), displayOn(at(4)), displayOff(at(5))},
         {span(at(4), at(5))}},
        {"wholly before the window", {displayOn(at(-5)), displayOff(at(-4))}, {}},
        {"the clock set back between on and off",
         {displayOn(at(10)), displayOff(at(9)), displayOn(at(11)), displayOff(at(12))},
         {span(at(11), at(12))}},
        {"video events leave the display alone",
         {displayOn(at(8)), videoStarted(at(8, 5), "a", "P"), videoEnded(at(8, 10), "a"),
          displayOff(at(9))},
         {span(at(8), at(9))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PowerLogParser::displayOnIntervals(c.events, day), c.expected);
    }
}

TEST(PowerLogParser, VideoPlaybacksEndAtReleaseDisplayOffOrWindowEnd) {
    const struct {
        const char* name;
        std::vector<PowerLogEvent> events;
        std::vector<VideoPlayback> expected;
    } cases[] = {
        {"released",
         {videoStarted(at(10), "a", "Player"), videoEnded(at(11), "a")},
         {{span(at(10), at(11)), "Player"}}},
        {"a release never started", {videoEnded(at(11), "b")}, {}},
        {"a second start replaces the first",
         {videoStarted(at(10), "a", "First"), videoStarted(at(10, 30), "a", "Second"),
          videoEnded(at(11), "a")},
         {{span(at(10, 30), at(11)), "Second"}}},
        {"still playing when the display went dark",
         {videoStarted(at(10), "a", "Player"), displayOff(at(10, 20)), displayOn(at(10, 30)),
          displayOff(at(10, 40))},
         {{span(at(10), at(10, 20)), "Player"}}},
        {"never ended", {videoStarted(at(23), "a", "Player")}, {{span(at(23), at(24)), "Player"}}},
        {"an end after the window's end is ignored",
         {videoStarted(at(23), "a", "Player"), videoEnded(at(25), "a")},
         {{span(at(23), at(24)), "Player"}}},
        {"sorted by start",
         {videoStarted(at(12), "b", "Late"), videoStarted(at(9), "c", "Early"),
          videoEnded(at(13), "b"), videoEnded(at(10), "c")},
         {{span(at(9), at(10)), "Early"}, {span(at(12), at(13)), "Late"}}},
        {"before the window", {videoStarted(at(-3), "d", "Player"), videoEnded(at(-2), "d")}, {}},
        {"clipped at the window's start",
         {videoStarted(at(-1), "d", "Player"), videoEnded(at(2), "d")},
         {{span(at(0), at(2)), "Player"}}},
        {"the clock set back before the end",
         {videoStarted(at(10), "e", "Player"), videoEnded(at(9), "e")},
         {}},
        {"the clock set back before the display-off",
         {videoStarted(at(10), "e", "Player"), displayOff(at(9))},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PowerLogParser::videoPlaybacks(c.events, day), c.expected);
    }
}

} // namespace
} // namespace larkvale
