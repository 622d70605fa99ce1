#include "Components/DesktopPreferences.h"
#include "Components/SymbolNames.h"
#include "Components/TextStyle.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

TEST(DesktopPreferences, AColourSchemePreferenceDecidesThenThemeNameThenPalette) {
    using Sources = DesktopPreferences::AppearanceSources;
    struct Case {
        Sources sources;
        Appearance expected;
    };
    const Case cases[] = {
        {{}, Appearance::light},
        {{1u, {}, {}}, Appearance::dark},
        {{2u, "Adwaita-dark", 0.1}, Appearance::light},
        {{1u, "Adwaita", 0.9}, Appearance::dark},
        {{0u, "Adwaita-dark", {}}, Appearance::dark},
        {{0u, "Adwaita", {}}, Appearance::light},
        {{{}, "Adwaita:dark", {}}, Appearance::dark},
        {{{}, "Breeze", 0.12}, Appearance::dark}, // a plain name says nothing
        {{{}, "Breeze", 0.94}, Appearance::light},
        {{{}, {}, 0.49}, Appearance::dark},
        {{{}, {}, 0.5}, Appearance::light},
        {{7u, {}, 0.2}, Appearance::dark}, // unknown scheme: no preference
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DesktopPreferences::appearance(c.sources), c.expected)
            << c.sources.colorScheme.value_or(99) << " " << c.sources.gtkTheme.value_or("-") << " "
            << c.sources.windowLightness.value_or(-1);
    }
}

TEST(DesktopPreferences, DarkThemeNamesSayDarkAsAWordOfTheirOwn) {
    const std::pair<const char*, bool> cases[] = {
        {"Adwaita-dark", true},  {"Adwaita:dark", true},
        {"Breeze Dark", true},   {"Yaru-blue-dark", true},
        {"DARK", true},          {"Darkly", false},
        {"Adwaita", false},      {"", false},
        {"HighContrast", false}, {"Materia-dark-compact", true},
    };
    for (const auto& [name, dark] : cases) {
        EXPECT_EQ(DesktopPreferences::isDarkThemeName(name), dark) << name;
    }
}

TEST(DesktopPreferences, TheVariableOverridesTheDesktopsAnimationSwitches) {
    using Sources = DesktopPreferences::MotionSources;
    struct Case {
        Sources sources;
        bool expected;
    };
    const Case cases[] = {
        {{}, false},
        {{"1", {}, {}}, true},
        {{"1", true, 1.0}, true},
        {{"0", false, 0.0}, false},
        {{"yes", false, {}}, true}, // not an override: GNOME decides
        {{"", true, {}}, false},
        {{{}, false, {}}, true},
        {{{}, true, 0.0}, true},
        {{{}, {}, 0.5}, false},
        {{{}, {}, 0.0}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DesktopPreferences::reduceMotion(c.sources), c.expected)
            << c.sources.override.value_or("-") << " " << c.sources.enableAnimations.value_or(2)
            << " " << c.sources.animationFactor.value_or(-1);
    }
}

TEST(TextStyles, TheNamedStylesSetWhatTheirTableSays) {
    struct Case {
        const char* name;
        TextStyle style;
        double points;
        FontWeight weight;
        double tracking;
        bool secondary;
        bool tabular;
    };
    using enum FontWeight;
    const Case cases[] = {
        {"pageTitle", TextStyles::pageTitle, rolePoints(FontRole::title), semibold, 0, false,
         false},
        {"sectionTitle", TextStyles::sectionTitle, rolePoints(FontRole::headline), semibold, 0,
         false, false},
        {"body", TextStyles::body, rolePoints(FontRole::callout), regular, 0, false, false},
        {"caption", TextStyles::caption, rolePoints(FontRole::caption), regular, 0, false, false},
        {"secondaryCaption", TextStyles::secondaryCaption, rolePoints(FontRole::caption), regular,
         0, true, false},
        {"timestamp", TextStyles::timestamp, rolePoints(FontRole::caption), regular, 0, true, true},
        {"eyebrow", TextStyles::eyebrow, rolePoints(FontRole::caption), semibold, 1.2, true, false},
        {"heroTitle", TextStyles::heroTitle, 30, bold, 0, false, false},
        {"heroSubtitle", TextStyles::heroSubtitle, rolePoints(FontRole::title3), regular, 0, true,
         false},
        {"headlineNumber", TextStyles::headlineNumber, 52, bold, 0, false, true},
        {"tileValue", TextStyles::tileValue, rolePoints(FontRole::title2), semibold, 0, false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.style.points(), c.points);
        EXPECT_EQ(c.style.resolvedWeight(), c.weight);
        EXPECT_EQ(c.style.tracking, c.tracking);
        EXPECT_EQ(c.style.color.has_value(), c.secondary);
        if (c.secondary) {
            EXPECT_EQ(*c.style.color, ColorToken::named(SystemColor::secondary));
        }
        EXPECT_EQ(c.style.tabularDigits, c.tabular);
    }
    // The scale falls from the large title to the smallest caption; body is the reference.
    EXPECT_EQ(rolePoints(FontRole::body), referencePoints);
    for (int role = 1; role <= static_cast<int>(FontRole::caption2); ++role) {
        EXPECT_LE(rolePoints(static_cast<FontRole>(role)),
                  rolePoints(static_cast<FontRole>(role - 1)));
    }
}

TEST(SymbolNames, EveryNameTheComponentsUseHasADrawing) {
    const auto names = SymbolNames::bundled();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (const auto* used : {"clock",
                             "xmark",
                             "xmark.circle.fill",
                             "person.crop.circle.badge.plus",
                             "lock.fill",
                             "minus.circle",
                             "chevron.left",
                             "chevron.right",
                             "magnifyingglass",
                             "moon.fill",
                             "hand.raised",
                             "app.dashed",
                             "eye.slash",
                             "tray",
                             "line.3.horizontal.decrease.circle",
                             "hourglass",
                             "lightbulb",
                             "lock.shield.fill",
                             "flame.fill",
                             "square.stack.3d.up.fill",
                             "brain",
                             "shuffle",
                             "sunrise.fill",
                             "timer",
                             "arrow.left.arrow.right",
                             "square.grid.2x2.fill",
                             "play.rectangle.fill",
                             "display",
                             "waveform.path.ecg",
                             "chart.line.uptrend.xyaxis",
                             "chart.bar.doc.horizontal",
                             "gearshape",
                             "person.crop.circle"}) {
        EXPECT_EQ(SymbolNames::source(used), SymbolNames::Source::bundled) << used;
    }
    EXPECT_TRUE(SymbolNames::isBundled(SymbolNames::fallback));
    EXPECT_EQ(SymbolNames::source("trash"), SymbolNames::Source::iconTheme);
    EXPECT_EQ(SymbolNames::iconThemeName("trash"), "user-trash-symbolic");
    EXPECT_EQ(SymbolNames::source("no.such.symbol"), SymbolNames::Source::fallback);
    EXPECT_EQ(SymbolNames::source(""), SymbolNames::Source::fallback);
}

} // namespace
} // namespace larkvale
