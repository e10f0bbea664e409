// The seller workspace changes while a save of rows as drafts still copies
// its photos on a worker: the copy is held back at its third photo (the
// store's photo copier), and the change comes then. It waits, the wait shown
// as a lock, and goes on once the copies are done: the draft must land, with
// every photo, in the folder of the seller whose row it was, and nowhere
// else; and the seller reads no error.

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralMornex/StoreShared/SellerWorkspaceWrites.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/RunRowReadyToSave.h"
#include "support/WorkspaceDraftFiles.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

constexpr int inFlightPhotoCount = 6;
constexpr int inFlightHeldAtPhoto = 2;

/// Holds a copy back until opened; opening twice is fine.
class InFlightCopyGate {
public:
    void arriveAndWait()
    {
        std::unique_lock lock(mutex_);
        reached_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    void open()
    {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    bool reached()
    {
        const std::lock_guard lock(mutex_);
        return reached_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool reached_ = false;
    bool open_ = false;
};

std::vector<std::string> inFlightFolderFiles(const fs::path& folder)
{
    std::vector<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

TEST(SellerWorkspaceChangeInFlightTest, AChangeWhileASaveCopiesItsPhotosLandsTheDraftWithTheSellerWhoseRowItWas)
{
    enum class Change { firstSignIn, secondSeller, switchToT, deleteS };
    struct Row {
        const char* name;
        Change change;
        /// Whose folder ends with the draft; none when the workspace that had it was deleted.
        bool landsWithS;
    };
    const std::vector<Row> rows = {
        {"the first sign-in", Change::firstSignIn, true},
        {"a second seller signs in", Change::secondSeller, true},
        {"a switch in the profile sheet", Change::switchToT, true},
        {"the workspace in use deleted", Change::deleteS, false},
    };
    const SellerWorkspaceID sellerS(EbayEnvironment::production, "seller-s");
    const SellerWorkspaceID sellerT(EbayEnvironment::production, "seller-t");
    const auto signIn = [](AppStore& store, const SellerWorkspaceID& seller) {
        store.activateSellerWorkspace({.userId = seller.userID, .registrationMarketplaceId = "EBAY_US"},
                                      EbayEnvironment::production);
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test_support::AppStoreFixture folder;
        const SellerWorkspaceStorageCoordinator storage(folder.appDirectoryURL / "seller-workspaces");
        const auto pending = storage.pendingWorkspacePaths(EbayEnvironment::production);
        AppStore& store = folder.store();
        if (row.change != Change::firstSignIn) {
            if (row.change != Change::secondSeller) signIn(store, sellerT);
            signIn(store, sellerS);
            ASSERT_EQ(store.profile().activeProductionSellerWorkspaceID, sellerS);
        }

        const ImageRow imageRow = test_support::setRunRowReadyToSave(store, inFlightPhotoCount, "Brass lamp",
                                                                     folder.now);
        const std::vector<ImportedImage>& photos = imageRow.images;

        InFlightCopyGate gate;
        int copies = 0;
        store.drafts()->setRowPhotoCopier(
            [&](const fs::path& source, const fs::path& folder, const CancellationToken&) {
                if (copies++ == inFlightHeldAtPhoto) gate.arriveAndWait();
                return DraftStorageCoordinator::copyStoredImageFile(source, folder);
            });
        std::optional<std::vector<Uuid>> saved;
        store.jobs().start(
            [&store, rowID = imageRow.id](const AsyncJobs::Context& context) {
                return store.drafts()->saveRowsAsDrafts(context, {rowID}, {}, {});
            },
            [&](std::vector<Uuid> ids) { saved = std::move(ids); }, [&](std::exception_ptr) { saved.emplace(); });
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return gate.reached(); }));

        // A sign-in changes the workspace from its job, as the account sync
        // does; a switch and a deletion from the UI thread, as the profile sheet does.
        std::optional<std::exception_ptr> changed;
        const auto change = [&] {
            switch (row.change) {
            case Change::firstSignIn: signIn(store, sellerS); break;
            case Change::secondSeller: signIn(store, sellerT); break;
            case Change::switchToT: store.switchSellerWorkspace(sellerT); break;
            case Change::deleteS: store.deleteSellerWorkspace(sellerS); break;
            }
        };
        if (row.change == Change::firstSignIn || row.change == Change::secondSeller) {
            store.jobs().start(
                [&store, &change](const AsyncJobs::Context& context) {
                    store.onUiThreadOnceDraftSavesSettle(context, change);
                },
                [&] { changed = nullptr; }, [&](std::exception_ptr error) { changed = error; });
        } else {
            store.changeSellerWorkspaceOnceDraftSavesSettle(change,
                                                            [&](std::exception_ptr error) { changed = error; });
        }
        const auto waitShown = [&] {
            return std::any_of(store.operationLocks().begin(), store.operationLocks().end(),
                               [](const AppOperationLock& lock) {
                                   return lock.kind == AppOperationKind::saveRowsAsDrafts && lock.isActive();
                               });
        };
        const bool busyShown = testing_support::processEventsUntil(waitShown);
        EXPECT_FALSE(changed.has_value()) << "the change waits for the copies";
        gate.open();
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return saved.has_value() && changed.has_value(); }));
        const std::string thrown = *changed ? errorDescription(*changed) : "";
        ASSERT_TRUE(test_support::waitForStoreJobs(store));
        store.drafts()->files().flushSavedDraftWrites();
        store.drafts()->setRowPhotoCopier({});

        EXPECT_EQ(thrown, "");
        EXPECT_EQ(folder.told, std::vector<std::string>{});
        EXPECT_TRUE(busyShown) << "the window shows it waits for the copies";
        EXPECT_FALSE(waitShown());
        EXPECT_EQ(store.profile().activeProductionSellerWorkspaceID,
                  row.change == Change::firstSignIn ? sellerS : sellerT);

        // On disk: the draft and all its photos in S's folder, nothing of it in T's or the pending one.
        if (row.landsWithS) {
            const std::vector<SavedListingDraft> ofS = test_support::workspaceDraftFiles(storage.workspacePaths(sellerS)).loadSavedDrafts();
            ASSERT_EQ(ofS.size(), 1u);
            EXPECT_EQ(ofS[0].identifiedItem, "Brass lamp");
            ASSERT_EQ(ofS[0].images.size(), photos.size());
            for (std::size_t index = 0; index < photos.size(); ++index) {
                EXPECT_EQ(files::readTextFile(storage.workspacePaths(sellerS).draftImagesDirectoryURL /
                                              ofS[0].images[index].storedFilename),
                          "bytes of photo " + std::to_string(index));
            }
            EXPECT_EQ(inFlightFolderFiles(storage.workspacePaths(sellerS).draftImagesDirectoryURL).size(),
                      photos.size());
        } else {
            EXPECT_FALSE(fs::exists(storage.workspacePaths(sellerS).rootDirectoryURL));
        }
        EXPECT_EQ(test_support::workspaceDraftFiles(storage.workspacePaths(sellerT)).loadSavedDrafts().size(), 0u);
        EXPECT_EQ(inFlightFolderFiles(storage.workspacePaths(sellerT).draftImagesDirectoryURL),
                  std::vector<std::string>{});
        EXPECT_EQ(inFlightFolderFiles(pending.draftImagesDirectoryURL), std::vector<std::string>{});

        // In the application: the seller now in use sees the draft only when it is theirs.
        EXPECT_EQ(store.drafts()->savedDrafts().size(), row.change == Change::firstSignIn ? 1u : 0u);
        if (row.change == Change::secondSeller || row.change == Change::switchToT) {
            store.switchSellerWorkspace(sellerS);
            ASSERT_EQ(store.drafts()->savedDrafts().size(), 1u);
            EXPECT_EQ(store.drafts()->savedDrafts()[0].identifiedItem, "Brass lamp");
            EXPECT_TRUE(store.photoLibrary()->rows().empty()) << "the saved row left with its write";
        }
    }
}

} // namespace
} // namespace quendral
