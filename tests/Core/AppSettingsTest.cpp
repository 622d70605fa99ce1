#include "Core/AppSettings.h"

#include "Core/JSONCoding.h"
#include "FixtureLines.h"

#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>
#include <limits>

namespace larkvale {
namespace {

using testing::fixtureDate;

// The settings of fixtures/settings.json: no field at its default.
AppSettings everyFieldSet() {
    AppSettings settings;
    settings.idleMinutes = 500;
    settings.blocklistTerms = {"Slack", " bank \n", "Slack"};
    settings.disabledEventTypes = {EventType::video, EventType::titleChanges,
                                   EventType::screensaver};
    settings.disabledContextMetrics = {ContextMetric::foregroundVideo, ContextMetric::keyPresses};
    settings.hasSeenAccessibilityExplainer = true;
    settings.accountUpsellDismissedAt = fixtureDate;
    settings.hasOptedOutOfAccountUpsell = true;
    settings.hasSeenPastDayPreview = false;
    return settings;
}

AppSettings decodedSettings(std::string_view text,
                            std::vector<std::string>* unreadableKeys = nullptr) {
    return AppSettings::decode(Json::object(Json::parse(text)), unreadableKeys);
}

TEST(AppSettings, IdleThresholdFallsBackToThreeMinutesOutsideOneToOneHundredTwenty) {
    const struct {
        std::int64_t idleMinutes;
        double thresholdSeconds;
    } cases[] = {
        {3, 180},
        {1, 60},
        {120, 7200},
        {0, 180},
        {-5, 180},
        {121, 180},
        {std::numeric_limits<std::int64_t>::min(), 180},
        {std::numeric_limits<std::int64_t>::max(), 180},
    };
    for (const auto& c : cases) {
        AppSettings settings;
        settings.idleMinutes = c.idleMinutes;
        EXPECT_EQ(settings.idleThreshold().count(), c.thresholdSeconds) << c.idleMinutes;
        EXPECT_EQ(settings.validIdleMinutes() * 60, static_cast<std::int64_t>(c.thresholdSeconds));
    }
}

TEST(AppSettings, TypesAndMetricsThatCannotBeSwitchedOffStayEnabled) {
    AppSettings settings;
    settings.disabledEventTypes = {EventType::screenLock, EventType::video, EventType::lifecycle};
    settings.disabledContextMetrics = {ContextMetric::inputActivity, ContextMetric::clicks};
    EXPECT_TRUE(settings.isEnabled(EventType::screenLock));
    EXPECT_TRUE(settings.isEnabled(EventType::lifecycle));
    EXPECT_FALSE(settings.isEnabled(EventType::video));
    EXPECT_TRUE(settings.isEnabled(EventType::audioInput));
    EXPECT_TRUE(settings.isEnabled(ContextMetric::inputActivity));
    EXPECT_FALSE(settings.isEnabled(ContextMetric::clicks));
    EXPECT_TRUE(settings.isEnabled(ContextMetric::drags));
}

TEST(AppSettings, FileFormIsWrittenByteForByteInDeclaredOrderAndReadBack) {
    const auto text = testing::fixture("settings.json");
    EXPECT_EQ(JSONCoding::encode(everyFieldSet()), text);
    EXPECT_EQ(JSONCoding::decode<AppSettings>(std::string_view(text)), everyFieldSet());
    EXPECT_EQ(everyFieldSet().blocklist().patterns(),
              (std::vector<std::string>{"slack", "bank", "slack"}));
}

TEST(AppSettings, DefaultsAreWrittenWithoutTheAbsentDate) {
    EXPECT_EQ(JSONCoding::encode(AppSettings()),
              R"({"idleMinutes":3,"blocklistTerms":[],"disabledEventTypes":[],)"
              R"("disabledContextMetrics":[],"hasSeenAccessibilityExplainer":false,)"
              R"("hasOptedOutOfAccountUpsell":false,"hasSeenPastDayPreview":false})");
}

TEST(AppSettings, MissingOrNullKeysReadAsDefaultsAndUnknownNamesAreDropped) {
    EXPECT_EQ(decodedSettings("{}"), AppSettings());
    EXPECT_EQ(
        decodedSettings(R"({"idleMinutes":null,"blocklistTerms":null,"disabledEventTypes":null,)"
                        R"("accountUpsellDismissedAt":null,"hasSeenPastDayPreview":null,)"
                        R"("somethingElse":[1,2]})"),
        AppSettings());

    const auto settings = decodedSettings(R"({"idleMinutes":-7,"disabledEventTypes":)"
                                          R"(["video","movies","video","Video"],)"
                                          R"("disabledContextMetrics":["clicks","typing"]})");
    EXPECT_EQ(settings.idleMinutes, -7) << "kept as stored, even out of range";
    EXPECT_EQ(settings.disabledEventTypes, std::set<EventType>{EventType::video});
    EXPECT_EQ(settings.disabledContextMetrics, std::set<ContextMetric>{ContextMetric::clicks});
}

TEST(AppSettings, AMissingPreviewFlagFollowsTheAccessibilityExplainerFlag) {
    const struct {
        const char* text;
        bool hasSeenPastDayPreview;
    } cases[] = {
        {R"({"hasSeenAccessibilityExplainer":true})", true},
        {R"({"hasSeenAccessibilityExplainer":true,"hasSeenPastDayPreview":null})", true},
        {R"({"hasSeenAccessibilityExplainer":true,"hasSeenPastDayPreview":false})", false},
        {R"({"hasSeenAccessibilityExplainer":false})", false},
        {R"({"hasSeenPastDayPreview":true})", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodedSettings(c.text).hasSeenPastDayPreview, c.hasSeenPastDayPreview) << c.text;
    }
}

// A damaged value must not turn the whole file into defaults: the blocklist would stop
// applying and the next save would erase it.
TEST(AppSettings, AValueOfTheWrongTypeCostsOnlyItsOwnKey) {
    const struct {
        const char* key;
        const char* damaged;
        void (*expect)(AppSettings&);
    } cases[] = {
        {"idleMinutes", R"("5")", [](AppSettings& s) { s.idleMinutes = 3; }},
        {"idleMinutes", "5.5", [](AppSettings& s) { s.idleMinutes = 3; }},
        {"idleMinutes", "1e40", [](AppSettings& s) { s.idleMinutes = 3; }},
        {"blocklistTerms", R"("Slack")", [](AppSettings& s) { s.blocklistTerms.clear(); }},
        // Only the elements that are not text are lost.
        {"blocklistTerms", R"(["Slack",3,null,"bank"])",
         [](AppSettings& s) {
             s.blocklistTerms = {"Slack", "bank"};
         }},
        {"disabledEventTypes", R"({"video":true})",
         [](AppSettings& s) { s.disabledEventTypes.clear(); }},
        {"disabledContextMetrics", R"(["clicks",false])",
         [](AppSettings& s) { s.disabledContextMetrics = {ContextMetric::clicks}; }},
        {"hasSeenAccessibilityExplainer", "1",
         [](AppSettings& s) { s.hasSeenAccessibilityExplainer = false; }},
        {"accountUpsellDismissedAt", R"("yesterday")",
         [](AppSettings& s) { s.accountUpsellDismissedAt.reset(); }},
        {"accountUpsellDismissedAt", "1717243512",
         [](AppSettings& s) { s.accountUpsellDismissedAt.reset(); }},
        {"hasOptedOutOfAccountUpsell", R"("true")",
         [](AppSettings& s) { s.hasOptedOutOfAccountUpsell = false; }},
        // Unreadable counts as missing, so the explainer flag stands in.
        {"hasSeenPastDayPreview", "[]", [](AppSettings& s) { s.hasSeenPastDayPreview = true; }},
    };
    const auto file = Json::parse(testing::fixture("settings.json"));
    for (const auto& c : cases) {
        auto damaged = file.as_object();
        damaged[c.key] = Json::parse(c.damaged);
        std::vector<std::string> unreadableKeys;
        auto expected = everyFieldSet();
        c.expect(expected);
        EXPECT_EQ(decodedSettings(boost::json::serialize(damaged), &unreadableKeys), expected)
            << c.key << ": " << c.damaged;
        EXPECT_EQ(unreadableKeys, std::vector<std::string>{c.key}) << c.key << ": " << c.damaged;
    }
}

} // namespace
} // namespace larkvale
