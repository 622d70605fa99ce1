#include "Platform/Text.h"

#include "Platform/Testing/ScopedLocale.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <unicode/uloc.h>
#include <unicode/ustring.h>
#include <vector>

namespace larkvale {

// Puts the whole process in a German locale (decimal comma) for one test.
class TextInGermanLocale : public testing::Test {
protected:
    void SetUp() override {
        if (!german_.isActive()) {
            GTEST_SKIP() << "de_DE.UTF-8 locale is not installed";
        }
        // The test only means something when printf itself would write a comma.
        ASSERT_EQ(ScopedLocale::printfOneDecimal(2.5), "2,5");
    }

private:
    ScopedLocale german_{"de_DE.UTF-8"};
};

namespace {

struct Conversion {
    std::string input;
    std::string expected;
};

void expectConversions(std::string (*convert)(std::string_view),
                       const std::vector<Conversion>& cases) {
    for (const Conversion& c : cases) {
        EXPECT_EQ(convert(c.input), c.expected) << testing::PrintToString(c.input);
    }
}

} // namespace

TEST(Text, SanitizingReplacesEachMaximalIllFormedSubpart) {
    const std::string fffd = "\uFFFD";
    const std::vector<Conversion> cases = {
        {"", ""},
        {"plain ascii", "plain ascii"},
        {std::string("nul\0inside", 10), std::string("nul\0inside", 10)},
        {"Caf\u00E9 \u20AC \U0001F600 \U0010FFFF", "Caf\u00E9 \u20AC \U0001F600 \U0010FFFF"},
        // Lone continuation bytes and bytes that never start a sequence.
        {"a\x80z", "a" + fffd + "z"},
        {"\x80\xBF", fffd + fffd},
        {"\xFE\xFF", fffd + fffd},
        // Truncated sequences: one replacement for the whole valid prefix.
        {"a\xC3", "a" + fffd},
        {"\xE2\x82z", fffd + "z"},
        {"\xF0\x9F\x98", fffd},
        {"\xF0\x9F\x98\xF0\x9F\x98\x80", fffd + "\U0001F600"},
        // Overlong forms: the lead byte cannot start them, so every byte stands alone.
        {"\xC0\xAF", fffd + fffd},
        {"\xC1\xBF", fffd + fffd},
        {"\xE0\x80\xAF", fffd + fffd + fffd},
        {"\xF0\x80\x80\xAF", fffd + fffd + fffd + fffd},
        // UTF-16 surrogates.
        {"\xED\xA0\x80", fffd + fffd + fffd},
        {"\xED\xBF\xBFz", fffd + fffd + fffd + "z"},
        // Beyond U+10FFFF.
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
        {"\xF5\x80\x80\x80", fffd + fffd + fffd + fffd},
    };
    expectConversions(Text::sanitizedUtf8, cases);
    for (const Conversion& c : cases) {
        EXPECT_EQ(Text::isValidUtf8(c.input), c.input == c.expected)
            << testing::PrintToString(c.input);
    }
}

// The checker walks bytes by hand; ICU's conversion is the reference for which byte strings
// are UTF-8. Every string of up to two bytes, and four-byte strings built from the bytes
// where sequences start, end or turn invalid.
TEST(Text, ValidUtf8AgreesWithIcuOnEveryShortSequence) {
    const auto icuAccepts = [](const std::string& bytes) {
        UErrorCode status = U_ZERO_ERROR;
        std::int32_t length = 0;
        u_strFromUTF8(nullptr, 0, &length, bytes.data(), static_cast<std::int32_t>(bytes.size()),
                      &status);
        return status != U_INVALID_CHAR_FOUND;
    };
    std::vector<std::string> samples;
    for (int a = 0; a < 256; ++a) {
        samples.push_back(std::string(1, static_cast<char>(a)));
        for (int b = 0; b < 256; ++b) {
            samples.push_back({static_cast<char>(a), static_cast<char>(b)});
        }
    }
    const unsigned char edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF,
                                   0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE,
                                   0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF};
    for (const unsigned char a : edges) {
        for (const unsigned char b : edges) {
            for (const unsigned char c : edges) {
                for (const unsigned char d : edges) {
                    // Behind eight ASCII bytes too, past the checker's fast path.
                    const std::string four{static_cast<char>(a), static_cast<char>(b),
                                           static_cast<char>(c), static_cast<char>(d)};
                    samples.push_back(four);
                    samples.push_back("eight ok" + four);
                }
            }
        }
    }
    for (const std::string& sample : samples) {
        ASSERT_EQ(Text::isValidUtf8(sample), icuAccepts(sample)) << testing::PrintToString(sample);
    }
}

TEST(Text, TrimmingRemovesExactlyThePlatformWhitespace) {
    // `lineBreak`: whitespace that trimmedWhitespace keeps.
    const struct {
        char32_t codePoint;
        std::string utf8;
        bool whitespace;
        bool lineBreak = false;
    } cases[] = {
        {0x09, "\t", true},
        {0x0A, "\n", true, true},
        {0x0B, "\v", true, true},
        {0x0C, "\f", true, true},
        {0x0D, "\r", true, true},
        {0x20, " ", true},
        {0x85, "\u0085", true, true},
        {0xA0, "\u00A0", true},
        {0x1680, "\u1680", true},
        {0x2000, "\u2000", true},
        {0x2007, "\u2007", true},
        {0x200A, "\u200A", true},
        {0x2028, "\u2028", true, true},
        {0x2029, "\u2029", true, true},
        {0x202F, "\u202F", true},
        {0x205F, "\u205F", true},
        {0x3000, "\u3000", true},
        {0x08, "\b", false},
        {0x0E, "\x0E", false},
        {0x1F, "\x1F", false},
        {0x180E, "\u180E", false},
        {0x200B, "\u200B", false},
        {0x200D, "\u200D", false},
        {0x2060, "\u2060", false},
        {0xFEFF, "\uFEFF", false},
        {0x1FFF, "\u1FFF", false},
        {0x2030, "\u2030", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.utf8));
        EXPECT_EQ(Text::isWhitespaceOrNewline(c.codePoint), c.whitespace);
        EXPECT_EQ(Text::isWhitespace(c.codePoint), c.whitespace && !c.lineBreak);
        const std::string inner = "a" + c.utf8 + "b";
        const std::string padded = c.utf8 + c.utf8 + inner + c.utf8;
        EXPECT_EQ(Text::trimmed(padded), c.whitespace ? inner : padded);
        EXPECT_EQ(Text::trimmedWhitespace(padded), c.whitespace && !c.lineBreak ? inner : padded);
    }
    EXPECT_EQ(Text::trimmed(""), "");
    EXPECT_EQ(Text::trimmed(" \u3000\n\u2029 "), "");
    EXPECT_EQ(Text::trimmed(" \xFF x \x80 "), "\xFF x \x80");
    EXPECT_EQ(Text::trimmedWhitespace(" \t\n 4 \n\t"), "\n 4 \n");
}

TEST(Text, NonEmptyLinesSplitAtLineFeedsOnly) {
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(Text::nonEmptyLines("a\n\nb\r\n c \n"), (Lines{"a", "b\r", " c "}));
    EXPECT_EQ(Text::nonEmptyLines("\n\n"), Lines{});
    EXPECT_EQ(Text::nonEmptyLines(""), Lines{});
    EXPECT_EQ(Text::nonEmptyLines("last"), Lines{"last"});
}

TEST(Text, LowercasingFollowsUnicodeRootRules) {
    expectConversions(
        Text::lowercased,
        {
            {"", ""},
            {"Mixed ASCII 42", "mixed ascii 42"},
            {"\u00C4\u00D6\u00DC", "\u00E4\u00F6\u00FC"},
            // Dotted capital I keeps its dot as a combining mark outside Turkish rules.
            {"\u0130I", "i\u0307i"},
            // Final sigma depends on its position in the word.
            {"\u039F\u0394\u039F\u03A3 \u03A3\u039F", "\u03BF\u03B4\u03BF\u03C2 \u03C3\u03BF"},
            {"\u1E9E", "\u00DF"},
            {"\U00010400", "\U00010428"},
        });
}

TEST(Text, LowercasingIgnoresTheDefaultLocale) {
    const std::string previous = uloc_getDefault();
    UErrorCode status = U_ZERO_ERROR;
    uloc_setDefault("tr_TR", &status);
    ASSERT_TRUE(U_SUCCESS(status));
    const std::string lowered = Text::lowercased("I");
    uloc_setDefault(previous.c_str(), &status);
    EXPECT_EQ(lowered, "i");
}

TEST(Text, ProtocolWordsCompareIgnoringAsciiCaseOnly) {
    EXPECT_TRUE(Text::equalsIgnoringAsciiCase("HTTPS", "https"));
    EXPECT_TRUE(Text::equalsIgnoringAsciiCase("Content-Type", "content-type"));
    EXPECT_TRUE(Text::equalsIgnoringAsciiCase("", ""));
    EXPECT_TRUE(Text::equalsIgnoringAsciiCase("AZaz", "azAZ")); // both ends of the range
    EXPECT_FALSE(Text::equalsIgnoringAsciiCase("http", "https"));
    EXPECT_FALSE(Text::equalsIgnoringAsciiCase("\xC3\x89", "\xC3\xA9")); // É, é
    EXPECT_FALSE(Text::equalsIgnoringAsciiCase("[", "{"));
}

TEST(Text, LocalizedOrderIgnoresCaseButNotAccents) {
    std::vector<std::string> names{"Zed", "emile", "beta", "\u00C9mile", "alpha2", "Alpha", "10"};
    std::ranges::sort(names, [](const std::string& a, const std::string& b) {
        return Text::localizedCaseInsensitiveCompare(a, b) < 0;
    });
    EXPECT_EQ(names, (std::vector<std::string>{"10", "Alpha", "alpha2", "beta", "emile",
                                               "\u00C9mile", "Zed"}));
    EXPECT_EQ(Text::localizedCaseInsensitiveCompare("MAIL", "mail"),
              std::weak_ordering::equivalent);
    EXPECT_EQ(Text::localizedCaseInsensitiveCompare("a\xFF", "a\uFFFD"),
              std::weak_ordering::equivalent);
}

TEST(Text, NfcComposesCanonicalEquivalents) {
    expectConversions(Text::nfc, {
                                     {"Cafe\u0301", "Caf\u00E9"},
                                     {"Caf\u00E9", "Caf\u00E9"},
                                     {"A\u030A \u212B", "\u00C5 \u00C5"},
                                     {"\u1100\u1161\u11A8", "\uAC01"},
                                     {"q\u0307\u0323", "q\u0323\u0307"},
                                     {"", ""},
                                     // What leaves ICU is always valid UTF-8.
                                     {"e\u0301\xFF", "\u00E9\uFFFD"},
                                 });
}

TEST_F(TextInGermanLocale, FormatFixedPrintsPrintfDigitsWithAPoint) {
    const struct {
        double value;
        int decimals;
        std::string expected;
    } cases[] = {
        {69.0 / 60, 1, "1.1"},
        {2.5, 1, "2.5"},
        {0.125, 2, "0.12"}, // exactly halfway: to even
        {0.375, 2, "0.38"},
        {2.675, 2, "2.67"}, // the binary value lies just below 2.675
        {1.005, 2, "1.00"},
        {0.5, 0, "0"},
        {1.5, 0, "2"},
        {-0.04, 1, "-0.0"},
        {-1234567.891, 2, "-1234567.89"},
        {1e21, 0, "1000000000000000000000"},
        {1.0 / 3, -1, "0.333333"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Text::formatFixed(c.value, c.decimals), c.expected);
    }
    EXPECT_EQ(Text::formatFixed(1.7976931348623157e308, 1).size(), 311u);
}

TEST_F(TextInGermanLocale, FormatUsesTheCLocaleOnlyForItsOwnCall) {
    EXPECT_EQ(Text::format("%.1f h, %d apps, %s", 2.5, 3, "ok"), "2.5 h, 3 apps, ok");
    EXPECT_EQ(Text::format("%g", 1234.5), "1234.5");
    EXPECT_EQ(Text::format("%s", ""), "");
    const std::string longText(1000, 'x');
    EXPECT_EQ(Text::format("[%s]", longText.c_str()), "[" + longText + "]");

    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", 2.5);
    EXPECT_STREQ(buffer, "2,5");
}

} // namespace larkvale
