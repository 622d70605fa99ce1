#include "Core/PurposeTable.h"

#include "Core/JSONCoding.h"
#include "FixtureLines.h"
#include "Support/NumericLimits.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

using std::nullopt;

using Support::int64Max;

PurposeEntry only(Purpose purpose) {
    return PurposeEntry::only(purpose, false);
}

// Lookup tables whose rows are each 100 percent one purpose: the purpose names the row.
struct Lookup {
    std::optional<std::string> name;
    std::optional<Purpose> found;
};

std::optional<PurposeEntry> rowOf(std::optional<Purpose> purpose) {
    return purpose ? std::optional(only(*purpose)) : nullopt;
}

PurposeTable decodedTable(std::string_view text) {
    return JSONCoding::decode<PurposeTable>(text);
}

TEST(PurposeEntry, KeepsOnlyPositivePurposesAndNeverOverflowsTheUnknownShare) {
    const struct {
        std::map<Purpose, std::int64_t> percentages;
        std::int64_t anyPercentage;
        std::map<Purpose, std::int64_t> kept;
        std::int64_t keptAny;
        std::int64_t unknown;
    } cases[] = {
        {{{Purpose::build, 0}, {Purpose::write, -5}, {Purpose::unknown, 50}}, 30, {}, 30, 70},
        {{{Purpose::build, 60}, {Purpose::plan, 20}},
         -10,
         {{Purpose::build, 60}, {Purpose::plan, 20}},
         0,
         20},
        // No scaling above 100.
        {{{Purpose::build, 70}, {Purpose::plan, 50}},
         0,
         {{Purpose::build, 70}, {Purpose::plan, 50}},
         0,
         0},
        // Totals beyond the 64-bit range would wrap round to a large unknown share.
        {{{Purpose::build, int64Max}, {Purpose::plan, int64Max}},
         int64Max,
         {{Purpose::build, int64Max}, {Purpose::plan, int64Max}},
         int64Max,
         0},
        {{}, int64Max, {}, int64Max, 0},
        {{}, 0, {}, 0, 100},
    };
    for (const auto& c : cases) {
        const PurposeEntry entry({.percentages = c.percentages, .anyPercentage = c.anyPercentage});
        EXPECT_EQ(entry.percentages(), c.kept);
        EXPECT_EQ(entry.anyPercentage(), c.keptAny);
        EXPECT_EQ(entry.unknownPercentage(), c.unknown);
        EXPECT_EQ(entry.percentage(Purpose::unknown), c.unknown);
        for (const auto& [purpose, value] : c.kept) {
            EXPECT_EQ(entry.percentage(purpose), value);
        }
        EXPECT_EQ(entry.percentage(Purpose::review), 0);
    }

    EXPECT_TRUE(PurposeEntry::only(Purpose::unknown, true).percentages().empty());
    EXPECT_EQ(PurposeEntry::only(Purpose::unknown, true).unknownPercentage(), 100);
    EXPECT_EQ(only(Purpose::meet).percentage(Purpose::meet), 100);
    EXPECT_EQ(PurposeEntry::any().unknownPercentage(), 0);
}

TEST(PurposeEntry, ReadingDropsWhatTheConstructorDropsAndRejectsUnknownPurposes) {
    EXPECT_EQ(JSONCoding::decode<PurposeEntry>(std::string_view("{}")),
              PurposeEntry(PurposeEntry::Fields{}));
    EXPECT_EQ(JSONCoding::decode<PurposeEntry>(std::string_view(
                  R"({"percentages":{"unknown":50,"build":0,"plan":40},"anyPercentage":-3,)"
                  R"("isMusic":true})")),
              PurposeEntry({.percentages = {{Purpose::plan, 40}}, .isMusic = true}));

    const char* rejected[] = {
        R"({"percentages":{"Build":100}})",   R"({"percentages":{"coding":100}})",
        R"({"percentages":{"build":"100"}})", R"({"percentages":{"build":12.5}})",
        R"({"percentages":{"build":null}})",  R"({"percentages":[100]})",
        R"({"anyPercentage":"all"})",         R"({"isKeepAwake":1})",
    };
    for (const char* text : rejected) {
        EXPECT_THROW(JSONCoding::decode<PurposeEntry>(std::string_view(text)), Json::DecodingError)
            << text;
    }
}

TEST(PurposeTable, AppNamesAreFoundTrimmedLowerCasedAndComposedOnly) {
    const PurposeTable table({{"Mail", only(Purpose::communicate)},
                              {"Cafe\u0301 Menu", only(Purpose::plan)},
                              {"Visual Studio", only(Purpose::build)}},
                             {});
    const Lookup cases[] = {
        {" MAIL\n", Purpose::communicate},
        {"\u00a0mail\t", Purpose::communicate},
        {"CAF\u00c9 MENU", Purpose::plan},
        {"visual studio", Purpose::build},
        {"Visual  Studio", nullopt},
        {"Mai", nullopt},
        {"", nullopt},
        {nullopt, nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table.appEntry(c.name), rowOf(c.found)) << c.name.value_or("<none>");
    }
    EXPECT_EQ(table.apps().begin()->first, "caf\u00e9 menu");
}

TEST(PurposeTable, HostsWalkUpToTheMostSpecificParentDomainOfTwoLabels) {
    const PurposeTable table({}, {{"b.c", only(Purpose::build)},
                                  {"x.b.c", only(Purpose::plan)},
                                  {"c", only(Purpose::write)},
                                  {"p..q", only(Purpose::learn)}});
    const Lookup cases[] = {
        {"b.c", Purpose::build},
        {" A.B.C. \n", Purpose::build},
        {"y.x.b.c", Purpose::plan},
        {"X.B.C", Purpose::plan},
        {"y.b.c", Purpose::build},
        {"a..b.c", Purpose::build},
        {".b.c", Purpose::build},
        // A bare top-level label is never looked up, even with a row for it.
        {"c", nullopt},
        {"a.c.", nullopt},
        {"b.c:8080", nullopt},
        {"bb.c", nullopt},
        // A stored key with an empty label cannot be formed by a lookup.
        {"p..q", nullopt},
        {"p.q", nullopt},
        {"", nullopt},
        {nullopt, nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table.hostEntry(c.name), rowOf(c.found)) << c.name.value_or("<none>");
    }
}

TEST(PurposeTable, OverridesReplaceRowsWholeUnderTheNormalizedKey) {
    const PurposeTable builtIn({{"mail", PurposeEntry({.percentages = {{Purpose::communicate, 100}},
                                                       .isKeepAwake = true})},
                                {"Xcode", only(Purpose::build)}},
                               {{"example.com", only(Purpose::research)}});
    const PurposeTable overrides(
        {{"  Mail \n",
          PurposeEntry(
              {.percentages = {{Purpose::plan, 80}}, .anyPercentage = 20, .isMusic = true})}},
        {{"docs.example.com", only(Purpose::learn)}, {"Example.COM", only(Purpose::plan)}});
    const auto combined = builtIn.overlaid(overrides);
    EXPECT_EQ(combined, PurposeTable({{"mail", PurposeEntry({.percentages = {{Purpose::plan, 80}},
                                                             .anyPercentage = 20,
                                                             .isMusic = true})},
                                      {"xcode", only(Purpose::build)}},
                                     {{"example.com", only(Purpose::plan)},
                                      {"docs.example.com", only(Purpose::learn)}}));
    EXPECT_FALSE(combined.isKeepAwake("Mail")) << "flags are not merged";
    EXPECT_EQ(PurposeTable::empty().overlaid(overrides), overrides);
    EXPECT_EQ(overrides.overlaid(PurposeTable::empty()), overrides);
}

TEST(PurposeTable, AHostRowDecidesMusicEvenWhenItSaysNo) {
    const PurposeTable table(
        {{"Player", PurposeEntry::only(Purpose::entertainment, true)},
         {"Caffeine", PurposeEntry({.isKeepAwake = true})}},
        {{"video.example", only(Purpose::entertainment)},
         {"music.video.example", PurposeEntry::only(Purpose::entertainment, true)}});
    EXPECT_FALSE(table.isMusic("Player", "www.video.example"));
    EXPECT_TRUE(table.isMusic("Player", "other.example"));
    EXPECT_TRUE(table.isMusic("Player", nullopt));
    EXPECT_TRUE(table.isMusic("Browser", "music.video.example"));
    EXPECT_FALSE(table.isMusic(nullopt, nullopt));
    EXPECT_TRUE(table.isKeepAwake(" caffeine"));
    EXPECT_FALSE(table.isKeepAwake("Player"));
    EXPECT_FALSE(table.isKeepAwake(nullopt));
}

TEST(PurposeTable, OfTwoNamesThatNormalizeAlikeTheLaterWins) {
    const auto plan = only(Purpose::plan);
    const auto build = only(Purpose::build);
    EXPECT_EQ(PurposeTable({{"Mail", plan}, {" mail", build}}, {}).appEntry("mail"), build);
    EXPECT_EQ(PurposeTable({{" mail", build}, {"Mail", plan}}, {}).appEntry("mail"), plan);

    // In the file, "later" is the member order.
    const auto planThenBuild =
        decodedTable(R"({"hosts":{"Example.com":{"percentages":{"plan":100}},)"
                     R"("example.com ":{"percentages":{"build":100}}}})");
    EXPECT_EQ(planThenBuild.hostEntry("example.com"), build);
    const auto buildThenPlan =
        decodedTable(R"({"hosts":{"example.com ":{"percentages":{"build":100}},)"
                     R"("Example.com":{"percentages":{"plan":100}}}})");
    EXPECT_EQ(buildThenPlan.hostEntry("example.com"), plan);
    EXPECT_EQ(buildThenPlan.hosts().size(), 1u);
    EXPECT_EQ(decodedTable(R"({"apps":{"mail":{"percentages":{"plan":100}},)"
                           R"("mail":{"percentages":{"build":100}}}})")
                  .appEntry("mail"),
              build);
}

TEST(PurposeTable, OverridesFileIsWrittenInKeyOrderAndReadBack) {
    const PurposeTable table(
        {{"Xcode", only(Purpose::build)},
         {" Spotify ", PurposeEntry::only(Purpose::entertainment, true)},
         {"Keep Awake Tool", PurposeEntry({.isKeepAwake = true})}},
        {{"GitHub.com", PurposeEntry({.percentages = {{Purpose::review, 30}, {Purpose::build, 60}},
                                      .anyPercentage = 10})}});
    const auto text = testing::fixture("purpose-overrides.json");
    EXPECT_EQ(JSONCoding::encode(table), text);
    EXPECT_EQ(decodedTable(text), table);
    EXPECT_EQ(JSONCoding::encode(PurposeTable::empty()), R"({"apps":{},"hosts":{}})");
}

TEST(PurposeTable, OneUnreadableRowFailsTheWholeTable) {
    EXPECT_EQ(decodedTable("{}"), PurposeTable::empty());
    EXPECT_EQ(decodedTable(R"({"apps":null,"hosts":{}})"), PurposeTable::empty());
    const char* rejected[] = {
        (R"({"apps":{"Mail":{"percentages":{"plan":100}}},)"
         R"("hosts":{"example.com":{"percentages":{"gaming":100}}}})"),
        R"({"apps":{"Mail":[]}})",
        R"({"apps":[]})",
        R"({"hosts":"example.com"})",
    };
    for (const char* text : rejected) {
        EXPECT_THROW(decodedTable(text), Json::DecodingError) << text;
    }
}

} // namespace
} // namespace larkvale
