#include "Platform/Json.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

namespace larkvale {

namespace {

const char* const record = R"({
    "text": "x", "fraction": 1.5, "whole": 7, "wholeDouble": 5.0, "half": 5.5,
    "flag": true, "child": {"k": 1}, "list": [1, 2], "nothing": null,
    "huge": 1e300, "unsigned": 18446744073709551615
})";

// What each reader accepts: a key holding its type, and a key holding another.
struct Reader {
    const char* name;
    const char* goodKey;
    const char* wrongKey;
    std::function<void(const boost::json::object&, std::string_view)> required;
    std::function<bool(const boost::json::object&, std::string_view)> optionalHasValue;
};

const Reader readers[] = {
    {"string", "text", "whole", Json::requiredString,
     [](const auto& o, auto k) { return Json::optionalString(o, k).has_value(); }},
    {"double", "whole", "text", Json::requiredDouble,
     [](const auto& o, auto k) { return Json::optionalDouble(o, k).has_value(); }},
    {"int64", "wholeDouble", "half", Json::requiredInt64,
     [](const auto& o, auto k) { return Json::optionalInt64(o, k).has_value(); }},
    {"bool", "flag", "whole", Json::requiredBool,
     [](const auto& o, auto k) { return Json::optionalBool(o, k).has_value(); }},
    {"object", "child", "list", Json::requiredObject,
     [](const auto& o, auto k) { return Json::optionalObject(o, k) != nullptr; }},
    {"array", "list", "child", Json::requiredArray,
     [](const auto& o, auto k) { return Json::optionalArray(o, k) != nullptr; }},
};

// Runs `read` and returns the DecodingError message, or nothing when it did not throw.
std::optional<std::string> decodingError(const std::function<void()>& read) {
    try {
        read();
    } catch (const Json::DecodingError& error) {
        return error.what();
    }
    return std::nullopt;
}

} // namespace

TEST(Json, ParseRejectsMalformedText) {
    for (const char* text :
         {"", "   ", "{", "{\"a\":1,}", "[1] x", "[1][2]", "nul", "{'a':1}", "{\"a\" 1}", "01",
          "1.", ".5", "+1", "NaN", "Infinity", "1e400", "\"\xff\"", "// comment\n1"}) {
        EXPECT_THROW(Json::parse(text), Json::DecodingError) << text;
    }
    EXPECT_TRUE(Json::parse(" {\"a\": [1, 2]}\n").is_object());
}

TEST(Json, NestingIsReadFarBeyondAnyRecordUpToABound) {
    const auto nested = [](std::size_t depth) {
        // An object whose unknown key holds `depth - 1` more levels of arrays.
        return "{\"known\":1,\"later\":" + std::string(depth - 1, '[') +
               std::string(depth - 1, ']') + "}";
    };
    for (const std::size_t depth : {std::size_t{33}, std::size_t{100}, Json::maxDepth}) {
        const auto value = Json::parse(nested(depth));
        EXPECT_EQ(Json::requiredInt64(Json::object(value), "known"), 1) << depth;
    }
    for (const std::size_t depth : {Json::maxDepth + 1, std::size_t{1'000'000}}) {
        EXPECT_THROW(Json::parse(nested(depth)), Json::DecodingError) << depth;
    }
}

TEST(Json, ValueReadersRejectOtherTypes) {
    const auto list = Json::parse("[1]");
    EXPECT_EQ(Json::array(list).size(), 1u);
    EXPECT_THROW(Json::object(list), Json::DecodingError);
    EXPECT_THROW(Json::string(Json::parse("1")), Json::DecodingError);
    EXPECT_THROW(Json::number(Json::parse("\"1\"")), Json::DecodingError);
    EXPECT_THROW(Json::boolean(Json::parse("1")), Json::DecodingError);
    EXPECT_THROW(Json::array(Json::parse("{}")), Json::DecodingError);
    EXPECT_TRUE(Json::object(Json::parse("{}")).empty());
}

TEST(Json, RequiredReadersRejectMissingNullAndWrongTypeNamingTheKey) {
    const auto parsed = Json::parse(record);
    const auto& object = Json::object(parsed);
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.name);
        EXPECT_EQ(decodingError([&] { reader.required(object, reader.goodKey); }), std::nullopt);
        for (const char* key : {"absent", "nothing", reader.wrongKey}) {
            const auto message = decodingError([&] { reader.required(object, key); });
            ASSERT_TRUE(message.has_value()) << key;
            EXPECT_NE(message->find('"' + std::string(key) + '"'), std::string::npos) << *message;
        }
    }
}

TEST(Json, OptionalReadersSkipMissingAndNullButRejectWrongType) {
    const auto parsed = Json::parse(record);
    const auto& object = Json::object(parsed);
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.name);
        EXPECT_TRUE(reader.optionalHasValue(object, reader.goodKey));
        EXPECT_FALSE(reader.optionalHasValue(object, "absent"));
        EXPECT_FALSE(reader.optionalHasValue(object, "nothing"));
        EXPECT_THROW(reader.optionalHasValue(object, reader.wrongKey), Json::DecodingError);
    }
}

TEST(Json, ReadersReturnWhatTheKeyHolds) {
    const auto parsed = Json::parse(record);
    const auto& object = Json::object(parsed);
    EXPECT_EQ(Json::requiredString(object, "text"), "x");
    EXPECT_EQ(Json::optionalString(object, "text"), "x");
    EXPECT_EQ(Json::requiredDouble(object, "fraction"), 1.5);
    EXPECT_EQ(Json::requiredDouble(object, "whole"), 7.0);
    EXPECT_EQ(Json::optionalDouble(object, "huge"), 1e300);
    EXPECT_EQ(Json::requiredInt64(object, "whole"), 7);
    EXPECT_EQ(Json::optionalInt64(object, "wholeDouble"), 5);
    EXPECT_EQ(Json::requiredBool(object, "flag"), true);
    EXPECT_EQ(Json::requiredInt64(Json::requiredObject(object, "child"), "k"), 1);
    EXPECT_EQ(Json::int64(Json::requiredArray(object, "list").at(1)), 2);
}

TEST(Json, Int64AcceptsOnlyExactIntegersInRange) {
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    const struct {
        const char* text;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {"7", 7},
        {"5.0", 5},
        {"1e2", 100},
        {"-0", 0},
        {"-9223372036854775808", min},
        {"9223372036854775807", max},
        // Below the range: reads as a double rounding to exactly -2^63, which no integer
        // key may take for INT64_MIN.
        {"-9223372036854775809", std::nullopt},
        {"-9.223372036854775808e18", std::nullopt},
        {"5.5", std::nullopt},
        {"-0.25", std::nullopt},
        {"9223372036854775808", std::nullopt},
        {"9.223372036854775808e18", std::nullopt},
        {"1e300", std::nullopt},
        {"true", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto value = Json::parse(c.text);
        if (c.expected) {
            EXPECT_EQ(Json::int64(value), *c.expected) << c.text;
        } else {
            EXPECT_THROW(Json::int64(value), Json::DecodingError) << c.text;
        }
    }
}

TEST(Json, NumbersReadCorrectlyRoundedWithTheirSign) {
    // Values a plain boost::json::parse reads one unit in the last place off.
    const struct {
        const char* text;
        double number;
    } cases[] = {
        {"256915.65965923038", 256915.65965923038},
        {"-991533.9929871635", -991533.9929871635},
        {"1.1430767782883795e-192", 1.1430767782883795e-192},
        {"-1.9934908051011654e+189", -1.9934908051011654e+189},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Json::number(Json::parse(c.text)), c.number) << c.text;
    }
    EXPECT_TRUE(std::signbit(Json::number(Json::parse("-0"))));
    EXPECT_TRUE(std::signbit(Json::number(Json::parse("-0.0"))));
    EXPECT_FALSE(std::signbit(Json::number(Json::parse("0"))));
    // Below the smallest double reads as zero rather than failing the record.
    EXPECT_EQ(Json::number(Json::parse("1e-400")), 0.0);
}

} // namespace larkvale
