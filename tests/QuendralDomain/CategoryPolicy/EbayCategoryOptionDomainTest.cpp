#include <gtest/gtest.h>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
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

TEST(EbayCategoryOptionTest, EveryStoredFormOfAPathReadsWithOneSeparator)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Home & Garden \\ Lamps, Lighting & Ceiling Fans \\ Lamps",
         "Home & Garden > Lamps, Lighting & Ceiling Fans > Lamps"},
        {"Toys & Hobbies\\Games", "Toys & Hobbies > Games"},
        // Both kinds: only the spaced separators are the path's.
        {"Art \\ Prints\\Posters", "Art > Prints\\Posters"},
        // eBay's Trading form; a colon inside a name keeps its place.
        {"Sports Mem, Cards & Fan Shop:Sports Trading Cards:Trading Card Singles",
         "Sports Mem, Cards & Fan Shop > Sports Trading Cards > Trading Card Singles"},
        {"Toys & Hobbies:Collectible Card Games:Magic: The Gathering:MTG Individual Cards",
         "Toys & Hobbies > Collectible Card Games > Magic: The Gathering > MTG Individual Cards"},
        {"Books & Magazines \\ Star Trek: Voyager", "Books & Magazines > Star Trek: Voyager"},
        {"Toys > Games", "Toys > Games"},
        {":Games:", ":Games:"},
        {"", ""},
    };
    for (const auto& [stored, shown] : cases) EXPECT_EQ(readableCategoryPath(stored), shown) << stored;
}

TEST(EbayCategoryHierarchySnapshot, ListsTheLeafPathsInOrder)
{
    EbayCategoryHierarchySnapshot hierarchy{"EBAY_US", "0", "139", {}};
    EXPECT_TRUE(hierarchy.leafCategoryPaths().empty());
    hierarchy.leafCategories = {
        {"261328", "Sports Mem, Cards & Fan Shop \\ Sports Trading Cards \\ Trading Card Singles"},
        {"183454", "Toys & Hobbies \\ Collectible Card Games \\ CCG Individual Cards"}};
    EXPECT_EQ(hierarchy.leafCategoryPaths(),
              (std::vector<std::string>{"Sports Mem, Cards & Fan Shop \\ Sports Trading Cards \\ Trading Card Singles",
                                        "Toys & Hobbies \\ Collectible Card Games \\ CCG Individual Cards"}));
}

} // namespace
} // namespace quendral
