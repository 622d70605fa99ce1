#include "Pages/PageText.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

TEST(PageText, TheTwoTrimmingClassesDifferOnLineBreaksOnly) {
    const struct {
        const char* text;
        const char* spacesAndTabs;
        const char* whitespaceAndNewlines;
    } cases[] = {
        {"  mail\t", "mail", "mail"},
        {"\u00A0\u2009\u202F\u3000mail\u00A0", "mail", "mail"},
        {"\nmail\n", "\nmail\n", "mail"},
        {"\r\n mail \u2028", "\r\n mail \u2028", "mail"},
        {" two  words ", "two  words", "two  words"},
        {" \t ", "", ""},
        // Zero-width space is no space at all.
        {"\u200Bmail", "\u200Bmail", "\u200Bmail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PageText::trimmed(c.text, PageText::Trim::spacesAndTabs), c.spacesAndTabs);
        EXPECT_EQ(PageText::trimmed(c.text, PageText::Trim::whitespaceAndNewlines),
                  c.whitespaceAndNewlines);
    }
}

TEST(PageText, CutsCountUserPerceivedCharacters) {
    const std::string sixty(60, 'a');
    // A family emoji (four people and three joiners), a flag and a letter with two
    // combining marks: one character each.
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";
    const std::string flag = "\U0001F1E9\U0001F1EA";
    const std::string marked = "e\u0301\u0323";
    const std::string fiftyNine(59, 'a');
    const struct {
        std::string text;
        std::size_t characters;
        std::string cut;
    } cases[] = {
        {"", 0, ""},
        {sixty, 60, sixty},
        {sixty + "b", 61, sixty + "\u2026"},
        {fiftyNine + family, 60, fiftyNine + family},
        {fiftyNine + family + flag, 61, fiftyNine + family + "\u2026"},
        {fiftyNine + marked + "x", 61, fiftyNine + marked + "\u2026"},
        // The kept piece is trimmed of spaces and tabs at both ends, nothing else.
        {" " + std::string(58, 'a') + "\t tail", 65, std::string(58, 'a') + "\u2026"},
        {std::string(59, 'a') + "\n tail", 65, std::string(59, 'a') + "\n\u2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PageText::characterCount(c.text), c.characters);
        EXPECT_EQ(PageText::cut(c.text, 60), c.cut);
    }
}

TEST(PageText, SearchIgnoresCaseByTheLocaleAndHowCharactersAreComposed) {
    const Locale english("en_US");
    const Locale german("de_DE");
    const Locale turkish("tr_TR");
    const struct {
        const char* text;
        const char* query;
        const Locale& locale;
        bool found;
    } cases[] = {
        {"Safari", "safari", english, true},
        {"Visual Studio Code", "STUDIO", english, true},
        {"Mail", "mails", english, false},
        {"Straße", "STRASSE", german, true},
        {"Café", "cafe\u0301", german, true},
        {"cafe\u0301", "CAFÉ", english, true},
        {"Café", "cafe", english, false},
        {"ΣΊΣΥΦΟΣ", "σίσυφος", english, true},
        // Turkish pairs dotted and dotless i; other locales pair I with i.
        {"ISTANBUL", "ıstanbul", turkish, true},
        {"ISTANBUL", "istanbul", turkish, false},
        {"ISTANBUL", "istanbul", english, true},
        {"anything", "", english, true},
        {"", "a", english, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.query + " / " + c.locale.identifier());
        EXPECT_EQ(PageText::containsIgnoringCase(c.text, c.query, c.locale), c.found);
    }
}

} // namespace
} // namespace larkvale
