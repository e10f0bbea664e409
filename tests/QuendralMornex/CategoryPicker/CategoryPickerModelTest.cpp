#include "QuendralMornex/CategoryPicker/CategoryPickerModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quendral {
namespace {

using Options = std::vector<EbayCategoryOption>;

/// The store's favourites, kept in memory with the store's rules' outline:
/// at most `limit`, added last, removed by id.
struct FakeFavorites {
    Options favorites;
    std::size_t limit = 25;
    int reconciles = 0;
    bool refuses = false;

    CategoryPickerModel::FavoriteStore store()
    {
        return {
            .favoriteOptions = [this] { return favorites; },
            .toggleFavorite =
                [this](const EbayCategoryOption& option) {
                    if (refuses) return FavoriteDraftCategoryToggleResult::unchanged();
                    const auto found = std::find_if(favorites.begin(), favorites.end(), [&](const auto& favorite) {
                        return favorite.categoryID == option.categoryID;
                    });
                    if (found != favorites.end()) {
                        favorites.erase(found);
                        return FavoriteDraftCategoryToggleResult::removed();
                    }
                    if (favorites.size() >= limit) {
                        return FavoriteDraftCategoryToggleResult::limitReached(static_cast<int>(limit));
                    }
                    favorites.push_back(option);
                    return FavoriteDraftCategoryToggleResult::added();
                },
            .reconcileFavorites = [this] { ++reconciles; },
        };
    }
};

SharedCategoryList categoryList()
{
    return std::make_shared<const Options>(Options{
        {"1", "Toys & Hobbies \\ Games"},
        {"2", "Toys & Hobbies \\ Building Toys \\ LEGO"},
        {"3", "Toys & Hobbies \\ Building Toys \\ Blocks"},
        {"4", "Books \\ Fiction"},
        {"5", "Art"},
    });
}

std::vector<std::string> titles(const CategoryRowsModel& rows)
{
    std::vector<std::string> result;
    for (const auto& row : rows.rows()) result.push_back(row.title);
    return result;
}

struct CategoryPickerModelTest : ::testing::Test {
    FakeFavorites favorites;
    std::unique_ptr<CategoryPickerModel> picker;
    Options chosen;
    int closes = 0;

    void open(EbayCategoryOption current = {}, Options suggestions = {})
    {
        picker = std::make_unique<CategoryPickerModel>(favorites.store());
        picker->setOnClose([this] { ++closes; });
        picker->open({.currentCategory = std::move(current),
                      .suggestedCategories = std::move(suggestions),
                      .allCategories = categoryList(),
                      .onSelect = [this](const EbayCategoryOption& category) { chosen.push_back(category); }});
    }
    int rowNamed(const CategoryRowsModel& rows, const std::string& title)
    {
        const auto& list = rows.rows();
        const auto found = std::find_if(list.begin(), list.end(), [&](const auto& row) { return row.title == title; });
        EXPECT_NE(found, list.end()) << title;
        return static_cast<int>(found - list.begin());
    }
};

TEST_F(CategoryPickerModelTest, OpensOnTheFavouritesWithTheSuggestionsLeftBelowThem)
{
    favorites.favorites = {{"4", "Books \\ Fiction"}};
    open({"1", "Toys & Hobbies \\ Games"}, {{"1", "Current again"}, {"4", "Favourite again"}, {"5", "Art"}});
    EXPECT_EQ(favorites.reconciles, 1);
    EXPECT_EQ(picker->activeSegmentText(), "favorites");
    EXPECT_EQ(picker->favoriteSegmentLabel(), "Favorites (1)");
    EXPECT_EQ(picker->selectedCategoryText(), "Toys & Hobbies > Games");
    EXPECT_FALSE(picker->currentCategoryIsFavorite());
    EXPECT_EQ(titles(*picker->favoriteRows()), (std::vector<std::string>{"Books > Fiction"}));
    EXPECT_TRUE(picker->favoriteRows()->rows()[0].isFavorited);
    EXPECT_EQ(titles(*picker->suggestionRows()), (std::vector<std::string>{"Art"}));
    EXPECT_EQ(picker->suggestionsTopPadding(), 10);

    // Searching hides the suggestions and searches the favourites only.
    picker->setSearchText("toys");
    EXPECT_TRUE(picker->showsFavoritesEmptyState());
    EXPECT_EQ(picker->favoritesEmptyTitle(), "No matching favorites.");
    EXPECT_FALSE(picker->showsSuggestions());
    picker->setSearchText("fic");
    EXPECT_EQ(titles(*picker->favoriteRows()), (std::vector<std::string>{"Books > Fiction"}));
    picker->setSearchText("  ");
    EXPECT_TRUE(picker->showsSuggestions());
}

TEST_F(CategoryPickerModelTest, WithoutFavouritesItOpensOnAllCategoriesAndABlankCurrentCategoryShowsNone)
{
    open();
    EXPECT_EQ(picker->activeSegmentText(), "allCategories");
    EXPECT_EQ(picker->selectedCategoryText(), "No category selected");
    EXPECT_FALSE(picker->currentCategoryIsFavorite());
    EXPECT_EQ(titles(*picker->categoryRows()), (std::vector<std::string>{"Art", "Books", "Toys & Hobbies"}));

    picker->setActiveSegmentText("favorites");
    EXPECT_TRUE(picker->showsFavoritesEmptyState());
    EXPECT_EQ(picker->favoritesEmptyTitle(), "No favorites yet.");
    EXPECT_EQ(picker->favoritesEmptyMessage(),
              "Open All Categories and tap the star on a leaf category to save it here.");
    picker->showAllCategories();
    EXPECT_EQ(picker->activeSegmentText(), "allCategories");
}

TEST_F(CategoryPickerModelTest, TheTreeIsWalkedDownAndBackAndKeepsItsLevelAcrossSearchesAndSegments)
{
    open();
    CategoryRowsModel& rows = *picker->categoryRows();
    rows.activate(rowNamed(rows, "Toys & Hobbies"));
    rows.activate(rowNamed(rows, "Building Toys"));
    EXPECT_EQ(picker->breadcrumb(), "Toys & Hobbies > Building Toys");
    EXPECT_EQ(titles(rows), (std::vector<std::string>{"Blocks", "LEGO"}));
    EXPECT_TRUE(rows.rows()[0].showsStar);
    EXPECT_FALSE(rows.rows()[0].showsChevron);

    picker->setSearchText("art");
    EXPECT_FALSE(picker->showsBackAndBreadcrumb());
    EXPECT_EQ(titles(rows), (std::vector<std::string>{"Art"}));
    picker->setSearchText("zzz");
    EXPECT_TRUE(picker->showsNoMatchingCategories());
    picker->setActiveSegmentText("favorites");
    picker->setActiveSegmentText("allCategories");
    EXPECT_EQ(picker->searchText(), "zzz");
    picker->setSearchText("");
    EXPECT_TRUE(picker->showsBackAndBreadcrumb());
    EXPECT_EQ(titles(rows), (std::vector<std::string>{"Blocks", "LEGO"}));

    picker->goBack();
    EXPECT_EQ(titles(rows), (std::vector<std::string>{"Building Toys", "Games"}));
    EXPECT_TRUE(rows.rows()[0].showsChevron);
    EXPECT_FALSE(rows.rows()[0].showsStar);
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(picker->isOpen());
}

TEST_F(CategoryPickerModelTest, ChoosingReportsTheCategoryOnceAndClosesAndDoneClosesWithoutAChoice)
{
    open();
    CategoryRowsModel& rows = *picker->categoryRows();
    rows.activate(rowNamed(rows, "Art"));
    EXPECT_EQ(chosen, (Options{{"5", "Art"}}));
    EXPECT_FALSE(picker->isOpen());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(rows.count(), 0);

    open();
    picker->done();
    EXPECT_EQ(chosen.size(), 1U);
    EXPECT_FALSE(picker->isOpen());
    EXPECT_EQ(closes, 2) << "the close hook runs after Done too";
}

TEST_F(CategoryPickerModelTest, StarsAddAndRemoveFavouritesWithTheirMessages)
{
    open({"5", "Art"});
    CategoryRowsModel& rows = *picker->categoryRows();
    rows.toggleFavorite(rowNamed(rows, "Art"));
    EXPECT_EQ(picker->favoriteFeedbackMessage(), "Added to favorites (1/25).");
    EXPECT_FALSE(picker->favoriteFeedbackIsWarning());
    EXPECT_EQ(picker->favoriteSegmentLabel(), "Favorites (1)");
    EXPECT_TRUE(picker->currentCategoryIsFavorite());
    EXPECT_TRUE(rows.rows()[static_cast<std::size_t>(rowNamed(rows, "Art"))].isFavorited);

    // A refused save leaves the message as it was.
    favorites.refuses = true;
    rows.toggleFavorite(rowNamed(rows, "Art"));
    EXPECT_EQ(picker->favoriteFeedbackMessage(), "Added to favorites (1/25).");
    favorites.refuses = false;

    // Removing the last favourite on the favourites segment moves to all categories.
    picker->setActiveSegmentText("favorites");
    picker->favoriteRows()->toggleFavorite(0);
    EXPECT_EQ(picker->favoriteFeedbackMessage(), "Removed from favorites.");
    EXPECT_EQ(picker->activeSegmentText(), "allCategories");
    EXPECT_EQ(picker->favoriteSegmentLabel(), "Favorites (0)");
}

TEST_F(CategoryPickerModelTest, AFullListOfFavouritesWarnsAndKeepsTheList)
{
    favorites.limit = 1;
    favorites.favorites = {{"4", "Books \\ Fiction"}};
    open();
    picker->setActiveSegmentText("allCategories");
    CategoryRowsModel& rows = *picker->categoryRows();
    favorites.favorites.push_back({"9", "Changed elsewhere"});
    rows.toggleFavorite(rowNamed(rows, "Art"));
    EXPECT_EQ(picker->favoriteFeedbackMessage(), "Favorites are limited to 1. Remove one before adding another.");
    EXPECT_TRUE(picker->favoriteFeedbackIsWarning());
    EXPECT_TRUE(picker->showsFeedback());
    EXPECT_EQ(picker->favoriteCount(), 1) << "not read again";
}

} // namespace
} // namespace quendral
