#include "Core/Blocklist.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale {
namespace {

using std::nullopt;

// "é" composed (U+00E9) and decomposed (e + U+0301).
constexpr const char* composedCafe = "caf\u00e9";
constexpr const char* decomposedCafe = "cafe\u0301";

TEST(Blocklist, TermsAreTrimmedLowerCasedAndComposedAndBlankOnesDropped) {
    const std::vector<std::string> terms = {
        "",
        "   ",
        " \n\t",
        " \t Slack\r\n",
        "SLACK",
        std::string("CAFE\u0301"),
        "\u00a0Two  Words\u3000",
    };
    EXPECT_EQ(Blocklist(terms).patterns(),
              (std::vector<std::string>{"slack", "slack", composedCafe, "two  words"}));
    EXPECT_TRUE(Blocklist({" ", ""}).isEmpty());
}

TEST(Blocklist, MatchesAnyPresentValueContainingATermWhateverItsCaseOrComposition) {
    struct Case {
        std::vector<std::string> terms;
        std::optional<std::string> value;
        bool matches;
    };
    const Case cases[] = {
        {{"GitHub"}, "my github repo", true},
        {{"github"}, "GITHUB Desktop", true},
        {{"\u00c9COLE"}, "\u00e9cole en ligne", true},
        {{composedCafe}, std::string("Le ") + decomposedCafe + " du coin", true},
        {{decomposedCafe}, std::string("Le ") + composedCafe + " du coin", true},
        {{"CAFE\u0301"}, "CAF\u00c9", true},
        // A host term matches longer hosts and titles that contain it, and nothing else.
        {{"example.com"}, "mail.example.com", true},
        {{"example.com"}, "example.org", false},
        // A term never matches part of an accented letter.
        {{"cafe"}, decomposedCafe, false},
        {{"slack", "zoom"}, "Zoom Meeting", true},
        // Without patterns nothing matches, not even an empty or blank value.
        {{}, "anything", false},
        {{"   ", ""}, "anything", false},
        {{" "}, " ", false},
        {{"x"}, nullopt, false},
    };
    for (const auto& c : cases) {
        const std::vector<std::optional<std::string>> values = {nullopt, c.value};
        EXPECT_EQ(Blocklist(c.terms).matches(values), c.matches)
            << (c.terms.empty() ? "" : c.terms.front()) << " in " << c.value.value_or("<none>");
        if (c.value) {
            EXPECT_EQ(Blocklist(c.terms).matches(std::string_view(*c.value)), c.matches)
                << "one value: " << *c.value;
        }
    }
}

TEST(Blocklist, OnlyTheFourFocusFieldsOfAnEventTakePart) {
    const Blocklist blocklist({"berlin", "notes"});
    const auto event = [](std::optional<std::string> app, std::optional<std::string> path) {
        return Event({.id = Uuid(),
                      .date = dateFromUnixSeconds(0),
                      .timezone = "Europe/Berlin",
                      .kind = EventKind::sessionStart,
                      .app = app,
                      .documentPath = path,
                      .startReason = SessionStartReason::appSwitch});
    };
    EXPECT_FALSE(blocklist.matches(event(nullopt, nullopt))) << "the time zone never matches";
    EXPECT_TRUE(blocklist.matches(event("Notes", nullopt)));
    EXPECT_TRUE(blocklist.matches(event(nullopt, "/home/anna/Berlin Trip.txt")));
    const auto sessionEnd = Event({.id = Uuid(),
                                   .date = dateFromUnixSeconds(0),
                                   .timezone = "Europe/Berlin",
                                   .kind = EventKind::sessionEnd,
                                   .sessionIdentifier = Uuid(),
                                   .endReason = SessionEndReason::focusChange});
    EXPECT_FALSE(blocklist.matches(sessionEnd));

    EXPECT_TRUE(blocklist.matches(FocusFields(nullopt, "Trip to Berlin", nullopt, nullopt)));
    EXPECT_TRUE(blocklist.matches(FocusFields(nullopt, nullopt, "notes.example.com", nullopt)));
    EXPECT_FALSE(blocklist.matches(FocusFields::empty));
}

} // namespace
} // namespace larkvale
