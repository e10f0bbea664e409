#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryFavoritesCoordinator.h"

#include <gtest/gtest.h>

#include <memory>

#include "QuendralWorkflowCore/Profile/ProfilePersistenceCoordinator.h"

namespace quendral {
namespace {

namespace Favorites = DraftCategoryFavoritesCoordinator;
using Result = FavoriteDraftCategoryToggleResult;

SharedCategoryList favoritesList(std::vector<EbayCategoryOption> options)
{
    return std::make_shared<const std::vector<EbayCategoryOption>>(std::move(options));
}

const SharedCategoryList& localList()
{
    static const SharedCategoryList list = favoritesList(
        {{"10", "Toys \\ Figures"}, {"20", "Books \\ Fiction"}, {"30", "Music \\ Vinyl"}});
    return list;
}

TEST(DraftCategoryFavoritesCoordinatorTest, NormalisationResolvesAgainstTheLocalList)
{
    const std::vector<EbayCategoryOption> stored = {{"", " books \\ fiction "}, // path only: becomes the local entry
                                                    {"77", "Music \\ Vinyl"},   // unknown id, known path
                                                    {" 20 ", "Other"},          // same entry as the first
                                                    {"88", "Gone"},             // neither id nor path known
                                                    {"", ""},
                                                    {"10", ""}};
    const std::vector<EbayCategoryOption> expected = {
        {"20", "Books \\ Fiction"}, {"30", "Music \\ Vinyl"}, {"10", "Toys \\ Figures"}};
    EXPECT_EQ(Favorites::favoriteCategoryOptions(stored, localList(), 25), expected);
    EXPECT_EQ(Favorites::reconcileFavorites(stored, localList(), 2),
              (std::vector<EbayCategoryOption>{expected[0], expected[1]}));
    // The profile's own rule agrees.
    EXPECT_EQ(ProfilePersistenceCoordinator::normalizedFavoriteDraftCategories(stored, *localList(), 25), expected);

    EXPECT_EQ(Favorites::favoriteCategoryOptions(stored, favoritesList({}), 25),
              (std::vector<EbayCategoryOption>{
                  {"", "books \\ fiction"}, {"77", "Music \\ Vinyl"}, {"20", "Other"}, {"88", "Gone"}, {"10", ""}}));
}

TEST(DraftCategoryFavoritesCoordinatorTest, LaterLocalEntryOfAKeyWins)
{
    const auto list = favoritesList({{"10", "First"}, {"10", "Second"}});
    EXPECT_EQ(Favorites::favoriteCategoryOptions({{"10", ""}}, list, 25),
              (std::vector<EbayCategoryOption>{{"10", "Second"}}));
}

TEST(DraftCategoryFavoritesCoordinatorTest, IsFavoriteUsesTheCategorysOwnKey)
{
    const std::vector<EbayCategoryOption> stored = {{" 10 ", ""}};
    EXPECT_TRUE(
        Favorites::isFavoriteCategory({.category = {"10", "x"}, .favorites = stored, .allCategories = localList()}));
    EXPECT_FALSE(
        Favorites::isFavoriteCategory({.category = {"20", ""}, .favorites = stored, .allCategories = localList()}));
    EXPECT_FALSE(
        Favorites::isFavoriteCategory({.category = {" ", " "}, .favorites = stored, .allCategories = localList()}));
}

TEST(DraftCategoryFavoritesCoordinatorTest, ToggleAddsRemovesAndRefuses)
{
    const std::vector<EbayCategoryOption> stored = {{"20", "Books \\ Fiction"}};
    const auto added = Favorites::toggleFavoriteCategory(
        {.category = {"", "toys \\ figures"}, .favorites = stored, .allCategories = localList()});
    EXPECT_EQ(added,
              (Favorites::ToggleResolution{Result::added(), {{"20", "Books \\ Fiction"}, {"10", "Toys \\ Figures"}}}));

    const auto removed = Favorites::toggleFavoriteCategory(
        {.category = {" 20 ", ""}, .favorites = added.updatedFavorites, .allCategories = localList()});
    EXPECT_EQ(removed, (Favorites::ToggleResolution{Result::removed(), {{"10", "Toys \\ Figures"}}}));

    const auto unknown = Favorites::toggleFavoriteCategory(
        {.category = {"99", "Nowhere"}, .favorites = stored, .allCategories = localList()});
    EXPECT_EQ(unknown, (Favorites::ToggleResolution{Result::unchanged(), stored}));

    const auto blank = Favorites::toggleFavoriteCategory(
        {.category = {"", ""}, .favorites = stored, .allCategories = favoritesList({})});
    EXPECT_EQ(blank.result, Result::unchanged());
}

TEST(DraftCategoryFavoritesCoordinatorTest, LimitStopsAddingButNotRemoving)
{
    std::vector<EbayCategoryOption> list;
    for (int i = 1; i <= 26; ++i) list.push_back({std::to_string(i), "Category " + std::to_string(i)});
    const auto shared = favoritesList(list);
    const std::vector<EbayCategoryOption> full(list.begin(), list.begin() + 25);

    const auto refused = Favorites::toggleFavoriteCategory(
        {.category = list[25], .favorites = full, .allCategories = shared, .maxCount = 25});
    EXPECT_EQ(refused, (Favorites::ToggleResolution{Result::limitReached(25), full}));

    const auto removed = Favorites::toggleFavoriteCategory(
        {.category = list[3], .favorites = full, .allCategories = shared, .maxCount = 25});
    EXPECT_EQ(removed.result, Result::removed());
    EXPECT_EQ(removed.updatedFavorites.size(), 24u);
}

TEST(DraftCategoryFavoritesCoordinatorTest, WithoutALocalListFavouritesAreKeyedByIdOrPath)
{
    const auto none = favoritesList({});
    const std::vector<EbayCategoryOption> stored = {{" 5 ", " Five "}, {"", "Path Only"}};
    const auto removedByPath = Favorites::toggleFavoriteCategory(
        {.category = {"", "PATH ONLY"}, .favorites = stored, .allCategories = none});
    EXPECT_EQ(removedByPath, (Favorites::ToggleResolution{Result::removed(), {{"5", "Five"}}}));
    const auto added = Favorites::toggleFavoriteCategory(
        {.category = {"6", ""}, .favorites = stored, .allCategories = none});
    EXPECT_EQ(added.updatedFavorites, (std::vector<EbayCategoryOption>{{"5", "Five"}, {"", "Path Only"}, {"6", ""}}));
}

} // namespace
} // namespace quendral
