#include "Collection/PastDay/Linux/LinuxPastDaySources.h"

#include "Collection/PastDay/CommandRunner.h"
#include "Collection/PastDay/Linux/RecentlyUsedFile.h"
#include "Collection/PastDay/PastDayReader.h"
#include "Collection/PastDay/PowerLogParser.h"
#include "Collection/PastDay/Testing/RecordingCommandRunner.h"
#include "DesktopFixture.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

using namespace PastDayTest;
using DesktopFixture::Desktop;
using Call = RecordingCommandRunner::Call;
using namespace std::chrono_literals;

const OwnApplication own{"org.larkvale.Larkvale", "org.larkvale.Larkvale.dev"};

class LinuxPastDaySourcesTest : public testing::Test {
protected:
    LinuxPastDaySourcesTest() {
        desktop_.entry("home", "org.gnome.TextEditor",
                       "Name=Text Editor\nName[de]=Texteditor\nExec=gnome-text-editor %U\n");
        desktop_.entry("system", "org.gnome.TextEditor",
                       "Name=Old Editor\nExec=gnome-text-editor\n");
        desktop_.entry("system", "org.gnome.eog",
                       "Name=Image Viewer\nName[de]=Bildbetrachter\nExec=eog %U\n");
        desktop_.entry("system", "firefox", "Name=Firefox\nExec=firefox %u\n");
        desktop_.entry("local", "org.gnome.Calculator",
                       "Name=Calculator\nName[de]=Rechner\nExec=gnome-calculator\n");
        desktop_.entry("system", "org.gnome.Nautilus",
                       "Name=Files\nName[de]=Dateien\nExec=nautilus --new-window\n");
        desktop_.entry("system", "org.larkvale.Larkvale", "Name=Larkvale\nExec=larkvale\n");
        std::filesystem::create_directories(desktop_.path("journal/machine"));
        Support::TemporaryDirectory::put(desktop_.path("home/recently-used.xbel"),
                                         fixture("recently-used.xbel"));
    }

    LinuxPastDaySources sources(CommandRunning& runner) const {
        return LinuxPastDaySources(runner, workspace_,
                                   RecentlyUsedFile::location(desktop_.environment()),
                                   {desktop_.path("journal")});
    }

    Desktop desktop_;
    DesktopApplicationWorkspace workspace_{desktop_.environment(), desktop_.path("proc")};
};

TEST_F(LinuxPastDaySourcesTest, ApplicationsUsedInTheWindowAndRunningOnesAreOpened) {
    // Used in the window: the editor by id, the viewer and the browser by program, the
    // calculator by name; the file manager's use was the day before.
    desktop_.process(40, "/usr/bin/larkvale");
    desktop_.process(41, "/usr/bin/nautilus");
    RecordingCommandRunner runner([](const Call&) { return std::nullopt; });
    const LinuxPastDaySources desktopSources = sources(runner);
    const PastDayReader reader(desktopSources, workspace_, own);

    const PastDayHistory history = reader.readSystemHistory(day);

    EXPECT_EQ(history.openedApps,
              (std::vector<PastDayApp>{{"org.gnome.eog", "Bildbetrachter"},
                                       {"org.gnome.Nautilus", "Dateien"},
                                       {"firefox", "Firefox"},
                                       {"org.gnome.Calculator", "Rechner"},
                                       {"org.gnome.TextEditor", "Texteditor"}}));
    EXPECT_EQ(reader.readFrontmostChanges(day), std::nullopt);
    // The system journal is not readable here, so journalctl never ran.
    EXPECT_TRUE(runner.calls().empty());
    EXPECT_TRUE(history.displayOnIntervals.empty());
}

TEST_F(LinuxPastDaySourcesTest, TheReadableJournalGivesTheWakingTime) {
    Support::TemporaryDirectory::put(desktop_.path("journal/machine/system.journal"), "");
    std::optional<std::string> output = fixture("journal.json");
    RecordingCommandRunner runner([&](const Call&) { return output; });
    const LinuxPastDaySources desktopSources = sources(runner);

    const auto intervals = [&] {
        return PowerLogParser::displayOnIntervals(desktopSources.powerEvents(day), day);
    };
    EXPECT_EQ(intervals(),
              (std::vector<DateInterval>{span(at(0), at(1)), span(at(7, 30), at(12)),
                                         span(at(12, 5), at(18)), span(at(19), at(24))}));
    EXPECT_EQ(runner.calls(),
              (std::vector<Call>{{"/usr/bin/journalctl", SystemJournal::arguments(day), 30s}}));
    output.reset();
    EXPECT_TRUE(intervals().empty());
}

// The real journal, desktop entries and processes of whatever machine runs the tests.
TEST(LinuxPastDaySources, ReadsThisMachineWithoutFailing) {
    CommandRunner runner;
    const Environment environment = processEnvironment();
    const DesktopApplicationWorkspace workspace(environment);
    const LinuxPastDaySources desktopSources(runner, workspace,
                                             RecentlyUsedFile::location(environment));
    const PastDayReader reader(desktopSources, workspace, OwnApplication::current());
    const Date now = toDate(std::chrono::system_clock::now());
    const DateInterval window{now - std::chrono::hours(24), now};

    const PastDayHistory history = reader.readSystemHistory(window);

    EXPECT_EQ(history.window, window);
    for (const DateInterval& interval : history.displayOnIntervals) {
        EXPECT_LE(window.start, interval.start);
        EXPECT_LT(interval.start, interval.end);
        EXPECT_LE(interval.end, window.end);
    }
    EXPECT_TRUE(history.videoPlaybacks.empty());
    EXPECT_EQ(reader.readFrontmostChanges(window), std::nullopt);
}

} // namespace
} // namespace larkvale
