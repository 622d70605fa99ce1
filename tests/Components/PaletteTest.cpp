#include "Components/Palette.h"

#include "Components/ComponentsModule.h"
#include "Core/RawValue.h"

#include <gtest/gtest.h>
#include <string>
#include <unordered_set>

namespace larkvale {
namespace {

constexpr Theme light{Appearance::light, Color::rgb8(1, 2, 3)};
constexpr Theme dark{Appearance::dark, Color::rgb8(1, 2, 3)};

Color named(SystemColor color, const Theme& theme) {
    return systemColor(color, theme);
}

TEST(Palette, LabelsCapitaliseRawValuesButMetersHaveTheirOwnTexts) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {Palette::label(Mode::typing), "Typing"},
        {Palette::label(Mode::navigating), "Navigating"},
        {Palette::label(Mode::absent), "Absent"},
        {Palette::label(Purpose::entertainment), "Entertainment"},
        {Palette::label(Purpose::communicate), "Communicate"},
        {Palette::label(Purpose::unknown), "Unknown"},
        {Palette::label(Meter::lockedIn), "Locked-in"},
        {Palette::label(Meter::productivity), "Productivity"},
        {Palette::label(Meter::deepInThought), "Deep in thought"},
        {Palette::label(Meter::chaos), "Chaos"},
        {Palette::label(TableRowType::app), "App"},
        {Palette::label(TableRowType::window), "Window"},
        {Palette::label(TableRowType::system), "System"},
    };
    for (const auto& [actual, expected] : cases) {
        EXPECT_EQ(actual, expected);
    }
    for (const auto mode : allCases<Mode>()) {
        const std::string raw(rawValue(mode));
        EXPECT_EQ(Palette::label(mode), static_cast<char>(raw[0] - 'a' + 'A') + raw.substr(1));
    }
}

TEST(Palette, EveryClassificationTakesTheColourOfItsTable) {
    using enum SystemColor;
    const std::vector<SystemColor> modes = {blue, purple, teal,     brown,     yellow,
                                            red,  gray,   tertiary, quaternary};
    const std::vector<SystemColor> purposes = {blue,   pink, indigo, orange,   yellow,
                                               purple, teal, cyan,   mint,     green,
                                               brown,  red,  gray,   tertiary, quaternary};
    const std::vector<SystemColor> rowTypes = {blue, teal, gray};
    for (const auto mode : allCases<Mode>()) {
        EXPECT_EQ(Palette::color(mode), ColorToken::named(modes[static_cast<int>(mode)]))
            << rawValue(mode);
    }
    for (const auto purpose : allCases<Purpose>()) {
        EXPECT_EQ(Palette::color(purpose), ColorToken::named(purposes[static_cast<int>(purpose)]))
            << rawValue(purpose);
        EXPECT_EQ(Palette::color(PurposeFill::of(purpose)), Palette::color(purpose));
    }
    for (const auto type : allCases<TableRowType>()) {
        EXPECT_EQ(Palette::color(type), ColorToken::named(rowTypes[static_cast<int>(type)]));
    }
    EXPECT_EQ(Palette::color(Meter::lockedIn), Palette::redOrange);
    EXPECT_EQ(Palette::color(Meter::productivity), ColorToken::named(green));
    EXPECT_EQ(Palette::color(Meter::deepInThought), ColorToken::named(purple));
    EXPECT_EQ(Palette::color(Meter::chaos), ColorToken::named(yellow));
}

TEST(Palette, FillsOfUnclearTimeAndOfAnUnknownPurposeLookDifferent) {
    EXPECT_EQ(Palette::color(PurposeFill::unclear()), Palette::unclear);
    EXPECT_EQ(Palette::color(PurposeFill::activity()), Palette::activity);
    for (const auto& theme : {light, dark}) {
        EXPECT_NE(Palette::color(PurposeFill::unclear()).resolve(theme),
                  Palette::color(PurposeFill::of(Purpose::unknown)).resolve(theme));
        EXPECT_EQ(Palette::unclear.resolve(theme), named(SystemColor::gray, theme));
        EXPECT_EQ(Palette::activity.resolve(theme), named(SystemColor::blue, theme));
    }
}

TEST(Palette, TranslucentColoursTakeTheirAlphaPerAppearance) {
    struct Case {
        const char* name;
        ColorToken token;
        Color inLight;
        Color inDark;
    };
    const Color white{1, 1, 1, 1};
    const Case cases[] = {
        {"cardFill", Palette::cardFill, white.withOpacity(0.6), white.withOpacity(0.045)},
        {"shimmerHighlight", Palette::shimmerHighlight, white.withOpacity(0.65),
         white.withOpacity(0.14)},
        {"sheen", Palette::sheen, white.withOpacity(0.22), white.withOpacity(0.1)},
        {"track", Palette::track, named(SystemColor::primary, light).withOpacity(0.055),
         named(SystemColor::primary, dark).withOpacity(0.055)},
        {"placeholder", Palette::placeholder, named(SystemColor::primary, light).withOpacity(0.1),
         named(SystemColor::primary, dark).withOpacity(0.1)},
        {"hairline", Palette::hairline, named(SystemColor::separator, light),
         named(SystemColor::separator, dark)},
        {"amber", Palette::amber, Color::rgb8(245, 158, 11), Color::rgb8(245, 158, 11)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.token.resolve(light), c.inLight);
        EXPECT_EQ(c.token.resolve(dark), c.inDark);
    }
}

TEST(Palette, RedOrangeBlendsBothColoursOfTheDrawingAppearance) {
    for (const auto& theme : {light, dark}) {
        const Color red = named(SystemColor::red, theme);
        const Color orange = named(SystemColor::orange, theme);
        const Color blend = Palette::redOrange.resolve(theme);
        EXPECT_NEAR(blend.red, 0.7 * red.red + 0.3 * orange.red, 1e-12);
        EXPECT_NEAR(blend.green, 0.7 * red.green + 0.3 * orange.green, 1e-12);
        EXPECT_NEAR(blend.blue, 0.7 * red.blue + 0.3 * orange.blue, 1e-12);
    }
    EXPECT_NE(Palette::redOrange.resolve(light), Palette::redOrange.resolve(dark));
}

TEST(Palette, HighlightGradientIsAmberThenOrange) {
    ASSERT_EQ(Palette::highlightGradient.size(), 2u);
    EXPECT_EQ(Palette::highlightGradient[0], Palette::amber);
    EXPECT_EQ(Palette::highlightGradient[1], ColorToken::named(SystemColor::orange));
}

TEST(ColorToken, OpacityMultipliesAndTheAccentComesFromTheTheme) {
    const auto token = ColorToken::named(SystemColor::accent).withOpacity(0.5).withOpacity(0.5);
    EXPECT_EQ(token.resolve(light), Color::rgb8(1, 2, 3).withOpacity(0.25));
    // Every named colour but the accent has its own value in each appearance.
    for (int i = 0; i < static_cast<int>(SystemColor::accent); ++i) {
        const auto color = static_cast<SystemColor>(i);
        EXPECT_GT(named(color, light).alpha, 0) << i;
        EXPECT_GT(named(color, dark).alpha, 0) << i;
    }
    EXPECT_NE(named(SystemColor::primary, light), named(SystemColor::primary, dark));
}

TEST(TableRowType, RawValuesMatchExactly) {
    EXPECT_EQ(fromRawValue<TableRowType>("window"), TableRowType::window);
    EXPECT_EQ(fromRawValue<TableRowType>("App"), std::nullopt);
    EXPECT_EQ(fromRawValue<TableRowType>(""), std::nullopt);
    EXPECT_EQ(allCases<TableRowType>(),
              (std::array{TableRowType::app, TableRowType::window, TableRowType::system}));
}

TEST(PurposeFill, EqualByKindAndForPurposeFillsByPurpose) {
    const PurposeFill fills[] = {PurposeFill::of(Purpose::build), PurposeFill::of(Purpose::write),
                                 PurposeFill::of(Purpose::unknown), PurposeFill::unclear(),
                                 PurposeFill::activity()};
    std::unordered_set<PurposeFill> set;
    for (std::size_t i = 0; i < std::size(fills); ++i) {
        for (std::size_t j = 0; j < std::size(fills); ++j) {
            EXPECT_EQ(fills[i] == fills[j], i == j) << i << " " << j;
        }
        set.insert(fills[i]);
        set.insert(fills[i]);
    }
    EXPECT_EQ(set.size(), std::size(fills));
    EXPECT_EQ(std::hash<PurposeFill>{}(PurposeFill::of(Purpose::admin)),
              std::hash<PurposeFill>{}(PurposeFill::of(Purpose::admin)));
}

TEST(ComponentsModule, EveryLineNamesAnOperationOrContinuesOne) {
    EXPECT_EQ(ComponentsModule::name, "Components");
    for (const auto line : ComponentsModule::publicSurface) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(line.empty());
        EXPECT_LE(line.size(), 100u);
        EXPECT_TRUE(line.front() != ' ' || line.starts_with("    "));
    }
}

} // namespace
} // namespace larkvale
