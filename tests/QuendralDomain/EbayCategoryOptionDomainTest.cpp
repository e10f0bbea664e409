#include <gtest/gtest.h>

#include "QuendralDomain/EbayCategoryOptionDomain.h"
#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

TEST(EbayCategoryOptionTest, ReadsBothKeysAsTextAndNothingElse)
{
    const auto option = parseJson(R"({"categoryID": "15687", "categoryPath": ""})").get<EbayCategoryOption>();
    EXPECT_EQ(option, (EbayCategoryOption{"15687", ""}));
    EXPECT_EQ(Json(option).get<EbayCategoryOption>(), option);

    for (const char* text : {R"({"categoryID": "15687"})", R"({"categoryID": 15687, "categoryPath": "x"})",
                             R"({"categoryID": null, "categoryPath": "x"})"}) {
        EXPECT_THROW((void)parseJson(text).get<EbayCategoryOption>(), JsonReadError) << text;
    }
}

TEST(EbayCategoryOptionTest, ComparesPathsExactly)
{
    EXPECT_NE((EbayCategoryOption{"1", "Toys > Cars"}), (EbayCategoryOption{"1", "toys > cars"}));
}

} // namespace
} // namespace quendral
