#include "Core/JSONCoding.h"

#include "Core/NonEmpty.h"
#include "Platform/Iso8601.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

enum class Fruit { apple, pearTree };
} // namespace

template <> struct RawValues<Fruit> {
    static constexpr std::array<std::string_view, 2> values = {"apple", "pear_tree"};
};

namespace {

struct Basket {
    Uuid id;
    Date date;
    std::optional<Fruit> fruit;

    void encode(JsonWriter& writer) const {
        writer.beginObject();
        JSONCoding::writeUuid(writer, "id", id);
        JSONCoding::writeDate(writer, "date", date);
        if (fruit) {
            JSONCoding::writeEnum(writer, "fruit", *fruit);
        }
        writer.endObject();
    }
    static Basket decode(const boost::json::object& o) {
        return {JSONCoding::requiredUuid(o, "id"), JSONCoding::requiredDate(o, "date"),
                JSONCoding::optionalEnum<Fruit>(o, "fruit")};
    }
    bool operator==(const Basket&) const = default;
};

const auto basketId = *Uuid::parse("0a1b2c3d-4e5f-4a6b-8c7d-8e9fa0b1c2d3");

TEST(JSONCoding, DatesLoseTheirFractionAndReadBackAtTheWholeSecond) {
    const Basket basket{basketId, dateFromUnixSeconds(1'700'000'000.75), Fruit::pearTree};
    const auto line = JSONCoding::encode(basket);
    EXPECT_EQ(line, R"({"id":"0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3",)"
                    R"("date":"2023-11-14T22:13:20Z","fruit":"pear_tree"})");
    auto expected = basket;
    expected.date = dateFromUnixSeconds(1'700'000'000);
    EXPECT_EQ(JSONCoding::decode<Basket>(line), expected);
}

TEST(JSONCoding, DatesOfEveryFourDigitYearAreWrittenAndNoneBeyond) {
    for (const char* text : {"0000-01-01T00:00:00Z", "0987-06-01T12:00:00Z", "2300-01-01T00:00:00Z",
                             "9999-12-31T23:59:59Z"}) {
        const Basket basket{basketId, *Iso8601::parse(text), std::nullopt};
        const auto line = JSONCoding::encode(basket);
        EXPECT_NE(line.find(text), std::string::npos) << line;
        EXPECT_EQ(JSONCoding::decode<Basket>(line), basket) << text;
    }
    // Clamped into four digits, they would read back as another date.
    for (const Date date : {Iso8601::latest() + std::chrono::seconds(1),
                            Iso8601::earliest() - std::chrono::microseconds(1), Date::max()}) {
        EXPECT_THROW(JSONCoding::encode(Basket{basketId, date, std::nullopt}), JsonEncodingError);
    }
}

TEST(JSONCoding, MalformedRequiredOrPresentValuesRejectTheRecord) {
    const char* rejected[] = {
        R"({"date":"2023-11-14T22:13:20Z"})",
        R"({"id":"not-a-uuid","date":"2023-11-14T22:13:20Z"})",
        R"({"id":"0a1b2c3d-4e5f-4a6b-8c7d-8e9fa0b1c2d3","date":"2023-11-14T22:13:20.5Z"})",
        // One literal in two halves (parenthesized, so not taken for a missing comma).
        (R"({"id":"0a1b2c3d-4e5f-4a6b-8c7d-8e9fa0b1c2d3","date":"2023-11-14T22:13:20Z",)"
         R"("fruit":"Apple"})"),
        R"([1,2])",
    };
    for (const char* text : rejected) {
        EXPECT_THROW(JSONCoding::decode<Basket>(std::string_view(text)), Json::DecodingError)
            << text;
    }
}

TEST(JSONCoding, OffsetDatesReadAsTheInstantTheyNameAndNullOptionalsAsAbsent) {
    const auto basket = JSONCoding::decode<Basket>(std::string_view(
        R"({"id":"0a1b2c3d-4e5f-4a6b-8c7d-8e9fa0b1c2d3","date":"2023-11-14T23:13:20+01:00",)"
        R"("fruit":null,"extra":[1]})"));
    EXPECT_EQ(basket, (Basket{basketId, dateFromUnixSeconds(1'700'000'000), std::nullopt}));
}

TEST(JSONCoding, ArraysRoundTripInOrder) {
    const std::vector<Basket> baskets = {
        {basketId, dateFromUnixSeconds(0), Fruit::apple},
        {Uuid(), dateFromUnixSeconds(60), std::nullopt},
    };
    const auto text = JSONCoding::encodeArray<Basket>(baskets);
    EXPECT_EQ(JSONCoding::decodeArray<Basket>(text), baskets);
}

TEST(NonEmpty, OnlyTheEmptyStringBecomesNoValue) {
    EXPECT_EQ(nonEmpty(std::nullopt), std::nullopt);
    EXPECT_EQ(nonEmpty(std::string()), std::nullopt);
    EXPECT_EQ(nonEmpty(std::string(" ")), std::optional<std::string>(" "));
}

TEST(RawValue, CasesFollowDeclaredOrderAndMatchExactly) {
    EXPECT_EQ(rawValue(Fruit::pearTree), "pear_tree");
    EXPECT_EQ(fromRawValue<Fruit>("pear_tree"), Fruit::pearTree);
    EXPECT_EQ(fromRawValue<Fruit>("Pear_tree"), std::nullopt);
    EXPECT_EQ(allCases<Fruit>(), (std::array{Fruit::apple, Fruit::pearTree}));
}

} // namespace
} // namespace larkvale
