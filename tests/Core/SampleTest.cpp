#include "Core/Sample.h"

#include "Core/JSONCoding.h"
#include "FixtureLines.h"

#include <gtest/gtest.h>
#include <vector>

namespace larkvale {
namespace {

using testing::fixtureDeviceId;

TEST(Sample, FixtureLinesAreWrittenByteForByteAndReadBack) {
    Sample busy(dateFromUnixSeconds(1717243500), "Europe/Berlin", fixtureDeviceId, "Numbers",
                FocusedRole::text);
    busy.keyPresses = 212;
    busy.modifierPresses = 17;
    busy.clicks = 11;
    busy.drags = 2;
    busy.scrollTicks = 38;
    busy.mouseDistance = 1834.25;
    busy.pasteboardChanges = 1;
    busy.inputActiveSeconds = 41;
    busy.keyPressSeconds = 30;
    busy.pointerSeconds = 9;
    busy.scrollSeconds = 4;
    busy.focusSwitches = 1;
    busy.switchSeconds = 5;
    busy.charactersAdded = 164;
    busy.focusedAppOutputSeconds = 30;
    busy.microphoneSeconds = 12;
    // An empty application name is no application: the line has no "focusedApp".
    Sample idle(dateFromUnixSeconds(1717243800), "Europe/Berlin", "", "");
    idle.idleMinutes = 4;
    EXPECT_EQ(idle.focusedApp, std::nullopt);
    const std::vector<Sample> samples = {busy, idle};

    const auto lines = testing::fixture("sample.jsonl");
    EXPECT_EQ(testing::jsonLines(samples), lines);
    EXPECT_EQ(testing::decodeLines<Sample>(lines), samples);
}

TEST(Sample, ReadingDefaultsEverythingButTheMinuteStart) {
    const auto sample = JSONCoding::decode<Sample>(
        std::string_view(R"({"minuteStart":"2024-06-01T12:05:00Z"})"), {"Asia/Tokyo"});
    EXPECT_EQ(sample, Sample(dateFromUnixSeconds(1717243500), "Asia/Tokyo", ""))
        << "the zone where it is read";
    EXPECT_EQ(sample.focusedRole, FocusedRole::none);
    EXPECT_EQ(sample.id(), dateFromUnixSeconds(1717243500));

    const char* rejected[] = {
        R"({"timezone":"UTC"})",
        R"({"minuteStart":"2024-06-01T12:05:00Z","focusedRole":"button"})",
        R"({"minuteStart":"2024-06-01T12:05:00Z","idleMinutes":"4"})",
        R"({"minuteStart":"2024-06-01T12:05:00Z","focusedApp":["Numbers"]})",
        R"({"minuteStart":"2024-06-01T12:05:00.25Z"})",
    };
    for (const char* line : rejected) {
        EXPECT_THROW(JSONCoding::decode<Sample>(std::string_view(line)), Json::DecodingError)
            << line;
    }
}

} // namespace
} // namespace larkvale
