#include "Core/SessionMinute.h"

#include "Core/JSONCoding.h"
#include "FixtureLines.h"
#include "Support/NumericLimits.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <vector>

namespace larkvale {
namespace {

using Support::int64Max;
using Support::int64Min;

const Uuid sessionId = *Uuid::parse("3F2504E0-4F89-41D3-9A0C-0305E82C3301");
const Uuid blockedSessionId = *Uuid::parse("7C9E6679-7425-40DE-944B-E07FC1F90AE7");
using testing::fixtureDeviceId;

// The first row of session-minute.jsonl.
SessionMinute busyMinute() {
    SessionMinute row(sessionId, dateFromUnixSeconds(1717243500), "Europe/Berlin", fixtureDeviceId);
    row.interactionSampleCount = 60;
    row.samplesWithInput = 41;
    row.samplesWithKeyPresses = 30;
    row.samplesWithPointerActions = 9;
    row.samplesWithScrollTicks = 4;
    row.keyPresses = 212;
    row.modifierPresses = 17;
    row.clicks = 11;
    row.drags = 2;
    row.scrollTicks = 38;
    row.mouseDistance = 1834.25;
    row.pasteboardChanges = 1;
    row.focusSampleCount = 12;
    row.samplesWithTextFocus = 8;
    row.samplesWithContentFocus = 3;
    row.samplesWithControlFocus = 1;
    row.charactersAdded = 164;
    row.mediaSampleCount = 4;
    row.samplesWithForegroundAudio = 2;
    row.samplesWithForegroundVideo = 0;
    return row;
}

SessionMinute focusRow(std::int64_t text, std::int64_t content, std::int64_t control,
                       std::int64_t focusSampleCount) {
    SessionMinute row(sessionId, dateFromUnixSeconds(0), "UTC", "");
    row.samplesWithTextFocus = text;
    row.samplesWithContentFocus = content;
    row.samplesWithControlFocus = control;
    row.focusSampleCount = focusSampleCount;
    return row;
}

TEST(SessionMinute, FixtureLinesAreWrittenByteForByteAndReadBack) {
    SessionMinute blocked(blockedSessionId, dateFromUnixSeconds(1717243800), "Europe/Berlin",
                          fixtureDeviceId);
    blocked.interactionSampleCount = 60;
    blocked.focusSampleCount = 12;
    blocked.mediaSampleCount = 4;
    const std::vector<SessionMinute> rows = {busyMinute(), blocked};

    const auto lines = testing::fixture("session-minute.jsonl");
    EXPECT_EQ(testing::jsonLines(rows), lines);
    EXPECT_EQ(testing::decodeLines<SessionMinute>(lines), rows);
}

TEST(SessionMinute, ALineWithOnlyTheIdentityReadsDefaultsAndWritesAllKeysAgain) {
    const JSONCoding::DecodingContext readInTokyo{"Asia/Tokyo"};
    const auto row = JSONCoding::decode<SessionMinute>(
        std::string_view(R"({"sessionIdentifier":"3f2504e0-4f89-41d3-9a0c-0305e82c3301",)"
                         R"("minuteStart":"2024-06-01T14:05:00+02:00","unknown":[true]})"),
        readInTokyo);
    SessionMinute expected(sessionId, dateFromUnixSeconds(1717243500), "Asia/Tokyo", "");
    EXPECT_EQ(row, expected) << "the zone where it is read";
    const auto written = Json::parse(JSONCoding::encode(row));
    EXPECT_EQ(Json::object(written).size(), 24u);

    // Null reads like missing.
    const auto nulls = JSONCoding::decode<SessionMinute>(
        std::string_view(R"({"sessionIdentifier":"3F2504E0-4F89-41D3-9A0C-0305E82C3301",)"
                         R"("minuteStart":"2024-06-01T12:05:00Z","timezone":null,)"
                         R"("deviceIdentifier":null,"clicks":null,"mouseDistance":null})"),
        readInTokyo);
    EXPECT_EQ(nulls, expected);

    // A reader that names no zone leaves it empty; nothing is read from the process.
    const auto unknown = JSONCoding::decode<SessionMinute>(
        std::string_view(R"({"sessionIdentifier":"3F2504E0-4F89-41D3-9A0C-0305E82C3301",)"
                         R"("minuteStart":"2024-06-01T12:05:00Z"})"));
    EXPECT_EQ(unknown.timezone, "");
}

TEST(SessionMinute, CountsWrittenWithAFractionOrExponentReadAsIntegers) {
    // As the platform decoder the row format comes from reads them.
    const auto row = JSONCoding::decode<SessionMinute>(
        std::string_view(R"({"sessionIdentifier":"3F2504E0-4F89-41D3-9A0C-0305E82C3301",)"
                         R"("minuteStart":"2024-06-01T12:05:00Z","keyPresses":5.0,)"
                         R"("clicks":1e2,"drags":-0,"scrollTicks":2.5E1})"));
    EXPECT_EQ(row.keyPresses, 5);
    EXPECT_EQ(row.clicks, 100);
    EXPECT_EQ(row.drags, 0);
    EXPECT_EQ(row.scrollTicks, 25);
    EXPECT_THROW(JSONCoding::decode<SessionMinute>(std::string_view(
                     R"({"sessionIdentifier":"3F2504E0-4F89-41D3-9A0C-0305E82C3301",)"
                     R"("minuteStart":"2024-06-01T12:05:00Z","keyPresses":5.5})")),
                 Json::DecodingError);
}

TEST(SessionMinute, ReadingRejectsMissingIdentityAndValuesOfTheWrongKind) {
    const std::string identity = R"("sessionIdentifier":"3F2504E0-4F89-41D3-9A0C-0305E82C3301",)"
                                 R"("minuteStart":"2024-06-01T12:05:00Z")";
    const std::string rejected[] = {
        R"({"minuteStart":"2024-06-01T12:05:00Z"})",
        R"({"sessionIdentifier":"3F2504E0-4F89-41D3-9A0C-0305E82C3301"})",
        R"({"sessionIdentifier":"3F2504E0","minuteStart":"2024-06-01T12:05:00Z"})",
        R"({"sessionIdentifier":"3F2504E0-4F89-41D3-9A0C-0305E82C3301",)"
        R"("minuteStart":"2024-06-01T12:05:00.000Z"})",
        "{" + identity + R"(,"clicks":"3"})",
        "{" + identity + R"(,"clicks":1.5})",
        "{" + identity + R"(,"clicks":9223372036854775808})",
        "{" + identity + R"(,"charactersAdded":-10000000000000000000})",
        "{" + identity + R"(,"mouseDistance":"far"})",
        "{" + identity + R"(,"timezone":7})",
        "{" + identity + R"(,"deviceIdentifier":false})",
    };
    for (const auto& line : rejected) {
        EXPECT_THROW(JSONCoding::decode<SessionMinute>(std::string_view(line)), Json::DecodingError)
            << line;
    }
    // The 64-bit limits themselves are counts like any other.
    const auto limits = JSONCoding::decode<SessionMinute>(std::string_view(
        "{" + identity +
        R"(,"clicks":9223372036854775807,"charactersAdded":-9223372036854775808})"));
    EXPECT_EQ(limits.clicks, int64Max);
    EXPECT_EQ(limits.charactersAdded, int64Min);
}

TEST(SessionMinute, NonFiniteMouseDistanceFailsTheEncoding) {
    for (const double distance : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        auto row = busyMinute();
        row.mouseDistance = distance;
        EXPECT_THROW(JSONCoding::encode(row), JsonEncodingError);
    }
}

TEST(SessionMinute, DominantRoleBreaksTiesTowardsTheEarlierRole) {
    const struct {
        std::int64_t text, content, control, focusSampleCount;
        FocusedRole expected;
    } cases[] = {
        {3, 3, 0, 12, FocusedRole::none}, // none counts 6
        {3, 3, 0, 6, FocusedRole::text},  // a tie keeps text
        {2, 3, 3, 8, FocusedRole::content},
        {2, 3, 4, 9, FocusedRole::control},
        {4, 0, 0, 8, FocusedRole::text}, // text ties none
        {0, 0, 0, 0, FocusedRole::none},
        {0, 0, 0, 5, FocusedRole::none},
        {-2, -1, -3, -6, FocusedRole::none}, // nothing above zero
        {0, 2, 0, 1, FocusedRole::content},  // none negative on a damaged row
        // Damaged rows at the 64-bit limits must not overflow.
        {int64Max, int64Max, int64Max, int64Min, FocusedRole::text},
        {int64Min, int64Min, 0, int64Max, FocusedRole::none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(focusRow(c.text, c.content, c.control, c.focusSampleCount).dominantRole(),
                  c.expected)
            << c.text << " " << c.content << " " << c.control << " " << c.focusSampleCount;
    }
}

TEST(SessionMinute, ClearingZeroesExactlyTheMetricsCounters) {
    auto row = busyMinute();
    row.samplesWithForegroundVideo = 1; // every counter nonzero

    using enum ContextMetric;
    using M = SessionMinute;
    const struct {
        ContextMetric metric;
        std::vector<std::int64_t SessionMinute::*> zeroed;
        bool zeroesDistance;
    } cases[] = {
        {keyPresses, {&M::keyPresses, &M::samplesWithKeyPresses}, false},
        {modifierPresses, {&M::modifierPresses}, false},
        {clicks, {&M::clicks, &M::samplesWithPointerActions}, false},
        {drags, {&M::drags, &M::samplesWithPointerActions}, false},
        {scrollTicks, {&M::scrollTicks, &M::samplesWithScrollTicks}, false},
        {mouseDistance, {}, true},
        {pasteboardChanges, {&M::pasteboardChanges}, false},
        {inputActivity, {}, false},
        {focusedRole,
         {&M::samplesWithTextFocus, &M::samplesWithContentFocus, &M::samplesWithControlFocus},
         false},
        {charactersAdded, {&M::charactersAdded}, false},
        {foregroundAudio, {&M::samplesWithForegroundAudio}, false},
        {foregroundVideo, {&M::samplesWithForegroundVideo}, false},
    };
    for (const auto& c : cases) {
        auto expected = row;
        for (const auto counter : c.zeroed) {
            expected.*counter = 0;
        }
        if (c.zeroesDistance) {
            expected.mouseDistance = 0;
        }
        EXPECT_EQ(row.clearing({c.metric}), expected) << rawValue(c.metric);
    }

    const auto withoutRoles = row.clearing(std::set{ContextMetric::focusedRole});
    EXPECT_EQ(withoutRoles.focusSampleCount, 12);
    EXPECT_EQ(withoutRoles.samplesWithTextFocus + withoutRoles.samplesWithContentFocus +
                  withoutRoles.samplesWithControlFocus,
              0);
    EXPECT_EQ(row.dominantRole(), FocusedRole::text);
    EXPECT_EQ(withoutRoles.dominantRole(), FocusedRole::none);

    // Everything that can be switched off: only the sample counts and the seconds with
    // input are left.
    const auto all = allCases<ContextMetric>();
    auto survivors = SessionMinute(sessionId, row.minuteStart, row.timezone, fixtureDeviceId);
    survivors.interactionSampleCount = 60;
    survivors.samplesWithInput = 41;
    survivors.focusSampleCount = 12;
    survivors.mediaSampleCount = 4;
    EXPECT_EQ(row.clearing(all), survivors);
}

TEST(SessionMinute, CountsOnlyKeepsTheIdentityAndTheThreeSampleCounts) {
    const auto counts = busyMinute().countsOnly();
    SessionMinute expected(sessionId, dateFromUnixSeconds(1717243500), "Europe/Berlin",
                           fixtureDeviceId);
    expected.interactionSampleCount = 60;
    expected.focusSampleCount = 12;
    expected.mediaSampleCount = 4;
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(counts.dominantRole(), FocusedRole::none);
    EXPECT_FALSE(counts.hasInput());
    EXPECT_EQ(counts.inputShare(), 0.0);
}

TEST(SessionMinute, AddingSumsCountersUnderTheReceiversIdentityAndSaturates) {
    const auto row = busyMinute();
    SessionMinute other(blockedSessionId, dateFromUnixSeconds(0), "Asia/Tokyo", "other");
    other.keyPresses = int64Max;
    other.charactersAdded = 36;
    other.modifierPresses = int64Min;
    other.mouseDistance = 0.75;
    other.mediaSampleCount = 1;

    const auto sum = row.adding(other);
    auto expected = row;
    expected.keyPresses = int64Max;
    expected.charactersAdded = 200;
    expected.modifierPresses = int64Min + 17;
    expected.mouseDistance = 1835;
    expected.mediaSampleCount = 5;
    EXPECT_EQ(sum, expected);

    auto negative = other;
    negative.modifierPresses = int64Min;
    EXPECT_EQ(negative.adding(negative).modifierPresses, int64Min);
}

TEST(SessionMinute, SharesAndObservedSecondsGuardTheirDenominators) {
    auto row = busyMinute();
    EXPECT_EQ(row.minuteEnd(), dateFromUnixSeconds(1717243560));
    EXPECT_DOUBLE_EQ(row.inputShare(), 41.0 / 60.0);
    EXPECT_DOUBLE_EQ(row.textFocusShare(), 8.0 / 12.0);
    EXPECT_DOUBLE_EQ(row.foregroundAudioShare(), 0.5);
    EXPECT_EQ(row.foregroundVideoShare(), 0.0);

    row.interactionSampleCount = 75;
    EXPECT_EQ(row.observedSeconds(), 60);
    row.interactionSampleCount = -1;
    row.focusSampleCount = 0;
    row.mediaSampleCount = -4;
    EXPECT_EQ(row.inputShare(), 0.0);
    EXPECT_EQ(row.textFocusShare(), 0.0);
    EXPECT_EQ(row.foregroundAudioShare(), 0.0);
}

TEST(ContextMetric, EveryMetricButInputActivityCanBeSwitchedOff) {
    for (const auto metric : allCases<ContextMetric>()) {
        EXPECT_EQ(canBeDisabled(metric), metric != ContextMetric::inputActivity)
            << rawValue(metric);
        EXPECT_EQ(requiresAccessibility(metric),
                  metric == ContextMetric::focusedRole || metric == ContextMetric::charactersAdded);
        EXPECT_EQ(fromRawValue<ContextMetric>(id(metric)), metric);
    }
    EXPECT_EQ(displayName(ContextMetric::pasteboardChanges), "Clipboard changes");
    EXPECT_EQ(displayName(ContextMetric::inputActivity), "Seconds with any input");
    EXPECT_EQ(fromRawValue<FocusedRole>("control"), FocusedRole::control);
    EXPECT_EQ(fromRawValue<FocusedRole>("button"), std::nullopt);
}

} // namespace
} // namespace larkvale
