// Saving a run row as a draft into a draft photo folder that is full (a
// small tmpfs mounted over it) or read-only: the seller reads the true
// reason, the folder that could not take the copy, the photo by its own name
// and the row by its number in the queue, and the folder keeps nothing of the
// save, no part of a photo included; so are photos added to a saved draft.
// The disk that fills after the last photo, as a workspace change waits for
// the save: the drafts' record fails, and that is the save's one failure,
// told where the change was asked; so is a save that lands one row and fails
// another, as one outcome; and a plain save whose record fails names its row.
// Then the same save cut short by kill -9 at moments spread over its copying:
// the next launch finds no temporary and no part of a photo, only whole
// copies, and a draft saved whole or none.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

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
#include "support/ChildTestProcess.h"
#include "support/RunRowReadyToSave.h"
#include "support/ScratchFolder.h"
#include "support/SellerChangesWhileSaving.h"
#include "support/SmallDisk.h"
#include "support/WorkspaceDraftFiles.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

const SellerWorkspaceID fullDiskSeller(EbayEnvironment::production, "seller-s");
constexpr std::size_t fullDiskPhotoBytes = 96 * 1024;

std::vector<std::string> fullDiskFolderFiles(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

/// S signed in, with one run row of `photoCount` photos of `bytes` each.
ImageRow fullDiskRow(AppStore& store, int photoCount, std::size_t bytes, Date now)
{
    store.activateSellerWorkspace({.userId = fullDiskSeller.userID, .registrationMarketplaceId = "EBAY_US"},
                                  EbayEnvironment::production);
    const ImageRow row = test_support::setRunRowReadyToSave(store, photoCount, "Brass lamp", now);
    for (const ImportedImage& image : row.images)
        files::writeAtomically(store.backings().imageFolder / image.storedFilename, std::string(bytes, 'p'));
    return row;
}

std::vector<Uuid> saveThroughTheStore(AppStore& store, const Uuid& rowID)
{
    std::optional<std::vector<Uuid>> saved;
    store.jobs().start(
        [&store, rowID](const AsyncJobs::Context& context) {
            return store.drafts()->saveRowsAsDrafts(context, {rowID}, {}, {});
        },
        [&](std::vector<Uuid> ids) { saved = std::move(ids); }, [&](std::exception_ptr) { saved.emplace(); });
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return saved.has_value(); }));
    test_support::waitForStoreJobs(store);
    return saved.value_or(std::vector<Uuid>{});
}

TEST(DraftSavingFullDiskTest, AFullOrReadOnlyDraftPhotoFolderIsToldTrulyAndKeepsNothingOfTheSave)
{
    struct Case {
        const char* name;
        std::string options;
        unsigned long flags;
        const char* reason;
    };
    // Room for two photos and part of the third.
    const std::vector<Case> cases = {
        {"a full disk", "size=256k", 0, "No space left on device"},
        {"a read-only folder", "size=1m", MS_RDONLY, "Read-only file system"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::AppStoreFixture folder;
        AppStore& store = folder.store();
        const ImageRow row = fullDiskRow(store, 6, fullDiskPhotoBytes, folder.now);
        // A row before it in the queue, not saved: the queue calls the saved one Group 2.
        std::vector<ImageRow> queue = store.photoLibrary()->rows();
        queue.insert(queue.begin(), ImageRow{.id = Uuid::random(), .images = {}, .createdAt = folder.now});
        store.photoLibrary()->setRows(queue);
        const fs::path photos = store.backings().draftImagesDirectoryPath;
        const test_support::SmallDisk disk(photos, c.options, c.flags);
        if (!disk.mounted) GTEST_SKIP() << "this machine does not let the test mount a small disk";

        EXPECT_TRUE(saveThroughTheStore(store, row.id).empty());

        EXPECT_EQ(store.lastErrorMessage().value_or(""),
                  std::string("Failed to save drafts:\nGroup 2: The photo photo-") +
                      (c.flags == MS_RDONLY ? "0" : "2") + ".jpg could not be copied: " + c.reason + ".");
        EXPECT_EQ(fullDiskFolderFiles(photos), std::vector<std::string>{}) << "no copy, whole or part, stays";
        EXPECT_TRUE(store.drafts()->savedDrafts().empty());
        EXPECT_EQ(store.photoLibrary()->rows().size(), 2u) << "the row stays to save again";
    }
}

// The other road into the draft photo folder, the photos a seller adds to a
// saved draft: each that does not fit is told by the seller's own file name,
// with the true reason, and leaves nothing behind.
TEST(DraftSavingFullDiskTest, PhotosAddedToASavedDraftOnAFullDiskAreToldByTheirOwnNames)
{
    test_support::AppStoreFixture folder;
    AppStore& store = folder.store();
    const test_support::ScratchFolder picked("picked");
    std::vector<fs::path> files;
    for (int index = 1; index <= 4; ++index) {
        files.push_back(picked / ("IMG_000" + std::to_string(index) + ".jpg"));
        files::writeAtomically(files.back(), std::string(fullDiskPhotoBytes, 'p'));
    }
    const fs::path photos = store.backings().draftImagesDirectoryPath;
    fs::create_directories(photos);
    const test_support::SmallDisk disk(photos, "size=256k", 0);
    if (!disk.mounted) GTEST_SKIP() << "this machine does not let the test mount a small disk";

    const std::vector<SavedDraftImage> added = store.photoLibrary()->importSavedDraftImages(files, 24);

    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[1].originalFilename, "IMG_0002.jpg");
    std::string told;
    for (const char* name : {"IMG_0003.jpg", "IMG_0004.jpg"}) {
        told += std::string(told.empty() ? "" : "\n") + "The photo " + name +
                " could not be copied: No space left on device.";
    }
    EXPECT_EQ(store.lastErrorMessage().value_or(""), told);
    EXPECT_EQ(fullDiskFolderFiles(photos).size(), 2u) << "no part of a photo stays";
}

/// Writes into `folder` until its disk is full.
void fillTheDisk(const fs::path& folder)
{
    const int file = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ASSERT_GE(file, 0);
    const std::string block(64 * 1024, 'f');
    std::size_t written = 0;
    for (;;) {
        const ssize_t wrote = ::write(file, block.data(), block.size());
        if (wrote <= 0) break;
        written += static_cast<std::size_t>(wrote);
    }
    ::close(file);
    EXPECT_GT(written, 0u);
}

// While a switch, a first sign-in or a second seller's sign-in waits for the
// save, every photo is copied and then the disk under the seller workspaces
// is full (a small tmpfs, filled by the copier after the last photo): the
// drafts' record cannot be written. The save has not landed: the wait's
// entry ends failed, and the failure is told once, where the change was
// asked (over the profile sheet, or in the workspace's news), naming the
// workspace whose queue keeps the row, the row by its number there and the
// disk's own reason, with no path of the machine's; nothing behind it, and
// no copy left.
TEST(DraftSavingFullDiskTest, ARecordThatFindsTheDiskFullAfterThePhotosIsTheSavesOneFailureToldWhereTheChangeWasAsked)
{
    enum class Change { switchToT, firstSignIn, secondSeller };
    const SellerWorkspaceID sellerT(EbayEnvironment::production, "seller-t");
    const auto signIn = [](AppStore& store, const SellerWorkspaceID& seller) {
        store.activateSellerWorkspace({.userId = seller.userID, .registrationMarketplaceId = "EBAY_US"},
                                      EbayEnvironment::production);
    };
    const std::vector<std::pair<const char*, Change>> changes = {{"a switch in the profile sheet", Change::switchToT},
                                                                 {"the first sign-in", Change::firstSignIn},
                                                                 {"a second seller signs in", Change::secondSeller}};
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        test_support::AppStoreFixture folder;
        const fs::path workspaces = folder.appFolder / "seller-workspaces";
        fs::create_directories(workspaces);
        const test_support::SmallDisk disk(workspaces, "size=4m");
        if (!disk.mounted) GTEST_SKIP() << "this machine does not let the test mount a small disk";
        AppStore& store = folder.store();
        if (change == Change::switchToT) signIn(store, sellerT);
        if (change != Change::firstSignIn) signIn(store, fullDiskSeller);
        const ImageRow row = test_support::setRunRowReadyToSave(store, 6, "Brass lamp", folder.now);
        // Photos large enough that removing their copies makes room for the change's own small files.
        for (const ImportedImage& image : row.images)
            files::writeAtomically(store.backings().imageFolder / image.storedFilename,
                                   std::string(fullDiskPhotoBytes, 'p'));
        const fs::path draftsFolder = store.backings().draftsFolder;
        const fs::path photos = store.backings().draftImagesDirectoryPath;

        // The copies wait at the fourth photo until the change waits for them; the disk fills after the last.
        std::atomic<bool> changeWaits{false};
        std::atomic<int> copies{0};
        store.drafts()->setRowPhotoCopier([&](const fs::path& source, const fs::path& to,
                                              const CancellationToken& cancellation, std::string_view photoName) {
            const int copy = ++copies;
            while (copy == 4 && !changeWaits)
                if (!cancellation.waitFor(std::chrono::milliseconds(20))) throw CancellationError();
            std::string stored = DraftStorageCoordinator::copyStoredImageFile(source, to, photoName);
            if (copy == static_cast<int>(row.images.size())) fillTheDisk(draftsFolder);
            return stored;
        });
        std::optional<std::vector<Uuid>> saved;
        store.jobs().start(
            [&store, rowID = row.id](const AsyncJobs::Context& context) {
                return store.drafts()->saveRowsAsDrafts(context, {rowID}, {}, {});
            },
            [&](std::vector<Uuid> ids) { saved = std::move(ids); }, [&](std::exception_ptr) { saved.emplace(); });
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return copies >= 4; }));

        std::optional<std::exception_ptr> changed;
        std::optional<DraftSaveWaitRules::Told> toldOverTheSheet;
        if (change == Change::switchToT) {
            store.changeSellerWorkspaceOnceDraftSavesSettle(
                [&] { store.switchSellerWorkspace(sellerT); },
                [&](std::exception_ptr error, const std::optional<DraftSaveWaitRules::Told>& told) {
                    changed = error;
                    toldOverTheSheet = told;
                });
        } else {
            store.jobs().start(
                [&](const AsyncJobs::Context& context) {
                    store.onUiThreadOnceDraftSavesSettle(
                        context, [&] { signIn(store, change == Change::firstSignIn ? fullDiskSeller : sellerT); });
                },
                [&] { changed = nullptr; }, [&](std::exception_ptr error) { changed = error; });
        }
        const auto waitLock = [&]() -> std::optional<AppOperationLock> {
            std::optional<AppOperationLock> found;
            for (const AppOperationLock& lock : store.operationLocks()) {
                if (lock.kind == AppOperationKind::saveRowsAsDrafts) found = lock;
            }
            return found;
        };
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return waitLock().has_value(); }));
        changeWaits = true;
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return saved.has_value() && changed.has_value(); }));
        ASSERT_TRUE(test_support::waitForStoreJobs(store));
        store.drafts()->setRowPhotoCopier({});
        EXPECT_FALSE(*changed) << errorDescription(*changed);
        EXPECT_TRUE(saved->empty()) << "nothing was saved";

        const std::string sentence = "The save failed, so no draft was saved. The row stays in the Draft Queue of "
                                     "seller-s.\nGroup 1: The draft could not be written: No space left on device.";
        if (change == Change::switchToT) {
            EXPECT_EQ(toldOverTheSheet, (DraftSaveWaitRules::Told{sentence, false, true}));
        } else {
            EXPECT_EQ(folder.timesTold(sentence), 1u) << testing::PrintToString(folder.told);
        }
        EXPECT_EQ(folder.timesTold("Failed to"), 0u)
            << "told behind it as well: " << testing::PrintToString(folder.told);
        EXPECT_EQ(folder.timesTold(folder.appFolder.string()), 0u) << "a path of the machine's";
        const std::optional<AppOperationLock> lock = waitLock();
        ASSERT_TRUE(lock);
        EXPECT_EQ(lock->status.kind, AppOperationStatus::Kind::failed);
        EXPECT_EQ(lock->progressLabel, "Save failed");
        EXPECT_EQ(lock->detail, sentence) << "the entry ends on what the seller was told, not its running text";
        EXPECT_EQ(store.profile().activeProductionSellerWorkspaceID,
                  change == Change::firstSignIn ? fullDiskSeller : sellerT);

        // Where the sentence says: the row in S's queue, no draft and no copy of its photos.
        fs::remove(workspaces / "production" / "pending" / "drafts" / "filler");
        const auto pathsOfS = SellerWorkspaceStorageCoordinator(workspaces).workspacePaths(fullDiskSeller);
        fs::remove(pathsOfS.draftsFolder / "filler");
        if (change != Change::firstSignIn) store.switchSellerWorkspace(fullDiskSeller);
        ASSERT_EQ(store.photoLibrary()->rows().size(), 1u);
        EXPECT_EQ(store.photoLibrary()->rows()[0].id, row.id);
        EXPECT_TRUE(store.drafts()->savedDrafts().empty());
        EXPECT_TRUE(test_support::workspaceDraftFiles(pathsOfS).loadSavedDrafts().empty());
        EXPECT_EQ(fullDiskFolderFiles(pathsOfS.draftImagesDirectoryPath), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(photos) && !fullDiskFolderFiles(photos).empty()) << "a copy left where it was made";
        folder.closeStore();
    }
}

/// The run rows Group 1 (one photo) and Group 2 (three), both ready to save,
/// each photo of `fullDiskPhotoBytes` in the photo library.
std::vector<ImageRow> fullDiskTwoRows(AppStore& store, Date now)
{
    const ImageRow first = test_support::setRunRowReadyToSave(store, 1, "Brass lamp", now);
    const auto firstResult = store.photoLibrary()->rowRunResultsByRowID();
    const ImageRow second = test_support::setRunRowReadyToSave(store, 3, "Oak stool", now);
    auto results = store.photoLibrary()->rowRunResultsByRowID();
    results.insert(firstResult.begin(), firstResult.end());
    store.photoLibrary()->setRows({first, second});
    store.photoLibrary()->setRowRunResultsByRowID(results);
    for (const ImageRow& row : {first, second}) {
        for (const ImportedImage& image : row.images)
            files::writeAtomically(store.backings().imageFolder / image.storedFilename,
                                   std::string(fullDiskPhotoBytes, 'p'));
    }
    return {first, second};
}

// Two rows saving while a switch, a first or a second seller's sign-in or a
// deletion of the workspace waits; the disk under the seller workspaces fills
// as the second row copies, so its third photo does not fit, and the first
// row's draft lands. Whatever the change, the seller is told one outcome where
// the change was asked (over the profile sheet, or in the workspace's news):
// the draft saved and where, the row that failed by the number its queue
// gives it now (Group 1, the saved row gone before it) and why, and where that
// row is; nothing behind it. The wait's entry ends on that outcome, as the
// failure the seller acts on, not as succeeded.
TEST(DraftSavingFullDiskTest, ASaveThatSavesOneRowAndFailsTheOtherWhileAChangeWaitsIsToldAsOneOutcome)
{
    enum class Change { switchToT, firstSignIn, secondSeller, deleteS };
    const SellerWorkspaceID sellerT(EbayEnvironment::production, "seller-t");
    const auto signIn = [](AppStore& store, const SellerWorkspaceID& seller) {
        store.activateSellerWorkspace({.userId = seller.userID, .registrationMarketplaceId = "EBAY_US"},
                                      EbayEnvironment::production);
    };
    const std::vector<std::pair<const char*, Change>> changes = {{"a switch in the profile sheet", Change::switchToT},
                                                                 {"the first sign-in", Change::firstSignIn},
                                                                 {"a second seller signs in", Change::secondSeller},
                                                                 {"the workspace in use deleted", Change::deleteS}};
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        test_support::AppStoreFixture folder;
        const fs::path workspaces = folder.appFolder / "seller-workspaces";
        fs::create_directories(workspaces);
        const test_support::SmallDisk disk(workspaces, "size=4m");
        if (!disk.mounted) GTEST_SKIP() << "this machine does not let the test mount a small disk";
        AppStore& store = folder.store();
        if (change == Change::switchToT || change == Change::deleteS) signIn(store, sellerT);
        if (change != Change::firstSignIn) signIn(store, fullDiskSeller);
        const std::vector<ImageRow> rows = fullDiskTwoRows(store, folder.now);
        const fs::path draftsFolder = store.backings().draftsFolder;
        const fs::path photos = store.backings().draftImagesDirectoryPath;

        // The second row's first copy waits until the change waits for the
        // save; the disk is full once its second is made, so its third meets
        // the disk's own refusal.
        std::atomic<bool> changeWaits{false};
        std::atomic<int> copies{0};
        store.drafts()->setRowPhotoCopier([&](const fs::path& source, const fs::path& to,
                                              const CancellationToken& cancellation, std::string_view photoName) {
            const int copy = ++copies;
            while (copy == 2 && !changeWaits)
                if (!cancellation.waitFor(std::chrono::milliseconds(20))) throw CancellationError();
            std::string stored = DraftStorageCoordinator::copyStoredImageFile(source, to, photoName);
            if (copy == 3) fillTheDisk(draftsFolder);
            return stored;
        });
        std::optional<std::vector<Uuid>> saved;
        store.jobs().start(
            [&store, rowIDs = std::vector<Uuid>{rows[0].id, rows[1].id}](const AsyncJobs::Context& context) {
                return store.drafts()->saveRowsAsDrafts(context, rowIDs, {}, {});
            },
            [&](std::vector<Uuid> ids) { saved = std::move(ids); }, [&](std::exception_ptr) { saved.emplace(); });
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return copies >= 2; }));

        std::optional<std::exception_ptr> changed;
        std::optional<DraftSaveWaitRules::Told> toldOverTheSheet;
        const bool fromTheSheet = change == Change::switchToT || change == Change::deleteS;
        if (fromTheSheet) {
            store.changeSellerWorkspaceOnceDraftSavesSettle(
                [&] {
                    if (change == Change::switchToT)
                        store.switchSellerWorkspace(sellerT);
                    else
                        store.deleteSellerWorkspace(fullDiskSeller);
                },
                [&](std::exception_ptr error, const std::optional<DraftSaveWaitRules::Told>& told) {
                    changed = error;
                    toldOverTheSheet = told;
                });
        } else {
            store.jobs().start(
                [&](const AsyncJobs::Context& context) {
                    store.onUiThreadOnceDraftSavesSettle(
                        context, [&] { signIn(store, change == Change::firstSignIn ? fullDiskSeller : sellerT); });
                },
                [&] { changed = nullptr; }, [&](std::exception_ptr error) { changed = error; });
        }
        const auto waitLock = [&]() -> std::optional<AppOperationLock> {
            std::optional<AppOperationLock> found;
            for (const AppOperationLock& lock : store.operationLocks()) {
                if (lock.kind == AppOperationKind::saveRowsAsDrafts) found = lock;
            }
            return found;
        };
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return waitLock().has_value(); }));
        changeWaits = true;
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return saved.has_value() && changed.has_value(); }));
        ASSERT_TRUE(test_support::waitForStoreJobs(store));
        store.drafts()->setRowPhotoCopier({});
        EXPECT_FALSE(*changed) << errorDescription(*changed);
        EXPECT_EQ(*saved, std::vector<Uuid>{rows[0].id});

        const std::string why = "\nGroup 1: The photo photo-2.jpg could not be copied: No space left on device.";
        const std::string sentence =
            change == Change::deleteS
                ? "The save finished first: 1 draft was saved in the seller workspace seller-s, and went with it "
                  "when it was deleted. One group failed, so its row went with the seller workspace seller-s when "
                  "it was deleted." +
                      why
                : "The save finished first: 1 draft is in the Saved Drafts of seller-s, and its row has left the "
                  "Draft Queue. One group failed, so its row stays in the Draft Queue of seller-s." +
                      why;
        if (fromTheSheet) {
            EXPECT_EQ(toldOverTheSheet,
                      (DraftSaveWaitRules::Told{sentence, false, true, true, change == Change::deleteS ? 1 : 0}));
        } else {
            EXPECT_EQ(folder.timesTold(sentence), 1u) << testing::PrintToString(folder.told);
        }
        EXPECT_EQ(folder.timesTold("some groups failed"), 0u)
            << "told behind it as well: " << testing::PrintToString(folder.told);
        const std::optional<AppOperationLock> lock = waitLock();
        ASSERT_TRUE(lock);
        EXPECT_EQ(lock->status, AppOperationStatus::partlySucceeded("Saved 1 draft; 1 row was not saved."));
        EXPECT_EQ(lock->progressLabel, "Saved in part");
        EXPECT_EQ(lock->detail, sentence) << "the entry ends on what the seller was told, not its running text";

        // Where the sentence says: the draft in S's list, the row that failed alone in S's queue.
        const auto pathsOfS = SellerWorkspaceStorageCoordinator(workspaces).workspacePaths(fullDiskSeller);
        if (change == Change::deleteS) {
            EXPECT_FALSE(fs::exists(pathsOfS.rootFolder));
            EXPECT_EQ(store.profile().activeProductionSellerWorkspaceID, sellerT);
            folder.closeStore();
            continue;
        }
        EXPECT_EQ(store.draftSaveWaitRowsWorkspace(lock->id),
                  change == Change::firstSignIn ? std::nullopt : std::optional(fullDiskSeller));
        fs::remove(workspaces / "production" / "pending" / "drafts" / "filler");
        fs::remove(pathsOfS.draftsFolder / "filler");
        if (change != Change::firstSignIn) store.switchSellerWorkspace(fullDiskSeller);
        ASSERT_EQ(store.photoLibrary()->rows().size(), 1u);
        EXPECT_EQ(store.photoLibrary()->rows()[0].id, rows[1].id);
        ASSERT_EQ(store.drafts()->savedDrafts().size(), 1u);
        EXPECT_EQ(store.drafts()->savedDrafts()[0].sourceRowID, rows[0].id);
        store.drafts()->files().flushSavedDraftWrites();
        EXPECT_EQ(test_support::workspaceDraftFiles(pathsOfS).loadSavedDrafts().size(), 1u);
        EXPECT_EQ(fullDiskFolderFiles(pathsOfS.draftImagesDirectoryPath).size(), 1u) << "the failed row's copies go";
        folder.closeStore();
    }
}

/// A small disk of 4 MB mounted where `folder` keeps its seller workspaces
/// (`mounted` false where this machine does not let a test mount one).
test_support::SmallDisk smallDiskOfWorkspaces(const test_support::AppStoreFixture& folder)
{
    const fs::path workspaces = folder.appFolder / "seller-workspaces";
    fs::create_directories(workspaces);
    return test_support::SmallDisk(workspaces, "size=4m");
}

// Two saves behind one switch on the small disk: Group 2 saved alone first,
// Group 1 then saved alone. Group 2's third photo finds the disk full and its
// save fails, its copies gone; Group 1's save, held until then, lands in the
// room they left. The seller is told the failed row by the number S's queue
// gives it once Group 1 has left it, Group 1, not the Group 2 it was when its
// own save ended, and finds it so.
TEST(DraftSavingFullDiskTest, ARowThatFailedBeforeAnotherSaveLandedIsToldByItsNumberOnceThatRowLeft)
{
    const SellerWorkspaceID sellerT(EbayEnvironment::production, "seller-t");
    test_support::AppStoreFixture folder;
    const test_support::SmallDisk disk = smallDiskOfWorkspaces(folder);
    if (!disk.mounted) GTEST_SKIP() << "this machine does not let the test mount a small disk";
    AppStore& store = folder.store();
    test_support::signInSellers(store, {sellerT, fullDiskSeller});
    const std::vector<ImageRow> rows = fullDiskTwoRows(store, folder.now);
    const fs::path draftsFolder = store.backings().draftsFolder;

    // Group 2's first copy waits until the switch waits, and the disk is full
    // after its second; Group 1's one copy waits until Group 2's save has ended.
    std::atomic<bool> changeWaits{false};
    std::atomic<bool> firstMayCopy{false};
    std::atomic<bool> firstReached{false};
    std::atomic<int> secondCopies{0};
    const std::string firstPhoto = rows[0].images[0].storedFilename;
    store.drafts()->setRowPhotoCopier([&](const fs::path& source, const fs::path& to,
                                          const CancellationToken& cancellation, std::string_view photoName) {
        const bool first = source.filename() == firstPhoto;
        const int copy = first ? 0 : ++secondCopies;
        if (first) firstReached = true;
        while ((first && !firstMayCopy) || (copy == 1 && !changeWaits))
            if (!cancellation.waitFor(std::chrono::milliseconds(20))) throw CancellationError();
        std::string stored = DraftStorageCoordinator::copyStoredImageFile(source, to, photoName);
        if (copy == 2) fillTheDisk(draftsFolder);
        return stored;
    });
    std::map<Uuid, std::optional<std::vector<Uuid>>> saved;
    for (const ImageRow& row : {rows[1], rows[0]}) {
        store.jobs().start(
            [&store, rowID = row.id](const AsyncJobs::Context& context) {
                return store.drafts()->saveRowsAsDrafts(context, {rowID}, {}, {});
            },
            [&, rowID = row.id](std::vector<Uuid> ids) {
                // As the draft queue's save does with what it saved.
                store.drafts()->removeRowsAfterDraftSave(ids);
                saved[rowID] = std::move(ids);
            },
            [&, rowID = row.id](std::exception_ptr) { saved[rowID].emplace(); });
    }
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return secondCopies >= 1 && firstReached; }));

    std::optional<std::exception_ptr> changed;
    std::optional<DraftSaveWaitRules::Told> told;
    test_support::switchOnceDraftSavesSettle(store, sellerT, changed, told);
    ASSERT_TRUE(testing_support::processEventsUntil([&] {
        for (const AppOperationLock& lock : store.operationLocks()) {
            if (lock.kind == AppOperationKind::saveRowsAsDrafts && lock.isActive()) return true;
        }
        return false;
    }));
    changeWaits = true;
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return saved[rows[1].id].has_value(); }));
    EXPECT_TRUE(saved[rows[1].id]->empty()) << "Group 2's save fails";
    firstMayCopy = true;
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return saved[rows[0].id].has_value() && changed; }));
    ASSERT_TRUE(test_support::waitForStoreJobs(store));
    store.drafts()->setRowPhotoCopier({});
    EXPECT_FALSE(*changed) << errorDescription(*changed);
    EXPECT_EQ(*saved[rows[0].id], std::vector<Uuid>{rows[0].id});

    ASSERT_TRUE(told);
    EXPECT_EQ(told->sentence,
              "The save finished first: 1 draft is in the Saved Drafts of seller-s, and its row has left the Draft "
              "Queue. The other save failed, so its row stays in the Draft Queue of seller-s.\nGroup 1: The photo "
              "photo-2.jpg could not be copied: No space left on device.");
    EXPECT_EQ(folder.timesTold("Failed to"), 0u) << "told behind it as well: " << testing::PrintToString(folder.told);

    // Where the sentence says: Group 1 of S's queue is the row that failed.
    const auto pathsOfS = SellerWorkspaceStorageCoordinator(disk.folder).workspacePaths(fullDiskSeller);
    fs::remove(pathsOfS.draftsFolder / "filler");
    store.switchSellerWorkspace(fullDiskSeller);
    ASSERT_EQ(store.photoLibrary()->rows().size(), 1u);
    EXPECT_EQ(store.photoLibrary()->rows()[0].id, rows[1].id);
    ASSERT_EQ(store.drafts()->savedDrafts().size(), 1u);
    EXPECT_EQ(store.drafts()->savedDrafts()[0].sourceRowID, rows[0].id);
    folder.closeStore();
}

// A plain save, no change waiting, whose drafts' record finds the disk full
// after the photos: the seller reads which row failed, by its number in the
// queue, and the disk's own reason, as at a change; no path of the machine's.
TEST(DraftSavingFullDiskTest, APlainSaveWhoseRecordFailsNamesTheRowAndTheDisksReason)
{
    test_support::AppStoreFixture folder;
    const fs::path workspaces = folder.appFolder / "seller-workspaces";
    fs::create_directories(workspaces);
    const test_support::SmallDisk disk(workspaces, "size=4m");
    if (!disk.mounted) GTEST_SKIP() << "this machine does not let the test mount a small disk";
    AppStore& store = folder.store();
    const ImageRow row = fullDiskRow(store, 2, fullDiskPhotoBytes, folder.now);
    // A row before it in the queue, not saved: the queue calls the saved one Group 2.
    std::vector<ImageRow> queue = store.photoLibrary()->rows();
    queue.insert(queue.begin(), ImageRow{.id = Uuid::random(), .images = {}, .createdAt = folder.now});
    store.photoLibrary()->setRows(queue);
    const fs::path draftsFolder = store.backings().draftsFolder;
    int copies = 0;
    store.drafts()->setRowPhotoCopier(
        [&](const fs::path& source, const fs::path& to, const CancellationToken&, std::string_view photoName) {
            std::string stored = DraftStorageCoordinator::copyStoredImageFile(source, to, photoName);
            if (++copies == 2) fillTheDisk(draftsFolder);
            return stored;
        });

    EXPECT_TRUE(saveThroughTheStore(store, row.id).empty());

    EXPECT_EQ(store.lastErrorMessage().value_or(""),
              "Failed to save drafts:\nGroup 2: The draft could not be written: No space left on device.");
    EXPECT_EQ(folder.timesTold(folder.appFolder.string()), 0u) << "a path of the machine's";
    EXPECT_TRUE(store.drafts()->savedDrafts().empty());
    EXPECT_EQ(store.photoLibrary()->rows().size(), 2u) << "the row stays to save again";
    store.drafts()->setRowPhotoCopier({});
    folder.closeStore();
}

constexpr const char* copyKillFolderVariable = "QUENDRAL_DRAFT_COPY_KILL_FOLDER";
constexpr int copyKillPhotoCount = 24;
constexpr std::size_t copyKillPhotoBytes = 1024 * 1024;

// The child: the save of a row of 24 large photos, in the real store, until
// it is killed. Skipped unless the trial below starts it.
TEST(DraftSavingKillTrial, SavesARowOfLargePhotos)
{
    const char* dataFolder = std::getenv(copyKillFolderVariable);
    if (!dataFolder) GTEST_SKIP() << "runs only as the child of the kill trial";
    test_support::AppStoreFixture fixture;
    fixture.appFolder = dataFolder;
    AppStore& store = fixture.store();
    const ImageRow row = fullDiskRow(store, copyKillPhotoCount, copyKillPhotoBytes, fixture.now);
    test_support::printKillTrialLine(test_support::killTrialReadyLine);
    saveThroughTheStore(store, row.id);
    store.drafts()->files().flushSavedDraftWrites();
    test_support::printKillTrialLine(test_support::killTrialDoneLine);
    test_support::waitToBeKilled();
}

TEST(DraftSavingKillTest, ACopyCutShortLeavesNoPartOfAPhotoAndADraftWholeOrNone)
{
    const test_support::ScratchFolder scratch("copy-kill");
    const auto environment = [](const fs::path& folder) {
        return std::vector<std::string>{std::string(copyKillFolderVariable) + "=" + folder.string()};
    };
    const auto check = [](const fs::path& folder) {
        // As the next launch finds it.
        test_support::AppStoreFixture launch;
        launch.appFolder = folder;
        AppStore& store = launch.store();
        const auto paths =
            SellerWorkspaceStorageCoordinator(folder / "seller-workspaces").workspacePaths(fullDiskSeller);
        ASSERT_EQ(store.profile().activeProductionSellerWorkspaceID, fullDiskSeller);
        const std::vector<SavedListingDraft> drafts = test_support::workspaceDraftFiles(paths).loadSavedDrafts();
        ASSERT_LE(drafts.size(), 1u);
        if (!drafts.empty()) {
            ASSERT_EQ(drafts[0].images.size(), static_cast<std::size_t>(copyKillPhotoCount));
            for (const SavedDraftImage& image : drafts[0].images)
                EXPECT_TRUE(fs::exists(paths.draftImagesDirectoryPath / image.storedFilename));
        }
        for (const std::string& name : fullDiskFolderFiles(paths.draftImagesDirectoryPath)) {
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << "a temporary left: " << name;
            EXPECT_EQ(fs::file_size(paths.draftImagesDirectoryPath / name), copyKillPhotoBytes)
                << "part of a photo under a stored name: " << name;
        }
    };
    const fs::path timed = scratch / "timed";
    const auto took = test_support::timeChildTestStep("DraftSavingKillTrial.SavesARowOfLargePhotos",
                                                      environment(timed));
    ASSERT_TRUE(took) << "the save did not end";
    check(timed);
    constexpr int trials = 10;
    int cutShort = 0;
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const fs::path folder = scratch / ("trial-" + std::to_string(trial));
        const auto done = test_support::killChildTestAfter("DraftSavingKillTrial.SavesARowOfLargePhotos",
                                                           environment(folder), *took * trial / (trials - 1));
        EXPECT_TRUE(done) << "the child was not killed while it ran";
        if (done && !*done) ++cutShort;
        check(folder);
    }
    EXPECT_GT(cutShort, 0) << "no kill landed inside the save";
}

} // namespace
} // namespace quendral
