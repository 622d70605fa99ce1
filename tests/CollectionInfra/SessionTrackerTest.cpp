#include "CollectionInfra/SessionTracker.h"

#include "Support/CollectionRig.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using Support::at;
using Lines = std::vector<std::string>;

const FocusFields safari("Safari", "Docs", "example.com", std::nullopt);
const FocusFields notes("Notes", "Berlin trip", std::nullopt, std::nullopt);
const FocusFields secretA("Notes", "Secret plans", std::nullopt, std::nullopt);
const FocusFields secretB("Mail", "Re: secret", std::nullopt, std::nullopt);

const InteractionDeltas typing{.keyPresses = 3, .modifierPresses = 1, .mouseDistance = 2.5};
const InteractionDeltas clicking{.clicks = 2, .scrollTicks = 4, .pasteboardChanges = 1};
const InteractionDeltas idle{};

class SessionTrackerTest : public ::testing::Test {
protected:
    Lines lines() const { return rig.journal.lines(); }
    std::vector<SessionMinute> rows() const { return rig.journal.minutes(); }

    Support::CollectionRig rig;
    SessionTracker tracker{"device-1", rig.settingsProvider(), rig.journal, rig.journal, rig.zone,
                           rig.queue};
};

TEST_F(SessionTrackerTest, AFocusChangeClosesTheOpenSessionBeforeOpeningTheNext) {
    tracker.focusChanged(safari, SessionStartReason::loggingStarted, at("10:00:05"));
    tracker.recordInteraction(typing, at("10:00:06"));
    tracker.focusChanged(notes, SessionStartReason::appSwitch, at("10:00:30"));

    EXPECT_EQ(lines(), (Lines{"session_start logging_started Safari", "row 10:00:00",
                              "session_end focus_change", "session_start app_switch Notes"}));
    const auto events = rig.journal.events();
    const Event& start = events[0];
    EXPECT_EQ(start, Event({.id = start.id,
                            .date = at("10:00:05"),
                            .timezone = "UTC",
                            .kind = EventKind::sessionStart,
                            .app = "Safari",
                            .title = "Docs",
                            .urlHost = "example.com",
                            .startReason = SessionStartReason::loggingStarted}));
    EXPECT_EQ(events[1], Event({.id = events[1].id,
                                .date = at("10:00:30"),
                                .timezone = "UTC",
                                .kind = EventKind::sessionEnd,
                                .sessionIdentifier = start.id,
                                .endReason = SessionEndReason::focusChange}));
    EXPECT_EQ(rows().at(0).sessionIdentifier, start.id);
    ASSERT_TRUE(tracker.openSession());
    EXPECT_EQ(tracker.openSession()->id, events[2].id);
    EXPECT_EQ(tracker.openSession()->start, at("10:00:30"));
    EXPECT_FALSE(tracker.openSession()->pendingMinute) << "rows begin with the first sample";
}

TEST_F(SessionTrackerTest, IgnoredFocusChangesLeaveTheSessionAndItsRowAlone) {
    struct Case {
        const char* name;
        FocusFields first;
        FocusFields then;
        SessionStartReason reason;
        std::vector<EventType> disabled;
        bool opensAnother;
    };
    const std::vector<Case> cases = {
        {"the same focus again", safari, safari, SessionStartReason::resumed, {}, false},
        {"a window switch switched off",
         safari,
         notes,
         SessionStartReason::windowSwitch,
         {EventType::windowSwitches},
         false},
        {"a title change switched off",
         safari,
         notes,
         SessionStartReason::titleChange,
         {EventType::titleChanges},
         false},
        {"a window switch switched on",
         safari,
         notes,
         SessionStartReason::windowSwitch,
         {EventType::titleChanges},
         true},
        {"an app switch is never switched off",
         safari,
         notes,
         SessionStartReason::appSwitch,
         {EventType::windowSwitches, EventType::titleChanges},
         true},
        {"two blocked focuses are one session",
         secretA,
         secretB,
         SessionStartReason::appSwitch,
         {},
         false},
        {"blocked to unblocked", secretA, notes, SessionStartReason::appSwitch, {}, true},
        {"unblocked to blocked", notes, secretA, SessionStartReason::appSwitch, {}, true},
        {"the same app with another title",
         safari,
         FocusFields("Safari", "Other", "example.com", std::nullopt),
         SessionStartReason::titleChange,
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Support::CollectionRig world;
        world.settings.blocklistTerms = {"secret"};
        SessionTracker sessions("device-1", world.settingsProvider(), world.journal, world.journal,
                                world.zone, world.queue);
        sessions.focusChanged(c.first, SessionStartReason::appSwitch, at("10:00:00"));
        sessions.recordInteraction(typing, at("10:00:01"));
        const auto before = sessions.openSession();

        world.settings.disabledEventTypes = {c.disabled.begin(), c.disabled.end()};
        sessions.focusChanged(c.then, c.reason, at("10:00:02"));

        if (c.opensAnother) {
            EXPECT_EQ(world.journal.lines().size(), 4U);
            EXPECT_NE(sessions.openSession()->id, before->id);
        } else {
            EXPECT_EQ(world.journal.lines().size(), 1U);
            EXPECT_EQ(sessions.openSession(), before);
        }
    }
}

TEST_F(SessionTrackerTest, ABlockedSessionCarriesNoFieldsAndItsRowsOnlyTheirSampleCounts) {
    rig.settings.blocklistTerms = {"SECRET"};
    tracker.focusChanged(secretA, SessionStartReason::appSwitch, at("10:00:00"));
    tracker.recordInteraction(typing, at("10:00:01"));
    tracker.recordFocus(FocusedRole::text, 7, at("10:00:05"));
    tracker.recordMedia({"Notes"}, {}, at("10:00:15"));
    tracker.closeSession(SessionEndReason::screenLocked, at("10:00:20"));

    const auto events = rig.journal.events();
    EXPECT_EQ(events[0].focusFields(), FocusFields::empty);
    EXPECT_TRUE(events[0].isBlocked);
    EXPECT_FALSE(events[1].isBlocked) << "the end of a blocked session is not marked";

    SessionMinute expected(events[0].id, at("10:00:00"), "UTC", "device-1");
    expected.interactionSampleCount = 1;
    expected.focusSampleCount = 1;
    expected.mediaSampleCount = 2; // the poll and the fold at the close
    EXPECT_EQ(rows(), std::vector<SessionMinute>{expected});
}

TEST_F(SessionTrackerTest, SamplesAddUpInTheRowOfTheirMinute) {
    tracker.focusChanged(notes, SessionStartReason::appSwitch, at("10:00:00"));
    tracker.recordInteraction(typing, at("10:00:01"));
    tracker.recordInteraction(clicking, at("10:00:02"));
    tracker.recordInteraction(idle, at("10:00:03"));
    tracker.recordInteraction({.mouseDistance = 4}, at("10:00:04"));
    tracker.recordFocus(FocusedRole::text, 12, at("10:00:05"));
    tracker.recordFocus(FocusedRole::content, -5, at("10:00:10"));
    tracker.recordFocus(FocusedRole::none, 0, at("10:00:15"));
    tracker.recordFocus(FocusedRole::control, 0, at("10:00:20"));
    tracker.recordMedia({"Notes", "Music"}, {"Notes"}, at("10:00:30"));
    tracker.recordMedia({"Music"}, {}, at("10:00:45"));
    tracker.closeSession(SessionEndReason::loggingStopped, at("10:00:50"));

    SessionMinute expected(rig.journal.events()[0].id, at("10:00:00"), "UTC", "device-1");
    expected.interactionSampleCount = 4;
    expected.samplesWithInput = 3;
    expected.samplesWithKeyPresses = 1;
    expected.samplesWithPointerActions = 1; // travel alone is no pointer action
    expected.samplesWithScrollTicks = 1;
    expected.keyPresses = 3;
    expected.modifierPresses = 1;
    expected.clicks = 2;
    expected.scrollTicks = 4;
    expected.mouseDistance = 6.5;
    expected.pasteboardChanges = 1;
    expected.focusSampleCount = 4;
    expected.samplesWithTextFocus = 1;
    expected.samplesWithContentFocus = 1;
    expected.samplesWithControlFocus = 1;
    expected.charactersAdded = 12; // a negative count adds nothing
    expected.mediaSampleCount = 3;
    expected.samplesWithForegroundAudio = 1;
    expected.samplesWithForegroundVideo = 1;
    EXPECT_EQ(rows(), std::vector<SessionMinute>{expected});
}

TEST_F(SessionTrackerTest, ARowLeavesWhenASampleLandsInAnotherMinuteEitherWay) {
    tracker.focusChanged(notes, SessionStartReason::appSwitch, at("10:00:00"));
    tracker.recordInteraction(typing, at("10:00:59.9"));
    tracker.recordInteraction(clicking, at("10:01:00.1"));
    EXPECT_EQ(lines(), (Lines{"session_start app_switch Notes", "row 10:00:00"}));
    // The clock set back: the earlier minute gets a row of its own again.
    tracker.recordInteraction(idle, at("10:00:50"));
    tracker.recordInteraction(idle, at("10:00:51"));
    tracker.closeSession(SessionEndReason::loggingStopped, at("10:00:52"));

    EXPECT_EQ(lines(), (Lines{"session_start app_switch Notes", "row 10:00:00", "row 10:01:00",
                              "row 10:00:00", "session_end logging_stopped"}));
    const auto all = rows();
    EXPECT_EQ(all[0].keyPresses, 3);
    EXPECT_EQ(all[1].interactionSampleCount, 1) << "the 10:01 row holds only its own poll";
    EXPECT_EQ(all[1].clicks, 2);
    EXPECT_EQ(all[2].interactionSampleCount, 2);
}

// The minute is the wall clock's in the zone set at each sample, and a row keeps the zone
// it opened in.
TEST_F(SessionTrackerTest, EachSampleIsKeyedInTheZoneSetWhenItArrives) {
    tracker.focusChanged(notes, SessionStartReason::appSwitch, at("10:00:00"));
    tracker.recordInteraction(typing, at("10:00:10"));
    {
        // A whole number of minutes away: the same minute, so the same row.
        const Support::ScopedEnvironment tokyo("TZ", "Asia/Tokyo");
        tracker.recordInteraction(typing, at("10:00:20"));
        tracker.recordInteraction(typing, at("10:01:05"));
        EXPECT_EQ(rows().back().timezone, "UTC");
        EXPECT_EQ(rows().back().interactionSampleCount, 2);
        tracker.recordInteraction(typing, at("10:02:05"));
        EXPECT_EQ(rows().back().timezone, "Asia/Tokyo");
    }
    tracker.closeSession(SessionEndReason::loggingStopped, at("10:02:10"));
    EXPECT_EQ(rows().back().minuteStart, at("10:02:00"));

    // Liberia's clock ran 44 min 30 s behind UTC until 1972: its minutes begin half a minute
    // into UTC's, so a zone change alone moves a sample into another minute.
    Support::CollectionRig world;
    SessionTracker sessions("device-1", world.settingsProvider(), world.journal, world.journal,
                            world.zone, world.queue);
    const Date in1970 = dateFromUnixSeconds(1'000'000);
    sessions.focusChanged(notes, SessionStartReason::appSwitch, in1970);
    sessions.recordInteraction(typing, in1970 + std::chrono::seconds(10));
    const Support::ScopedEnvironment monrovia("TZ", "Africa/Monrovia");
    sessions.recordInteraction(typing, in1970 + std::chrono::seconds(20));
    sessions.closeSession(SessionEndReason::loggingStopped, in1970 + std::chrono::seconds(25));
    const auto minutes = world.journal.minutes();
    ASSERT_EQ(minutes.size(), 2U);
    EXPECT_EQ(unixSeconds(minutes[0].minuteStart), 999'960.0);
    EXPECT_EQ(minutes[0].timezone, "UTC");
    EXPECT_EQ(unixSeconds(minutes[1].minuteStart), 999'990.0);
    EXPECT_EQ(minutes[1].timezone, "Africa/Monrovia");
    EXPECT_EQ(world.journal.events().back().timezone, "Africa/Monrovia");
}

TEST_F(SessionTrackerTest, TheLatestMediaStateIsFoldedInWhenASessionOpensAndCloses) {
    tracker.recordMedia({"Music"}, {}, at("09:59:50"));
    EXPECT_TRUE(rig.journal.entries.empty()) << "no session: remembered only";

    tracker.focusChanged(FocusFields("Music", std::nullopt, std::nullopt, std::nullopt),
                         SessionStartReason::appSwitch, at("10:00:10"));
    tracker.closeSession(SessionEndReason::focusChange, at("10:02:30"));
    tracker.focusChanged(notes, SessionStartReason::appSwitch, at("10:02:30"));

    EXPECT_EQ(lines(), (Lines{"session_start app_switch Music", "row 10:00:00", "row 10:02:00",
                              "session_end focus_change", "session_start app_switch Notes"}));
    for (const SessionMinute& row : rows()) {
        EXPECT_EQ(row.mediaSampleCount, 1);
        EXPECT_EQ(row.samplesWithForegroundAudio, 1);
    }
    const auto& pending = tracker.openSession()->pendingMinute;
    ASSERT_TRUE(pending) << "the new session's first row starts with the fold";
    EXPECT_EQ(pending->mediaSampleCount, 1);
    EXPECT_EQ(pending->samplesWithForegroundAudio, 0);
}

TEST_F(SessionTrackerTest, TheMediaStateOutlivesAStopAndStartOfLogging) {
    tracker.focusChanged(notes, SessionStartReason::loggingStarted, at("10:00:00"));
    tracker.recordMedia({}, {"Notes"}, at("10:00:15"));
    tracker.closeSession(SessionEndReason::loggingStopped, at("10:00:20"));
    tracker.focusChanged(notes, SessionStartReason::loggingStarted, at("11:00:00"));
    ASSERT_TRUE(tracker.openSession()->pendingMinute);
    EXPECT_EQ(tracker.openSession()->pendingMinute->samplesWithForegroundVideo, 1);
}

TEST_F(SessionTrackerTest, SwitchedOffMetricsAreClearedFromEachRowAsItLeaves) {
    tracker.focusChanged(notes, SessionStartReason::appSwitch, at("10:00:00"));
    tracker.recordInteraction(typing, at("10:00:01"));
    tracker.recordFocus(FocusedRole::text, 4, at("10:00:05"));
    rig.settings.disabledContextMetrics = {ContextMetric::keyPresses,
                                           ContextMetric::charactersAdded};
    tracker.closeSession(SessionEndReason::loggingStopped, at("10:00:06"));

    const SessionMinute row = rows().at(0);
    EXPECT_EQ(row.keyPresses, 0);
    EXPECT_EQ(row.samplesWithKeyPresses, 0);
    EXPECT_EQ(row.charactersAdded, 0);
    EXPECT_EQ(row.interactionSampleCount, 1);
    EXPECT_EQ(row.samplesWithInput, 1);
    EXPECT_EQ(row.modifierPresses, 1);
    EXPECT_EQ(row.samplesWithTextFocus, 1);
}

TEST_F(SessionTrackerTest, NothingIsRecordedWithoutAnOpenSession) {
    tracker.closeSession(SessionEndReason::screenLocked, at("10:00:00"));
    tracker.recordInteraction(typing, at("10:00:01"));
    tracker.recordFocus(FocusedRole::text, 3, at("10:00:05"));
    EXPECT_TRUE(rig.journal.entries.empty());
    EXPECT_FALSE(tracker.openSession());
}

} // namespace
} // namespace larkvale
