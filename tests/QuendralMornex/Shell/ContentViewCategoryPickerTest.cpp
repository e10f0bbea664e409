/*
 * Checks that the run setup's category picker and its context in the shell state open and close
 * together. Setting the context opens the picker, choosing a category writes it to the run setup
 * fields and clears the context, and clearing the context from outside closes the picker. The
 * categories come from a small hierarchy file in the test store, and stars are followed through to
 * the store's favourites.
 */
#include "QuendralMornex/Shell/ContentView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/CategoryPicker/CategoryPickerModel.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

struct ContentViewCategoryPickerTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;

    void SetUp() override
    {
        // Written before the view exists, so the categories are on disk whenever the view first
        // reads them. Each line holds an id, a tab and a path whose levels are joined by a
        // backslash.
        files::writeAtomically(store().ebayCategoryStorageURLs(std::nullopt).hierarchy,
                               "# category_tree_id: 0\n\n261068\tToys & Hobbies \\ Building Toys\n"
                               "139971\tVideo Games \\ Consoles\n");
        view = std::make_unique<ContentView>(store());
    }
    const ShellViewState& shell() const { return view->viewState().shellState(); }
    void openPickerFromRunSetup()
    {
        // Takes the options that the form itself loaded, so a picker test also depends on the file
        // having been read. They must be present, as they are dereferenced below.
        const auto categories = view->runSetupForm()->storedCategoryOptions();
        view->viewState().updateShellState([&](ShellViewState& s) {
            s.runSetupCategoryPickerContext = RunSetupCategoryPickerContext{
                .presetID = RunPresetID::generalItemIdentification,
                .currentCategory = {"", ""},
                .allCategories = *categories,
            };
        });
    }
};

TEST_F(ContentViewCategoryPickerTest, ARunSetupContextOpensThePickerAndItsChoiceBecomesTheRunsCategory)
{
    CategoryPickerModel& picker = *view->runSetupCategoryPicker();
    EXPECT_FALSE(picker.isOpen());
    openPickerFromRunSetup();
    ASSERT_TRUE(picker.isOpen());
    EXPECT_EQ(picker.selectedCategoryText(), "No category selected");
    EXPECT_TRUE(picker.suggestionRows()->rows().empty());

    // Typed in lower case although the path says Consoles, so the search must ignore case. One of
    // the two categories matches, which makes row 0 the expected choice.
    picker.setSearchText("consoles");
    ASSERT_EQ(picker.categoryRows()->count(), 1);
    picker.categoryRows()->activate(0);
    EXPECT_EQ(shell().runSetupPreferredCategoryID, "139971");
    EXPECT_EQ(shell().runSetupPreferredCategoryPath, "Video Games \\ Consoles");
    // The choice has to clear the context too; otherwise the state would still ask for a picker
    // that has closed.
    EXPECT_EQ(shell().runSetupCategoryPickerContext, std::nullopt);
    EXPECT_FALSE(picker.isOpen());
}

TEST_F(ContentViewCategoryPickerTest, ClosingThePickerClearsTheContextAndClearingTheContextClosesIt)
{
    CategoryPickerModel& picker = *view->runSetupCategoryPicker();
    openPickerFromRunSetup();
    // Done without a choice closes the picker and leaves the run's category as it was, here empty.
    picker.done();
    EXPECT_EQ(shell().runSetupCategoryPickerContext, std::nullopt);
    EXPECT_TRUE(shell().runSetupPreferredCategoryID.empty());

    openPickerFromRunSetup();
    ASSERT_TRUE(picker.isOpen());
    // The opposite direction: the picker is not called at all and has to follow the state.
    view->viewState().updateShellState([](ShellViewState& s) { s.runSetupCategoryPickerContext.reset(); });
    EXPECT_FALSE(picker.isOpen());
}

TEST_F(ContentViewCategoryPickerTest, StarsGoToTheWorkspaceFavourites)
{
    CategoryPickerModel& picker = *view->runSetupCategoryPicker();
    openPickerFromRunSetup();
    picker.setSearchText("building");
    ASSERT_EQ(picker.categoryRows()->count(), 1);
    picker.categoryRows()->toggleFavorite(0);
    // The first star gives 1, and 25 is the limit that the message shows.
    EXPECT_EQ(picker.favoriteFeedbackMessage(), "Added to favorites (1/25).");
    EXPECT_EQ(store().favoriteDraftCategoryOptions(),
              (std::vector<EbayCategoryOption>{{"261068", "Toys & Hobbies \\ Building Toys"}}));

    // Opened again, it starts on the favourites.
    picker.done();
    openPickerFromRunSetup();
    // No segment was chosen after reopening, so this one was picked because a favourite now
    // exists.
    EXPECT_EQ(picker.activeSegmentText(), "favorites");
    EXPECT_EQ(picker.favoriteRows()->count(), 1);
}

} // namespace
} // namespace quendral
