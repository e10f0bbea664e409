/*
 * Checks where ContentView sends a cancel request for an operation lock, going by the lock's kind
 * and the publish state. Runs and syncs end up as a request flag on their own store, a publish
 * goes through its overlay and task in the operations state, and some kinds are left alone. Tests
 * put a real lock in the store, pass it to cancelOperation(), and then read the flags, the task's
 * token and the stored lock again. A lock held by a test is a copy, so its later status has to be
 * looked up by id.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

struct ContentViewCancellationTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;

    void SetUp() override { view = std::make_unique<ContentView>(store()); }

    // Adds the lock to a local list and writes that list back, since beginOperation() works on the
    // list it is given and not on the store. The new lock is then found by its id and returned as
    // a copy, which keeps the status it had at the start.
    AppOperationLock lockOf(AppOperationKind kind)
    {
        std::vector<AppOperationLock> locks = store().operationLocks();
        const Uuid id = AppOperationLockCoordinator::beginOperation(
            locks, {.kind = kind, .scope = AppOperationScope::workspace(), .title = "Working", .isCancelable = true},
            now);
        store().setOperationLocks(locks);
        return *std::find_if(locks.begin(), locks.end(), [&](const AppOperationLock& l) { return l.id == id; });
    }

    // Looks the lock up anew, to see what a cancel did to it. The id must belong to a lock that is
    // in the store.
    const AppOperationLock& storedLock(const Uuid& id)
    {
        const auto& locks = store().operationLocks();
        return *std::find_if(locks.begin(), locks.end(), [&](const AppOperationLock& l) { return l.id == id; });
    }

    /// A publish under way as its flow leaves it: overlay, lock and task.
    AppOperationLock startPublish(DraftPublishOverlayScope scope, CancellationToken task)
    {
        // The view's own dependencies are passed in, so the lock that begin() creates lands in
        // this view's store, where the return statement finds it.
        const DraftPublishOverlayState state = DraftPublishOverlayCoordinator::begin(
            {.title = "Publishing", .detail = "Lamp", .scope = scope}, view->draftPublishOverlayDependencies());
        // All three values are needed together: a cancel looks for the overlay, marks the lock
        // through the operation id and may stop the task.
        view->viewState().updateOperationsState([&](DraftOperationsViewState& s) {
            s.draftPublishOverlayContext = state.overlayContext;
            s.activeDraftPublishOperationID = state.activeOperationID;
            // The handle takes a copy of the token, but copies share their cancelled state, so the
            // test can watch the token it passed in.
            s.draftPublishTask = ViewTaskHandle(task);
        });
        return storedLock(*state.activeOperationID);
    }
};

TEST_F(ContentViewCancellationTest, ARunSyncsAndNoCancelKindsRouteByKind)
{
    // Everything that can be asked to stop is running from the start, so a request sent to the
    // wrong store would set a flag that is checked below.
    store().runs()->setIsRunningRows(true);
    store().ebayAccount()->setIsSyncingEbayAccountData(true);
    store().sellerListings()->setIsSyncingEbaySellerListings(true);
    const std::vector<AppOperationLock> locksBefore = store().operationLocks();

    for (const AppOperationKind kind :
         {AppOperationKind::updateSellerActiveListing, AppOperationKind::fillSellerActiveListingSpecifics,
          AppOperationKind::changeSavedDraftCategory, AppOperationKind::changePostRunDraftCategory}) {
        const AppOperationLock lock = lockOf(kind);
        // Taken after the new lock was added, so the comparison shows that the cancel changed
        // neither that lock nor the earlier ones.
        const std::vector<AppOperationLock> before = store().operationLocks();
        view->cancelOperation(lock);
        EXPECT_EQ(store().operationLocks(), before) << "no cancel for kind " << static_cast<int>(kind);
    }
    // Checked before the first kind that does route, because the request flags stay set once
    // raised.
    EXPECT_FALSE(store().runs()->isStopRunRequested());
    EXPECT_FALSE(store().ebayAccount()->isEbayAccountDataSyncCancellationRequested());
    EXPECT_FALSE(store().sellerListings()->isEbaySellerListingsSyncCancellationRequested());

    // From here on the kinds are cancelled one at a time, and the flags not yet due are checked to
    // be still down.
    view->cancelOperation(lockOf(AppOperationKind::identificationRun));
    EXPECT_TRUE(store().runs()->isStopRunRequested());
    EXPECT_FALSE(store().ebayAccount()->isEbayAccountDataSyncCancellationRequested());

    // From QML, by the lock's id.
    view->cancelOperation(QString::fromStdString(lockOf(AppOperationKind::syncEbayAccountData).id.uuidString()));
    EXPECT_TRUE(store().ebayAccount()->isEbayAccountDataSyncCancellationRequested());
    EXPECT_FALSE(store().sellerListings()->isEbaySellerListingsSyncCancellationRequested());

    view->cancelOperation(lockOf(AppOperationKind::syncEbaySellerListings));
    EXPECT_TRUE(store().sellerListings()->isEbaySellerListingsSyncCancellationRequested());

    // A workspace change waiting for draft saves: its lock is asked to stop.
    const AppOperationLock wait = lockOf(AppOperationKind::saveRowsAsDrafts);
    view->cancelOperation(wait);
    EXPECT_EQ(storedLock(wait.id).status, AppOperationStatus::cancelRequested());
    // Text that does not parse as an id has to be tolerated: the call must simply return.
    view->cancelOperation(QStringLiteral("not an id"));
}

TEST_F(ContentViewCancellationTest, ASinglePublishHasItsTaskCancelledOnce)
{
    CancellationToken task;
    // The scope passed to begin() decides the lock's kind, which the next line confirms before the
    // cancel relies on it.
    const AppOperationLock lock = startPublish(DraftPublishOverlayScope::savedDraftSingle, task);
    ASSERT_EQ(lock.kind, AppOperationKind::publishSavedDraft);

    view->cancelOperation(lock);
    EXPECT_TRUE(task.isCancelled());
    EXPECT_TRUE(view->viewState().operationsState().draftPublishCancellationRequested);
    // Cancelling is a request: the handle stays in the state, so the publish can still finish and
    // clean up after itself.
    EXPECT_TRUE(view->viewState().operationsState().draftPublishTask) << "the publish ends through its own flow";
    EXPECT_EQ(storedLock(lock.id).status, AppOperationStatus::cancelRequested());
    EXPECT_EQ(storedLock(lock.id).progressLabel, "Canceling...");

    // A second press changes nothing.
    const DraftOperationsViewState afterFirst = view->viewState().operationsState();
    const std::vector<AppOperationLock> locksAfterFirst = store().operationLocks();
    // Tries both entrances again, the direct request and the one through the lock. Comparing the
    // whole state and all locks shows that neither did anything more.
    view->requestDraftPublishCancellation();
    view->cancelOperation(lock);
    EXPECT_EQ(view->viewState().operationsState(), afterFirst);
    EXPECT_EQ(store().operationLocks(), locksAfterFirst);
}

// A bulk publish is asked to stop between drafts, so in contrast to a single publish its token
// must stay untouched while the lock and the message change.
TEST_F(ContentViewCancellationTest, ABulkPublishStopsAfterTheCurrentDraftWithItsTaskLeftRunning)
{
    const struct {
        DraftPublishOverlayScope scope;
        AppOperationKind kind;
    } cases[] = {{DraftPublishOverlayScope::savedDraftBulk, AppOperationKind::bulkPublishSavedDrafts},
                 {DraftPublishOverlayScope::postRunDraftBulk, AppOperationKind::bulkPublishPostRunDrafts}};
    for (const auto& c : cases) {
        // The first row leaves its cancellation request set, and a second request is ignored while
        // one is pending, so the state has to start over for the next row.
        view->viewState().updateOperationsState([](DraftOperationsViewState& s) { s = DraftOperationsViewState{}; });
        CancellationToken task;
        const AppOperationLock lock = startPublish(c.scope, task);
        ASSERT_EQ(lock.kind, c.kind);
        view->cancelOperation(lock);
        EXPECT_FALSE(task.isCancelled());
        EXPECT_EQ(storedLock(lock.id).progressLabel, "Stopping...");
        const DraftOperationsViewState& s = view->viewState().operationsState();
        const bool saved = c.scope == DraftPublishOverlayScope::savedDraftBulk;
        // The two scopes report in different fields: saved drafts in the status message, post-run
        // drafts in the progress message. The field of the other scope must stay empty.
        EXPECT_EQ(s.savedDraftBulkPublishStatusMessage,
                  saved ? std::optional<std::string>("Stopping after the current draft finishes...") : std::nullopt);
        EXPECT_EQ(s.postRunDraftBulkPublishProgressMessage,
                  saved ? std::nullopt : std::optional<std::string>("Stopping after the current draft finishes..."));
    }
}

// It is the overlay that marks a publish as under way. Here the lock and the task exist without
// one, and the cancel must leave both as they are.
TEST_F(ContentViewCancellationTest, WithoutAPublishOverlayNothingChangesEvenWithAPublishLock)
{
    const AppOperationLock lock = lockOf(AppOperationKind::publishPostRunDraft);
    CancellationToken task;
    view->viewState().updateOperationsState(
        [&](DraftOperationsViewState& s) { s.draftPublishTask = ViewTaskHandle(task); });
    const std::vector<AppOperationLock> before = store().operationLocks();
    view->cancelOperation(lock);
    EXPECT_EQ(store().operationLocks(), before);
    EXPECT_FALSE(task.isCancelled());
    EXPECT_FALSE(view->viewState().operationsState().draftPublishCancellationRequested);
}

} // namespace
} // namespace quendral
