#include "Algorithm/MinuteSampleBuilder.h"

#include "Algorithm/MediaCoverage.h"
#include "Support/NumericLimits.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using std::nullopt;

using Support::int64Max;

// The minute 10:00 of 1 June 2024, UTC.
const Date tenOClock = dateFromUnixSeconds(1717236000);
const DateInterval tenOClockMinute{tenOClock, tenOClock + std::chrono::seconds(60)};

// Offset from 10:00 exactly; a double of Unix seconds would blur the microseconds.
Date afterTen(double secondsAfterTen) {
    return tenOClock + std::chrono::duration_cast<Date::duration>(Seconds(secondsAfterTen));
}

Uuid uuid(std::uint8_t first) {
    Uuid::Bytes bytes{};
    bytes[0] = first;
    bytes[15] = 1;
    return Uuid(bytes);
}

FocusSession focusSession(Uuid id, Date start, const std::string& app) {
    return FocusSession{id,      start,
                        nullopt, FocusFields(app, nullopt, nullopt, nullopt),
                        false,   SessionStartReason::appSwitch,
                        nullopt};
}

SessionMinute sessionRow(Uuid focusSession, std::int64_t interactionSamples,
                         const std::string& timezone = "UTC") {
    SessionMinute minuteRow(focusSession, tenOClock, timezone, "device");
    minuteRow.interactionSampleCount = interactionSamples;
    return minuteRow;
}

MediaSession microphone(Date start, std::optional<Date> end) {
    return MediaSession{Uuid::random(), MediaStream::audioInput, "zoom.us", start, end};
}

MinuteSample built(const std::vector<SessionMinute>& rows,
                   const std::map<Uuid, FocusSession>& sessions = {},
                   const std::vector<MediaSession>& media = {}, Date now = afterTen(120),
                   std::int64_t focusSwitches = 0, std::int64_t switchSeconds = 0) {
    auto result = MinuteSampleBuilder::build(tenOClockMinute, rows, sessions, focusSwitches,
                                             switchSeconds, media, now);
    EXPECT_TRUE(result.has_value());
    return *result;
}

TEST(MinuteSampleBuilder, NoRowsGiveNoSample) {
    EXPECT_EQ(MinuteSampleBuilder::build(tenOClockMinute, {}, {}, 3, 10, {}, afterTen(120)),
              nullopt);
}

TEST(MinuteSampleBuilder, LeadingRowHasTheMostSamplesThenTheEarliestSession) {
    const auto early = focusSession(uuid(0xF0), afterTen(-600), "Xcode");
    const auto late = focusSession(uuid(0x10), afterTen(-60), "Safari");
    const auto sameStartLaterId = focusSession(uuid(0x20), afterTen(-60), "Notes");
    const std::map<Uuid, FocusSession> sessions = {
        {early.id, early}, {late.id, late}, {sameStartLaterId.id, sameStartLaterId}};
    const auto unknown = uuid(0x01);

    const struct {
        std::string name;
        std::vector<SessionMinute> rows;
        std::optional<std::string> focusedApp;
        std::string timezone;
    } cases[] = {
        {"more samples lead",
         {sessionRow(early.id, 10, "A"), sessionRow(late.id, 30, "B")},
         "Safari",
         "A"},
        {"equal samples: earlier session",
         {sessionRow(late.id, 20, "B"), sessionRow(early.id, 20, "A")},
         "Xcode",
         "A"},
        {"equal start: smaller identifier",
         {sessionRow(late.id, 20, "B"), sessionRow(sameStartLaterId.id, 20, "C")},
         "Safari",
         "B"},
        {"unknown sessions sort last",
         {sessionRow(unknown, 20, "U"), sessionRow(late.id, 20, "B")},
         "Safari",
         "B"},
        {"a leading unknown session has no app",
         {sessionRow(unknown, 40, "U"), sessionRow(late.id, 20, "B")},
         nullopt,
         "B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = built(c.rows, sessions);
        EXPECT_EQ(result.sample.focusedApp, c.focusedApp);
        EXPECT_EQ(result.sample.timezone, c.timezone);
        EXPECT_EQ(result.dominantSession.has_value(), c.focusedApp.has_value());
    }

    // The role still comes from the leading row when its session is unknown.
    auto typingRow = sessionRow(unknown, 40);
    typingRow.focusSampleCount = 8;
    typingRow.samplesWithTextFocus = 8;
    auto reading = sessionRow(late.id, 20);
    reading.focusSampleCount = 8;
    reading.samplesWithContentFocus = 8;
    const auto result = built({reading, typingRow}, sessions);
    EXPECT_EQ(result.dominantSession, nullopt);
    EXPECT_EQ(result.sample.focusedRole, FocusedRole::text);
}

TEST(MinuteSampleBuilder, SumsCountersAndCapsSeconds) {
    auto first = sessionRow(uuid(1), 60);
    first.samplesWithInput = 40;
    first.samplesWithKeyPresses = 35;
    first.keyPresses = 150;
    first.modifierPresses = 7;
    first.clicks = 3;
    first.drags = 1;
    first.scrollTicks = 20;
    first.mouseDistance = 1000.5;
    first.pasteboardChanges = 2;
    first.charactersAdded = 90;
    auto second = sessionRow(uuid(2), 60);
    second.samplesWithInput = 30;
    second.samplesWithKeyPresses = 30;
    second.keyPresses = 120;
    second.mouseDistance = 250.25;
    second.charactersAdded = 60;

    // Every field: counters summed without a cap, seconds capped, switches as given.
    Sample expected(tenOClock, "UTC", "device");
    expected.keyPresses = 270;
    expected.modifierPresses = 7;
    expected.clicks = 3;
    expected.drags = 1;
    expected.scrollTicks = 20;
    expected.mouseDistance = 1250.75;
    expected.pasteboardChanges = 2;
    expected.charactersAdded = 150;
    expected.inputActiveSeconds = 60;
    expected.keyPressSeconds = 60;
    expected.focusSwitches = 75;
    expected.switchSeconds = 60;
    EXPECT_EQ(built({first, second}, {}, {}, afterTen(120), 75, 75).sample, expected);

    // Damaged rows: sums stop at the 64-bit limit.
    first.keyPresses = int64Max;
    first.samplesWithForegroundAudio = int64Max;
    first.mediaSampleCount = 4;
    first.mouseDistance = std::numeric_limits<double>::max();
    second.mouseDistance = std::numeric_limits<double>::max();
    const auto saturated = built({first, second}).sample;
    EXPECT_EQ(saturated.keyPresses, int64Max);
    EXPECT_EQ(saturated.focusedAppOutputSeconds, 60);
    EXPECT_EQ(saturated.mouseDistance, std::numeric_limits<double>::max());
}

TEST(MinuteSampleBuilder, SecondsOfAKindFallBackOnCountersWithoutPerKindSamples) {
    const struct {
        std::string name;
        std::int64_t samplesWithInput, withKeys, withPointer, withScroll;
        std::int64_t keyPresses, clicks, drags, scrollTicks;
        std::int64_t keySeconds, pointerSeconds, scrollSeconds;
    } cases[] = {
        {"more key presses than input seconds", 9, 0, 0, 0, 12, 0, 0, 0, 9, 0, 0},
        {"fewer key presses", 9, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0},
        {"no counters at all", 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"clicks and drags together", 9, 0, 0, 0, 0, 3, 2, 50, 0, 5, 9},
        // Any per-kind count makes all three kinds trust their own counts.
        {"per-kind counts win", 9, 0, 3, 0, 12, 3, 0, 0, 0, 3, 0},
        {"a single per-kind sample is enough", 9, 0, 0, 1, 12, 0, 0, 5, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto minuteRow = sessionRow(uuid(1), 60);
        minuteRow.samplesWithInput = c.samplesWithInput;
        minuteRow.samplesWithKeyPresses = c.withKeys;
        minuteRow.samplesWithPointerActions = c.withPointer;
        minuteRow.samplesWithScrollTicks = c.withScroll;
        minuteRow.keyPresses = c.keyPresses;
        minuteRow.clicks = c.clicks;
        minuteRow.drags = c.drags;
        minuteRow.scrollTicks = c.scrollTicks;
        const auto sample = built({minuteRow}).sample;
        EXPECT_EQ(sample.keyPressSeconds, c.keySeconds);
        EXPECT_EQ(sample.pointerSeconds, c.pointerSeconds);
        EXPECT_EQ(sample.scrollSeconds, c.scrollSeconds);
    }
}

TEST(MinuteSampleBuilder, ForegroundMediaSecondsScaleEachRowDownToWholeSeconds) {
    const struct {
        std::string name;
        std::vector<std::array<std::int64_t, 3>> rows; // interaction, media, with audio
        std::int64_t expected;
    } cases[] = {
        {"12 x 3 / 4", {{12, 4, 3}}, 9},
        {"interaction counts at most 60", {{75, 4, 3}}, 45},
        {"no media samples", {{60, 0, 3}}, 0},
        // 3.33 + 3.33 rounds down per row, not on the sum.
        {"rounded per row", {{10, 3, 1}, {10, 3, 1}}, 6},
        {"capped at 60", {{60, 4, 4}, {60, 4, 2}}, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SessionMinute> rows;
        std::uint8_t id = 1;
        for (const auto& [interaction, media, withAudio] : c.rows) {
            auto minuteRow = sessionRow(uuid(id++), interaction);
            minuteRow.mediaSampleCount = media;
            minuteRow.samplesWithForegroundAudio = withAudio;
            minuteRow.samplesWithForegroundVideo = withAudio;
            rows.push_back(minuteRow);
        }
        const auto sample = built(rows).sample;
        EXPECT_EQ(sample.focusedAppOutputSeconds, c.expected);
        EXPECT_EQ(sample.focusedAppVideoSeconds, c.expected);
    }
}

TEST(MinuteSampleBuilder, MicrophoneSecondsRoundHalfUpButAnyOverlapCounts) {
    const struct {
        std::string name;
        std::vector<MediaSession> media;
        Date now;
        std::int64_t seconds;
        bool overlaps;
    } cases[] = {
        {"overlapping sessions count once",
         {microphone(afterTen(10), afterTen(40)), microphone(afterTen(30), afterTen(50))},
         afterTen(120),
         40,
         true},
        {"an open session runs until now",
         {microphone(afterTen(50), nullopt)},
         afterTen(55),
         5,
         true},
        {"0.3 s rounds to nothing but overlaps",
         {microphone(afterTen(59.7), nullopt)},
         afterTen(120),
         0,
         true},
        {"0.5 s rounds up", {microphone(afterTen(-10), afterTen(0.5))}, afterTen(120), 1, true},
        {"1.49 s rounds down", {microphone(afterTen(-10), afterTen(1.49))}, afterTen(120), 1, true},
        {"a whole minute and more", {microphone(afterTen(-100), nullopt)}, afterTen(500), 60, true},
        {"no microphone", {}, afterTen(120), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = built({sessionRow(uuid(1), 60)}, {}, c.media, c.now);
        EXPECT_EQ(result.sample.microphoneSeconds, c.seconds);
        EXPECT_EQ(result.microphoneOverlaps, c.overlaps);
    }
}

TEST(MediaCoverage, UnionOfTheStreamsSessionsClippedToTheInterval) {
    const auto output = [](Date start, std::optional<Date> end) {
        return MediaSession{Uuid::random(), MediaStream::audioOutput, "Music", start, end};
    };
    const struct {
        std::string name;
        std::vector<MediaSession> sessions;
        Date now;
        double expected;
    } cases[] = {
        {"overlaps count once",
         {microphone(afterTen(10), afterTen(40)), microphone(afterTen(30), afterTen(50))},
         afterTen(120),
         40},
        {"a session inside another",
         {microphone(afterTen(0), afterTen(50)), microphone(afterTen(10), afterTen(30))},
         afterTen(120),
         50},
        {"clipped to the minute",
         {microphone(afterTen(-30), afterTen(15)), microphone(afterTen(45), afterTen(90))},
         afterTen(120),
         30},
        {"other streams do not count",
         {output(afterTen(0), afterTen(60)), microphone(afterTen(20), afterTen(30))},
         afterTen(120),
         10},
        {"outside the minute",
         {microphone(afterTen(-30), afterTen(0)), microphone(afterTen(60), afterTen(90))},
         afterTen(120),
         0},
        {"an open session before now", {microphone(afterTen(50), nullopt)}, afterTen(55), 5},
        {"an open session with now before its start",
         {microphone(afterTen(50), nullopt)},
         afterTen(40),
         0},
        {"an end before the start", {microphone(afterTen(40), afterTen(20))}, afterTen(120), 0},
        {"fractions", {microphone(afterTen(10.25), afterTen(10.75))}, afterTen(120), 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(
            MediaCoverage::seconds(MediaStream::audioInput, tenOClockMinute, c.sessions, c.now),
            c.expected);
        const std::vector<MediaSession> reversed(c.sessions.rbegin(), c.sessions.rend());
        EXPECT_EQ(
            MediaCoverage::seconds(MediaStream::audioInput, tenOClockMinute, reversed, c.now),
            MediaCoverage::seconds(MediaStream::audioInput, tenOClockMinute, c.sessions, c.now));
    }
}

} // namespace
} // namespace larkvale
