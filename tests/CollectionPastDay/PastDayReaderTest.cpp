#include "Collection/PastDay/PastDayReader.h"

#include "Collection/PastDay/PastDayCommandSources.h"
#include "Collection/PastDay/Testing/RecordingCommandRunner.h"
#include "Collection/PastDay/Testing/StaticApplicationWorkspace.h"
#include "PastDayTestSupport.h"
#include "Support/TemporaryDirectory.h"

#include <algorithm>
#include <condition_variable>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <thread>

namespace larkvale {
namespace {

using namespace PastDayTest;
using namespace std::chrono_literals;
using Call = RecordingCommandRunner::Call;

const std::string query = "kMDItemContentType == \"com.apple.application-bundle\" && "
                          "kMDItemLastUsedDate >= $time.iso(2026-11-06T08:00:00Z) && "
                          "kMDItemLastUsedDate <= $time.iso(2026-11-07T08:00:00Z)";
const std::string predicate =
    "process == \"runningboardd\" AND eventMessage BEGINSWITH \"Acquiring assertion targeting "
    "[app<\" AND eventMessage CONTAINS \"RoleUserInteractiveFocal\"";

std::string frontmostLine(const std::string& timestamp, const std::string& identity) {
    return "{\"timestamp\":\"" + timestamp +
           ".000000-0800\",\"eventMessage\":\"Acquiring assertion targeting [app<" + identity +
           "(501)>:1]\"}\n";
}

std::vector<Call> sorted(std::vector<Call> calls) {
    std::ranges::sort(calls, {}, [](const Call& call) { return call.arguments; });
    return calls;
}

class PastDayReaderTest : public testing::Test {
protected:
    PastDayReaderTest() {
        std::filesystem::create_directories(root_ / "Applications");
        std::filesystem::create_directories(root_ / "home" / "Applications");
        std::filesystem::create_directories(root_ / "diagnostics");
        apps_.running = {
            {"com.apple.Safari", "Safari Browser", "/Applications/Safari.app"},
            {"com.apple.Safari", "Safari Again"},
            {"com.apple.mail", "Mail"},
            {"com.example.DockExtra", "Dock Extra", std::nullopt, false},
            {std::nullopt, "No Identifier"},
            {"org.larkvale.Larkvale.dev", "Larkvale"},
            {"com.example.nameless", std::nullopt},
        };
        apps_.bundles = {
            {"/Applications/Safari.app", "com.apple.Safari"},
            {"/Applications/Notes.app", "com.apple.Notes"},
            {"/Applications/Larkvale.app", "org.larkvale.Larkvale"},
            {"/Applications/Helper.app", "org.larkvale.LarkvaleHelper"},
        };
        apps_.installed = {{"org.larkvale.LarkvaleHelper", "/Applications/Helper.app"}};
        apps_.displayNames = {
            {"/Applications/Safari.app", "Safari.app"},
            {"/Applications/Notes.app", "Notes.app"},
            {"/Applications/Helper.app", "Larkvale Helper.app"},
        };
    }

    // The output of a command by its path, and of a unified-log chunk by its start.
    std::optional<std::string> respond(const Call& call) const {
        const std::string key = call.executablePath == "/usr/bin/log"
                                    ? call.executablePath + " " + call.arguments.at(2)
                                    : call.executablePath;
        const auto output = outputs_.find(key);
        return output == outputs_.end() ? std::nullopt : output->second;
    }

    std::vector<std::filesystem::path> spotlightFolders() const {
        return {root_ / "Applications", root_ / "System" / "Applications",
                root_ / "home" / "Applications"};
    }

    Support::TemporaryDirectory root_;
    std::map<std::string, std::optional<std::string>> outputs_;
    RecordingCommandRunner runner_{[this](const Call& call) { return respond(call); }};
    StaticApplicationWorkspace apps_;
    PastDayCommandSources sources_{runner_, Calendar("America/Los_Angeles"), spotlightFolders(),
                                   root_ / "diagnostics"};
    PastDayReader reader_{sources_, apps_,
                          OwnApplication{"org.larkvale.Larkvale", "org.larkvale.Larkvale.dev"}};
};

TEST_F(PastDayReaderTest, SystemHistoryComesFromThePowerLogSpotlightAndRunningApplications) {
    outputs_["/usr/bin/pmset"] = fixture("pmset-log.txt");
    outputs_["/usr/bin/mdfind"] = "/Applications/Safari.app\n/Applications/Notes.app\n\n"
                                  "/Applications/Unbundled\n/Applications/Larkvale.app\n"
                                  "/Applications/Helper.app\n";

    const PastDayHistory history = reader_.readSystemHistory(day);

    EXPECT_EQ(sorted(runner_.calls()),
              sorted({{"/usr/bin/pmset", {"-g", "log"}, 30s},
                      {"/usr/bin/mdfind",
                       {"-onlyin", (root_ / "Applications").string(), "-onlyin",
                        (root_ / "home" / "Applications").string(), query},
                       15s}}));
    PastDayHistory expected{day};
    expected.displayOnIntervals = {span(at(8), at(9, 10)), span(at(10), at(11)),
                                   span(at(21), at(24))};
    expected.videoPlaybacks = {{span(at(8, 5), at(8, 35)), "Safari"},
                               {span(at(8, 20), at(10, 30)), "Google Chrome Helper (Renderer)"},
                               {span(at(23, 30), at(24)), "IINA"}};
    // Sorted by name ignoring case; the running name beats the installed one; accessory
    // applications, entries without an identifier and the system itself stay out; a
    // helper whose identifier merely begins with ours stays in.
    expected.openedApps = {{"org.larkvale.LarkvaleHelper", "Larkvale Helper"},
                           {"com.apple.mail", "Mail"},
                           {"com.example.nameless", "nameless"},
                           {"com.apple.Notes", "Notes"},
                           {"com.apple.Safari", "Safari Browser"}};
    EXPECT_EQ(history, expected);
}

TEST_F(PastDayReaderTest, FailedCommandsLeaveTheRunningApplications) {
    const PastDayHistory history = reader_.readSystemHistory(day);
    EXPECT_EQ(runner_.calls().size(), 2u);
    PastDayHistory expected{day};
    expected.openedApps = {{"com.apple.mail", "Mail"},
                           {"com.example.nameless", "nameless"},
                           {"com.apple.Safari", "Safari Browser"}};
    EXPECT_EQ(history, expected);
}

TEST(PastDayCommandSources, SpotlightSearchesTheFoldersThatExistInOrder) {
    RecordingCommandRunner runner([](const Call&) { return std::nullopt; });
    Support::TemporaryDirectory root;
    std::filesystem::create_directories(root / "b");
    std::filesystem::create_directories(root / "c");
    const auto arguments = [&](std::vector<std::filesystem::path> folders) {
        return PastDayCommandSources(runner, Calendar::utc(), std::move(folders))
            .recentlyUsedApplicationsArguments(day);
    };
    EXPECT_EQ(arguments({root / "a", root / "b", root / "c"}),
              (std::vector<std::string>{"-onlyin", (root / "b").string(), "-onlyin",
                                        (root / "c").string(), query}));
    EXPECT_EQ(arguments({root / "a", root / "d", root / "e"}), std::vector<std::string>{query});
    EXPECT_EQ(PastDayCommandSources::standardSpotlightFolders({{"HOME", "/home/u"}}),
              (std::vector<std::filesystem::path>{"/Applications", "/System/Applications",
                                                  "/home/u/Applications"}));
    EXPECT_EQ(PastDayCommandSources::standardSpotlightFolders({}),
              (std::vector<std::filesystem::path>{"/Applications", "/System/Applications"}));
}

TEST_F(PastDayReaderTest, SwitchesAreReadInFourChunksFilteredSortedAndFolded) {
    outputs_["/usr/bin/log 2026-11-06 00:00:00-0800"] =
        frontmostLine("2026-11-05 23:59:59", "com.example.Early") +
        frontmostLine("2026-11-06 01:00:00", "application.com.apple.Safari.12.3") +
        frontmostLine("2026-11-06 01:30:00", "org.larkvale.Larkvale.dev") +
        frontmostLine("2026-11-06 02:00:00", "com.apple.Safari");
    outputs_["/usr/bin/log 2026-11-06 06:00:00-0800"] =
        frontmostLine("2026-11-06 09:00:00", "org.larkvale.LarkvaleHelper") +
        frontmostLine("2026-11-06 07:00:00", "com.apple.mail") +
        frontmostLine("2026-11-06 08:00:00", "org.larkvale.Larkvale");
    outputs_["/usr/bin/log 2026-11-06 12:00:00-0800"] = "";
    outputs_["/usr/bin/log 2026-11-06 18:00:00-0800"] =
        frontmostLine("2026-11-07 00:00:00", "com.example.AtEnd") +
        frontmostLine("2026-11-07 00:00:01", "com.example.Late") +
        frontmostLine("2026-11-06 20:00:00", "com.example.tool.Thing");

    const auto changes = reader_.readFrontmostChanges(day);

    const auto logCall = [](const std::string& start, const std::string& end) {
        return Call{
            "/usr/bin/log",
            {"show", "--start", start, "--end", end, "--style", "ndjson", "--predicate", predicate},
            90s};
    };
    EXPECT_EQ(sorted(runner_.calls()),
              (std::vector<Call>{
                  logCall("2026-11-06 00:00:00-0800", "2026-11-06 06:00:00-0800"),
                  logCall("2026-11-06 06:00:00-0800", "2026-11-06 12:00:00-0800"),
                  logCall("2026-11-06 12:00:00-0800", "2026-11-06 18:00:00-0800"),
                  logCall("2026-11-06 18:00:00-0800", "2026-11-07 00:00:00-0800"),
              }));
    // A row exactly at the window's end stays; the system's own rows go before the fold.
    EXPECT_EQ(changes, (std::vector<FrontmostChange>{
                           {at(1), {"com.apple.Safari", "Safari Browser"}},
                           {at(7), {"com.apple.mail", "Mail"}},
                           {at(9), {"org.larkvale.LarkvaleHelper", "Larkvale Helper"}},
                           {at(20), {"com.example.tool.Thing", "Thing"}},
                           {at(24), {"com.example.AtEnd", "AtEnd"}},
                       }));
}

TEST_F(PastDayReaderTest, AnyUnreadablePartMakesTheSwitchesAbsent) {
    const std::vector<std::string> starts{"2026-11-06 00:00:00-0800", "2026-11-06 06:00:00-0800",
                                          "2026-11-06 12:00:00-0800", "2026-11-06 18:00:00-0800"};
    for (const std::string& start : starts) {
        outputs_["/usr/bin/log " + start] = "";
    }
    EXPECT_EQ(reader_.readFrontmostChanges(day), std::vector<FrontmostChange>{});

    outputs_["/usr/bin/log " + starts[0]] = frontmostLine("2026-11-06 01:00:00", "com.apple.mail");
    outputs_.erase("/usr/bin/log " + starts[2]);
    EXPECT_EQ(reader_.readFrontmostChanges(day), std::nullopt);

    std::filesystem::remove(root_ / "diagnostics");
    const std::size_t callsBefore = runner_.calls().size();
    EXPECT_EQ(reader_.readFrontmostChanges(day), std::nullopt);
    EXPECT_EQ(runner_.calls().size(), callsBefore);
}

TEST(PastDayReader, ChunksCoverTheWindowAndTheLastEndsAtItsEnd) {
    const Date start = at(0);
    const auto tick = [&](int n) { return start + Date::duration(n); };
    const struct {
        DateInterval window;
        int count;
        std::vector<DateInterval> expected;
    } cases[] = {
        {day,
         4,
         {span(at(0), at(6)), span(at(6), at(12)), span(at(12), at(18)), span(at(18), at(24))}},
        {span(tick(0), tick(10)),
         4,
         {span(tick(0), tick(2)), span(tick(2), tick(4)), span(tick(4), tick(6)),
          span(tick(6), tick(10))}},
        {span(start, start), 2, {span(start, start), span(start, start)}},
        {day, 1, {day}},
        {day, 0, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PastDayReader::chunks(c.window, c.count), c.expected);
    }
}

// Each command waits until six are under way at once (or ten seconds pass): a reader that
// queued them would show a lower peak.
TEST_F(PastDayReaderTest, BothReadsRunAllSixCommandsAtOnce) {
    std::mutex mutex;
    std::condition_variable arrived;
    int running = 0;
    int peak = 0;
    RecordingCommandRunner waiting([&](const Call&) -> std::optional<std::string> {
        std::unique_lock lock(mutex);
        peak = std::max(peak, ++running);
        arrived.notify_all();
        arrived.wait_for(lock, 10s, [&] { return peak >= 6; });
        --running;
        return "";
    });
    const PastDayCommandSources sources(waiting, Calendar::utc(), {}, root_ / "diagnostics");
    const PastDayReader reader(sources, apps_, OwnApplication{"org.larkvale.Larkvale", ""});

    std::thread history([&] { reader.readSystemHistory(day); });
    std::thread switches([&] { reader.readFrontmostChanges(day); });
    history.join();
    switches.join();
    EXPECT_EQ(peak, 6);
}

} // namespace
} // namespace larkvale
