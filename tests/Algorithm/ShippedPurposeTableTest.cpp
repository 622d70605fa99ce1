#include "Algorithm/ShippedPurposeTable.h"

#include "Algorithm/ShippedPurposeGroups.h"

#include <gtest/gtest.h>
#include <string>

namespace larkvale {
namespace {

using std::nullopt;

PurposeEntry only(Purpose purpose) {
    return PurposeEntry::only(purpose, false);
}

const PurposeTable& shipped() {
    return shippedPurposeTable();
}

TEST(ShippedPurposeTable, HoldsEveryListedNameOnce) {
    std::size_t appNames = 0;
    for (const auto& group : ShippedPurposeGroups::apps()) {
        appNames += group.names.size();
    }
    std::size_t hostNames = 0;
    for (const auto& group : ShippedPurposeGroups::hosts()) {
        hostNames += group.names.size();
    }
    EXPECT_EQ(ShippedPurposeGroups::apps().size(), 14u);
    EXPECT_EQ(ShippedPurposeGroups::hosts().size(), 17u);
    // No name repeats after normalizing, so every listed name is a row of its own.
    EXPECT_EQ(appNames, 62u);
    EXPECT_EQ(hostNames, 34u);
    EXPECT_EQ(shipped().apps().size(), 62u);
    EXPECT_EQ(shipped().hosts().size(), 34u);
}

TEST(ShippedPurposeTable, ApplicationRowsCarryTheirGroupsEntry) {
    const struct {
        std::string name;
        PurposeEntry expected;
    } cases[] = {
        {"Spotify", ShippedPurposeGroups::music()},
        {"tidal", ShippedPurposeGroups::music()},
        {"Brave Browser", PurposeEntry::any()},
        {"  SAFARI\n", PurposeEntry::any()},
        {"Visual Studio Code", ShippedPurposeGroups::developerTool()},
        {"Code", ShippedPurposeGroups::developerTool()},
        {"PowerPoint", only(Purpose::design)},
        {"WhatsApp", only(Purpose::communicate)},
        {"zoom.us", only(Purpose::meet)},
        {"Todoist", only(Purpose::plan)},
        {"Raycast", PurposeEntry::any()},
        {"Activity Monitor", only(Purpose::utility)},
        {"Larkvale", only(Purpose::admin)},
        {"Microsoft Word", only(Purpose::write)},
        {"Excel", only(Purpose::analyze)},
        {"Microsoft Excel", only(Purpose::analyze)},
        {"caffeinate", ShippedPurposeGroups::keepAwake()},
        {"Steam", only(Purpose::entertainment)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shipped().appEntry(c.name), c.expected);
    }
    EXPECT_EQ(shipped().appEntry("Visual  Studio Code"), nullopt);
}

TEST(ShippedPurposeTable, GroupEntriesAndFlags) {
    EXPECT_EQ(
        ShippedPurposeGroups::developerTool(),
        PurposeEntry(
            {.percentages = {{Purpose::build, 80}, {Purpose::write, 10}, {Purpose::admin, 10}}}));
    EXPECT_EQ(ShippedPurposeGroups::videoSite(),
              PurposeEntry({.percentages = {{Purpose::entertainment, 70}, {Purpose::learn, 30}}}));
    EXPECT_EQ(ShippedPurposeGroups::codeHost(),
              PurposeEntry({.percentages = {{Purpose::build, 60}, {Purpose::review, 40}}}));

    EXPECT_TRUE(shipped().isMusic("Podcasts", nullopt));
    EXPECT_FALSE(shipped().isMusic("Safari", nullopt));
    EXPECT_TRUE(shipped().isKeepAwake("Jiggler"));
    EXPECT_FALSE(shipped().isKeepAwake("Spotify"));
    EXPECT_EQ(shipped().appEntry("caffeinate")->percentage(Purpose::utility), 100);
    for (const char* general : {"Google Chrome", "Alfred"}) {
        EXPECT_EQ(shipped().appEntry(general)->unknownPercentage(), 0);
        EXPECT_EQ(shipped().appEntry(general)->anyPercentage(), 100);
    }
}

TEST(ShippedPurposeTable, HostsResolveByTheirMostSpecificRow) {
    const struct {
        std::string host;
        std::optional<PurposeEntry> expected;
    } cases[] = {
        {"youtube.com", ShippedPurposeGroups::videoSite()},
        {"www.youtube.com", ShippedPurposeGroups::videoSite()},
        {"music.youtube.com", ShippedPurposeGroups::music()},
        {"m.music.youtube.com", ShippedPurposeGroups::music()},
        {"gist.github.com", ShippedPurposeGroups::codeHost()},
        {"docs.google.com", only(Purpose::write)},
        {"sheets.google.com", only(Purpose::analyze)},
        {"meet.google.com", only(Purpose::meet)},
        // Only the listed subdomains of the office suite have rows.
        {"drive.google.com", nullopt},
        {"google.com", nullopt},
        {"mycompany.atlassian.net", only(Purpose::plan)},
        {"en.wikipedia.org", only(Purpose::research)},
        {"news.ycombinator.com", only(Purpose::browse)},
        {"ycombinator.com", nullopt},
        {"app.larkvale.com", only(Purpose::admin)},
        {"com", nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(shipped().hostEntry(c.host), c.expected);
    }
    EXPECT_TRUE(shipped().isMusic("Safari", "music.youtube.com"));
    EXPECT_FALSE(shipped().isMusic("Spotify", "www.youtube.com"));
}

TEST(ShippedPurposeTable, AnOverrideReplacesABuiltInRowWhole) {
    const PurposeTable overrides({{"  safari ", only(Purpose::research)}}, {});
    const auto table = shipped().overlaid(overrides);
    EXPECT_EQ(table.appEntry("Safari"), only(Purpose::research));
    EXPECT_EQ(table.apps().size(), 62u);
    EXPECT_EQ(table.appEntry("Firefox"), PurposeEntry::any());
}

} // namespace
} // namespace larkvale
