/*
 * Checks the factory reset at the level of the content view and its sheet router, without loading
 * any QML. The fixture saves one draft, opens two sheets and registers two pending-work steps that
 * record when they run, so a test can tell whether a reset got as far as stopping work. The tests
 * then take the reset through its outcomes: refused for a running operation, failed by the disk,
 * refused because another reset is running, and completed. Refusals must leave steps, data and
 * sheets untouched, while success must run the steps before erasing.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/Profile/ProfileSheet.h"
#include "QuendralMornex/Sheets/SheetRouter.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/SmallDisk.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

struct FactoryResetTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;
    // Belongs to the view and is valid only as long as it lives.
    SheetRouter* router = nullptr;
    std::vector<std::string> stepsRun;

    void SetUp() override
    {
        SellerWorkspaceStorageCoordinator workspaces(appFolder / "seller-workspaces");
        workspaces.ensureBaseDirectories();
        const auto paths = workspaces.pendingWorkspacePaths(EbayEnvironment::production);
        SavedListingDraft draft;
        draft.id = Uuid::random();
        draft.sourceRowID = Uuid::random();
        draft.createdAt = now;
        draft.lastSavedAt = now;
        draft.editorSnapshot.title = "Brass lamp";
        DraftStorageCoordinator{.draftsFilePath = paths.draftsFilePath,
                                .publishedDraftsFilePath = paths.publishedDraftsFilePath,
                                .draftImagesDirectoryPath = paths.draftImagesDirectoryPath,
                                .publishedDraftImagesFolder = paths.publishedDraftImagesFolder}
            .saveSavedDrafts({draft});

        view = std::make_unique<ContentView>(store());
        router = view->sheets();
        // Confirms that the store reads the file written above; otherwise the later checks for an
        // empty list would pass without a reset.
        ASSERT_EQ(store().drafts()->savedDrafts().size(), 1u);
        // The draft count is read when the step runs, not when it is added. A step run after the
        // erase would record "staged photos, 0 draft" and fail the comparison in the last test.
        router->addFactoryResetPendingWorkStep([this] {
            // Pending work is stopped while the data is still there.
            stepsRun.push_back("staged photos, " + std::to_string(store().drafts()->savedDrafts().size()) + " draft");
        });
        router->addFactoryResetPendingWorkStep([this] { stepsRun.push_back("autosaves"); });
        router->present(SheetRouter::ProfileSheet);
        router->present(SheetRouter::RunLogsSheet);
    }

    // Works on a copy of the store's locks: the coordinator changes only the vector it is given,
    // and the store learns of the lock when the list is set back. The returned id is what later
    // updates and the finish refer to.
    Uuid beginLock(AppOperationKind kind, const std::string& title)
    {
        std::vector<AppOperationLock> locks = store().operationLocks();
        const Uuid id = AppOperationLockCoordinator::beginOperation(
            locks, {.kind = kind, .scope = AppOperationScope::app(), .title = title, .isBlocking = true}, now);
        store().setOperationLocks(locks);
        return id;
    }

    /// Refused before anything was stopped or deleted; the sheet gets the message.
    void expectRefusedUntouched(const std::string& message)
    {
        // The reset is asked for first and everything after it looks for side effects. As a
        // refusal changes nothing, one test can call this several times in a row, and the steps
        // must still be empty after the last call.
        EXPECT_EQ(router->startFromScratch().toStdString(), message);
        EXPECT_TRUE(stepsRun.empty()) << "nothing stopped";
        EXPECT_EQ(store().drafts()->savedDrafts().size(), 1u) << "nothing deleted";
        EXPECT_TRUE(fs::exists(store().backings().draftsFilePath));
        EXPECT_TRUE(view->viewState().shellState().showingProfileSheet);
        EXPECT_TRUE(view->viewState().shellState().showingLogsSheet);
        // A flag left on by a refusal would make the next attempt fail as a reset already in
        // progress.
        EXPECT_FALSE(view->viewState().shellState().isResettingWorkspace);
    }
};

TEST_F(FactoryResetTest, ARunningOrStoppingOperationRefusesBeforeAnythingIsStopped)
{
    // A publish under way, with its task.
    CancellationToken publishTask;
    // Two separate things now hold the reset back, the lock and the publish task; the test lets go
    // of the lock alone to show that each is enough.
    const Uuid publish = beginLock(AppOperationKind::bulkPublishSavedDrafts, "Publish 3 drafts");
    view->viewState().updateOperationsState(
        [&](DraftOperationsViewState& s) { s.draftPublishTask = ViewTaskHandle(publishTask); });
    expectRefusedUntouched("Wait for \"Publish 3 drafts\" to finish before clearing all app data.");
    EXPECT_FALSE(publishTask.isCancelled()) << "a reset never cancels a publish";
    // The refusal must not mark the operation as stopping either.
    EXPECT_EQ(store().operationLocks().front().status, AppOperationStatus::running());

    // Asked to stop, still running: refused all the same.
    std::vector<AppOperationLock> locks = store().operationLocks();
    AppOperationLockCoordinator::updateOperation(
        locks, {.operationID = publish, .status = AppOperationStatus::cancelRequested()}, now);
    // Until this call the store still has the lock as running, and the next check would only
    // repeat the first one.
    store().setOperationLocks(locks);
    expectRefusedUntouched("Wait for \"Publish 3 drafts\" to finish before clearing all app data.");

    // The lock has finished but the publish task still winds down.
    AppOperationLockCoordinator::finishOperation(
        locks, {.operationID = publish, .status = AppOperationStatus::canceled()}, now);
    store().setOperationLocks(locks);
    // With the lock finished there is no title left to quote, so the message changes to the
    // general one for a publish task that is still set.
    expectRefusedUntouched("Wait for the draft publish to finish before clearing all app data.");
    EXPECT_FALSE(publishTask.isCancelled());
}

// The alert's title says the data was not cleared; its text the system's
// reason, without the path of the file it could not delete.
TEST_F(FactoryResetTest, AResetTheDiskRefusesIsToldByItsReasonWithoutAPath)
{
    const fs::path metadata = appFolder / "metadata";
    fs::create_directories(metadata);
    // A file system of its own lets deletion fail inside the app folder while the rest of it stays
    // writable.
    const test_support::SmallDisk disk(metadata, "size=1m");
    if (!disk.mounted) GTEST_SKIP() << "this machine does not let the test mount a small disk";
    // Has to be written before the remount, after which nothing in this folder can be created or
    // deleted.
    files::writeAtomically(metadata / "kept.json", "{}");
    // Remounting read-only makes deletion fail with the system's own reason even for root, whom
    // file permissions would not stop.
    ASSERT_EQ(::mount(nullptr, metadata.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);

    EXPECT_EQ(router->startFromScratch().toStdString(), "The app data could not be cleared: Read-only file system");
    ProfileSheet* sheet = view->profileSheet();
    // A second attempt, now through the sheet. Getting the disk's reason again, not word of a
    // reset in progress, shows that the failed first one cleared its flag.
    sheet->performFactoryReset();
    EXPECT_TRUE(sheet->showingFactoryResetFailureAlert());
    EXPECT_EQ(sheet->factoryResetFailureMessage().toStdString(),
              "The app data could not be cleared: Read-only file system");
    EXPECT_TRUE(fs::exists(metadata / "kept.json"));
}

TEST_F(FactoryResetTest, ASecondResetWhileOneRunsChangesNothing)
{
    // Set by hand to stand for a reset that is under way.
    view->viewState().updateShellState([](ShellViewState& s) { s.isResettingWorkspace = true; });
    // EXPECT_THROW checks only the type, so the inner handler compares the message and throws the
    // error on for the macro to see.
    EXPECT_THROW(
        {
            try {
                // Called directly because this is the call that throws; startFromScratch gives its
                // caller text instead.
                router->clearAllAppDataFromProfile();
            } catch (const StartFromScratchError& error) {
                EXPECT_STREQ(error.what(), "Another reset is already in progress.");
                throw;
            }
        },
        StartFromScratchError);
    EXPECT_TRUE(stepsRun.empty());
    EXPECT_EQ(store().drafts()->savedDrafts().size(), 1u);
    // The refused call must not clear a flag it did not set, or a third reset could start beside
    // the first.
    EXPECT_TRUE(view->viewState().shellState().isResettingWorkspace) << "the running reset's own flag";
}

TEST_F(FactoryResetTest, AResetStopsPendingWorkErasesAndShowsAFreshDraftBuilder)
{
    beginLock(AppOperationKind::syncEbayAccountData, "Account sync");
    std::vector<AppOperationLock> locks = store().operationLocks();
    // The lock begun above is ended as failed, the least tidy way to finish, and must still count
    // as over.
    AppOperationLockCoordinator::finishOperation(
        locks, {.operationID = locks.front().id, .status = AppOperationStatus::failed("x")}, now);
    store().setOperationLocks(locks);
    // Adds two more sheets to the pair opened in SetUp and leaves the draft builder, so that each
    // check on the state below starts from the opposite value.
    view->viewState().updateShellState([](ShellViewState& s) {
        s.mainScreenMode = MainScreenMode::runUsage;
        s.showingEbayAccountDataSheet = true;
        s.showingResultsSheet = true;
    });

    EXPECT_EQ(router->startFromScratch(), QString()) << "a finished lock does not hold the reset back";

    // Compares order as well as content: the steps run as they were added, once each, and the
    // first still saw the draft.
    EXPECT_EQ(stepsRun, (std::vector<std::string>{"staged photos, 1 draft", "autosaves"}));
    EXPECT_TRUE(store().drafts()->savedDrafts().empty());
    const ShellViewState& s = view->viewState().shellState();
    EXPECT_EQ(s.mainScreenMode, MainScreenMode::draftBuilder);
    EXPECT_FALSE(s.showingProfileSheet);
    EXPECT_FALSE(s.showingLogsSheet);
    EXPECT_FALSE(s.showingEbayAccountDataSheet);
    EXPECT_FALSE(s.showingResultsSheet);
    EXPECT_FALSE(s.isResettingWorkspace);
    // The router's own list has to agree with the separate flags checked above.
    EXPECT_TRUE(router->presentedSheets().empty());
}

} // namespace
} // namespace quendral
