#include "Platform/Uuid.h"

#include <gtest/gtest.h>
#include <set>
#include <unordered_set>

namespace larkvale {

TEST(Uuid, ParsesEitherCaseAndPrintsUpperCase) {
    const struct {
        std::string_view text;
        std::string_view printed;
    } cases[] = {
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"},
        {"e621e1f8-c36c-495a-93fc-0c247a3e6e5f", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"},
        {"00000000-0000-0000-0000-000000000000", "00000000-0000-0000-0000-000000000000"},
        {"fFfFfFfF-FfFf-fFfF-fFfF-fFfFfFfFfFfF", "FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Uuid> uuid = Uuid::parse(c.text);
        ASSERT_TRUE(uuid);
        EXPECT_EQ(uuid->string(), c.printed);
    }
    const Uuid::Bytes bytes = {0xE6, 0x21, 0xE1, 0xF8, 0xC3, 0x6C, 0x49, 0x5A,
                               0x93, 0xFC, 0x0C, 0x24, 0x7A, 0x3E, 0x6E, 0x5F};
    EXPECT_EQ(Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"), Uuid(bytes));
    EXPECT_EQ(Uuid::parse(Uuid().string()), Uuid());
}

TEST(Uuid, RejectsAnythingButTheHyphenatedForm) {
    for (const std::string_view text : {
             "",
             "E621E1F8C36C495A93FC0C247A3E6E5F",
             "{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}",
             "urn:uuid:E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
             "E621E1F8-C36C-495A-93FC-0C247A3E6E5",
             "E621E1F8-C36C-495A-93FC-0C247A3E6E5F0",
             "E621E1F8C-36C-495A-93FC-0C247A3E6E5F",
             "E621E1F8-C36C-495A-93FC_0C247A3E6E5F",
             "G621E1F8-C36C-495A-93FC-0C247A3E6E5F",
             "E621E1F8-C36C-495A-93FC-0C247A3E6E5 ",
             " E621E1F8-C36C-495A-93FC-0C247A3E6E5",
             "+621E1F8-C36C-495A-93FC-0C247A3E6E5F",
         }) {
        EXPECT_FALSE(Uuid::parse(text)) << text;
    }
}

TEST(Uuid, RandomIsVersionFourWithTheStandardVariant) {
    std::unordered_set<Uuid> seen;
    for (int i = 0; i < 200; ++i) {
        const Uuid uuid = Uuid::random();
        EXPECT_EQ(uuid.bytes()[6] >> 4, 4);
        EXPECT_EQ(uuid.bytes()[8] & 0xC0, 0x80);
        EXPECT_EQ(uuid.string()[14], '4');
        EXPECT_EQ(Uuid::parse(uuid.string()), uuid);
        EXPECT_TRUE(seen.insert(uuid).second);
    }
}

TEST(Uuid, OrdersByBytes) {
    const std::set<Uuid> ordered = {
        *Uuid::parse("10000000-0000-0000-0000-000000000000"),
        *Uuid::parse("00000000-0000-0000-0000-000000000001"),
        *Uuid::parse("0000000A-0000-0000-0000-000000000000"),
        Uuid(),
    };
    std::vector<std::string> printed;
    for (const Uuid& uuid : ordered) {
        printed.push_back(uuid.string());
    }
    EXPECT_EQ(printed, (std::vector<std::string>{
                           "00000000-0000-0000-0000-000000000000",
                           "00000000-0000-0000-0000-000000000001",
                           "0000000A-0000-0000-0000-000000000000",
                           "10000000-0000-0000-0000-000000000000",
                       }));
}

} // namespace larkvale
