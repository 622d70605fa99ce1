#include "Platform/Iso8601.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

namespace larkvale {

TEST(Iso8601, FormatWritesUtcFlooredToTheSecond) {
    const struct {
        double unixSeconds;
        const char* expected;
    } cases[] = {
        {0, "1970-01-01T00:00:00Z"},
        {1700000000.999, "2023-11-14T22:13:20Z"},
        {1709164800, "2024-02-29T00:00:00Z"},
        {-0.5, "1969-12-31T23:59:59Z"},
        {-1, "1969-12-31T23:59:59Z"},
        {-86400.25, "1969-12-30T23:59:59Z"},
        {-5000000000.75, "1811-07-23T15:06:39Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Iso8601::format(dateFromUnixSeconds(c.unixSeconds)), c.expected) << c.unixSeconds;
    }
}

TEST(Iso8601, FormatWithOffsetWritesLocalTimeThatNamesTheSameInstant) {
    const struct {
        double unixSeconds;
        double offset;
        const char* expected;
    } cases[] = {
        {0, 3600, "1970-01-01T01:00:00+01:00"},
        {0, -19800, "1969-12-31T18:30:00-05:30"},
        {1700000000.7, 19800, "2023-11-15T03:43:20+05:30"},
        {1700000000.7, 0, "2023-11-14T22:13:20Z"},
        {-0.5, 3600, "1970-01-01T00:59:59+01:00"},
        // Old local mean times have second offsets; the minute is what the text can carry.
        {0, 561, "1970-01-01T00:09:00+00:09"},
        {0, 3570, "1970-01-01T01:00:00+01:00"},
        {0, -3570, "1969-12-31T23:00:00-01:00"},
        // No zone is a day or more ahead; the largest offset the text can carry stands in.
        {0, 90000, "1970-01-01T23:59:00+23:59"},
        {0, std::numeric_limits<double>::quiet_NaN(), "1970-01-01T00:00:00Z"},
    };
    for (const auto& c : cases) {
        const Date date = dateFromUnixSeconds(c.unixSeconds);
        const std::string text = Iso8601::format(date, Seconds(c.offset));
        EXPECT_EQ(text, c.expected);
        const auto instant = Iso8601::parse(text);
        ASSERT_TRUE(instant.has_value()) << text;
        EXPECT_EQ(*instant, std::chrono::floor<std::chrono::seconds>(date)) << text;
    }
}

TEST(Iso8601, ParseReadsTheInstantTheZoneNames) {
    const struct {
        const char* text;
        double unixSeconds;
    } cases[] = {
        {"1970-01-01T00:00:00Z", 0},
        {"1969-12-31T23:59:59Z", -1},
        {"2024-01-01T10:00:00+01:00", 1704099600},
        {"2024-01-01T10:00:00-05:30", 1704123000},
        {"2024-01-01T00:30:00+01:00", 1704065400},
        {"2024-01-01T00:00:00-00:00", 1704067200},
        {"2024-02-29T00:00:00Z", 1709164800},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Iso8601::parse(c.text), dateFromUnixSeconds(c.unixSeconds)) << c.text;
    }
}

TEST(Iso8601, EveryYearFourDigitsCanNameReadsBackAndNothingBeyond) {
    const struct {
        const char* text;
        double unixSeconds;
    } cases[] = {
        {"0000-01-01T00:00:00Z", -62167219200},      {"0987-06-01T12:00:00Z", -31007361600},
        {"1677-09-21T00:12:43Z", -9223372037},       {"2262-04-11T23:47:17Z", 9223372037},
        {"9999-12-31T23:59:59Z", 253402300799},      {"0000-01-01T00:30:00-01:00", -62167213800},
        {"9999-12-31T23:30:00+01:00", 253402295400},
    };
    for (const auto& c : cases) {
        const Date date = dateFromUnixSeconds(c.unixSeconds);
        EXPECT_EQ(Iso8601::parse(c.text), date) << c.text;
        EXPECT_TRUE(Iso8601::isRepresentable(date)) << c.text;
        EXPECT_EQ(Iso8601::parse(Iso8601::format(date)), date) << c.text;
    }
    EXPECT_EQ(Iso8601::earliest(), dateFromUnixSeconds(-62167219200));
    EXPECT_EQ(Iso8601::latest(), dateFromUnixSeconds(253402300799));

    // An offset carries the instant past either end; format then writes the end it passed.
    for (const char* text : {"0000-01-01T00:30:00+01:00", "9999-12-31T23:30:00-01:00"}) {
        EXPECT_EQ(Iso8601::parse(text), std::nullopt) << text;
    }
    const Date beforeYearZero = Iso8601::earliest() - std::chrono::seconds(1);
    const Date afterYear9999 = Iso8601::latest() + std::chrono::seconds(1);
    EXPECT_FALSE(Iso8601::isRepresentable(beforeYearZero));
    EXPECT_FALSE(Iso8601::isRepresentable(afterYear9999));
    EXPECT_TRUE(Iso8601::isRepresentable(afterYear9999 - std::chrono::microseconds(1)));
    EXPECT_EQ(Iso8601::format(Date::min()), "0000-01-01T00:00:00Z");
    EXPECT_EQ(Iso8601::format(Date::max()), "9999-12-31T23:59:59Z");
    EXPECT_EQ(Iso8601::format(Iso8601::latest(), Seconds(3600)), "9999-12-31T23:59:59+01:00");
}

TEST(Iso8601, ParseRejectsAnythingElse) {
    for (const char* text : {
             "",
             "2024-01-01T10:00:00.5Z",
             "2024-01-01t10:00:00Z",
             "2024-01-01T10:00:00z",
             "2024-01-01T10:00:00",
             "2024-01-01 10:00:00Z",
             "2024-13-01T10:00:00Z",
             "2024-00-01T10:00:00Z",
             "2024-02-30T10:00:00Z",
             "2023-02-29T10:00:00Z",
             "2024-01-00T10:00:00Z",
             "2024-01-01T24:00:00Z",
             "2024-01-01T10:60:00Z",
             "2024-01-01T10:00:60Z",
             "2024-01-01T10:00:00Zx",
             "2024-01-01T10:00:00+01:00 ",
             " 2024-01-01T10:00:00Z",
             "2024-01-01T10:00:00+0100",
             "2024-01-01T10:00:00+1:00",
             "2024-01-01T10:00:00+24:00",
             "2024-01-01T10:00:00+01:60",
             "2024-1-01T10:00:00Z",
             "+024-01-01T10:00:00Z",
             "2024-01-01T10:00:0aZ",
             "2024-01-01T1::00:00Z",
             "2024-01-01T10:00:00+01x00",
             "-001-01-01T00:00:00Z",
             "10000-01-01T00:00:00Z",
         }) {
        EXPECT_EQ(Iso8601::parse(text), std::nullopt) << text;
    }
}

} // namespace larkvale
