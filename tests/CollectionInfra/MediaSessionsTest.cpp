#include "CollectionInfra/ConfirmedAppSet.h"
#include "CollectionInfra/EventRecorder.h"
#include "CollectionInfra/MediaAppSets.h"
#include "CollectionInfra/MediaSessionTracker.h"
#include "Core/SessionLedger.h"
#include "Core/Testing/InMemoryEventStore.h"
#include "Support/CollectionRig.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using Support::at;
using Names = std::vector<std::string>;
using Lines = std::vector<std::string>;

TEST(ConfirmedAppSet, AChangeCountsOnlyWhenTwoConsecutivePollsAgree) {
    struct Case {
        const char* name;
        std::vector<std::set<std::string>> polls;
        // What each poll confirmed, "+A" started and "-A" stopped.
        std::vector<Names> confirmed;
    };
    const std::vector<Case> cases = {
        {"seen twice", {{"A"}, {"A"}}, {{}, {"+A"}}},
        {"a gap starts the count again", {{"A"}, {}, {"A"}, {"A"}}, {{}, {}, {}, {"+A"}}},
        {"missed twice", {{"A"}, {"A"}, {}, {}}, {{}, {"+A"}, {}, {"-A"}}},
        {"one missed poll is forgotten", {{"A"}, {"A"}, {}, {"A"}, {}}, {{}, {"+A"}, {}, {}, {}}},
        {"capitals sort first",
         {{"iTunes", "Zoom"}, {"iTunes", "Zoom"}},
         {{}, {"+Zoom", "+iTunes"}}},
        {"by code point, not by locale",
         {{"\u00c9cole", "Zed", "apps"}, {"\u00c9cole", "Zed", "apps"}},
         {{}, {"+Zed", "+apps", "+\u00c9cole"}}},
        {"a stop and a start on one poll",
         {{"A"}, {"A"}, {"B"}, {"B"}},
         {{}, {"+A"}, {}, {"+B", "-A"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfirmedAppSet set;
        for (std::size_t i = 0; i < c.polls.size(); ++i) {
            const auto changes = set.update(c.polls[i]);
            Names seen;
            for (const auto& app : changes.started) {
                seen.push_back("+" + app);
            }
            for (const auto& app : changes.stopped) {
                seen.push_back("-" + app);
            }
            EXPECT_EQ(seen, c.confirmed[i]) << "poll " << i + 1;
        }
    }
}

TEST(ConfirmedAppSet, AfterAResetEveryAppIsConfirmedAgainOverTwoPolls) {
    ConfirmedAppSet set;
    set.update({"A"});
    set.update({"A"});
    set.update({"B"});
    set.reset();
    EXPECT_EQ(set, ConfirmedAppSet());
    EXPECT_EQ(set.update({"A", "B"}), ConfirmedAppSet::Changes{});
    EXPECT_EQ(set.update({"A", "B"}).started, (Names{"A", "B"}));
    EXPECT_EQ(set.apps(), (std::set<std::string>{"A", "B"}));
}

class MediaSessionTrackerTest : public ::testing::Test {
protected:
    Lines lines() const { return rig.journal.lines(); }

    Support::CollectionRig rig;
    MediaSessionTracker media{rig.settingsProvider(), rig.journal, rig.zone, rig.queue};
};

TEST_F(MediaSessionTrackerTest, StopsAreRecordedBeforeStartsAndNameTheirStart) {
    media.update(MediaStream::audioOutput, {"Music", "Zoom"}, {}, at("10:00:00"));
    media.update(MediaStream::audioOutput, {"Podcasts"}, {"Zoom", "Safari"}, at("10:00:15"));

    EXPECT_EQ(lines(), (Lines{"audio_output_start Music", "audio_output_start Zoom",
                              "audio_output_stop Zoom", "audio_output_start Podcasts"}));
    const auto events = rig.journal.events();
    EXPECT_EQ(events[2], Event({.id = events[2].id,
                                .date = at("10:00:15"),
                                .timezone = "UTC",
                                .kind = EventKind::audioOutputStop,
                                .app = "Zoom",
                                .sessionIdentifier = events[1].id}));
    EXPECT_FALSE(events[1].sessionIdentifier);
    EXPECT_EQ(media.openApps(MediaStream::audioOutput),
              (std::set<std::string>{"Music", "Podcasts"}));
    EXPECT_TRUE(media.openApps(MediaStream::video).empty());
}

TEST_F(MediaSessionTrackerTest, ASwitchedOffStreamOrABlockedAppGetsNoSession) {
    rig.settings.disabledEventTypes = {EventType::audioInput};
    rig.settings.blocklistTerms = {"zoom"};
    media.update(MediaStream::audioInput, {"Zoom Rooms", "FaceTime"}, {}, at("10:00:00"));
    media.update(MediaStream::video, {"Zoom", "TV"}, {}, at("10:00:00"));
    EXPECT_EQ(lines(), (Lines{"video_start TV"}));

    // Switched on while FaceTime records: nothing until it stops and starts again.
    rig.settings.disabledEventTypes.clear();
    rig.settings.blocklistTerms.clear();
    media.update(MediaStream::audioInput, {}, {"FaceTime"}, at("10:00:15"));
    media.update(MediaStream::video, {}, {"Zoom"}, at("10:00:15"));
    EXPECT_EQ(lines().size(), 1U);
    media.update(MediaStream::audioInput, {"FaceTime"}, {}, at("10:00:30"));
    EXPECT_EQ(lines().back(), "audio_input_start FaceTime");
}

TEST_F(MediaSessionTrackerTest, OpenSessionsAreStoppedWhateverTheSettingsSay) {
    media.update(MediaStream::audioOutput, {"Music"}, {}, at("10:00:00"));
    media.update(MediaStream::video, {"Safari", "TV"}, {}, at("10:00:00"));
    rig.settings.disabledEventTypes = {EventType::audioOutput, EventType::video};
    rig.settings.blocklistTerms = {"tv"};
    media.update(MediaStream::audioOutput, {}, {"Music"}, at("10:00:15"));
    media.closeAll(at("10:05:00"));

    EXPECT_EQ(lines(), (Lines{"audio_output_start Music", "video_start Safari", "video_start TV",
                              "audio_output_stop Music", "video_stop Safari", "video_stop TV"}));
    const auto events = rig.journal.events();
    EXPECT_EQ(events[4].date, at("10:05:00"));
    EXPECT_EQ(events[4].sessionIdentifier, events[1].id);
    EXPECT_EQ(events[5].sessionIdentifier, events[2].id);
    media.closeAll(at("10:06:00"));
    EXPECT_EQ(lines().size(), 6U) << "nothing left open";
}

TEST_F(MediaSessionTrackerTest, AStartOfAnOpenAppReplacesItsSessionWithoutAStop) {
    media.update(MediaStream::video, {"TV"}, {}, at("10:00:00"));
    media.update(MediaStream::video, {"TV"}, {}, at("10:00:15"));
    media.closeAll(at("10:00:30"));
    const auto events = rig.journal.events();
    EXPECT_EQ(lines(), (Lines{"video_start TV", "video_start TV", "video_stop TV"}));
    EXPECT_EQ(events[2].sessionIdentifier, events[1].id);
}

TEST_F(MediaSessionTrackerTest, OpenAppSetsArePublishedAfterTheEventsOfAChange) {
    std::vector<std::pair<MediaAppSets, std::size_t>> published;
    const Connection connection =
        media.openAppSets().changed.connect([&](const MediaAppSets& sets) {
            published.emplace_back(sets, rig.journal.entries.size());
        });
    media.update(MediaStream::audioOutput, {"Music"}, {}, at("10:00:00"));
    media.update(MediaStream::audioOutput, {}, {}, at("10:00:15"));
    media.update(MediaStream::video, {"TV"}, {"Nothing open"}, at("10:00:15"));
    media.closeAll(at("10:00:30"));

    ASSERT_EQ(published.size(), 3U) << "one per change, none for an update that changed nothing";
    EXPECT_EQ(published[0], std::pair(MediaAppSets{.audioOutputApps = {"Music"}}, std::size_t{1}));
    EXPECT_EQ(
        published[1],
        std::pair(MediaAppSets{.audioOutputApps = {"Music"}, .videoApps = {"TV"}}, std::size_t{2}));
    EXPECT_EQ(published[2], std::pair(MediaAppSets{}, std::size_t{4}));
}

TEST(MediaAppSets, HonoringHidesSwitchedOffStreamsAndBlockedApps) {
    const MediaAppSets all{.audioOutputApps = {"Music", "Secret Radio"},
                           .audioInputApps = {"FaceTime"},
                           .videoApps = {"TV", "secret cam"}};
    AppSettings settings;
    EXPECT_EQ(all.honoring(settings), all);
    settings.disabledEventTypes = {EventType::video};
    EXPECT_EQ(all.honoring(settings), (MediaAppSets{.audioOutputApps = {"Music", "Secret Radio"},
                                                    .audioInputApps = {"FaceTime"}}));
    settings.disabledEventTypes = {EventType::audioOutput, EventType::audioInput};
    settings.blocklistTerms = {"SECRET"};
    EXPECT_EQ(all.honoring(settings), (MediaAppSets{.videoApps = {"TV"}}));
}

// The recorder and the tracker together: what reaches the log and what may be shown.
class MediaThroughTheRecorderTest : public ::testing::Test {
protected:
    Support::CollectionRig rig;
    InMemoryEventStore store;
    EventRecorder recorder{rig.settingsProvider(), store, rig.queue};
    MediaSessionTracker media{rig.settingsProvider(), recorder, rig.zone, rig.queue};
};

TEST_F(MediaThroughTheRecorderTest, AMicrophoneSwitchedOffWhileRecordingStillEndsInTheLog) {
    media.update(MediaStream::audioInput, {"FaceTime"}, {}, at("10:00:00"));
    rig.settings.disabledEventTypes = {EventType::audioInput};
    media.closeAll(at("10:10:00"));

    const auto events = store.rows();
    ASSERT_EQ(events.size(), 2U);
    const auto sessions = SessionLedger::mediaSessions(events, at("12:00:00"));
    ASSERT_EQ(sessions.size(), 1U);
    EXPECT_EQ(sessions[0].end, at("10:10:00"));
}

TEST_F(MediaThroughTheRecorderTest, AnAppBlockedWhilePlayingLeavesTheShownSets) {
    media.update(MediaStream::audioOutput, {"Music", "Radio"}, {}, at("10:00:00"));
    rig.settings.blocklistTerms = {"music"};
    EXPECT_EQ(media.openAppSets().value().honoring(rig.settings),
              (MediaAppSets{.audioOutputApps = {"Radio"}}))
        << "hidden while it still plays";

    media.update(MediaStream::audioOutput, {}, {"Music"}, at("10:00:30"));
    EXPECT_EQ(store.rows().size(), 2U) << "the blocked stop is not stored";
    EXPECT_EQ(media.openAppSets().value(), (MediaAppSets{.audioOutputApps = {"Radio"}}));
    rig.settings.blocklistTerms.clear();
    EXPECT_EQ(media.openAppSets().value().honoring(rig.settings),
              (MediaAppSets{.audioOutputApps = {"Radio"}}))
        << "gone, not merely hidden";
}

} // namespace
} // namespace larkvale
