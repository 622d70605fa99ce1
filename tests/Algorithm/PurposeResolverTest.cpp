#include "Algorithm/PurposeResolver.h"

#include "Support/NumericLimits.h"

#include <gtest/gtest.h>
#include <string>

namespace larkvale {
namespace {

using std::nullopt;
using Weights = std::map<Purpose, std::int64_t>;

using Support::int64Max;

PurposeWeights weightsOf(const Weights& weights, std::int64_t anyWeight = 0) {
    return PurposeWeights(weights, anyWeight, false);
}

PurposeWeights entryWeights(const Weights& percentages, std::int64_t anyPercentage = 0,
                            bool isMusic = false) {
    return PurposeWeights(PurposeEntry(
        {.percentages = percentages, .anyPercentage = anyPercentage, .isMusic = isMusic}));
}

const PurposeWeights browserWeights = PurposeWeights(PurposeEntry::any());

TEST(PurposeWeights, TakeTheEntrysShareOfUnknownAndDropEmptyWeights) {
    EXPECT_EQ(entryWeights({{Purpose::build, 60}}),
              weightsOf({{Purpose::build, 60}, {Purpose::unknown, 40}}));
    EXPECT_EQ(browserWeights, weightsOf({}, 100));
    EXPECT_TRUE(entryWeights({{Purpose::entertainment, 100}}, 0, true).isMusic());
    EXPECT_EQ(weightsOf({{Purpose::build, 0}, {Purpose::plan, -3}}).weights(), Weights{});
    EXPECT_EQ(PurposeResolver::unknownWeights(), weightsOf({{Purpose::unknown, 100}}));
}

TEST(PurposeResolver, LeaderNeedsToOutweighBothTheAnyAndTheUnknownShare) {
    const struct {
        std::string name;
        PurposeWeights weights;
        PurposeLeader expected;
    } cases[] = {
        {"purpose over unknown", weightsOf({{Purpose::build, 60}, {Purpose::unknown, 40}}),
         PurposeLeader::leading(Purpose::build)},
        {"purpose under unknown", weightsOf({{Purpose::build, 30}, {Purpose::unknown, 70}}),
         PurposeLeader::unknown()},
        {"purpose under any", weightsOf({{Purpose::build, 20}}, 80), PurposeLeader::any()},
        {"purpose level with unknown wins",
         weightsOf({{Purpose::build, 50}, {Purpose::unknown, 50}}),
         PurposeLeader::leading(Purpose::build)},
        {"purpose level with any wins", weightsOf({{Purpose::plan, 50}}, 50),
         PurposeLeader::leading(Purpose::plan)},
        {"equal purposes keep the earlier",
         weightsOf({{Purpose::review, 40}, {Purpose::build, 40}, {Purpose::unknown, 20}}),
         PurposeLeader::leading(Purpose::build)},
        {"any level with unknown is any", weightsOf({{Purpose::unknown, 50}}, 50),
         PurposeLeader::any()},
        {"any under unknown", weightsOf({{Purpose::unknown, 60}}, 40), PurposeLeader::unknown()},
        {"nothing at all", weightsOf({}), PurposeLeader::unknown()},
        {"no rows", PurposeResolver::unknownWeights(), PurposeLeader::unknown()},
        {"browser", browserWeights, PurposeLeader::any()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PurposeResolver::leader(c.weights), c.expected);
    }
}

TEST(PurposeResolver, CombinedWeighsHostAgainstApplication) {
    const struct {
        std::string name;
        PurposeWeights host;
        PurposeWeights app;
        PurposeWeights expected;
    } cases[] = {
        {"a site in a browser", entryWeights({{Purpose::research, 100}}), browserWeights,
         weightsOf({{Purpose::research, 10000}})},
        {"a video site splits", entryWeights({{Purpose::entertainment, 70}, {Purpose::learn, 30}}),
         browserWeights, weightsOf({{Purpose::entertainment, 7000}, {Purpose::learn, 3000}})},
        // unknown 60*0; build 40*80 + 80*60; write and admin 10*60 each.
        {"the host's unknown share meets the app's purposes", entryWeights({{Purpose::build, 40}}),
         entryWeights({{Purpose::build, 80}, {Purpose::write, 10}, {Purpose::admin, 10}}),
         weightsOf({{Purpose::build, 8000}, {Purpose::write, 600}, {Purpose::admin, 600}})},
        {"both any shares multiply", entryWeights({{Purpose::build, 50}}, 50), browserWeights,
         weightsOf({{Purpose::build, 5000}}, 5000)},
        {"unknown meets unknown and any", entryWeights({{Purpose::plan, 50}}),
         entryWeights({{Purpose::write, 50}}, 20),
         weightsOf({{Purpose::unknown, 50 * 30 + 50 * 20},
                    {Purpose::write, 50 * 50},
                    {Purpose::plan, 50 * 50}})},
        // unknown 40*50; build 50*40; write 60*(0 + 50).
        {"the app's unknown share meets the host's any share",
         entryWeights({{Purpose::build, 50}}, 50), entryWeights({{Purpose::write, 60}}),
         weightsOf({{Purpose::unknown, 2000}, {Purpose::build, 2000}, {Purpose::write, 3000}})},
        {"different purposes cancel and fall back to the app",
         entryWeights({{Purpose::build, 100}}), entryWeights({{Purpose::write, 100}}),
         weightsOf({{Purpose::write, 100}})},
        // The flag stays the host's even when the weights fall back to the app's.
        {"the app's music flag is not used", entryWeights({{Purpose::research, 100}}),
         entryWeights({{Purpose::entertainment, 100}}, 0, true),
         weightsOf({{Purpose::entertainment, 100}})},
        {"the host's music flag is kept", entryWeights({{Purpose::entertainment, 100}}, 0, true),
         browserWeights, PurposeWeights({{Purpose::entertainment, 10000}}, 0, true)},
        // Overrides put no bound on percentages; products and sums stop at the limit.
        {"huge overrides saturate", entryWeights({{Purpose::build, int64Max}}, int64Max),
         entryWeights({{Purpose::build, int64Max}, {Purpose::plan, 3}}, int64Max),
         weightsOf({{Purpose::build, int64Max}, {Purpose::plan, int64Max}}, int64Max)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PurposeResolver::combined(c.host, c.app), c.expected);
    }
    EXPECT_EQ(PurposeResolver::leader(PurposeResolver::combined(
                  entryWeights({{Purpose::build, int64Max}}, int64Max), browserWeights)),
              PurposeLeader::leading(Purpose::build));
}

TEST(PurposeResolver, FamilyPicksAmongProducingAndConsumingPurposes) {
    const auto producing = ModeFamily::producing;
    const auto consuming = ModeFamily::consuming;
    const auto build = PurposeLeader::leading(Purpose::build);
    const struct {
        std::string name;
        PurposeWeights weights;
        ModeFamily family;
        PurposeLeader leader;
        std::optional<Purpose> expected;
    } cases[] = {
        {"producing side", weightsOf({{Purpose::build, 50}, {Purpose::review, 50}}), producing,
         build, Purpose::build},
        {"consuming side", weightsOf({{Purpose::build, 50}, {Purpose::review, 50}}), consuming,
         build, Purpose::review},
        {"consuming even when build leads",
         weightsOf({{Purpose::build, 60}, {Purpose::research, 40}}), consuming, build,
         Purpose::research},
        {"heaviest of the side, ties keep the earlier",
         weightsOf({{Purpose::build, 40}, {Purpose::review, 30}, {Purpose::research, 30}}),
         consuming, build, Purpose::research},
        {"one side only", weightsOf({{Purpose::build, 50}, {Purpose::write, 50}}), consuming, build,
         nullopt},
        {"purposes without a family join neither",
         weightsOf({{Purpose::build, 50}, {Purpose::meet, 50}}), consuming, build, nullopt},
        {"no specific leader", weightsOf({{Purpose::build, 20}, {Purpose::review, 20}}, 60),
         producing, PurposeLeader::any(), nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PurposeResolver::purpose(c.weights, c.family, c.leader), c.expected);
    }
    EXPECT_EQ(PurposeResolver::purposeFamilies().size(), 11u);
    for (Purpose purpose : {Purpose::meet, Purpose::admin, Purpose::utility, Purpose::unknown}) {
        EXPECT_FALSE(PurposeResolver::purposeFamilies().contains(purpose));
    }
}

TEST(PurposeResolver, MinutePurposeFollowsTheModeOrKeepsThePreviousPurpose) {
    const struct {
        std::string name;
        Mode mode;
        PurposeWeights weights;
        std::optional<Purpose> previous;
        Purpose expected;
    } cases[] = {
        {"typing picks producing", Mode::typing,
         weightsOf({{Purpose::build, 50}, {Purpose::review, 50}}), nullopt, Purpose::build},
        {"navigating picks consuming", Mode::navigating,
         weightsOf({{Purpose::build, 50}, {Purpose::review, 50}}), nullopt, Purpose::review},
        {"one-sided weights take the leader", Mode::scrolling,
         weightsOf({{Purpose::write, 80}, {Purpose::unknown, 20}}), Purpose::plan, Purpose::write},
        {"input under a browser is unknown", Mode::clicking, browserWeights, Purpose::write,
         Purpose::unknown},
        {"pausing in a browser keeps the purpose", Mode::pausing, browserWeights, Purpose::write,
         Purpose::write},
        {"talking keeps a purpose the app serves", Mode::talking,
         weightsOf({{Purpose::build, 60}, {Purpose::write, 10}}), Purpose::write, Purpose::write},
        {"watching drops a purpose the app does not serve", Mode::watching,
         weightsOf({{Purpose::entertainment, 100}}), Purpose::write, Purpose::entertainment},
        {"idle without a previous purpose", Mode::idle, browserWeights, nullopt, Purpose::unknown},
        {"a minute without rows is unknown", Mode::absent, PurposeResolver::unknownWeights(),
         Purpose::build, Purpose::unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PurposeResolver::minutePurpose(c.mode, c.weights,
                                                 PurposeResolver::leader(c.weights), c.previous),
                  c.expected);
    }
}

} // namespace
} // namespace larkvale
