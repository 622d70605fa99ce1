#include "Algorithm/ModeClassifier.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using std::nullopt;

// The figures mode classification reads; everything else stays 0.
struct Figures {
    std::int64_t inputActive = 0;
    std::int64_t keyPress = 0;
    std::int64_t pointer = 0;
    std::int64_t scroll = 0;
    std::int64_t switches = 0;
    std::int64_t output = 0;
    std::int64_t video = 0;
    std::int64_t microphone = 0;
};

Sample sampleOf(const Figures& figures) {
    Sample sample(dateFromUnixSeconds(1717243500), "UTC", "device");
    sample.inputActiveSeconds = figures.inputActive;
    sample.keyPressSeconds = figures.keyPress;
    sample.pointerSeconds = figures.pointer;
    sample.scrollSeconds = figures.scroll;
    sample.switchSeconds = figures.switches;
    sample.focusedAppOutputSeconds = figures.output;
    sample.focusedAppVideoSeconds = figures.video;
    sample.microphoneSeconds = figures.microphone;
    return sample;
}

TEST(ModeClassifier, FirstApplyingRuleDecidesTheMode) {
    const struct {
        std::string name;
        Figures figures;
        bool isAbsent = false;
        bool isIdle = false;
        bool isMusic = false;
        std::optional<Mode> previous;
        Mode expected;
    } cases[] = {
        {"absent beats a busy microphone",
         {.inputActive = 50, .microphone = 60},
         true,
         false,
         false,
         nullopt,
         Mode::absent},
        {"15 microphone seconds talk over typing",
         {.inputActive = 50, .keyPress = 50, .microphone = 15},
         false,
         false,
         false,
         nullopt,
         Mode::talking},
        {"14 microphone seconds do not",
         {.inputActive = 50, .keyPress = 50, .microphone = 14},
         false,
         false,
         false,
         nullopt,
         Mode::typing},
        {"low input with 30 s of output watches",
         {.inputActive = 5, .output = 30},
         false,
         false,
         false,
         nullopt,
         Mode::watching},
        {"29 s of output and video pause",
         {.inputActive = 5, .output = 29, .video = 29},
         false,
         false,
         false,
         nullopt,
         Mode::pausing},
        {"video outweighs idleness",
         {.inputActive = 3, .video = 45},
         false,
         true,
         false,
         nullopt,
         Mode::watching},
        {"idle with audio but little video",
         {.inputActive = 3, .output = 45, .video = 29},
         false,
         true,
         false,
         nullopt,
         Mode::idle},
        {"music while idle",
         {.inputActive = 3, .video = 45},
         false,
         true,
         true,
         nullopt,
         Mode::idle},
        {"music never watches",
         {.inputActive = 3, .output = 60},
         false,
         false,
         true,
         nullopt,
         Mode::pausing},
        {"busy but idle",
         {.inputActive = 20, .keyPress = 20},
         false,
         true,
         false,
         nullopt,
         Mode::idle},
        {"input without activity seconds pauses",
         {.inputActive = 20},
         false,
         false,
         false,
         nullopt,
         Mode::pausing},
        // 30 x 0.7 == 21.0 exactly: a real tie.
        {"tie keeps the previous mode",
         {.inputActive = 40, .keyPress = 30, .pointer = 21},
         false,
         false,
         false,
         Mode::clicking,
         Mode::clicking},
        {"tie without previous mode goes by order",
         {.inputActive = 40, .keyPress = 30, .pointer = 21},
         false,
         false,
         false,
         nullopt,
         Mode::typing},
        {"tie with an unrelated previous mode goes by order",
         {.inputActive = 40, .keyPress = 30, .pointer = 21},
         false,
         false,
         false,
         Mode::scrolling,
         Mode::typing},
        {"typing needs its factor",
         {.inputActive = 40, .keyPress = 30, .pointer = 22},
         false,
         false,
         false,
         Mode::typing,
         Mode::clicking},
        {"scroll and switch tie, previous navigating",
         {.inputActive = 40, .scroll = 10, .switches = 10},
         false,
         false,
         false,
         Mode::navigating,
         Mode::navigating},
        {"scroll and switch tie",
         {.inputActive = 40, .scroll = 10, .switches = 10},
         false,
         false,
         false,
         nullopt,
         Mode::scrolling},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = ModeClassifier::classify(sampleOf(c.figures), c.isAbsent, c.isIdle,
                                                     c.previous, c.isMusic);
        EXPECT_EQ(result.mode, c.expected);
        if (!isActive(result.mode)) {
            EXPECT_EQ(result.intensity, 0);
        }
    }
    EXPECT_EQ(ModeClassifier::classify(nullopt, false, false, Mode::typing, false),
              (ModeClassification{Mode::absent, 0}));
}

TEST(ModeClassifier, WeightedSecondsOfTypingTieExactly) {
    const auto sample = sampleOf({.keyPress = 30, .pointer = 21, .microphone = 40});
    EXPECT_EQ(ModeClassifier::weightedSeconds(Mode::typing, sample), 21.0);
    EXPECT_EQ(ModeClassifier::weightedSeconds(Mode::clicking, sample), 21.0);
    EXPECT_EQ(ModeClassifier::weightedSeconds(Mode::talking, sample), 0);
}

TEST(ModeClassifier, RankIgnoresTheOrderModesComeIn) {
    const auto sample = sampleOf({.keyPress = 10, .scroll = 5, .switches = 5});
    const std::vector<Mode> shuffled = {Mode::absent,    Mode::navigating, Mode::clicking,
                                        Mode::scrolling, Mode::talking,    Mode::typing};
    // typing 7.0, then scrolling and navigating tied at 5, then the zeros; outside modes last.
    EXPECT_EQ(ModeClassifier::rank(shuffled, sample, nullopt),
              (std::vector<Mode>{Mode::typing, Mode::scrolling, Mode::navigating, Mode::clicking,
                                 Mode::talking, Mode::absent}));
    EXPECT_EQ(ModeClassifier::rank(shuffled, sample, Mode::talking),
              (std::vector<Mode>{Mode::typing, Mode::scrolling, Mode::navigating, Mode::talking,
                                 Mode::clicking, Mode::absent}));
}

TEST(ModeClassifier, IntensityScalesPrimaryActivitiesByInputSeconds) {
    const struct {
        Mode mode;
        std::int64_t keyPresses, clicks, drags, scrollTicks, focusSwitches, inputActive;
        double expected;
    } cases[] = {
        {Mode::typing, 100, 0, 0, 0, 0, 45, 0.375},
        {Mode::typing, 400, 0, 0, 0, 0, 60, 1.0},
        // Clicks and drags add up before the cap.
        {Mode::clicking, 0, 10, 20, 0, 0, 60, 0.5},
        {Mode::clicking, 0, 40, 80, 0, 0, 30, 0.5},
        {Mode::scrolling, 0, 0, 0, 250, 0, 60, 0.25},
        {Mode::navigating, 0, 0, 0, 0, 5, 30, 0.25},
        {Mode::watching, 500, 50, 50, 500, 5, 60, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.mode));
        auto sample = sampleOf({.inputActive = c.inputActive});
        sample.keyPresses = c.keyPresses;
        sample.clicks = c.clicks;
        sample.drags = c.drags;
        sample.scrollTicks = c.scrollTicks;
        sample.focusSwitches = c.focusSwitches;
        EXPECT_DOUBLE_EQ(ModeClassifier::intensity(c.mode, sample), c.expected);
    }

    auto typingSample = sampleOf({.inputActive = 45, .keyPress = 45});
    typingSample.keyPresses = 100;
    EXPECT_EQ(ModeClassifier::classify(typingSample, false, false, nullopt, false),
              (ModeClassification{Mode::typing, 0.375}));
}

} // namespace
} // namespace larkvale
