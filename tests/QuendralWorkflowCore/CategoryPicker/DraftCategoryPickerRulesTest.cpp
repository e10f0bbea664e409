#include "QuendralWorkflowCore/CategoryPicker/DraftCategoryPickerRules.h"

#include <gtest/gtest.h>

#include <memory>

namespace quendral {
namespace {

namespace Rules = DraftCategoryPickerRules;

std::vector<std::string> paths(const std::vector<EbayCategoryOption>& categories)
{
    std::vector<std::string> result;
    for (const auto& category : categories) result.push_back(category.categoryPath);
    return result;
}

std::vector<EbayCategoryOption> search(std::string_view query, const std::vector<EbayCategoryOption>& categories,
                                       int limit = Rules::allCategoriesSearchLimit)
{
    return Rules::searchResults(query, categories, Rules::prepareCategoryList(categories), limit);
}

std::vector<CategoryHierarchyRow> rows(const std::vector<std::string>& navigation,
                                       const std::vector<EbayCategoryOption>& categories)
{
    return Rules::hierarchyRows(navigation, categories, Rules::prepareCategoryList(categories));
}

TEST(DraftCategoryPickerRulesTest, PathsAreFormattedAndSplitAtTheSpacedSeparatorElseAtEveryBackslash)
{
    struct Case {
        const char* path;
        const char* formatted;
        std::vector<std::string> segments;
    };
    const Case cases[] = {
        {"  \n", "No category selected", {}},
        {"Toys & Hobbies \\ Games", "Toys & Hobbies > Games", {"Toys & Hobbies", "Games"}},
        {"A\\B", "A > B", {"A", "B"}},
        {"A \\ B\\C", "A > B\\C", {"A", "B\\C"}},
        {"A \\  \\ B", "A >  > B", {"A", "B"}},
        {"A\\\\B", "A >  > B", {"A", "B"}},
        {" Toys \\ LEGO ", "Toys > LEGO", {"Toys", "LEGO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Rules::formattedCategoryPath(c.path), c.formatted);
        EXPECT_EQ(Rules::categoryPathSegments(c.path), c.segments);
    }
}

TEST(DraftCategoryPickerRulesTest, KeysPreferTheIdAndFavouritesAreFoundByKey)
{
    EXPECT_EQ(Rules::categoryKey({" 261 ", "Anything"}), "id|261");
    EXPECT_EQ(Rules::categoryKey({"  ", "Toys \\ LEGO"}), "path|toys \\ lego");
    EXPECT_EQ(Rules::categoryKey({"", " "}), std::nullopt);
    EXPECT_EQ(Rules::compactForm("Toys & Hobbies"), "toyshobbies");
    EXPECT_EQ(Rules::compactForm("Épées № 5 – Ⅻ"), "épées5ⅻ");

    const std::vector<EbayCategoryOption> favorites = {{"261", "Coins"}, {"", "Toys \\ LEGO"}};
    EXPECT_TRUE(Rules::isFavoriteCategory({" 261", "Other path"}, favorites));
    EXPECT_TRUE(Rules::isFavoriteCategory({"", "TOYS \\ lego"}, favorites));
    EXPECT_FALSE(Rules::isFavoriteCategory({"999", "Toys \\ LEGO"}, favorites));
    EXPECT_FALSE(Rules::isFavoriteCategory({"", ""}, {{"", ""}}));
}

TEST(DraftCategoryPickerRulesTest, SuggestionsDropFavouritesTheCurrentCategoryRepeatsAndKeylessOnes)
{
    const std::vector<EbayCategoryOption> suggested = {
        {"1", "Favourite"}, {"2", "Current"}, {"3", "Fresh"}, {" 3 ", "Fresh again"},
        {"", ""},           {"4", "Other"},   {"", "fresh"},  {"", "Fresh"},
    };
    const auto filtered = Rules::filteredSuggestedCategories(suggested, {{"1", "Favourite"}}, {"2", "Current"});
    EXPECT_EQ(paths(filtered), (std::vector<std::string>{"Fresh", "Other", "fresh"}));
    EXPECT_EQ(Rules::favoriteSegmentLabel(3), "Favorites (3)");
}

TEST(DraftCategoryPickerRulesTest, SearchNeedsTextThatLeavesACompactQuery)
{
    const std::vector<EbayCategoryOption> categories = {{"1", "Toys \\ Games"}};
    EXPECT_FALSE(Rules::isSearching("   \n"));
    EXPECT_TRUE(Rules::isSearching(" &&! "));
    EXPECT_TRUE(search("   ", categories).empty());
    EXPECT_TRUE(search(" &&! ", categories).empty());
    EXPECT_EQ(paths(search(" games ", categories)), (std::vector<std::string>{"Toys \\ Games"}));
}

TEST(DraftCategoryPickerRulesTest, SearchRanksPathStartsThenContainmentThenIdsAndBreaksTiesByPath)
{
    const std::vector<EbayCategoryOption> categories = {
        {"100", "Toys \\ LEGO \\ Star Wars"}, // lego star: compact match only, 0
        {"101", "LEGO \\ Star Wars"},         // lego star: compact start, 4
        {"200", "Vintage \\ Toys"},           // toys: contained, 2
        {"201", "Toys \\ Puzzles"},           // toys: start and contained, 6
        {"300", "b Other"},                   // tie on score with the next, ordered by path
        {"301", "A Other"},
        {"77261", "Coins"}, // 261: id only, 1
    };
    EXPECT_EQ(paths(search("lego star", categories)),
              (std::vector<std::string>{"LEGO \\ Star Wars", "Toys \\ LEGO \\ Star Wars"}));
    EXPECT_EQ(paths(search("toys", categories)),
              (std::vector<std::string>{"Toys \\ LEGO \\ Star Wars", "Toys \\ Puzzles", "Vintage \\ Toys"}));
    EXPECT_EQ(paths(search("other", categories)), (std::vector<std::string>{"A Other", "b Other"}));
    EXPECT_EQ(paths(search("261", categories)), (std::vector<std::string>{"Coins"}));
    // The favourites' search prepares its short list on the spot and ranks the same way.
    EXPECT_EQ(paths(Rules::searchResults("toys", categories, 2)),
              (std::vector<std::string>{"Toys \\ LEGO \\ Star Wars", "Toys \\ Puzzles"}));
}

TEST(DraftCategoryPickerRulesTest, SearchStopsAtItsLimit)
{
    std::vector<EbayCategoryOption> categories;
    for (int index = 0; index < 100; ++index) {
        categories.push_back({std::to_string(index), "Collectibles \\ Item " + std::to_string(index)});
    }
    EXPECT_EQ(search("item", categories, Rules::allCategoriesSearchLimit).size(), 60U);
    EXPECT_EQ(Rules::searchResults("item", categories, Rules::favoriteSearchLimit).size(), 25U);
    EXPECT_TRUE(search("item", categories, 0).empty());
}

TEST(DraftCategoryPickerRulesTest, TreeLevelsGroupTheNextSegmentAndWalkByCompactForms)
{
    const std::vector<EbayCategoryOption> categories = {
        {"1", "Toys & Hobbies \\ Games"},
        {"2", "Toys & Hobbies \\ Building Toys \\ LEGO"},
        {"3", "Books \\ Fiction"},
        {"4", "Art"},
        {"5", "A \\ B"},
        {"6", "A \\ B \\ C"},
        {"7", "Toys & Hobbies \\ Games"},
    };
    const auto top = rows({}, categories);
    ASSERT_EQ(top.size(), 4U);
    EXPECT_EQ(top[0], (CategoryHierarchyRow{.id = "branch|0|a", .title = "A", .hasChildren = true}));
    EXPECT_EQ(top[1],
              (CategoryHierarchyRow{.id = "leaf|4|Art", .title = "Art", .category = EbayCategoryOption{"4", "Art"}}));
    EXPECT_EQ(top[2].title, "Books");
    EXPECT_EQ(top[3],
              (CategoryHierarchyRow{.id = "branch|0|toyshobbies", .title = "Toys & Hobbies", .hasChildren = true}));

    // The walk above the level compares compact forms; the first of equal leaves is the one shown.
    const auto toys = rows({"toys hobbies"}, categories);
    ASSERT_EQ(toys.size(), 2U);
    EXPECT_EQ(toys[0],
              (CategoryHierarchyRow{.id = "branch|1|buildingtoys", .title = "Building Toys", .hasChildren = true}));
    EXPECT_EQ(toys[1], (CategoryHierarchyRow{.id = "leaf|1|Toys & Hobbies \\ Games",
                                             .title = "Games",
                                             .category = EbayCategoryOption{"1", "Toys & Hobbies \\ Games"}}));
    EXPECT_EQ(rows({"Toys & Hobbies", "Building Toys"}, categories)[0].title, "LEGO");

    // A path that ends where another goes on is reached through the branch only.
    const auto a = rows({"A"}, categories);
    ASSERT_EQ(a.size(), 1U);
    EXPECT_TRUE(a[0].hasChildren);
    EXPECT_FALSE(a[0].category);
    EXPECT_TRUE(rows({"Nowhere"}, categories).empty());
    EXPECT_TRUE(rows({"Art"}, categories).empty());
}

TEST(DraftCategoryPickerRulesTest, TheSharedListIsPreparedOnce)
{
    const SharedCategoryList list = std::make_shared<const std::vector<EbayCategoryOption>>(
        std::vector<EbayCategoryOption>{{"1", "Toys \\ Games"}});
    const auto first = Rules::preparedCategoryList(list);
    EXPECT_EQ(first, Rules::preparedCategoryList(list));
    EXPECT_EQ(first->entries.size(), 1U);
    const SharedCategoryList copy = std::make_shared<const std::vector<EbayCategoryOption>>(*list);
    EXPECT_NE(first, Rules::preparedCategoryList(copy));
}

TEST(DraftCategoryPickerRulesTest, ToggleFeedbackFollowsTheStoreAnswer)
{
    using Result = FavoriteDraftCategoryToggleResult;
    EXPECT_EQ(Rules::favoriteToggleFeedback(Result::limitReached(25), 25),
              (Rules::FavoriteToggleFeedback{"Favorites are limited to 25. Remove one before adding another.", true}));
    EXPECT_FALSE(Rules::rereadsFavoritesAfterToggle(Result::limitReached(25)));
    EXPECT_EQ(Rules::favoriteToggleFeedback(Result::added(), 4),
              (Rules::FavoriteToggleFeedback{"Added to favorites (4/25).", false}));
    EXPECT_EQ(Rules::favoriteToggleFeedback(Result::removed(), 3),
              (Rules::FavoriteToggleFeedback{"Removed from favorites.", false}));
    EXPECT_EQ(Rules::favoriteToggleFeedback(Result::unchanged(), 3), std::nullopt);
    EXPECT_TRUE(Rules::rereadsFavoritesAfterToggle(Result::unchanged()));
}

} // namespace
} // namespace quendral
