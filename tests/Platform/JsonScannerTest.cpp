#include "Platform/JsonScanner.h"

#include "Platform/JsonWriter.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <system_error>

namespace larkvale {

namespace {

// The whole text as one number; nothing when the scanner leaves it or anything after it.
std::optional<double> scannedNumber(const std::string& text) {
    try {
        JsonScanner scanner(text);
        const double value = scanner.number();
        return scanner.atEnd() ? std::optional(value) : std::nullopt;
    } catch (const JsonScanner::Mismatch&) {
        return std::nullopt;
    }
}

// The correctly rounded reading; nothing where it fails or stops short.
std::optional<double> fromChars(const std::string& text) {
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> scannedString(const std::string& text) {
    try {
        JsonScanner scanner(text);
        const auto value = scanner.string();
        return scanner.atEnd() ? std::optional(std::string(value)) : std::nullopt;
    } catch (const JsonScanner::Mismatch&) {
        return std::nullopt;
    }
}

} // namespace

// Numbers in JSON's grammar read bit for bit as from_chars reads them, whether the quick
// path or from_chars takes them; anything outside the grammar or the double range is refused.
TEST(JsonScanner, NumbersReadExactlyAsFromCharsAndOnlyInJsonsGrammar) {
    struct Case {
        std::string text;
        bool taken;
    };
    const Case cases[] = {
        {"0", true},
        {"-0", true},
        {"-0.0", true},
        {"0.5", true},
        {"0.1", true},
        {"-0.3333333333333333", true},
        {"0.30000000000000004", true},
        {"9007199254740992", true},  // 2^53, the largest integer the quick path takes
        {"9007199254740993", true},  // one more: rounds to even
        {"900719925474099.3", true}, // the same digits with a point
        {"1234567890123456789", true},
        {"12345678901234567890123", true},
        {"0.00000000000000000000000000001", true},
        {"1e22", true},
        {"1e23", true},
        {"1.5e-22", true},
        {"3e-23", true},
        {"1E+2", true},
        {"2e-0", true},
        {"4.9e-324", true},
        {"2.2250738585072014e-308", true},
        {"1.7976931348623157e308", true},
        {"0e999999999999", true},
        {"1e400", false},
        {"-1e400", false},
        {"1e99999999999999999999", false},
        {"01", false},
        {"-01.5", false},
        {"1.", false},
        {".5", false},
        {"-", false},
        {"+1", false},
        {"1e", false},
        {"1e+", false},
        {"1.e5", false},
        {"0x10", false},
        {"NaN", false},
        {"nan", false},
        {"Infinity", false},
        {"-Infinity", false},
        {"inf", false},
        {"", false},
    };
    for (const auto& [text, taken] : cases) {
        const auto scanned = scannedNumber(text);
        EXPECT_EQ(scanned.has_value(), taken) << text;
        if (scanned) {
            const auto expected = fromChars(text);
            ASSERT_TRUE(expected.has_value()) << text;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*scanned),
                      std::bit_cast<std::uint64_t>(*expected))
                << text;
        }
    }
}

TEST(JsonScanner, EveryWrittenDoubleReadsBackBitForBit) {
    std::mt19937_64 random(37);
    std::uniform_int_distribution<int> exponents(-30, 30);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 20000; ++i) {
        // Unit values as the meters write them, then every magnitude, then raw bit patterns.
        double value = unit(random);
        if (i % 3 == 1) {
            value = std::ldexp(unit(random), exponents(random) * 30);
        } else if (i % 3 == 2) {
            value = std::bit_cast<double>(random());
        }
        if (!std::isfinite(value)) {
            continue;
        }
        JsonWriter writer;
        writer.value(i % 2 == 0 ? value : -value);
        const std::string text = writer.take();
        const auto scanned = scannedNumber(text);
        ASSERT_TRUE(scanned.has_value()) << text;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*scanned),
                  std::bit_cast<std::uint64_t>(i % 2 == 0 ? value : -value))
            << text;
    }
}

// Plain text is passed over eight bytes at a time: whatever breaks a string must be found at
// every position, in the first word and after it.
TEST(JsonScanner, StringsRefuseEscapesControlCharactersAndInvalidUtf8AnywhereInThem) {
    const std::string plain = "Visual Studio Code and more";
    for (std::size_t at = 0; at <= plain.size(); ++at) {
        const auto with = [&](std::string_view inserted) {
            return "\"" + plain.substr(0, at) + std::string(inserted) + plain.substr(at) + "\"";
        };
        EXPECT_EQ(scannedString(with("")), plain);
        EXPECT_EQ(scannedString(with("\x7f~")), plain.substr(0, at) + "\x7f~" + plain.substr(at));
        EXPECT_EQ(scannedString(with("Caf\xC3\xA9")),
                  plain.substr(0, at) + "Caf\xC3\xA9" + plain.substr(at));
        EXPECT_EQ(scannedString(with("\\/")), std::nullopt) << at;
        EXPECT_EQ(scannedString(with("\x1f")), std::nullopt) << at;
        EXPECT_EQ(scannedString(with(std::string_view("\0", 1))), std::nullopt) << at;
        EXPECT_EQ(scannedString(with("\xC3")), std::nullopt) << at;
        // A quote ends the string where it stands; what follows it is left over.
        EXPECT_EQ(scannedString(with("\"")), std::nullopt) << at;
        EXPECT_EQ(scannedString("\"" + plain.substr(0, at)), std::nullopt) << at;
    }
}

} // namespace larkvale
