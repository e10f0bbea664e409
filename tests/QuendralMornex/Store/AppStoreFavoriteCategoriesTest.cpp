#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryFavoritesCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using Options = std::vector<EbayCategoryOption>;

struct AppStoreFavoriteCategoriesTest : ::testing::Test, test_support::AppStoreFixture {
    fs::path leafFile() const { return appFolder / "metadata" / "ebay-us-category-paths.txt"; }
    void writeLeafFile(const std::string& lines) const
    {
        fs::create_directories(leafFile().parent_path());
        std::ofstream(leafFile(), std::ios::binary) << "# category_tree_id: 0\n" << lines;
    }
    SellerWorkspaceStorageCoordinator::WorkspacePaths pending() const
    {
        return SellerWorkspaceStorageCoordinator(appFolder / "seller-workspaces")
            .pendingWorkspacePaths(EbayEnvironment::production);
    }
    Options stored() const
    {
        return SellerWorkspaceStorageCoordinator(appFolder / "seller-workspaces")
            .loadLocalState(pending())
            .favoriteDraftCategories;
    }
    void storeFavorites(const Options& favorites)
    {
        SellerWorkspaceLocalState state;
        state.favoriteDraftCategories = favorites;
        store().sellerWorkspaceStorageCoordinator().saveLocalState(state, pending());
    }
};

TEST_F(AppStoreFavoriteCategoriesTest, FavouritesAreListedAsTheCurrentCategoryListNamesThem)
{
    storeFavorites({{"9355", "Phones (old path)"}, {" 1234 ", "Gone \\ Category"}, {"9355", "Duplicate"}});
    EXPECT_EQ(store().favoriteDraftCategoryOptions(),
              (Options{{"9355", "Phones (old path)"}, {"1234", "Gone \\ Category"}}))
        << "no category file: as stored, trimmed, once each";

    writeLeafFile("9355\tCell Phones \\ Smartphones\n20081\tAntiques \\ Maps\n");
    EXPECT_EQ(store().favoriteDraftCategoryOptions(), (Options{{"9355", "Cell Phones \\ Smartphones"}}));
    EXPECT_EQ(stored().size(), 3u) << "listing writes nothing";

    store().reconcileFavoriteDraftCategoriesIfNeeded();
    EXPECT_EQ(stored(), (Options{{"9355", "Cell Phones \\ Smartphones"}}));
    EXPECT_EQ(store().profile().favoriteDraftCategories, stored()) << "the profile mirrors the saved list";
}

TEST_F(AppStoreFavoriteCategoriesTest, TogglingAddsRemovesAndStopsAtTwentyFive)
{
    using Result = FavoriteDraftCategoryToggleResult;
    std::string lines;
    for (int id = 1; id <= 26; ++id) lines += std::to_string(id) + "\tCategory \\ " + std::to_string(id) + "\n";
    writeLeafFile(lines);
    AppStore& appStore = store();

    EXPECT_EQ(appStore.toggleFavoriteDraftCategory({"7", "Category \\ 7"}), Result::added());
    EXPECT_EQ(appStore.toggleFavoriteDraftCategory({"7", "anything"}), Result::removed()) << "same id";
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(appStore.toggleFavoriteDraftCategory({"", ""}), Result::unchanged());

    for (int id = 1; id <= 25; ++id) {
        appStore.toggleFavoriteDraftCategory({std::to_string(id), "Category \\ " + std::to_string(id)});
    }
    EXPECT_EQ(stored().size(), 25u);
    const std::string before = files::readTextFile(pending().localStateFilePath);
    EXPECT_EQ(appStore.toggleFavoriteDraftCategory({"26", "Category \\ 26"}), Result::limitReached(25));
    EXPECT_EQ(files::readTextFile(pending().localStateFilePath), before);
}

} // namespace
} // namespace quendral
