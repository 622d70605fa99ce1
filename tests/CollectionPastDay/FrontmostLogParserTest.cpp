#include "Collection/PastDay/FrontmostLogParser.h"

#include "PastDayTestSupport.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using namespace PastDayTest;
using namespace std::chrono_literals;

TEST(FrontmostLogParser, TheIdentityAfterTheMarkerLosesPrefixAndVersion) {
    const struct {
        std::string message;
        std::optional<std::string> expected;
    } cases[] = {
        {"Acquiring assertion targeting [app<application.com.apple.Safari.1234.5678(501)>:412]",
         "com.apple.Safari"},
        {"[app<com.apple.Safari(501)>:412]", "com.apple.Safari"},
        {"[app<application.org.12.34(5)>", "org"},
        // Two parts are never shortened; one numeric part, or an empty one, is kept.
        {"[app<com.2(5)>", "com.2"},
        {"[app<application.1.2(5)>", "1.2"},
        {"[app<com.example.app.42(5)>", "com.example.app.42"},
        {"[app<com.example..5(5)>", "com.example..5"},
        {"[app<com.example.5.(5)>", "com.example.5."},
        // Digits of any script are numeric.
        {"[app<com.example.\u0661.\u0662(5)>", "com.example"},
        // The identity ends at "(" or ">", or with the message.
        {"[app<com.apple.Terminal>:77]", "com.apple.Terminal"},
        {"[app<com.example.Tool", "com.example.Tool"},
        {"[app<com.example.Tool>(5)", "com.example.Tool"},
        {"[app<a(1)> then [app<b(2)>", "a"},
        {"[app<applications.tool(1)>", "applications.tool"},
        {"no marker at all", std::nullopt},
        {"[APP<com.example(5)>", std::nullopt},
        {"[app<(501)>", std::nullopt},
        {"[app<>", std::nullopt},
        {"[app<application.(5)>", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(FrontmostLogParser::bundleIdentifier(c.message), c.expected);
    }
}

TEST(FrontmostLogParser, OnlyJsonObjectLinesWithBothKeysGiveRows) {
    // The fixture holds one bad line of every kind between three good ones: an array, a
    // leading space, a numeric message, timestamps without six fraction digits or with a
    // space before the zone, a missing key, no application, truncated JSON.
    EXPECT_EQ(FrontmostLogParser::rows(fixture("frontmost-log.ndjson")),
              (std::vector<FrontmostRow>{
                  {at(8, 15, 2) + 123456us, "com.apple.Safari"},
                  {at(4) + 500000us, "com.microsoft.VSCode"},
                  {at(9) + 1us, "com.apple.Terminal"},
              }));
    EXPECT_TRUE(FrontmostLogParser::rows("").empty());
    EXPECT_TRUE(FrontmostLogParser::rows("not json\n{\"timestamp\":\"\xFF\"}\n").empty());
}

TEST(FrontmostLogParser, OnlyNeighbouringRepeatsCollapse) {
    const FrontmostRow a1{at(1), "com.example.A"};
    const FrontmostRow a2{at(2), "com.example.A"};
    const FrontmostRow b3{at(3), "com.example.B"};
    const FrontmostRow a4{at(4), "com.example.A"};
    const FrontmostRow lower{at(5), "com.example.a"};
    EXPECT_EQ(FrontmostLogParser::collapsingRepeats(std::vector{a1, a2, b3, a4, lower}),
              (std::vector{a1, b3, a4, lower}));
    EXPECT_TRUE(FrontmostLogParser::collapsingRepeats({}).empty());
}

} // namespace
} // namespace larkvale
