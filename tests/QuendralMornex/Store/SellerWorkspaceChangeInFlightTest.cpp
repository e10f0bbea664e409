// The seller workspace changes while a save of rows as drafts still copies
// its photos on a worker: the copy is held back at its third photo (the
// store's photo copier), and the change comes then. It waits, the wait shown
// as a lock, and goes on once the copies are done: the draft must land, with
// every photo, in the folder of the seller whose row it was, and nowhere
// else; and the seller reads no error. A deletion of that folder takes the
// draft with it, and says so where it was asked.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/Profile/ProfileSheet.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralMornex/StoreShared/SellerWorkspaceWrites.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/RunRowReadyToSave.h"
#include "support/SellerChangesWhileSaving.h"
#include "support/StoreJobsWaiting.h"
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
        const SellerWorkspaceStorageCoordinator storage(folder.appFolder / "seller-workspaces");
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
            [&](const fs::path& source, const fs::path& folder, const CancellationToken&, std::string_view photoName) {
                if (copies++ == inFlightHeldAtPhoto) gate.arriveAndWait();
                return DraftStorageCoordinator::copyStoredImageFile(source, folder, photoName);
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
        std::optional<DraftSaveWaitRules::Told> told;
        const auto change = [&] {
            switch (row.change) {
            case Change::firstSignIn: signIn(store, sellerS); break;
            case Change::secondSeller: signIn(store, sellerT); break;
            case Change::switchToT: store.switchSellerWorkspace(sellerT); break;
            case Change::deleteS: store.deleteSellerWorkspace(sellerS); break;
            }
        };
        const auto changeFinished = [&](std::exception_ptr error,
                                        const std::optional<DraftSaveWaitRules::Told>& wasTold) {
            changed = error;
            told = wasTold;
        };
        if (row.change == Change::firstSignIn || row.change == Change::secondSeller) {
            // Begun where the sign-in is asked, as the pasted callback's exchange begins it.
            store.beginSignInDraftSaveWait();
            store.jobs().start(
                [&store, &change](const AsyncJobs::Context& context) {
                    store.onUiThreadOnceDraftSavesSettle(context, change);
                },
                [&] { changed = nullptr; }, [&](std::exception_ptr error) { changed = error; });
        } else if (row.change == Change::deleteS) {
            store.deleteSellerWorkspaceOnceDraftSavesSettle(sellerS, changeFinished);
        } else {
            store.changeSellerWorkspaceOnceDraftSavesSettle(change, changeFinished);
        }
        const auto waitShown = [&] {
            return std::any_of(store.operationLocks().begin(), store.operationLocks().end(),
                               [](const AppOperationLock& lock) {
                                   return lock.kind == AppOperationKind::saveRowsAsDrafts && lock.isActive();
                               });
        };
        // A change asked on the UI thread shows its wait at once, before its worker starts.
        EXPECT_TRUE(waitShown()) << "the wait shows with the click that asked for the change";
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
        // The wait said the workspace is deleted once the save has ended: the
        // deletion then took the finished draft, and that is told over the
        // sheet, as news, not as a success.
        if (row.change == Change::deleteS) {
            EXPECT_EQ(told, (DraftSaveWaitRules::Told{"The save finished first: 1 draft was saved in the seller "
                                                      "workspace seller-s, and went with it when it was deleted.",
                                                      false, false, false, 1}));
        } else {
            EXPECT_EQ(told, std::nullopt) << "the saved draft tells its own outcome";
        }
        EXPECT_TRUE(busyShown) << "the window shows it waits for the copies";
        EXPECT_FALSE(waitShown());
        EXPECT_EQ(store.profile().activeProductionSellerWorkspaceID,
                  row.change == Change::firstSignIn ? sellerS : sellerT);

        // On disk: the draft and all its photos in S's folder, nothing of it in T's or the pending one.
        if (row.landsWithS) {
            const std::vector<SavedListingDraft> ofS =
                test_support::workspaceDraftFiles(storage.workspacePaths(sellerS)).loadSavedDrafts();
            ASSERT_EQ(ofS.size(), 1u);
            EXPECT_EQ(ofS[0].identifiedItem, "Brass lamp");
            ASSERT_EQ(ofS[0].images.size(), photos.size());
            for (std::size_t index = 0; index < photos.size(); ++index) {
                EXPECT_EQ(files::readTextFile(storage.workspacePaths(sellerS).draftImagesDirectoryPath /
                                              ofS[0].images[index].storedFilename),
                          "bytes of photo " + std::to_string(index));
            }
            EXPECT_EQ(inFlightFolderFiles(storage.workspacePaths(sellerS).draftImagesDirectoryPath).size(),
                      photos.size());
        } else {
            EXPECT_FALSE(fs::exists(storage.workspacePaths(sellerS).rootFolder));
        }
        EXPECT_EQ(test_support::workspaceDraftFiles(storage.workspacePaths(sellerT)).loadSavedDrafts().size(), 0u);
        EXPECT_EQ(inFlightFolderFiles(storage.workspacePaths(sellerT).draftImagesDirectoryPath),
                  std::vector<std::string>{});
        EXPECT_EQ(inFlightFolderFiles(pending.draftImagesDirectoryPath), std::vector<std::string>{});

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

/// The wait's lock, the last one of the wait kind, as the window shows it.
std::optional<AppOperationLock> inFlightWaitLock(const AppStore& store)
{
    std::optional<AppOperationLock> found;
    for (const AppOperationLock& lock : store.operationLocks()) {
        if (lock.kind == AppOperationKind::saveRowsAsDrafts) found = lock;
    }
    return found;
}

// A sign-in asked while a save copies, whose job ends before it comes to its
// change (eBay refused it): the wait it began still ends, as what became of
// the save, and the save's failure is told with the workspace's news, where
// nothing else would tell it.
TEST(SellerWorkspaceChangeInFlightTest, ASignInThatEndsBeforeItsChangeStillEndsTheWaitItBegan)
{
    test_support::AppStoreFixture folder;
    AppStore& store = folder.store();
    const ImageRow row = test_support::setRunRowReadyToSave(store, inFlightPhotoCount, "Brass lamp", folder.now);
    InFlightCopyGate gate;
    int copies = 0;
    store.drafts()->setRowPhotoCopier(
        [&](const fs::path& source, const fs::path& to, const CancellationToken&, std::string_view photoName) {
            if (copies++ == inFlightHeldAtPhoto) gate.arriveAndWait();
            return DraftStorageCoordinator::copyStoredImageFile(source, to, photoName);
        });
    store.jobs().start(
        [&store, rowID = row.id](const AsyncJobs::Context& context) {
            store.drafts()->saveRowsAsDrafts(context, {rowID}, {}, {});
        },
        [] {}, [](std::exception_ptr) {});
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return gate.reached(); }));

    store.beginSignInDraftSaveWait();
    ASSERT_TRUE(inFlightWaitLock(store) && inFlightWaitLock(store)->isActive());
    store.endSignInDraftSaveWait();
    fs::remove(store.backings().imageFolder / row.images[inFlightHeldAtPhoto + 1].storedFilename);
    gate.open();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !inFlightWaitLock(store)->isActive(); }));
    ASSERT_TRUE(test_support::waitForStoreJobs(store));
    store.drafts()->setRowPhotoCopier({});

    EXPECT_EQ(inFlightWaitLock(store)->status.kind, AppOperationStatus::Kind::failed);
    EXPECT_EQ(store.sellerWorkspaceNotice(), "The save failed, so no draft was saved. The row stays in the Draft Queue "
                                             "of the workspace used before signing in.\nGroup 1: Missing source image "
                                             "photo-3.jpg.");
    EXPECT_EQ(store.photoLibrary()->rows().size(), 1u);
}

// The seller presses the wait's Cancel at one moment of the save's copying,
// while a sign-in, a second seller's sign-in or a switch waits for it. The
// Cancel either stops the save (no copy, no draft, the row still queued) or
// came after the copies were done, and then the seller is told the save had
// finished and where its draft is; the wait's lock ends as what happened, and
// nothing is told as a failure.
TEST(SellerWorkspaceChangeInFlightTest, ACancelStopsTheSaveOrTellsThatItHadFinished)
{
    enum class Change { firstSignIn, secondSeller, switchToT };
    enum class Moment { atTheFirstPhoto, atPhotoK, duringTheLast, afterTheLast };
    struct Case {
        const char* name;
        Moment moment;
        bool saved;
    };
    const std::vector<Case> moments = {
        {"at the first photo", Moment::atTheFirstPhoto, false},
        {"at photo 3", Moment::atPhotoK, false},
        {"during the last photo", Moment::duringTheLast, false},
        {"after the last photo, the wait not woken yet", Moment::afterTheLast, true},
    };
    const SellerWorkspaceID sellerS(EbayEnvironment::production, "seller-s");
    const SellerWorkspaceID sellerT(EbayEnvironment::production, "seller-t");
    const auto signIn = [](AppStore& store, const SellerWorkspaceID& seller) {
        store.activateSellerWorkspace({.userId = seller.userID, .registrationMarketplaceId = "EBAY_US"},
                                      EbayEnvironment::production);
    };
    for (const Change act : {Change::firstSignIn, Change::secondSeller, Change::switchToT}) {
        for (const Case& moment : moments) {
            SCOPED_TRACE(std::string(moment.name) + ", act " + std::to_string(static_cast<int>(act)));
            test_support::AppStoreFixture folder;
            const SellerWorkspaceStorageCoordinator storage(folder.appFolder / "seller-workspaces");
            AppStore& store = folder.store();
            if (act == Change::switchToT) signIn(store, sellerT);
            if (act != Change::firstSignIn) signIn(store, sellerS);
            const ImageRow imageRow = test_support::setRunRowReadyToSave(store, inFlightPhotoCount, "Brass lamp",
                                                                         folder.now);
            const int heldAt = moment.moment == Moment::atTheFirstPhoto ? 0
                               : moment.moment == Moment::atPhotoK      ? 2
                                                                        : inFlightPhotoCount - 1;
            InFlightCopyGate gate;
            int copies = 0;
            store.drafts()->setRowPhotoCopier(
                [&](const fs::path& source, const fs::path& to, const CancellationToken&, std::string_view photoName) {
                    if (copies++ == heldAt) gate.arriveAndWait();
                    return DraftStorageCoordinator::copyStoredImageFile(source, to, photoName);
                });
            std::optional<std::vector<Uuid>> saved;
            store.jobs().start(
                [&store, rowID = imageRow.id](const AsyncJobs::Context& context) {
                    return store.drafts()->saveRowsAsDrafts(context, {rowID}, {}, {});
                },
                [&](std::vector<Uuid> ids) { saved = std::move(ids); }, [&](std::exception_ptr) { saved.emplace(); });
            ASSERT_TRUE(testing_support::processEventsUntil([&] { return gate.reached(); }));

            std::optional<std::exception_ptr> changed;
            std::optional<std::string> toldOverTheSheet;
            if (act == Change::switchToT) {
                store.changeSellerWorkspaceOnceDraftSavesSettle(
                    [&] { store.switchSellerWorkspace(sellerT); },
                    [&](std::exception_ptr error, const std::optional<DraftSaveWaitRules::Told>& told) {
                        changed = error;
                        if (told) toldOverTheSheet = told->sentence;
                    });
            } else {
                store.jobs().start(
                    [&](const AsyncJobs::Context& context) {
                        store.onUiThreadOnceDraftSavesSettle(
                            context, [&] { signIn(store, act == Change::firstSignIn ? sellerS : sellerT); });
                    },
                    [&] { changed = nullptr; }, [&](std::exception_ptr error) { changed = error; });
            }
            ASSERT_TRUE(testing_support::processEventsUntil([&] {
                const auto lock = inFlightWaitLock(store);
                return lock && lock->isActive();
            }));
            folder.told.clear();
            if (moment.moment == Moment::afterTheLast) {
                // The copies end while the UI thread is held here: the wait has not woken when Cancel comes.
                gate.open();
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (store.sellerWorkspaceWrites().copying() && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                ASSERT_FALSE(store.sellerWorkspaceWrites().copying());
                store.cancelAwaitedDraftSaves(inFlightWaitLock(store)->id);
            } else {
                store.cancelAwaitedDraftSaves(inFlightWaitLock(store)->id);
                gate.open();
            }
            ASSERT_TRUE(testing_support::processEventsUntil([&] { return saved.has_value() && changed.has_value(); }));
            ASSERT_TRUE(test_support::waitForStoreJobs(store));
            store.drafts()->files().flushSavedDraftWrites();
            store.drafts()->setRowPhotoCopier({});
            EXPECT_FALSE(*changed) << errorDescription(*changed);

            // What the wait says, and where: never as a failure.
            const std::optional<AppOperationLock> lock = inFlightWaitLock(store);
            ASSERT_TRUE(lock);
            EXPECT_EQ(lock->status.kind,
                      moment.saved ? AppOperationStatus::Kind::succeeded : AppOperationStatus::Kind::canceled);
            EXPECT_EQ(lock->progressLabel, moment.saved ? "Saved before the Cancel" : "Save canceled");
            EXPECT_EQ(store.lastErrorMessage(), std::nullopt);
            // Named after the change: at a first sign-in the row and the draft went with the work before
            // signing in into the seller's workspace.
            const std::string sentence =
                moment.saved ? "The save had already finished when Cancel was pressed: 1 draft is in the Saved Drafts "
                               "of seller-s, and its row has left the Draft Queue."
                             : "The save was canceled, so no draft was saved. The row stays in the Draft Queue of "
                               "seller-s.";
            if (act == Change::switchToT) {
                EXPECT_EQ(toldOverTheSheet.value_or(""), sentence);
            } else {
                EXPECT_EQ(folder.timesTold(sentence), 1u) << testing::PrintToString(folder.told);
            }

            // On disk and in the queue: the draft whole with S, or nothing of it anywhere.
            const auto pathsOfS = storage.workspacePaths(sellerS);
            const std::vector<SavedListingDraft> ofS = test_support::workspaceDraftFiles(pathsOfS).loadSavedDrafts();
            ASSERT_EQ(ofS.size(), moment.saved ? 1u : 0u);
            EXPECT_EQ(inFlightFolderFiles(pathsOfS.draftImagesDirectoryPath).size(),
                      moment.saved ? static_cast<std::size_t>(inFlightPhotoCount) : 0u);
            EXPECT_EQ(inFlightFolderFiles(storage.workspacePaths(sellerT).draftImagesDirectoryPath),
                      std::vector<std::string>{});
            if (store.profile().activeProductionSellerWorkspaceID != sellerS) store.switchSellerWorkspace(sellerS);
            EXPECT_EQ(store.drafts()->savedDrafts().size(), moment.saved ? 1u : 0u);
            EXPECT_EQ(store.photoLibrary()->rows().size(), moment.saved ? 0u : 1u)
                << "the row stays queued when nothing was saved, where the sentence says";
        }
    }
}

// A save whose copy fails part-way while a switch or a second seller's
// sign-in waits: the wait's lock ends as failed, not "Photos copied", and
// the failure is told where the change was asked (over the profile sheet, or
// in the seller workspace's news), with where the row is now and why, and
// not again behind it as the main window's error; the lock's entry ends on
// the same sentence.
TEST(SellerWorkspaceChangeInFlightTest, AFailedCopyEndsTheWaitAsFailedAndIsToldWhereTheChangeWasAsked)
{
    for (const bool signIn : {false, true}) {
        SCOPED_TRACE(signIn ? "a second seller signs in" : "a switch in the profile sheet");
        test_support::AppStoreFixture folder;
        AppStore& store = folder.store();
        const SellerWorkspaceID sellerS(EbayEnvironment::production, "seller-s");
        const SellerWorkspaceID sellerT(EbayEnvironment::production, "seller-t");
        for (const SellerWorkspaceID& seller : signIn ? std::vector{sellerS} : std::vector{sellerT, sellerS}) {
            store.activateSellerWorkspace({.userId = seller.userID, .registrationMarketplaceId = "EBAY_US"},
                                          EbayEnvironment::production);
        }
        const ImageRow imageRow = test_support::setRunRowReadyToSave(store, inFlightPhotoCount, "Brass lamp",
                                                                     folder.now);
        InFlightCopyGate gate;
        int copies = 0;
        store.drafts()->setRowPhotoCopier(
            [&](const fs::path& source, const fs::path& to, const CancellationToken&, std::string_view photoName) {
                if (copies++ == inFlightHeldAtPhoto) {
                    gate.arriveAndWait();
                    throw std::runtime_error("the disk is full");
                }
                return DraftStorageCoordinator::copyStoredImageFile(source, to, photoName);
            });
        std::optional<std::vector<Uuid>> saved;
        store.jobs().start(
            [&store, rowID = imageRow.id](const AsyncJobs::Context& context) {
                return store.drafts()->saveRowsAsDrafts(context, {rowID}, {}, {});
            },
            [&](std::vector<Uuid> ids) { saved = std::move(ids); }, [&](std::exception_ptr) { saved.emplace(); });
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return gate.reached(); }));
        std::optional<std::exception_ptr> changed;
        std::optional<DraftSaveWaitRules::Told> toldOverTheSheet;
        if (signIn) {
            store.jobs().start(
                [&](const AsyncJobs::Context& context) {
                    store.onUiThreadOnceDraftSavesSettle(context, [&] {
                        store.activateSellerWorkspace(
                            {.userId = sellerT.userID, .registrationMarketplaceId = "EBAY_US"},
                            EbayEnvironment::production);
                    });
                },
                [&] { changed = nullptr; }, [&](std::exception_ptr error) { changed = error; });
        } else {
            store.changeSellerWorkspaceOnceDraftSavesSettle(
                [&] { store.switchSellerWorkspace(sellerT); },
                [&](std::exception_ptr error, const std::optional<DraftSaveWaitRules::Told>& told) {
                    changed = error;
                    toldOverTheSheet = told;
                });
        }
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return inFlightWaitLock(store).has_value(); }));
        gate.open();
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return saved.has_value() && changed.has_value(); }));
        ASSERT_TRUE(test_support::waitForStoreJobs(store));
        store.drafts()->setRowPhotoCopier({});
        EXPECT_FALSE(*changed) << errorDescription(*changed);

        const std::string sentence = "The save failed, so no draft was saved. The row stays in the Draft Queue of "
                                     "seller-s.\nGroup 1: the disk is full";
        if (signIn) {
            EXPECT_EQ(folder.timesTold(sentence), 1u) << testing::PrintToString(folder.told);
        } else {
            ASSERT_TRUE(toldOverTheSheet);
            EXPECT_EQ(*toldOverTheSheet, (DraftSaveWaitRules::Told{sentence, false, true}));
        }
        EXPECT_EQ(folder.timesTold("Failed to save drafts"), 0u) << "told behind the sheet as well";
        const std::optional<AppOperationLock> lock = inFlightWaitLock(store);
        ASSERT_TRUE(lock);
        EXPECT_EQ(lock->status.kind, AppOperationStatus::Kind::failed);
        EXPECT_EQ(lock->progressLabel, "Save failed");
        EXPECT_EQ(lock->detail, sentence);
        EXPECT_EQ(store.profile().activeProductionSellerWorkspaceID, sellerT);
        // Where the sentence says: the entry's way back leads to S, whose queue holds the row.
        EXPECT_EQ(store.draftSaveWaitRowsWorkspace(lock->id), sellerS);
        store.switchSellerWorkspace(sellerS);
        ASSERT_EQ(store.photoLibrary()->rows().size(), 1u);
        EXPECT_EQ(store.photoLibrary()->rows()[0].id, imageRow.id);
        EXPECT_EQ(store.draftSaveWaitRowsWorkspace(lock->id), std::nullopt);
    }
}

// Two switches clicked while a save copies, to T and then to U: the switch
// goes to U, every time, and each click hears its end once.
TEST(SellerWorkspaceChangeInFlightTest, OfTwoSwitchesQueuedWhileASaveCopiesTheLastClickWins)
{
    const SellerWorkspaceID sellerS(EbayEnvironment::production, "seller-s");
    const SellerWorkspaceID sellerT(EbayEnvironment::production, "seller-t");
    const SellerWorkspaceID sellerU(EbayEnvironment::production, "seller-u");
    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        test_support::AppStoreFixture folder;
        AppStore& store = folder.store();
        for (const SellerWorkspaceID& seller : {sellerT, sellerU, sellerS}) {
            store.activateSellerWorkspace({.userId = seller.userID, .registrationMarketplaceId = "EBAY_US"},
                                          EbayEnvironment::production);
        }
        const ImageRow imageRow = test_support::setRunRowReadyToSave(store, inFlightPhotoCount, "Brass lamp",
                                                                     folder.now);
        InFlightCopyGate gate;
        int copies = 0;
        store.drafts()->setRowPhotoCopier(
            [&](const fs::path& source, const fs::path& to, const CancellationToken&, std::string_view photoName) {
                if (copies++ == inFlightHeldAtPhoto) gate.arriveAndWait();
                return DraftStorageCoordinator::copyStoredImageFile(source, to, photoName);
            });
        std::optional<std::vector<Uuid>> saved;
        store.jobs().start(
            [&store, rowID = imageRow.id](const AsyncJobs::Context& context) {
                return store.drafts()->saveRowsAsDrafts(context, {rowID}, {}, {});
            },
            [&](std::vector<Uuid> ids) { saved = std::move(ids); }, [&](std::exception_ptr) { saved.emplace(); });
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return gate.reached(); }));
        std::vector<std::string> ended;
        for (const SellerWorkspaceID& seller : {sellerT, sellerU}) {
            store.changeSellerWorkspaceOnceDraftSavesSettle(
                [&store, seller] { store.switchSellerWorkspace(seller); },
                [&ended, seller](std::exception_ptr error, const std::optional<DraftSaveWaitRules::Told>&) {
                    ended.push_back(seller.userID + (error ? " failed" : ""));
                });
        }
        testing_support::processEventsFor(std::chrono::milliseconds(30));
        gate.open();
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return saved.has_value() && ended.size() == 2; }));
        ASSERT_TRUE(test_support::waitForStoreJobs(store));
        store.drafts()->setRowPhotoCopier({});
        EXPECT_EQ(ended, (std::vector<std::string>{"seller-t", "seller-u"}));
        EXPECT_EQ(store.profile().activeProductionSellerWorkspaceID, sellerU);
    }
}

/// The deleted seller signs in again, and the application is launched again:
/// their workspace holds no row, draft or photo, in the queue or on disk.
void expectTheDeletedWorkspaceComesBackEmpty(test_support::AppStoreFixture& folder, const SellerWorkspaceID& seller)
{
    const SellerWorkspaceStorageCoordinator storage(folder.appFolder / "seller-workspaces");
    const auto paths = storage.workspacePaths(seller);
    const auto expectEmpty = [&](AppStore& store, const char* when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(store.profile().activeProductionSellerWorkspaceID, seller);
        EXPECT_TRUE(store.photoLibrary()->rows().empty());
        EXPECT_TRUE(store.photoLibrary()->rowRunResultsByRowID().empty());
        EXPECT_TRUE(store.photoLibrary()->availableImages().empty());
        EXPECT_TRUE(store.drafts()->savedDrafts().empty());
        EXPECT_TRUE(test_support::workspaceDraftFiles(paths).loadSavedDrafts().empty());
        EXPECT_EQ(inFlightFolderFiles(paths.draftImagesDirectoryPath), std::vector<std::string>{});
        EXPECT_EQ(inFlightFolderFiles(paths.transientImageFolder), std::vector<std::string>{});
    };
    AppStore& store = folder.store();
    store.activateSellerWorkspace({.userId = seller.userID, .registrationMarketplaceId = "EBAY_US"},
                                  EbayEnvironment::production);
    ASSERT_TRUE(test_support::waitForStoreJobs(store));
    store.drafts()->files().flushSavedDraftWrites();
    expectEmpty(store, "signed in again");
    expectEmpty(folder.reopenStore(), "after a relaunch");
}

// The seller deletes the workspace in use with a row queued and no save under
// way: the row went with it, and does not come back when the seller signs in again.
TEST(SellerWorkspaceChangeInFlightTest, ADeletedWorkspaceComesBackEmptyWhenItsSellerSignsInAgain)
{
    const SellerWorkspaceID sellerS(EbayEnvironment::production, "seller-s");
    const SellerWorkspaceID sellerT(EbayEnvironment::production, "seller-t");
    test_support::AppStoreFixture folder;
    AppStore& store = folder.store();
    for (const SellerWorkspaceID& seller : {sellerT, sellerS}) {
        store.activateSellerWorkspace({.userId = seller.userID, .registrationMarketplaceId = "EBAY_US"},
                                      EbayEnvironment::production);
    }
    test_support::setRunRowReadyToSave(store, inFlightPhotoCount, "Brass lamp", folder.now);
    store.deleteSellerWorkspace(sellerS);
    EXPECT_EQ(store.profile().activeProductionSellerWorkspaceID, sellerT);
    EXPECT_TRUE(store.photoLibrary()->rows().empty()) << "T's queue never held the row";
    expectTheDeletedWorkspaceComesBackEmpty(folder, sellerS);
}

/// Holds the copies of the photos whose stored names it was given, each name
/// at its own gate; the others copy at once.
class GatesByPhoto {
public:
    InFlightCopyGate& gateFor(const std::string& storedName) { return gates_[storedName]; }
    std::string copy(const fs::path& source, const fs::path& to, std::string_view photoName)
    {
        const auto gate = gates_.find(source.filename().string());
        if (gate != gates_.end()) gate->second.arriveAndWait();
        return DraftStorageCoordinator::copyStoredImageFile(source, to, photoName);
    }

    void openAll()
    {
        for (auto& [name, gate] : gates_) gate.open();
    }

private:
    std::map<std::string, InFlightCopyGate> gates_;
};

/// Lets every held copy go when the test ends, early too, and waits (a while)
/// for the store's jobs, which may still be in a gate, before the gates go.
struct GatesOpenedAtEnd {
    GatesByPhoto& gates;
    AppStore& store;
    ~GatesOpenedAtEnd()
    {
        gates.openAll();
        test_support::waitForStoreJobs(store, std::chrono::seconds(5));
    }
};

// The seller deletes the workspace in use while its save copies, and presses
// Cancel: the sentence is made once the deletion has run, from what is left:
// the row (or the draft, when the copies had finished) went with the
// workspace, and the seller is not told it stays where nothing is.
TEST(SellerWorkspaceChangeInFlightTest, ACancelUnderADeletionTellsThatTheWorkWentWithTheWorkspace)
{
    const SellerWorkspaceID sellerS(EbayEnvironment::production, "seller-s");
    const SellerWorkspaceID sellerT(EbayEnvironment::production, "seller-t");
    for (const bool copiesFinished : {false, true}) {
        SCOPED_TRACE(copiesFinished ? "Cancel after the last copy" : "Cancel at photo 3");
        test_support::AppStoreFixture folder;
        AppStore& store = folder.store();
        for (const SellerWorkspaceID& seller : {sellerT, sellerS}) {
            store.activateSellerWorkspace({.userId = seller.userID,
                                           .username = seller == sellerS ? "Sam" : "",
                                           .registrationMarketplaceId = "EBAY_US"},
                                          EbayEnvironment::production);
        }
        const ImageRow imageRow = test_support::setRunRowReadyToSave(store, inFlightPhotoCount, "Brass lamp",
                                                                     folder.now);
        GatesByPhoto gates;
        InFlightCopyGate& gate = gates.gateFor(
            imageRow.images[copiesFinished ? inFlightPhotoCount - 1 : 2].storedFilename);
        store.drafts()->setRowPhotoCopier(
            [&](const fs::path& source, const fs::path& to, const CancellationToken&, std::string_view photoName) {
                return gates.copy(source, to, photoName);
            });
        std::optional<std::vector<Uuid>> saved;
        store.jobs().start(
            [&store, rowID = imageRow.id](const AsyncJobs::Context& context) {
                return store.drafts()->saveRowsAsDrafts(context, {rowID}, {}, {});
            },
            [&](std::vector<Uuid> ids) { saved = std::move(ids); }, [&](std::exception_ptr) { saved.emplace(); });
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return gate.reached(); }));
        std::optional<std::exception_ptr> changed;
        std::optional<DraftSaveWaitRules::Told> told;
        store.deleteSellerWorkspaceOnceDraftSavesSettle(
            sellerS, [&](std::exception_ptr error, const std::optional<DraftSaveWaitRules::Told>& wasTold) {
                changed = error;
                told = wasTold;
            });
        ASSERT_TRUE(testing_support::processEventsUntil([&] {
            const auto lock = inFlightWaitLock(store);
            return lock && lock->isActive();
        }));
        EXPECT_EQ(inFlightWaitLock(store)->detail,
                  "Copying the photos of 1 draft into this seller workspace. It is deleted once the save has ended, "
                  "and the draft with it; Cancel removes the copies, and the row goes with the workspace unsaved.");
        if (copiesFinished) {
            gate.open();
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (store.sellerWorkspaceWrites().copying() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            store.cancelAwaitedDraftSaves(inFlightWaitLock(store)->id);
        } else {
            store.cancelAwaitedDraftSaves(inFlightWaitLock(store)->id);
            gate.open();
        }
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return saved.has_value() && changed.has_value(); }));
        ASSERT_TRUE(test_support::waitForStoreJobs(store));
        store.drafts()->setRowPhotoCopier({});
        EXPECT_FALSE(*changed) << errorDescription(*changed);

        EXPECT_EQ(store.profile().activeProductionSellerWorkspaceID, sellerT);
        ASSERT_TRUE(told);
        EXPECT_EQ(told->sentence,
                  copiesFinished
                      ? "The save had already finished when Cancel was pressed: 1 draft was saved in the seller "
                        "workspace Sam, and went with it when it was deleted."
                      : "The save was canceled, so no draft was saved. The row went with the seller workspace Sam "
                        "when it was deleted.");
        EXPECT_EQ(told->canceled, !copiesFinished);
        EXPECT_EQ(told->wentWithWorkspace, copiesFinished ? 1 : 0) << "a draft gone with the workspace is no success";
        const SellerWorkspaceStorageCoordinator storage(folder.appFolder / "seller-workspaces");
        EXPECT_FALSE(fs::exists(storage.workspacePaths(sellerS).rootFolder));
        EXPECT_TRUE(store.drafts()->savedDrafts().empty());
        EXPECT_TRUE(store.photoLibrary()->rows().empty()) << "T's queue never held the row";
        expectTheDeletedWorkspaceComesBackEmpty(folder, sellerS);
    }
}

// Two saves copy while a switch waits; the first finishes, then the seller
// presses Cancel: the seller hears of both, the draft saved and the row of
// the other still in the queue, and finds them there.
TEST(SellerWorkspaceChangeInFlightTest, ACancelAfterOneOfTwoSavesFinishedTellsOfBoth)
{
    const SellerWorkspaceID sellerS(EbayEnvironment::production, "seller-s");
    const SellerWorkspaceID sellerT(EbayEnvironment::production, "seller-t");
    test_support::AppStoreFixture folder;
    AppStore& store = folder.store();
    for (const SellerWorkspaceID& seller : {sellerT, sellerS}) {
        store.activateSellerWorkspace({.userId = seller.userID, .registrationMarketplaceId = "EBAY_US"},
                                      EbayEnvironment::production);
    }
    const ImageRow lamp = test_support::setRunRowReadyToSave(store, 3, "Brass lamp", folder.now);
    const auto lampResults = store.photoLibrary()->rowRunResultsByRowID();
    const ImageRow clock = test_support::setRunRowReadyToSave(store, inFlightPhotoCount, "Mantel clock", folder.now);
    auto results = store.photoLibrary()->rowRunResultsByRowID();
    results.insert(lampResults.begin(), lampResults.end());
    store.photoLibrary()->setRows({lamp, clock});
    store.photoLibrary()->setRowRunResultsByRowID(results);

    GatesByPhoto gates;
    InFlightCopyGate& lampGate = gates.gateFor(lamp.images[1].storedFilename);
    InFlightCopyGate& clockGate = gates.gateFor(clock.images[2].storedFilename);
    store.drafts()->setRowPhotoCopier([&](const fs::path& source, const fs::path& to, const CancellationToken&,
                                          std::string_view photoName) { return gates.copy(source, to, photoName); });
    int ended = 0;
    for (const Uuid& rowID : {lamp.id, clock.id}) {
        store.jobs().start(
            [&store, rowID](const AsyncJobs::Context& context) {
                return store.drafts()->saveRowsAsDrafts(context, {rowID}, {}, {});
            },
            [&](std::vector<Uuid> saved) {
                // As the draft queue's save does with what it saved.
                store.drafts()->removeRowsAfterDraftSave(saved);
                ++ended;
            },
            [&](std::exception_ptr) { ++ended; });
    }
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return lampGate.reached() && clockGate.reached(); }));
    std::optional<std::exception_ptr> changed;
    std::optional<DraftSaveWaitRules::Told> told;
    store.changeSellerWorkspaceOnceDraftSavesSettle(
        [&] { store.switchSellerWorkspace(sellerT); },
        [&](std::exception_ptr error, const std::optional<DraftSaveWaitRules::Told>& wasTold) {
            changed = error;
            told = wasTold;
        });
    ASSERT_TRUE(testing_support::processEventsUntil([&] {
        const auto lock = inFlightWaitLock(store);
        return lock && lock->isActive();
    }));
    lampGate.open();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return ended == 1; })) << "the lamp's save ends first";
    store.cancelAwaitedDraftSaves(inFlightWaitLock(store)->id);
    clockGate.open();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return ended == 2 && changed.has_value(); }));
    ASSERT_TRUE(test_support::waitForStoreJobs(store));
    store.drafts()->files().flushSavedDraftWrites();
    store.drafts()->setRowPhotoCopier({});
    EXPECT_FALSE(*changed) << errorDescription(*changed);

    ASSERT_TRUE(told);
    EXPECT_EQ(told->sentence,
              "The save had already finished when Cancel was pressed: 1 draft is in the Saved Drafts of seller-s, "
              "and its row has left the Draft Queue. The other save was canceled before it finished, so its row "
              "stays in the Draft Queue of seller-s.");
    EXPECT_TRUE(told->canceled);
    EXPECT_EQ(inFlightWaitLock(store)->progressLabel, "Saved before the Cancel");
    store.switchSellerWorkspace(sellerS);
    ASSERT_EQ(store.drafts()->savedDrafts().size(), 1u);
    EXPECT_EQ(store.drafts()->savedDrafts()[0].identifiedItem, "Brass lamp");
    ASSERT_EQ(store.photoLibrary()->rows().size(), 1u);
    EXPECT_EQ(store.photoLibrary()->rows()[0].id, clock.id);
}

/// A lot of the queue: `photoCount` photos "Lot<letter>-<n>.jpg" on the disk
/// of the photo library, but for the `lost` ones, and a run that succeeded.
struct InFlightLot {
    ImageRow row;
    RowRunResult result;
};
InFlightLot inFlightLot(AppStore& store, char letter, int photoCount, std::optional<int> lost, Date now)
{
    const std::string lot = std::string("Lot") + letter;
    InFlightLot made{.row = {.id = Uuid::random(), .images = {}, .createdAt = now}, .result = {}};
    for (int number = 1; number <= photoCount; ++number) {
        ImportedImage photo(Uuid::random(), lot + "-" + std::to_string(number) + ".jpg",
                            Uuid::random().uuidString() + ".jpg", now, 0);
        if (number != lost)
            files::writeAtomically(store.backings().imageFolder / photo.storedFilename, "photo of " + lot);
        made.row.images.push_back(photo);
    }
    made.result.rowID = made.row.id;
    made.result.status = RowRunStatus::success;
    made.result.runTypeName = "General";
    made.result.identifiedItem = made.result.ebayTitleSuggestion = "Lot " + std::string(1, letter);
    return made;
}

/// Puts `lots` in the queue in use, in the order of their letters, each with its run's result.
void queueInFlightLots(AppStore& store, const std::map<char, InFlightLot>& lots)
{
    std::map<Uuid, RowRunResult> results;
    std::vector<ImageRow> queue;
    for (const auto& [letter, lot] : lots) {
        queue.push_back(lot.row);
        results.emplace(lot.row.id, lot.result);
    }
    store.photoLibrary()->setRows(queue);
    store.photoLibrary()->setRowRunResultsByRowID(results);
}

/// Copies the saves' photos through `gates`, each save held at the first photo
/// of its first lot (`firstLots`: that lot's letter, a save each); the gates
/// in the order of the saves.
std::vector<InFlightCopyGate*> holdSavesAtTheirFirstPhotos(AppStore& store, GatesByPhoto& gates,
                                                           const std::map<char, InFlightLot>& lots,
                                                           const std::string& firstLots)
{
    std::vector<InFlightCopyGate*> saveGates;
    for (const char letter : firstLots)
        saveGates.push_back(&gates.gateFor(lots.at(letter).row.images.front().storedFilename));
    store.drafts()->setRowPhotoCopier(
        [&gates](const fs::path& source, const fs::path& to, const CancellationToken&, std::string_view photoName) {
            return gates.copy(source, to, photoName);
        });
    return saveGates;
}

/// Runs the event loop until every save is held at its gate; false when that never came.
bool waitUntilEverySaveIsHeld(const std::vector<InFlightCopyGate*>& saveGates)
{
    return testing_support::processEventsUntil([&] {
        return std::all_of(saveGates.begin(), saveGates.end(), [](InFlightCopyGate* gate) { return gate->reached(); });
    });
}

/// Asks the change to `seller` while saves copy: a second seller signing in,
/// whose job waits on a worker for the saves to settle, or a switch in the
/// profile sheet. `changed` (and `told`, for the switch) are set when it has run.
void askChangeWhileSaving(AppStore& store, bool signIn, const SellerWorkspaceID& seller,
                          std::optional<std::exception_ptr>& changed, std::optional<DraftSaveWaitRules::Told>& told)
{
    if (!signIn) {
        test_support::switchOnceDraftSavesSettle(store, seller, changed, told);
        return;
    }
    store.jobs().start(
        [&store, seller](const AsyncJobs::Context& context) {
            store.onUiThreadOnceDraftSavesSettle(context,
                                                 [&store, seller] { test_support::signInSellers(store, {seller}); });
        },
        [&changed] { changed = nullptr; }, [&changed](std::exception_ptr error) { changed = error; });
}

/// Runs the event loop until the wait's lock shows it waiting; false when it never did.
bool waitUntilTheWaitIsActive(const AppStore& store)
{
    return testing_support::processEventsUntil([&] {
        const auto lock = inFlightWaitLock(store);
        return lock && lock->isActive();
    });
}

/// What the seller in use finds in Saved Drafts: each draft's identified item.
std::set<std::string> savedItemsOf(AppStore& store)
{
    std::set<std::string> savedItems;
    for (const SavedListingDraft& draft : store.drafts()->savedDrafts()) savedItems.insert(draft.identifiedItem);
    return savedItems;
}

// S's queue holds Lot A (8 photos), Lot B (8, its fifth lost), Lot C (2) and
// Lot D (2, its first lost), saved by several saves while a change to T waits
// for them all; each save is held at its first copy until the change waits,
// and they land one after the other in the order of the table. Whatever the
// saves and the order they land in, the seller is told the two rows that
// failed by the numbers S's queue gives them when they come back to it (B
// Group 1, D Group 2), in that order, and finds them so; no Group 3.
TEST(SellerWorkspaceChangeInFlightTest, RowsFailedBySeveralSavesAreToldByTheNumbersTheirQueueShowsInItsOrder)
{
    const SellerWorkspaceID sellerS(EbayEnvironment::production, "seller-s");
    const SellerWorkspaceID sellerT(EbayEnvironment::production, "seller-t");
    struct Case {
        const char* name;
        /// Each save's lots, in the order the saves start.
        std::vector<std::string> saves;
        /// The saves in the order they land.
        std::vector<int> landing;
        bool signIn = false;
    };
    const std::vector<Case> cases = {
        {"C and D saved first, and landing first", {"CD", "AB"}, {0, 1}},
        {"C and D saved first, A and B landing first", {"CD", "AB"}, {1, 0}},
        {"three saves, the last started landing first", {"CD", "A", "B"}, {2, 0, 1}},
        {"three saves while a second seller signs in", {"B", "CD", "A"}, {0, 2, 1}, true},
        // Each save that saved a draft waits for its record on a worker,
        // beside the change's wait: every worker of the store is taken.
        {"three saves, those with drafts landing first", {"CD", "A", "B"}, {1, 0, 2}},
        {"three saves while a second seller signs in, those with drafts landing first",
         {"B", "CD", "A"},
         {2, 1, 0},
         true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        test_support::AppStoreFixture folder;
        AppStore& store = folder.store();
        test_support::signInSellers(store, each.signIn ? std::vector{sellerS} : std::vector{sellerT, sellerS});
        std::map<char, InFlightLot> lots;
        lots.emplace('A', inFlightLot(store, 'A', 8, std::nullopt, folder.now));
        lots.emplace('B', inFlightLot(store, 'B', 8, 5, folder.now));
        lots.emplace('C', inFlightLot(store, 'C', 2, std::nullopt, folder.now));
        lots.emplace('D', inFlightLot(store, 'D', 2, 1, folder.now));
        queueInFlightLots(store, lots);

        // Each save waits at its first photo (every save's first row has its first photo).
        GatesByPhoto gates;
        const GatesOpenedAtEnd openedAtEnd{gates, store};
        std::string firstLots;
        for (const std::string& save : each.saves) firstLots += save.front();
        const std::vector<InFlightCopyGate*> saveGates = holdSavesAtTheirFirstPhotos(store, gates, lots, firstLots);
        int ended = 0;
        for (const std::string& save : each.saves) {
            std::vector<Uuid> rowIDs;
            for (const char letter : save) rowIDs.push_back(lots.at(letter).row.id);
            store.jobs().start(
                [&store, rowIDs](const AsyncJobs::Context& context) {
                    return store.drafts()->saveRowsAsDrafts(context, rowIDs, {}, {});
                },
                [&](std::vector<Uuid> saved) {
                    // As the draft queue's save does with what it saved.
                    store.drafts()->removeRowsAfterDraftSave(saved);
                    ++ended;
                },
                [&](std::exception_ptr) { ++ended; });
        }
        ASSERT_TRUE(waitUntilEverySaveIsHeld(saveGates));

        std::optional<std::exception_ptr> changed;
        std::optional<DraftSaveWaitRules::Told> told;
        askChangeWhileSaving(store, each.signIn, sellerT, changed, told);
        ASSERT_TRUE(waitUntilTheWaitIsActive(store));
        for (std::size_t index = 0; index < each.landing.size(); ++index) {
            saveGates[static_cast<std::size_t>(each.landing[index])]->open();
            // The next is let go only once this one has landed and ended.
            ASSERT_TRUE(testing_support::processEventsUntil([&] { return ended == static_cast<int>(index) + 1; }))
                << "landing " << index << ", ended " << ended;
        }
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return changed.has_value(); }));
        ASSERT_TRUE(test_support::waitForStoreJobs(store));
        store.drafts()->files().flushSavedDraftWrites();
        store.drafts()->setRowPhotoCopier({});
        EXPECT_FALSE(*changed) << errorDescription(*changed);
        EXPECT_EQ(store.profile().activeProductionSellerWorkspaceID, sellerT);

        const std::string why =
            "\nGroup 1: Missing source image LotB-5.jpg.\nGroup 2: Missing source image LotD-1.jpg.";
        const std::optional<AppOperationLock> lock = inFlightWaitLock(store);
        ASSERT_TRUE(lock);
        EXPECT_TRUE(lock->detail.ends_with(why)) << lock->detail;
        EXPECT_EQ(lock->detail.find("Group 3"), std::string::npos) << lock->detail;
        if (each.signIn) {
            EXPECT_EQ(folder.timesTold(lock->detail), 1u) << testing::PrintToString(folder.told);
        } else {
            ASSERT_TRUE(told);
            EXPECT_EQ(told->sentence, lock->detail);
            if (each.saves.size() == 2) {
                EXPECT_EQ(told->sentence,
                          "The save finished first: 2 drafts are in the Saved Drafts of seller-s, and their rows have "
                          "left the Draft Queue. 2 groups failed, so their rows stay in the Draft Queue of seller-s." +
                              why);
            }
        }

        // Where the sentence says: back in S, B is Group 1 and D Group 2, beside the drafts of A and C.
        store.switchSellerWorkspace(sellerS);
        std::vector<Uuid> rowsOfS;
        for (const ImageRow& row : store.photoLibrary()->rows()) rowsOfS.push_back(row.id);
        EXPECT_EQ(rowsOfS, (std::vector<Uuid>{lots.at('B').row.id, lots.at('D').row.id}));
        EXPECT_EQ(savedItemsOf(store), (std::set<std::string>{"Lot A", "Lot C"}));
    }
}

// Five saves of two lots each (A and B, C and D, ... I and J), the second lot
// of each with its first photo lost; the seller presses Switch while the
// first four copy, every worker of the store taken, so that the fifth's job
// and then the wait's are queued behind them. The fifth starts when the
// first ends, and lands while the wait still waits: it is the wait's all the
// same, for it began before the change was made. The seller hears of all
// five over the sheet, every failed lot by its number (J's too), and nothing
// behind it.
TEST(SellerWorkspaceChangeInFlightTest, ASaveBegunAfterTheClickIsTheWaitsToo)
{
    const SellerWorkspaceID sellerS(EbayEnvironment::production, "seller-s");
    const SellerWorkspaceID sellerT(EbayEnvironment::production, "seller-t");
    test_support::AppStoreFixture folder;
    AppStore& store = folder.store();
    test_support::signInSellers(store, {sellerT, sellerS});
    const std::vector<std::string> saves = {"AB", "CD", "EF", "GH", "IJ"};
    std::map<char, InFlightLot> lots;
    for (const std::string& save : saves) {
        lots.emplace(save[0], inFlightLot(store, save[0], 2, std::nullopt, folder.now));
        lots.emplace(save[1], inFlightLot(store, save[1], 2, 1, folder.now));
    }
    queueInFlightLots(store, lots);

    // The first four held at their first photos; the fifth copies at once once it runs.
    GatesByPhoto gates;
    const GatesOpenedAtEnd openedAtEnd{gates, store};
    const std::vector<InFlightCopyGate*> saveGates = holdSavesAtTheirFirstPhotos(store, gates, lots, "ACEG");
    int ended = 0;
    for (const std::string& save : saves) {
        store.jobs().start(
            [&store, rowIDs = std::vector<Uuid>{lots.at(save[0]).row.id, lots.at(save[1]).row.id}](
                const AsyncJobs::Context& context) {
                return store.drafts()->saveRowsAsDrafts(context, rowIDs, {}, {});
            },
            [&](std::vector<Uuid> saved) {
                // As the draft queue's save does with what it saved.
                store.drafts()->removeRowsAfterDraftSave(saved);
                ++ended;
            },
            [&](std::exception_ptr) { ++ended; });
    }
    ASSERT_TRUE(waitUntilEverySaveIsHeld(saveGates));
    std::optional<std::exception_ptr> changed;
    std::optional<DraftSaveWaitRules::Told> told;
    test_support::switchOnceDraftSavesSettle(store, sellerT, changed, told);
    ASSERT_TRUE(waitUntilTheWaitIsActive(store));
    saveGates[0]->open();
    // The first, then the fifth on the worker the first let go.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return ended == 2; })) << "ended " << ended;
    EXPECT_FALSE(changed.has_value()) << "three saves still copy";
    for (std::size_t index = 1; index < saveGates.size(); ++index) {
        saveGates[index]->open();
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return ended == static_cast<int>(index) + 2; }))
            << "save " << index << ", ended " << ended;
    }
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return changed.has_value(); }));
    ASSERT_TRUE(test_support::waitForStoreJobs(store));
    store.drafts()->files().flushSavedDraftWrites();
    store.drafts()->setRowPhotoCopier({});
    EXPECT_FALSE(*changed) << errorDescription(*changed);
    EXPECT_EQ(store.profile().activeProductionSellerWorkspaceID, sellerT);

    ASSERT_TRUE(told);
    EXPECT_EQ(told->sentence,
              "The save finished first: 5 drafts are in the Saved Drafts of seller-s, and their rows have left the "
              "Draft Queue. 5 groups failed, so their rows stay in the Draft Queue of seller-s.\n"
              "Group 1: Missing source image LotB-1.jpg.\nGroup 2: Missing source image LotD-1.jpg.\n"
              "Group 3: Missing source image LotF-1.jpg.\nGroup 4: Missing source image LotH-1.jpg.\n"
              "Group 5: Missing source image LotJ-1.jpg.");
    const std::optional<AppOperationLock> lock = inFlightWaitLock(store);
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->detail, told->sentence);
    EXPECT_EQ(folder.told, std::vector<std::string>{}) << "nothing told behind the sheet";

    store.switchSellerWorkspace(sellerS);
    std::vector<Uuid> rowsOfS;
    for (const ImageRow& row : store.photoLibrary()->rows()) rowsOfS.push_back(row.id);
    EXPECT_EQ(rowsOfS, (std::vector<Uuid>{lots.at('B').row.id, lots.at('D').row.id, lots.at('F').row.id,
                                          lots.at('H').row.id, lots.at('J').row.id}));
    EXPECT_EQ(savedItemsOf(store), (std::set<std::string>{"Lot A", "Lot C", "Lot E", "Lot G", "Lot I"}));
}

// S's save of Lot A and Lot B (its first photo lost) still copies when the
// seller asks in the profile sheet to delete S, and ends while the
// confirmation is open. Confirmed, the deletion tells what became of the
// save over the sheet, where the seller is, and nothing is left behind it
// about a workspace that is gone; not confirmed, the save tells its own end,
// of a workspace still there, once.
TEST(SellerWorkspaceChangeInFlightTest, ASaveThatEndsWhileADeletionIsConfirmedIsToldWhereTheSellerIs)
{
    const SellerWorkspaceID sellerS(EbayEnvironment::production, "seller-s");
    const SellerWorkspaceID sellerT(EbayEnvironment::production, "seller-t");
    const std::string ownEnd = "Saved 1 draft, but some groups failed:\nGroup 1: Missing source image LotB-1.jpg.";
    for (const bool confirmed : {true, false}) {
        SCOPED_TRACE(confirmed ? "the deletion confirmed" : "the deletion not confirmed");
        test_support::AppStoreFixture folder;
        AppStore& store = folder.store();
        test_support::signInSellers(store, {sellerT, sellerS});
        std::map<char, InFlightLot> lots;
        lots.emplace('A', inFlightLot(store, 'A', 2, std::nullopt, folder.now));
        lots.emplace('B', inFlightLot(store, 'B', 2, 1, folder.now));
        queueInFlightLots(store, lots);
        GatesByPhoto gates;
        const GatesOpenedAtEnd openedAtEnd{gates, store};
        const std::vector<InFlightCopyGate*> saveGates = holdSavesAtTheirFirstPhotos(store, gates, lots, "A");
        bool ended = false;
        store.jobs().start(
            [&store,
             rowIDs = std::vector<Uuid>{lots.at('A').row.id, lots.at('B').row.id}](const AsyncJobs::Context& context) {
                return store.drafts()->saveRowsAsDrafts(context, rowIDs, {}, {});
            },
            [&](std::vector<Uuid> saved) {
                store.drafts()->removeRowsAfterDraftSave(saved);
                ended = true;
            },
            [&](std::exception_ptr) { ended = true; });
        ASSERT_TRUE(waitUntilEverySaveIsHeld(saveGates));

        ProfileSheet sheet(store, {});
        sheet.requestSellerWorkspaceDeletion(sellerS);
        ASSERT_TRUE(sheet.hasPendingWorkspaceDeletion());
        saveGates[0]->open();
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return ended; }));
        ASSERT_TRUE(test_support::waitForStoreJobs(store));
        EXPECT_EQ(folder.told, std::vector<std::string>{}) << "told behind the confirmation";

        if (!confirmed) {
            sheet.cancelSellerWorkspaceDeletion();
            EXPECT_EQ(folder.told, std::vector<std::string>{ownEnd});
            EXPECT_EQ(store.profile().activeProductionSellerWorkspaceID, sellerS);
            store.drafts()->setRowPhotoCopier({});
            continue;
        }
        sheet.confirmSellerWorkspaceDeletion();
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return sheet.state().keyTestResult.has_value(); }));
        store.drafts()->setRowPhotoCopier({});
        EXPECT_EQ(store.profile().activeProductionSellerWorkspaceID, sellerT);
        EXPECT_EQ(sheet.state().keyTestResult->message,
                  "The save finished first: 1 draft was saved in the seller workspace seller-s, and went with it "
                  "when it was deleted. One group failed, so its row went with the seller workspace seller-s when "
                  "it was deleted.\nGroup 1: Missing source image LotB-1.jpg.");
        EXPECT_EQ(folder.told, std::vector<std::string>{}) << "nothing left behind the sheet of a deleted workspace";
        EXPECT_EQ(store.lastErrorMessage(), std::nullopt);
        const std::optional<AppOperationLock> lock = inFlightWaitLock(store);
        ASSERT_TRUE(lock);
        EXPECT_FALSE(lock->isActive());
        EXPECT_EQ(lock->detail, sheet.state().keyTestResult->message);
    }
}

// Every worker of the store busy at once: four saves, or three and the wait
// of a switch, each save held at its first copy until all are under way. A
// save waits for its drafts' record, and the wait for every record; no number
// of them may leave the record without a thread to be written on: each save
// lands, one after the other, and is told, and the drafts are on disk.
TEST(SellerWorkspaceChangeInFlightTest, NoNumberOfSavesAndWaitsLeavesTheirRecordsUnwritten)
{
    const SellerWorkspaceID sellerS(EbayEnvironment::production, "seller-s");
    const SellerWorkspaceID sellerT(EbayEnvironment::production, "seller-t");
    struct Case {
        const char* name;
        std::string saves;
        bool switchWaits;
    };
    const std::vector<Case> cases = {
        {"four saves", "ABCD", false},
        {"three saves and a switch that waits for them", "ABC", true},
    };
    // A case of its own each: one that hangs fails alone.
    const auto check = [&](const Case& each) {
        test_support::AppStoreFixture folder;
        AppStore& store = folder.store();
        test_support::signInSellers(store, {sellerT, sellerS});
        std::map<char, InFlightLot> lots;
        for (const char letter : each.saves)
            lots.emplace(letter, inFlightLot(store, letter, 2, std::nullopt, folder.now));
        queueInFlightLots(store, lots);

        GatesByPhoto gates;
        const GatesOpenedAtEnd openedAtEnd{gates, store};
        const std::vector<InFlightCopyGate*> saveGates = holdSavesAtTheirFirstPhotos(store, gates, lots, each.saves);
        std::vector<std::optional<std::vector<Uuid>>> saved(each.saves.size());
        for (std::size_t index = 0; index < each.saves.size(); ++index) {
            store.jobs().start(
                [&store, rowID = lots.at(each.saves[index]).row.id](const AsyncJobs::Context& context) {
                    return store.drafts()->saveRowsAsDrafts(context, {rowID}, {}, {});
                },
                [&, index](std::vector<Uuid> ids) {
                    // As the draft queue's save does with what it saved.
                    store.drafts()->removeRowsAfterDraftSave(ids);
                    saved[index] = std::move(ids);
                },
                [&, index](std::exception_ptr) { saved[index].emplace(); });
        }
        ASSERT_TRUE(waitUntilEverySaveIsHeld(saveGates));
        std::optional<std::exception_ptr> changed;
        std::optional<DraftSaveWaitRules::Told> told;
        if (each.switchWaits) {
            test_support::switchOnceDraftSavesSettle(store, sellerT, changed, told);
            ASSERT_TRUE(waitUntilTheWaitIsActive(store));
        }
        for (std::size_t index = 0; index < saveGates.size(); ++index) {
            saveGates[index]->open();
            ASSERT_TRUE(testing_support::processEventsUntil([&] { return saved[index].has_value(); }))
                << "save " << index << " of " << saveGates.size() << " never ended";
            ASSERT_EQ(saved[index], std::vector<Uuid>{lots.at(each.saves[index]).row.id});
        }
        if (each.switchWaits) {
            ASSERT_TRUE(testing_support::processEventsUntil([&] { return changed.has_value(); }));
            EXPECT_FALSE(*changed) << errorDescription(*changed);
            EXPECT_EQ(told, std::nullopt) << "the saved drafts tell their own outcome";
            const std::optional<AppOperationLock> lock = inFlightWaitLock(store);
            ASSERT_TRUE(lock);
            EXPECT_FALSE(lock->isActive());
            EXPECT_EQ(lock->status.kind, AppOperationStatus::Kind::succeeded);
            EXPECT_EQ(lock->progressLabel, DraftSaveWaitRules::copiedLabel);
            EXPECT_EQ(store.profile().activeProductionSellerWorkspaceID, sellerT);
        } else {
            store.switchSellerWorkspace(sellerT);
        }
        EXPECT_EQ(folder.told, std::vector<std::string>{});
        ASSERT_TRUE(test_support::waitForStoreJobs(store));
        store.drafts()->setRowPhotoCopier({});

        // Read back from S's folder: every save's draft, and no row left.
        store.switchSellerWorkspace(sellerS);
        std::set<std::string> expected;
        for (const char letter : each.saves) expected.insert(std::string("Lot ") + letter);
        EXPECT_EQ(savedItemsOf(store), expected);
        EXPECT_TRUE(store.photoLibrary()->rows().empty());
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        check(each);
    }
}

} // namespace
} // namespace quendral
