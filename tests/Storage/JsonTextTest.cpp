#include "Storage/JsonText.h"

#include "Platform/Json.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

TEST(JsonText, PrettyPrintingSortsKeysAndKeepsEveryValueAsWritten) {
    const std::string compact =
        R"({"b":[1E-7,"\/x"],"a\/b":{"z":null,"y":true},"a0":[],"\u00e9":{},"Z":-0.5})";
    EXPECT_EQ(JsonText::prettyPrinted(compact), R"({
  "Z" : -0.5,
  "a\/b" : {
    "y" : true,
    "z" : null
  },
  "a0" : [],
  "b" : [
    1E-7,
    "\/x"
  ],
  "\u00e9" : {}
})") << "keys compare unescaped: \"/\" sorts before \"0\"";
    EXPECT_EQ(JsonText::prettyPrinted(" [ ] "), "[]");
    EXPECT_EQ(JsonText::prettyPrinted("\"a\\\"b\""), "\"a\\\"b\"");
}

TEST(JsonText, ReplacingAMemberTouchesOnlyTheObjectsOwnMember) {
    const std::string object =
        R"({"id":"date","nested":{"date":"inner"},"date":"2024-03-05T10:00:00Z","n":1})";
    EXPECT_EQ(
        JsonText::replacingMember(object, "date", R"("2024-03-05T11:00:00+01:00")"),
        R"({"id":"date","nested":{"date":"inner"},"date":"2024-03-05T11:00:00+01:00","n":1})");
    EXPECT_EQ(JsonText::replacingMember(object, "missing", "0"), object);
    EXPECT_EQ(JsonText::replacingMember(R"({"a":[1,{"b":2}],"b":3})", "b", "4"),
              R"({"a":[1,{"b":2}],"b":4})");
}

TEST(JsonText, TextThatIsNotJsonThrows) {
    for (const char* text : {"", "{", R"({"a":1,})", "[1 2]", "nul"}) {
        EXPECT_THROW(JsonText::prettyPrinted(text), Json::DecodingError) << text;
    }
    EXPECT_THROW(JsonText::replacingMember("[1]", "a", "1"), Json::DecodingError);
}

} // namespace
} // namespace larkvale
