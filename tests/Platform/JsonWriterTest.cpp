#include "Platform/JsonWriter.h"

#include "Platform/Json.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace larkvale {

namespace {

std::string written(double number) {
    JsonWriter writer;
    writer.value(number);
    return writer.take();
}

} // namespace

TEST(JsonWriter, KeepsKeyOrderAndSeparatesNestedValuesWithCommas) {
    JsonWriter writer;
    writer.beginObject()
        .field("z", 1)
        .key("a")
        .beginArray()
        .value(1)
        .beginArray()
        .endArray()
        .beginObject()
        .endObject()
        .beginArray()
        .value(true)
        .null()
        .endArray()
        .endArray()
        .key("m")
        .beginObject()
        .field("x", "y")
        .key("e")
        .beginArray()
        .endArray()
        .endObject()
        .field("a/b", 2.5)
        .endObject();
    EXPECT_EQ(writer.text(),
              R"({"z":1,"a":[1,[],{},[true,null]],"m":{"x":"y","e":[]},"a\/b":2.5})");
}

TEST(JsonWriter, EscapesQuotesBackslashesSlashesAndControlCharacters) {
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"", R"("")"},
        {"https://example.com/a", R"("https:\/\/example.com\/a")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"C:\\dir", R"("C:\\dir")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("a\0b", 3), R"("a\u0000b")"},
        {"\x01\x1a\x1f", R"("\u0001\u001a\u001f")"},
        // Long enough that plain stretches are skipped a word at a time.
        {"Budget 2024 \xc3\xa9t\xc3\xa9 \x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f ~~~~~~~~ \"draft\"\x1f "
         "50% done/",
         "\"Budget 2024 \xc3\xa9t\xc3\xa9 \x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f ~~~~~~~~ "
         "\\\"draft\\\"\\u001f 50% "
         "done\\/\""},
        // DEL and UTF-8 pass through untouched.
        {"\x7f caf\xc3\xa9 \xf0\x9f\x98\x80", "\"\x7f caf\xc3\xa9 \xf0\x9f\x98\x80\""},
    };
    for (const auto& c : cases) {
        JsonWriter writer;
        writer.value(c.text);
        EXPECT_EQ(writer.text(), c.expected);
        EXPECT_EQ(Json::string(Json::parse(writer.text())), c.text);
    }
}

TEST(JsonWriter, EscapesEveryByteAlikeAtAnyPositionInLongText) {
    for (int byte = 0; byte < 256; ++byte) {
        const std::string alone(1, static_cast<char>(byte));
        JsonWriter writer;
        writer.value(alone);
        const std::string escaped = writer.text().substr(1, writer.text().size() - 2);
        for (std::size_t before = 0; before < 16; ++before) {
            const std::string prefix(before, 'a');
            const std::string suffix = "0123456789abcdef";
            writer.reset();
            writer.value(prefix + alone + suffix);
            ASSERT_EQ(writer.text(), '"' + prefix + escaped + suffix + '"') << byte;
        }
    }
}

TEST(JsonWriter, WritesTextThatIsNotUtf8CleanedSoItReadsBack) {
    const struct {
        std::string text;
        std::string written;
    } cases[] = {
        {"plain ascii of more than eight bytes", "plain ascii of more than eight bytes"},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
        {"\xff", "\xef\xbf\xbd"},
        {"eight ok\xc3", "eight ok\xef\xbf\xbd"},
        {"a\xed\xa0\x80z", "a\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbdz"}, // a lone surrogate
        {"\xc0\xaf/", "\xef\xbf\xbd\xef\xbf\xbd\\/"},                 // overlong "/"
    };
    for (const auto& c : cases) {
        JsonWriter writer;
        writer.beginObject().field(c.text, c.text).endObject();
        const std::string quoted = "\"" + c.written + "\"";
        EXPECT_EQ(writer.text(), "{" + quoted + ":" + quoted + "}") << c.text;
        const auto read = Json::parse(writer.text());
        EXPECT_EQ(read.as_object().begin()->value().as_string(), read.as_object().begin()->key());
    }
    // Commas and keys stay in place around a cleaned item.
    JsonWriter writer;
    writer.beginArray().value("a").value("\xff").value("b").endArray();
    EXPECT_EQ(writer.text(), "[\"a\",\"\xef\xbf\xbd\",\"b\"]");
    writer.reset();
    writer.beginObject().field("a", 1).field("k\xff", "v\xff").field("b", 2).endObject();
    EXPECT_EQ(writer.text(), "{\"a\":1,\"k\xef\xbf\xbd\":\"v\xef\xbf\xbd\",\"b\":2}");
}

TEST(JsonWriter, WritesDoublesInShortestRoundTripForm) {
    const struct {
        double number;
        std::string expected;
    } cases[] = {
        {0.5, "0.5"},
        {5.0, "5"},
        {-0.0, "-0"},
        {0.1, "0.1"},
        {-2.25, "-2.25"},
        {123456789.0, "123456789"},
        {1e16, "1e+16"},
        {1e-5, "1e-05"},
        {1700000000.125, "1700000000.125"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
    };
    for (const auto& c : cases) {
        const std::string text = written(c.number);
        EXPECT_EQ(text, c.expected);
        const double back = Json::number(Json::parse(text));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(c.number))
            << text;
    }
}

TEST(JsonWriter, RandomFiniteDoublesReadBackExactly) {
    std::mt19937_64 random(20240601);
    std::uniform_real_distribution<double> everyday(-1e7, 1e7);
    std::vector<double> numbers;
    while (numbers.size() < 100'000) {
        const double anyBits = std::bit_cast<double>(random());
        if (std::isfinite(anyBits)) {
            numbers.push_back(anyBits);
        }
        numbers.push_back(everyday(random));
    }

    JsonWriter writer;
    writer.beginArray();
    for (double number : numbers) {
        writer.value(number);
    }
    writer.endArray();
    const auto parsed = Json::parse(writer.text());
    const auto& back = Json::array(parsed);
    ASSERT_EQ(back.size(), numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(Json::number(back[i])),
                  std::bit_cast<std::uint64_t>(numbers[i]))
            << written(numbers[i]);
    }
}

TEST(JsonWriter, RefusesNanAndInfinity) {
    for (double number :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        JsonWriter writer;
        writer.beginObject().key("duration");
        try {
            writer.value(number);
            FAIL() << "wrote " << writer.text();
        } catch (const JsonEncodingError& error) {
            EXPECT_NE(std::string(error.what()).find("JSON cannot represent"), std::string::npos);
        }
    }
}

TEST(JsonWriter, EachOverloadWritesItsJsonForm) {
    const std::string owned = "owned";
    const char* none = nullptr;
    const unsigned short small = 7;
    JsonWriter writer;
    writer.beginArray()
        .value("literal")
        .value(owned)
        .value(std::string_view("view"))
        .value(none)
        .value(nullptr)
        .value(true)
        .value(false)
        .value(-3)
        .value(small)
        .value(4'000'000'000u)
        .value(std::numeric_limits<std::int64_t>::min())
        .value(std::numeric_limits<std::uint64_t>::max())
        .value(1.5f)
        .endArray();
    EXPECT_EQ(writer.text(), R"(["literal","owned","view",null,null,true,false,-3,7,4000000000,)"
                             R"(-9223372036854775808,18446744073709551615,1.5])");
}

TEST(JsonWriter, TakeAndResetStartANewDocument) {
    JsonWriter writer;
    writer.beginObject().field("a", 1).endObject();
    EXPECT_EQ(writer.take(), R"({"a":1})");
    EXPECT_EQ(writer.text(), "");

    writer.beginObject().field("b", 2).endObject();
    writer.reset();
    writer.beginObject().field("c", 3).endObject();
    EXPECT_EQ(writer.text(), R"({"c":3})");
}

} // namespace larkvale
