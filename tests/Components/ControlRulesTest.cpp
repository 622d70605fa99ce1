#include "Components/AuroraGeometry.h"
#include "Components/ControlTexts.h"
#include "Components/IconBadgeGeometry.h"
#include "Components/IntegerDraft.h"
#include "Components/Palette.h"
#include "Components/SettingRowRules.h"
#include "Components/StatusLightState.h"
#include "Components/ToastLayout.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

namespace larkvale {
namespace {

constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();

TEST(IntegerDraft, ParsesAnOptionalSignAndAsciiDigitsOnly) {
    const struct {
        std::string text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"42", 42},
        {"+7", 7},
        {"-5", -5},
        {"007", 7},
        {"-0", 0},
        {"9223372036854775807", int64Max},
        {"-9223372036854775808", int64Min},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"12345678901234567890", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-5", std::nullopt},
        {"--5", std::nullopt},
        {"4 2", std::nullopt},
        {" 42", std::nullopt},
        {"42\n", std::nullopt},
        {"1e3", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"abc", std::nullopt},
        {"\u0663", std::nullopt},       // an Arabic-Indic three
        {"\uFF14\uFF12", std::nullopt}, // full-width digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IntegerDraft::parse(c.text), c.value);
    }
}

TEST(IntegerDraft, CommittingTrimsSpacesAndTabsThenClampsOrLeavesTheValue) {
    const IntegerRange range{1, 120};
    const struct {
        std::string draft;
        std::optional<std::int64_t> written;
    } cases[] = {
        {"  42  ", 42},
        {"\t42\t", 42},
        {" \u00A042\u3000", 42}, // no-break and ideographic spaces are whitespace too
        {"+7", 7},
        {"-5", 1},
        {"0", 1},
        {"500", 120},
        {"120", 120},
        {"9223372036854775807", 120},
        {"-9223372036854775808", 1},
        {"99999999999999999999", std::nullopt}, // 20 digits: out of range, not clamped
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"\t", std::nullopt},
        {"42\n", std::nullopt}, // line breaks are not trimmed
        {"\n42", std::nullopt},
        {"4\u20082", std::nullopt}, // a space between digits
        {"4 2", std::nullopt},
        {"2e1", std::nullopt},
        {"4.0", std::nullopt},
        {"-", std::nullopt},
        {"forty", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draft);
        EXPECT_EQ(IntegerDraft::committedValue(c.draft, range), c.written);
    }
}

TEST(IntegerDraft, TextHasNoPlusSignNorLeadingZeros) {
    EXPECT_EQ(IntegerDraft::text(42), "42");
    EXPECT_EQ(IntegerDraft::text(0), "0");
    EXPECT_EQ(IntegerDraft::text(-5), "-5");
    EXPECT_EQ(IntegerDraft::text(int64Min), "-9223372036854775808");
}

TEST(IntegerRange, ClampsIntoBothEndsAndAReversedRangeGivesItsLowerEnd) {
    EXPECT_EQ((IntegerRange{1, 120}.clamped(0)), 1);
    EXPECT_EQ((IntegerRange{1, 120}.clamped(121)), 120);
    EXPECT_EQ((IntegerRange{1, 120}.clamped(60)), 60);
    EXPECT_EQ((IntegerRange{5, 5}.clamped(int64Max)), 5);
    EXPECT_EQ((IntegerRange{10, 1}.clamped(5)), 10);
}

TEST(SettingRowRules, OnlyAnUnlockedAvailableSettingCanBeSwitched) {
    EXPECT_TRUE(SettingRowRules::switchEnabled(false, false));
    EXPECT_FALSE(SettingRowRules::switchEnabled(true, false));
    EXPECT_FALSE(SettingRowRules::switchEnabled(false, true));
    EXPECT_FALSE(SettingRowRules::switchEnabled(true, true));
}

TEST(SettingRowRules, ABlockedTermIsTheDraftWithoutSurroundingWhitespaceAndLineBreaks) {
    const struct {
        std::string draft;
        std::optional<std::string> term;
    } cases[] = {
        {"Slack", "Slack"},
        {"  Private Browsing \n", "Private Browsing"},
        {"\t\u3000bank.example.com\u2028", "bank.example.com"},
        {"Mail  App", "Mail  App"},
        {"", std::nullopt},
        {"    ", std::nullopt},
        {"\n\t \r\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draft);
        EXPECT_EQ(SettingRowRules::termToAdd(c.draft), c.term);
    }
    EXPECT_EQ(ControlTexts::removeTerm(" Slack"), "Remove  Slack");
}

TEST(StatusLights, EachStateHasItsColourAndSpokenLabel) {
    EXPECT_EQ(StatusLights::dotColor(StatusLightState::good),
              ColorToken::named(SystemColor::green));
    EXPECT_EQ(StatusLights::dotColor(StatusLightState::bad), ColorToken::named(SystemColor::red));
    EXPECT_EQ(StatusLights::dotColor(StatusLightState::neutral),
              ColorToken::named(SystemColor::secondary).withOpacity(0.4));
    EXPECT_EQ(StatusLights::spokenText({StatusLightState::good, std::nullopt}), "Good");
    EXPECT_EQ(StatusLights::spokenText({StatusLightState::bad, std::nullopt}), "Problem");
    EXPECT_EQ(StatusLights::spokenText({StatusLightState::neutral, std::nullopt}), "Inactive");
    EXPECT_EQ(StatusLights::spokenText({StatusLightState::good, "Accessibility granted"}),
              "Accessibility granted");
}

TEST(StatusLights, PermissionAndConnectionRowsPickTheirLights) {
    using Value = StatusLightValue;
    EXPECT_EQ(StatusLights::accessibilityPermission(true),
              (Value{StatusLightState::good, "Accessibility granted"}));
    EXPECT_EQ(StatusLights::accessibilityPermission(false),
              (Value{StatusLightState::bad, "Accessibility not granted"}));
    EXPECT_EQ(StatusLights::connection(true), (Value{StatusLightState::good, "Signed in"}));
    // Signed out is no problem.
    EXPECT_EQ(StatusLights::connection(false), (Value{StatusLightState::neutral, "Not signed in"}));
}

TEST(AuroraGeometry, GlowsFollowTheWidthAndStayAtTheTop) {
    const auto glows = AuroraGeometry::glows(1000);
    EXPECT_EQ(glows[0], (AuroraGlow{Palette::amber, 560, {160, 30}, 1}));
    EXPECT_EQ(glows[1], (AuroraGlow{ColorToken::named(SystemColor::orange), 520, {860, 0}, 1}));
    EXPECT_EQ(glows[2], (AuroraGlow{Palette::amber, 380, {520, 110}, 0.7}));
    for (const auto& glow : glows) {
        // Every glow reaches above the top; none reaches the bottom.
        EXPECT_LT(glow.center.y - glow.diameter / 2, 0);
        EXPECT_LT(glow.center.y + glow.diameter / 2, AuroraGeometry::height);
    }
    EXPECT_DOUBLE_EQ(AuroraGeometry::glows(500)[2].center.x, 260);
}

TEST(IconBadgeGeometry, CornersAndSymbolScaleWithTheSize) {
    EXPECT_DOUBLE_EQ(IconBadgeGeometry::cornerRadius(40), 11.2);
    EXPECT_DOUBLE_EQ(IconBadgeGeometry::symbolPoints(40), 19.2);
    EXPECT_DOUBLE_EQ(IconBadgeGeometry::cornerRadius(32), 8.96);
    EXPECT_DOUBLE_EQ(IconBadgeGeometry::symbolPoints(32), 15.36);
}

TEST(ToastLayout, TheCapsuleIsPaddedCentredAndTwentyPointsAboveTheBottom) {
    const Rect capsule = ToastLayout::capsule(800, 600, 200, 15);
    EXPECT_EQ(capsule, (Rect{284, 545, 232, 35}));
    EXPECT_DOUBLE_EQ(capsule.maxY(), 580);
    EXPECT_DOUBLE_EQ(capsule.x + capsule.width / 2, 400);
}

} // namespace
} // namespace larkvale
