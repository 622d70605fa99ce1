#include "Core/DerivedMinute.h"

#include "Core/JSONCoding.h"
#include "FixtureLines.h"
#include "Platform/Iso8601.h"

#include <boost/json/serialize.hpp>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace larkvale {
namespace {

using testing::fixture;

Date minuteAt(const char* isoMinute) {
    return Iso8601::parse(isoMinute).value();
}

DerivedMinute emptyMinute(const char* start, Mode mode, Purpose purpose) {
    return {minuteAt(start),    mode, 0, purpose, std::nullopt, 0, MinuteSignals::none,
            MinuteMeters::none, 14};
}

const DerivedMinute fullMinute{minuteAt("2024-03-10T09:41:00Z"),
                               Mode::typing,
                               0.75,
                               Purpose::build,
                               "Visual Studio Code",
                               142,
                               {0.5, 0.8, 0.25},
                               {0.62, 0.7, 0.4, 0.15},
                               14};

TEST(DerivedMinute, WritesAndReadsTheFixtureBytes) {
    const auto minimal = emptyMinute("2024-03-10T09:42:00Z", Mode::idle, Purpose::unknown);
    const std::pair<const char*, DerivedMinute> cases[] = {
        {"derived-minute.json", fullMinute},
        {"derived-minute-minimal.json", minimal},
    };
    for (const auto& [name, minute] : cases) {
        const auto bytes = fixture(name);
        EXPECT_EQ(JSONCoding::encode(minute), bytes) << name;
        EXPECT_EQ(JSONCoding::decode<DerivedMinute>(std::string_view(bytes)), minute) << name;
    }
}

TEST(DerivedMinute, DayArrayWritesAndReadsTheFixtureBytes) {
    const std::vector<DerivedMinute> day = {
        {minuteAt("2024-03-10T09:40:00Z"),
         Mode::navigating,
         0.2,
         Purpose::browse,
         "Firefox",
         0,
         {std::nullopt, 0, 0.6},
         {0.1, 0.3, 0.05, 0.45},
         14},
        {minuteAt("2024-03-10T09:41:00Z"),
         Mode::talking,
         0,
         Purpose::meet,
         "Zoom",
         0,
         MinuteSignals::none,
         {0, 0.5, 0, std::nullopt},
         14},
        emptyMinute("2024-03-10T09:42:00Z", Mode::absent, Purpose::unknown),
    };
    const auto bytes = fixture("derived-day.json");
    EXPECT_EQ(JSONCoding::encodeArray<DerivedMinute>(day), bytes);
    EXPECT_EQ(JSONCoding::decodeArray<DerivedMinute>(bytes), day);
}

TEST(DerivedMinute, MissingOptionalKeysReadAsDefaultsAndAreWrittenBackInFull) {
    const auto minute = JSONCoding::decode<DerivedMinute>(
        std::string_view(R"({"minuteStart":"2024-03-10T09:42:00Z","mode":"idle","intensity":0,)"
                         R"("purpose":"unknown","algorithmVersion":14})"));
    EXPECT_EQ(minute, emptyMinute("2024-03-10T09:42:00Z", Mode::idle, Purpose::unknown));
    EXPECT_EQ(JSONCoding::encode(minute), fixture("derived-minute-minimal.json"));

    // Null reads as missing, an empty app as none, and unknown keys are ignored.
    const auto withNulls = JSONCoding::decode<DerivedMinute>(std::string_view(
        R"({"minuteStart":"2024-03-10T09:42:00Z","mode":"idle","intensity":0,)"
        R"("purpose":"unknown","algorithmVersion":14,"focusedApp":"","signals":null,)"
        R"("meters":null,"charactersAdded":null,"isBlocked":true})"));
    EXPECT_EQ(withNulls, minute);
}

TEST(DerivedMinute, RequiredKeysMissingOrAnyValueMalformedFailsTheRecord) {
    using Change = std::function<void(boost::json::object&)>;
    const auto remove = [](const char* key) { return [key](auto& o) { o.erase(key); }; };
    const auto set = [](const char* key, boost::json::value value) {
        return [key, value](auto& o) { o[key] = value; };
    };
    const auto setIn = [](const char* outer, const char* key, boost::json::value value) {
        return [outer, key, value](auto& o) { o[outer].as_object()[key] = value; };
    };
    const auto removeIn = [](const char* outer, const char* key) {
        return [outer, key](auto& o) { o[outer].as_object().erase(key); };
    };
    const std::pair<const char*, Change> cases[] = {
        {"no minuteStart", remove("minuteStart")},
        {"no mode", remove("mode")},
        {"no intensity", remove("intensity")},
        {"no purpose", remove("purpose")},
        {"no algorithmVersion", remove("algorithmVersion")},
        {"null intensity", set("intensity", nullptr)},
        {"unknown mode", set("mode", "Typing")},
        {"unknown purpose", set("purpose", "coding")},
        {"date without zone", set("minuteStart", "2024-03-10T09:41:00")},
        {"date with a fraction", set("minuteStart", "2024-03-10T09:41:00.5Z")},
        {"intensity as text", set("intensity", "0.75")},
        {"focusedApp a number", set("focusedApp", 5)},
        {"charactersAdded fractional", set("charactersAdded", 1.5)},
        {"charactersAdded beyond 64 bits", set("charactersAdded", 1e20)},
        {"algorithmVersion as text", set("algorithmVersion", "14")},
        {"signals an array", set("signals", boost::json::array{})},
        {"meters text", set("meters", "high")},
        {"meters without productivity", removeIn("meters", "productivity")},
        {"signals without efficiencyRelevance", removeIn("signals", "efficiencyRelevance")},
        {"efficiency as text", setIn("signals", "efficiency", "0.5")},
        {"chaos as bool", setIn("meters", "chaos", true)},
    };
    const auto valid = Json::parse(fixture("derived-minute.json")).as_object();
    ASSERT_NO_THROW(DerivedMinute::decode(valid));
    for (const auto& [what, change] : cases) {
        auto object = valid;
        change(object);
        EXPECT_THROW(DerivedMinute::decode(object), Json::DecodingError)
            << what << ": " << boost::json::serialize(object);
    }
}

// Every whole text is read first by the quick reader, which takes only the writer's own form,
// and otherwise by the document reader. Whichever takes it, the result must be the same.
TEST(DerivedMinute, DayTextsReadAlikeWhicheverReaderTakesThem) {
    const auto documentRead = [](const std::string& text) {
        std::vector<DerivedMinute> minutes;
        const auto parsed = Json::parse(text);
        for (const auto& element : Json::array(parsed)) {
            minutes.push_back(DerivedMinute::decode(Json::object(element)));
        }
        return minutes;
    };
    const auto replaced = [](std::string text, std::string_view from, std::string_view to) {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    auto edge = fullMinute;
    edge.focusedApp = "Caf\xC3\xA9 \xE2\x98\x95 with a name longer than any short string";
    edge.charactersAdded = -7;
    const std::vector<DerivedMinute> written = {
        fullMinute,
        edge,
        fullMinute.with(MinuteSignals{-0.0, 5e-324, 1e300}, MinuteMeters{3, 0.1, 1e-7, -0.0}),
        emptyMinute("2024-03-10T09:42:00Z", Mode::absent, Purpose::unknown),
    };
    const std::string day = JSONCoding::encodeArray<DerivedMinute>(written);
    const std::string one = fixture("derived-minute.json");
    const auto withIntensity = [&](std::string_view number) {
        return "[" + replaced(one, "\"intensity\":0.75", "\"intensity\":" + std::string(number)) +
               "]";
    };

    struct Case {
        std::string what;
        std::string text;
        bool quick; // the quick reader takes it
    };
    const std::vector<Case> cases = {
        {"as written", day, true},
        {"empty day", "[]", true},
        {"spaced out",
         " [ " + replaced(replaced(one, ",\"mode\"", " ,\n\t\"mode\" "), ":", " : ") + " ] \n",
         true},
        {"integer intensity", withIntensity("1"), true},
        {"exponent", withIntensity("-1.5E+3"), true},
        {"integer beyond 64 bits", withIntensity("123456789012345678901234"), true},
        {"smallest normal", withIntensity("2.2250738585072014e-308"), true},
        {"keys in another order",
         "[" +
             replaced(replaced(one, "\"mode\":\"typing\",", ""), "\"purpose\":\"build\"",
                      "\"purpose\":\"build\",\"mode\":\"typing\"") +
             "]",
         false},
        {"escaped slash", "[" + replaced(one, "Visual Studio Code", "Visual\\/Code") + "]", false},
        {"escaped letter", "[" + replaced(one, "Visual Studio Code", "Caf\\u00e9") + "]", false},
        {"null app", "[" + replaced(one, "\"Visual Studio Code\"", "null") + "]", false},
        {"unknown key",
         "[" + replaced(one, "{\"minuteStart\"", "{\"isBlocked\":true,\"minuteStart\"") + "]",
         false},
        {"characters as a whole double", "[" + replaced(one, "142", "142.0") + "]", false},
        {"characters in 19 digits", "[" + replaced(one, "142", "1234567890123456789") + "]", false},
        {"no signals",
         "[" +
             replaced(one,
                      "\"signals\":{\"efficiency\":0.5,\"efficiencyRelevance\":0.8,"
                      "\"distractedness\":0.25},",
                      "") +
             "]",
         false},
        // Texts neither reader takes.
        {"invalid UTF-8", "[" + replaced(one, "Visual", "Vis\xC3ual") + "]", false},
        {"control character", "[" + replaced(one, "Visual", "Vis\x01ual") + "]", false},
        {"trailing text", day + "x", false},
        {"leading zero", withIntensity("01"), false},
        {"bare point", withIntensity("1."), false},
        {"no integer part", withIntensity(".5"), false},
        {"no exponent digits", withIntensity("1e"), false},
        {"hexadecimal", withIntensity("0x10"), false},
        {"infinity", withIntensity("Infinity"), false},
        {"beyond the double range", withIntensity("1e400"), false},
        {"fraction in the date", "[" + replaced(one, "09:41:00Z", "09:41:00.5Z") + "]", false},
    };
    for (const auto& [what, text, quick] : cases) {
        EXPECT_EQ(JSONCoding::scanWholeArray<DerivedMinute>(text).has_value(), quick) << what;
        std::optional<std::vector<DerivedMinute>> expected;
        try {
            expected = documentRead(text);
        } catch (const Json::DecodingError&) {
        }
        if (expected) {
            EXPECT_EQ(JSONCoding::decodeArray<DerivedMinute>(text), *expected) << what;
        } else {
            EXPECT_THROW(JSONCoding::decodeArray<DerivedMinute>(text), Json::DecodingError) << what;
        }
    }
    EXPECT_EQ(JSONCoding::decodeArray<DerivedMinute>(day), written);
}

TEST(DerivedMinute, NonFiniteNumbersFailTheEncodingInsteadOfWritingAnUnreadableRecord) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    auto badIntensity = fullMinute;
    badIntensity.intensity = nan;
    const DerivedMinute cases[] = {
        badIntensity,
        fullMinute.with(MinuteSignals{inf, 1, std::nullopt}, std::nullopt),
        fullMinute.with(MinuteSignals{std::nullopt, 0, nan}, std::nullopt),
        fullMinute.with(std::nullopt, MinuteMeters{0, 0, 0, -inf}),
        fullMinute.with(std::nullopt, MinuteMeters{0, nan, 0, std::nullopt}),
    };
    for (const auto& minute : cases) {
        EXPECT_THROW(JSONCoding::encode(minute), JsonEncodingError);
    }
    const std::vector<DerivedMinute> day = {fullMinute, cases[0]};
    EXPECT_THROW(JSONCoding::encodeArray<DerivedMinute>(day), JsonEncodingError);
}

TEST(DerivedMinute, FocusedAppIsValidTextAndEmptyMeansNone) {
    const auto named = [](std::optional<std::string> app) {
        return DerivedMinute(minuteAt("2024-03-10T09:41:00Z"), Mode::typing, 1, Purpose::write,
                             std::move(app), 0, MinuteSignals::none, MinuteMeters::none, 14);
    };
    EXPECT_EQ(named("").focusedApp, std::nullopt);
    EXPECT_EQ(named(std::nullopt).focusedApp, std::nullopt);
    EXPECT_EQ(named(" ").focusedApp, std::optional<std::string>(" "));
    EXPECT_EQ(named("Caf\xC3").focusedApp, std::optional<std::string>("Caf\xEF\xBF\xBD"));
    EXPECT_EQ(JSONCoding::encode(named("")).find("focusedApp"), std::string::npos);
}

TEST(DerivedMinute, WithReplacesOnlyTheGivenParts) {
    const MinuteSignals signals{0.9, 1, std::nullopt};
    const MinuteMeters meters{0.1, 0.2, 0.3, std::nullopt};
    EXPECT_EQ(fullMinute.with(std::nullopt, std::nullopt), fullMinute);

    const auto newSignals = fullMinute.with(signals, std::nullopt);
    EXPECT_EQ(newSignals.signals, signals);
    EXPECT_EQ(newSignals.meters, fullMinute.meters);

    const auto newMeters = fullMinute.with(std::nullopt, meters);
    EXPECT_EQ(newMeters.signals, fullMinute.signals);
    EXPECT_EQ(newMeters.meters, meters);
    EXPECT_EQ(newMeters.minuteStart, fullMinute.minuteStart);
    EXPECT_EQ(newMeters.focusedApp, fullMinute.focusedApp);

    // Equality looks at every field, optional doubles included.
    EXPECT_NE(fullMinute.with(MinuteSignals{std::nullopt, 0.8, 0.25}, std::nullopt), fullMinute);
    EXPECT_NE(fullMinute.with(std::nullopt, MinuteMeters{0.62, 0.7, 0.4, 0}), fullMinute);
}

} // namespace
} // namespace larkvale
