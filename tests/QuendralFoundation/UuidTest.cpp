#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Uuid.h"

using namespace quendral;

TEST(UuidTest, RandomIdentifiersAreVersion4WithUpperCaseText)
{
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const Uuid id = Uuid::random();
        EXPECT_EQ(id.bytes()[6] >> 4, 4);      // version
        EXPECT_EQ(id.bytes()[8] & 0xC0, 0x80); // RFC 4122 variant
        const std::string text = id.uuidString();
        ASSERT_EQ(text.size(), 36u);
        for (char c : text) EXPECT_FALSE(c >= 'a' && c <= 'z') << text;
        EXPECT_EQ(Uuid::parse(text), id);
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 50u);
    EXPECT_TRUE(Uuid().isNil());
    EXPECT_EQ(Uuid().uuidString(), "00000000-0000-0000-0000-000000000000");
}

TEST(UuidTest, ParsesEitherCaseAndRejectsOtherShapes)
{
    const auto lower = Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    ASSERT_TRUE(lower.has_value());
    EXPECT_EQ(lower->uuidString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"), lower);
    for (std::string_view bad : {"", "E621E1F8C36C495A93FC0C247A3E6E5F", "E621E1F8-C36C-495A-93FC-0C247A3E6E5",
                                 "E621E1F8-C36C-495A-93FC-0C247A3E6E5FF", "G621E1F8-C36C-495A-93FC-0C247A3E6E5F",
                                 "E621E1F-8C36C-495A-93FC-0C247A3E6E5F", "{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}"}) {
        EXPECT_FALSE(Uuid::parse(bad).has_value()) << bad;
    }
}

TEST(UuidTest, HashesAndConvertsToJson)
{
    const Uuid a = Uuid::random();
    const Uuid b = Uuid::random();
    std::unordered_set<Uuid> set{a, b, a};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(Json(a), a.uuidString());
    EXPECT_EQ(Json("e621e1f8-c36c-495a-93fc-0c247a3e6e5f").get<Uuid>().uuidString(),
              "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_THROW(Json("nope").get<Uuid>(), JsonReadError);
    EXPECT_THROW(Json(12).get<Uuid>(), JsonReadError);
}
