#include "Collection/FocusSampler.h"
#include "Collection/InteractionSampler.h"
#include "Collection/MediaSampler.h"
#include "CollectionInfra/ConfirmedAppSet.h"
#include "CollectionInfra/SessionTracker.h"
#include "Support/CollectionRig.h"

#include <deque>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using Support::at;

class ScriptedCounters final : public InteractionSource {
public:
    InteractionDeltas poll() override {
        if (next.empty()) {
            return {};
        }
        const InteractionDeltas deltas = next.front();
        next.pop_front();
        return deltas;
    }
    std::deque<InteractionDeltas> next;
};

class FakeAccessibility final : public FocusSnapshotSource {
public:
    const FocusSnapshot& currentSnapshot() const override { return snapshot; }
    std::optional<std::int64_t> refreshCharacterCount() override {
        ++refreshes;
        if (snapshot.role != FocusedRole::text) {
            return std::nullopt;
        }
        snapshot.characterCount = countOnRefresh;
        return countOnRefresh;
    }
    FocusSnapshot snapshot;
    std::optional<std::int64_t> countOnRefresh;
    int refreshes = 0;
};

const InteractionDeltas typing{.keyPresses = 2};
const InteractionDeltas pointing{.mouseDistance = 12};
const InteractionDeltas idle{};

class SamplersTest : public ::testing::Test {
protected:
    SamplersTest() {
        sessions.focusChanged(FocusFields("Notes", std::nullopt, std::nullopt, std::nullopt),
                              SessionStartReason::appSwitch, at("10:00:00"));
    }

    const SessionMinute& pending() const { return *sessions.openSession()->pendingMinute; }

    Support::CollectionRig rig;
    SessionTracker sessions{"device", rig.settingsProvider(), rig.journal, rig.journal, rig.zone,
                            rig.queue};
    ScriptedCounters counters;
    FakeAccessibility accessibility;
    InteractionSampler interaction{counters, sessions};
    FocusSampler focus{accessibility, interaction, sessions};
};

TEST_F(SamplersTest, EachInteractionPollIsOneSampleAndPointerTravelCountsAsInput) {
    EXPECT_EQ(interaction.interval(), Seconds(1));
    counters.next = {idle, pointing};
    interaction.poll(at("10:00:01"));
    EXPECT_FALSE(interaction.inputSinceFocusSample());
    interaction.poll(at("10:00:02"));
    EXPECT_TRUE(interaction.inputSinceFocusSample());
    interaction.poll(at("10:00:03"));
    EXPECT_TRUE(interaction.inputSinceFocusSample()) << "kept until the focus sample";
    EXPECT_EQ(pending().interactionSampleCount, 3);
    EXPECT_EQ(pending().samplesWithInput, 1);
    EXPECT_EQ(pending().mouseDistance, 12);

    focus.poll(at("10:00:05"));
    EXPECT_FALSE(interaction.inputSinceFocusSample());
}

TEST_F(SamplersTest, CharactersCountOnlyInATextElementOverAWindowWithInput) {
    struct Step {
        std::int64_t generation;
        FocusedRole role;
        std::optional<std::int64_t> count; // in the snapshot when it is read
        InteractionDeltas input;
        std::optional<std::int64_t> countOnRefresh;
        std::int64_t added;
        bool refreshes;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    using enum FocusedRole;
    const std::vector<Case> cases = {
        {"typing 12, deleting 20, typing 3",
         {{1, text, 100, typing, {}, 0, false},
          {1, text, 100, typing, 112, 12, true},
          {1, text, 112, typing, 92, 0, true},
          {1, text, 92, typing, 95, 3, true}}},
        {"another element takes focus: its text was not typed now",
         {{1, text, 10, typing, {}, 0, false},
          {2, text, 50, typing, 60, 0, false},
          {2, text, 50, typing, 55, 5, true}}},
        {"a window without input keeps the old baseline",
         {{1, text, 10, typing, {}, 0, false},
          {1, text, 10, idle, 20, 0, false},
          {1, text, 20, typing, 30, 20, true}}},
        {"pointer travel is input",
         {{1, text, 10, idle, {}, 0, false}, {1, text, 10, pointing, 11, 1, true}}},
        {"not a text element",
         {{1, content, {}, typing, {}, 0, false},
          {1, content, {}, typing, 7, 0, false},
          {1, control, {}, typing, 7, 0, false}}},
        {"a count that cannot be read",
         {{1, text, 10, typing, {}, 0, false},
          {1, text, 10, typing, std::nullopt, 0, true},
          {1, text, 10, typing, 14, 4, true}}},
        {"an element first seen without a count",
         {{1, text, std::nullopt, typing, {}, 0, false},
          {1, text, std::nullopt, typing, 40, 0, true},
          {1, text, 40, typing, 41, 1, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        focus.clearCharacterBaseline();
        accessibility.refreshes = 0;
        int second = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(second / 5);
            accessibility.snapshot = FocusSnapshot({.role = step.role,
                                                    .characterCount = step.count,
                                                    .elementGeneration = step.generation});
            accessibility.countOnRefresh = step.countOnRefresh;
            counters.next = {step.input};
            interaction.poll(at("10:00:00") + std::chrono::seconds(++second));
            const std::int64_t before = pending().charactersAdded;
            const int refreshesBefore = accessibility.refreshes;
            focus.poll(at("10:00:00") + std::chrono::seconds(++second));
            EXPECT_EQ(pending().charactersAdded - before, step.added);
            EXPECT_EQ(accessibility.refreshes - refreshesBefore, step.refreshes ? 1 : 0);
        }
    }
}

TEST_F(SamplersTest, AClearedBaselineIsTakenAgainByTheNextSample) {
    accessibility.snapshot =
        FocusSnapshot({.role = FocusedRole::text, .characterCount = 10, .elementGeneration = 3});
    focus.poll(at("10:00:05"));
    focus.clearCharacterBaseline();
    accessibility.snapshot.characterCount = 90;
    counters.next = {typing};
    interaction.poll(at("10:00:06"));
    focus.poll(at("10:00:10"));
    EXPECT_EQ(pending().charactersAdded, 0);
    EXPECT_EQ(pending().samplesWithTextFocus, 2);
}

TEST_F(SamplersTest, TheMediaSamplerReadsTheConfirmedOutputAndVideoSets) {
    ConfirmedAppSet output;
    ConfirmedAppSet video;
    MediaSampler media(output, video, sessions);
    EXPECT_EQ(media.interval(), Seconds(15));
    for (int i = 0; i < 2; ++i) {
        output.update({"Notes", "Music"});
        video.update({"TV"});
    }
    media.poll(at("10:00:15"));
    video.update({"Notes"});
    video.update({"Notes"});
    media.poll(at("10:00:30"));
    EXPECT_EQ(pending().mediaSampleCount, 2);
    EXPECT_EQ(pending().samplesWithForegroundAudio, 2);
    EXPECT_EQ(pending().samplesWithForegroundVideo, 1);
}

} // namespace
} // namespace larkvale
