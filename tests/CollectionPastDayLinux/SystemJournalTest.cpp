#include "Collection/PastDay/Linux/SystemJournal.h"

#include "Collection/PastDay/PowerLogParser.h"
#include "DesktopFixture.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

using namespace PastDayTest;

std::string journalEntry(const std::string& messageId, Date date, long long sinceBoot = 5'000'000) {
    return "{\"__REALTIME_TIMESTAMP\":\"" +
           std::to_string(static_cast<long long>(unixSeconds(date) * 1e6)) +
           "\",\"__MONOTONIC_TIMESTAMP\":\"" + std::to_string(sinceBoot) + "\",\"MESSAGE_ID\":\"" +
           messageId + "\"}\n";
}

const std::string startupMessage(SystemJournal::startupFinished);
const std::string sleepMessage(SystemJournal::sleepStarted);
const std::string resumeMessage(SystemJournal::sleepFinished);
const std::string shutdownMessage(SystemJournal::shutdownStarted);

TEST(SystemJournal, TheCommandAsksForTheFourEventsInsideTheWindowAsJson) {
    const DateInterval window{at(0) + std::chrono::milliseconds(400),
                              at(24) + std::chrono::milliseconds(100)};
    EXPECT_EQ(SystemJournal::arguments(window),
              (std::vector<std::string>{"--system", "--quiet", "--no-pager", "--output=json",
                                        "--output-fields=MESSAGE_ID", "--since=@1793952000",
                                        "--until=@1794038401",
                                        "MESSAGE_ID=b07a249cd024414a82dd00cd181378ff",
                                        "MESSAGE_ID=6bbd95ee977941e497c48be27c254128",
                                        "MESSAGE_ID=8811e6df2a8e40f58a94cea26f8ebf14",
                                        "MESSAGE_ID=98268866d1d54a499c4e98921d93bc40"}));
}

TEST(SystemJournal, BootAndResumeOpenSleepAndShutdownClose) {
    const struct {
        const char* name;
        std::string output;
        std::vector<DateInterval> expected;
    } cases[] = {
        {"nothing happened: awake throughout", "", {day}},
        {"a boot counts from the kernel's start",
         journalEntry(startupMessage, at(9), 60'000'000),
         {span(at(8, 59), at(24))}},
        {"asleep at the start",
         journalEntry(resumeMessage, at(7)) + journalEntry(sleepMessage, at(8)),
         {span(at(7), at(8))}},
        {"awake at the start",
         journalEntry(sleepMessage, at(1)) + journalEntry(resumeMessage, at(2)),
         {span(at(0), at(1)), span(at(2), at(24))}},
        {"shut down, then booted",
         journalEntry(shutdownMessage, at(3)) + journalEntry(startupMessage, at(4), 0),
         {span(at(0), at(3)), span(at(4), at(24))}},
        {"out of order",
         journalEntry(resumeMessage, at(2)) + journalEntry(sleepMessage, at(1)),
         {span(at(0), at(1)), span(at(2), at(24))}},
        {"a monotonic time past the real time",
         journalEntry(startupMessage, at(4), 1'000'000'000'000'000) +
             journalEntry(sleepMessage, at(5)),
         {span(at(0), at(5))}},
        {"other lines",
         "not json\n[1]\n" + journalEntry("f77379a8490b408bbe5f6940505a777b", at(3)) +
             journalEntry(sleepMessage, at(4)),
         {span(at(0), at(4))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            PowerLogParser::displayOnIntervals(SystemJournal::powerEvents(c.output, day), day),
            c.expected);
    }
}

TEST(SystemJournal, ReadableOnlyWithTheSystemJournalItself) {
    Support::TemporaryDirectory root;
    std::filesystem::create_directories(root / "persistent/machine");
    std::filesystem::create_directories(root / "volatile/machine");
    Support::TemporaryDirectory::put(root / "persistent/machine/user-1000.journal", "");
    const std::vector<std::filesystem::path> locations{root / "missing", root / "persistent",
                                                       root / "volatile"};
    EXPECT_FALSE(SystemJournal::isReadable(locations));
    Support::TemporaryDirectory::put(root / "volatile/machine/system.journal", "");
    EXPECT_TRUE(SystemJournal::isReadable(locations));
    EXPECT_FALSE(SystemJournal::isReadable({}));
}

} // namespace
} // namespace larkvale
