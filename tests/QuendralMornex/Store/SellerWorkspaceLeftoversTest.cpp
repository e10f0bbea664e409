// What older versions and crashes left in the data folder, as the next
// launch or sign-in meets it: a pending workspace holding copies of another
// seller's drafts, and the temporaries of whole writes a kill cut short.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/WorkspaceDraftFiles.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

/// A draft with one photo, written into `imagesFolder`.
SavedListingDraft leftoverDraft(const std::string& title, const fs::path& imagesFolder, Date createdAt)
{
    SavedListingDraft draft;
    draft.id = Uuid::random();
    draft.createdAt = createdAt;
    draft.lastSavedAt = createdAt;
    draft.identifiedItem = title;
    draft.editorSnapshot.title = title;
    const std::string photo = Uuid::random().uuidString() + ".jpg";
    files::createDirectories(imagesFolder);
    files::writeAtomically(imagesFolder / photo, "photo of " + title);
    draft.images.emplace_back(Uuid::random(), "front.jpg", photo, 0);
    return draft;
}

std::vector<std::string> leftoverTitles(const std::vector<SavedListingDraft>& drafts)
{
    std::vector<std::string> titles;
    for (const SavedListingDraft& draft : drafts) titles.push_back(draft.editorSnapshot.title);
    return titles;
}

std::vector<std::string> leftoverFiles(const fs::path& folder)
{
    std::vector<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Seller S signed in; an older version then wrote S's drafts, as they were,
// into the pending workspace as well. The next seller T signs in: T gets
// only work of the pending workspace's own, S keeps (and merges) theirs.
TEST(SellerWorkspaceLeftoversTest, APendingCopyOfAnotherSellersDraftsGoesBackToThatSellerNotToTheNextOne)
{
    enum class Leftover { copies, copiesAndOwnWork, aNewerCopy };
    struct Row {
        const char* name;
        Leftover leftover;
        std::vector<std::string> shownToT;
        std::vector<std::string> ofS;
        const char* told;
    };
    const std::vector<Row> rows = {
        {"a copy of S's drafts", Leftover::copies, {}, {"Clock", "Lamp"},
         "2 drafts saved before signing in were copies of drafts in the workspace of seller-s shop: they went back "
         "there, merged with that seller's drafts, and not into this seller's workspace."},
        {"the copy and work of the pending workspace's own", Leftover::copiesAndOwnWork, {"Vase"}, {"Clock", "Lamp"},
         "2 drafts saved before signing in were copies"},
        {"a copy edited after S's own last save", Leftover::aNewerCopy, {}, {"Clock", "Lamp, rewired"},
         "1 draft saved before signing in was a copy of a draft in the workspace of seller-s shop: it went back "
         "there"},
    };
    const SellerWorkspaceID sellerS(EbayEnvironment::production, "seller-s");
    const SellerWorkspaceID sellerT(EbayEnvironment::production, "seller-t");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test_support::AppStoreFixture folder;
        const SellerWorkspaceStorageCoordinator storage(folder.appDirectoryURL / "seller-workspaces");
        const auto pathsOfS = storage.workspacePaths(sellerS);
        const auto pending = storage.pendingWorkspacePaths(EbayEnvironment::production);
        folder.store().activateSellerWorkspace(
            {.userId = sellerS.userID, .username = "seller-s shop", .registrationMarketplaceId = "EBAY_US"},
            EbayEnvironment::production);
        const Date created = date::fromUnixSeconds(1'790'000'000);
        const SavedListingDraft lamp = leftoverDraft("Lamp", pathsOfS.draftImagesDirectoryURL, created);
        const SavedListingDraft clock = leftoverDraft("Clock", pathsOfS.draftImagesDirectoryURL,
                                                      created + std::chrono::minutes(1));
        std::vector<SavedListingDraft> copies{clock, lamp};
        if (row.leftover == Leftover::copiesAndOwnWork) {
            copies.push_back(leftoverDraft("Vase", pending.draftImagesDirectoryURL, created - std::chrono::hours(1)));
        }
        if (row.leftover == Leftover::aNewerCopy) {
            // Edited where it lay, with a photo of its own.
            SavedListingDraft rewired = leftoverDraft("Lamp, rewired", pending.draftImagesDirectoryURL, created);
            rewired.id = lamp.id;
            rewired.lastSavedAt = created + std::chrono::hours(2);
            copies = {rewired};
        }
        // Laid out while no store is open, as the older version left it.
        folder.closeStore();
        test_support::workspaceDraftFiles(pathsOfS).saveSavedDrafts({clock, lamp});
        test_support::workspaceDraftFiles(pending).saveSavedDrafts(copies);
        AppStore& store = folder.reopenStore();
        ASSERT_EQ(leftoverTitles(store.drafts()->savedDrafts()), (std::vector<std::string>{"Clock", "Lamp"}));
        folder.told.clear();

        store.activateSellerWorkspace({.userId = sellerT.userID, .registrationMarketplaceId = "EBAY_US"},
                                      EbayEnvironment::production);

        EXPECT_EQ(store.profile().activeProductionSellerWorkspaceID, sellerT);
        EXPECT_EQ(leftoverTitles(store.drafts()->savedDrafts()), row.shownToT);
        EXPECT_EQ(folder.timesTold(row.told), 1u) << testing::PrintToString(folder.told);
        EXPECT_FALSE(fs::exists(pending.rootDirectoryURL));
        // On disk: T's folder holds only the pending workspace's own work and its photos.
        const auto pathsOfT = storage.workspacePaths(sellerT);
        EXPECT_EQ(leftoverTitles(test_support::workspaceDraftFiles(pathsOfT).loadSavedDrafts()), row.shownToT);
        EXPECT_EQ(leftoverFiles(pathsOfT.draftImagesDirectoryURL).size(), row.shownToT.size());
        const std::vector<SavedListingDraft> ofS = test_support::workspaceDraftFiles(pathsOfS).loadSavedDrafts();
        EXPECT_EQ(leftoverTitles(ofS), row.ofS);
        for (const SavedListingDraft& draft : ofS) {
            for (const SavedDraftImage& image : draft.images) {
                EXPECT_TRUE(fs::exists(pathsOfS.draftImagesDirectoryURL / image.storedFilename)) << draft.identifiedItem;
            }
        }
        if (row.leftover == Leftover::aNewerCopy) {
            const auto merged = std::find_if(ofS.begin(), ofS.end(), [&](const auto& draft) { return draft.id == lamp.id; });
            ASSERT_NE(merged, ofS.end());
            ASSERT_EQ(merged->versionHistory.size(), 1u) << "S's own save is kept among the versions";
            EXPECT_EQ(merged->versionHistory[0].snapshot.decoded().title, "Lamp");
        }
        // S sees the same, in the application.
        store.switchSellerWorkspace(sellerS);
        EXPECT_EQ(leftoverTitles(store.drafts()->savedDrafts()), row.ofS);
    }
}

/// A process id no process has now: a child that has ended and been reaped.
pid_t leftoverEndedProcessID()
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// Kills inside whole writes left their temporaries, the size of the files
// they were to replace, just now: the next launch removes them, and nothing
// that only looks like one.
TEST(SellerWorkspaceLeftoversTest, TheTemporariesOfWritesAKillCutShortGoAtTheNextLaunch)
{
    test_support::AppStoreFixture folder;
    folder.store();
    const SellerWorkspaceStorageCoordinator storage(folder.appDirectoryURL / "seller-workspaces");
    const fs::path drafts = storage.pendingWorkspacePaths(EbayEnvironment::production).draftsDirectoryURL;
    const std::string dead = std::to_string(leftoverEndedProcessID());
    const std::string alive = std::to_string(::getppid());
    const std::string hex = "0123456789abcdef";
    const std::vector<fs::path> leftovers = {
        drafts / (".saved-drafts.json.tmp-" + dead + "-3-" + hex),
        drafts / "images" / (".ABC.jpg.tmp-" + dead + "-0-" + hex),
        folder.appDirectoryURL / (".profile.json.tmp-" + dead + "-12-" + hex),
    };
    const std::vector<fs::path> kept = {
        drafts / (".saved-drafts.json.tmp-" + alive + "-3-" + hex),
        drafts / (".saved-drafts.json.tmp-" + dead + "-3-" + hex + "0"),
        drafts / ("saved-drafts.json.tmp-" + dead + "-3-" + hex),
        drafts / (".saved-drafts.json.tmp-" + dead + "-x-" + hex),
        drafts / "notes.txt",
    };
    folder.closeStore();
    for (const fs::path& file : leftovers) files::writeAtomically(file, std::string(4096, 'x'));
    for (const fs::path& file : kept) files::writeAtomically(file, std::string("keep"));
    const fs::path folderNamedLikeOne = drafts / (".x.tmp-" + dead + "-1-" + hex);
    fs::create_directories(folderNamedLikeOne);

    ASSERT_TRUE(test_support::waitForStoreJobs(folder.reopenStore()));

    for (const fs::path& file : leftovers) EXPECT_FALSE(fs::exists(file)) << file;
    for (const fs::path& file : kept) EXPECT_TRUE(fs::exists(file)) << file;
    EXPECT_TRUE(fs::is_directory(folderNamedLikeOne));
}

} // namespace
} // namespace quendral
