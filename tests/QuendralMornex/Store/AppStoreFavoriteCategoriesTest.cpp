#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryFavoritesCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/SmallDisk.h"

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

/// Fills the disk the folder is on to its last byte.
void fillTheDisk(const fs::path& folder)
{
    std::ofstream filler(folder / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())).flush()) {}
}

// Both writes of the favourites, on a disk that has filled: the seller is
// told the true cause, without the file's path, and the list on disk stays.
TEST_F(AppStoreFavoriteCategoriesTest, AFullDiskIsToldAsAFullDiskByEveryWriteOfTheFavourites)
{
    writeLeafFile("9355\tCell Phones \\ Smartphones\n20081\tAntiques \\ Maps\n");
    struct Road {
        const char* name;
        std::function<void(AppStore&)> write;
    };
    const std::vector<Road> roads = {
        {"a toggle",
         [](AppStore& appStore) {
             EXPECT_EQ(appStore.toggleFavoriteDraftCategory({"20081", "Antiques \\ Maps"}),
                       FavoriteDraftCategoryToggleResult::unchanged());
         }},
        {"the reconcile with the category list",
         [](AppStore& appStore) { appStore.reconcileFavoriteDraftCategoriesIfNeeded(); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        const fs::path folder = pending().localStateFilePath.parent_path();
        fs::create_directories(folder);
        const test_support::SmallDisk disk(folder, "size=64k");
        if (!disk.mounted) GTEST_SKIP() << "this machine does not let the test mount a small disk";
        // A stale name, so that the reconcile has something to write.
        storeFavorites({{"9355", "Phones (old path)"}});
        const std::string before = files::readTextFile(pending().localStateFilePath);
        fillTheDisk(folder);
        store().clearLastErrorMessages();

        road.write(store());

        EXPECT_EQ(store().lastErrorMessage().value_or(""),
                  "Failed to save favorite categories: No space left on device");
        EXPECT_EQ(files::readTextFile(pending().localStateFilePath), before) << "the list on disk stays";
    }
}

} // namespace
} // namespace quendral
