// The activity centre over the real store and main view: its lists follow
// the lock list, reveal closes the panel before it moves the window, dismiss
// removes only finished locks, and "Open Log" hands the desktop nothing but a
// regular file of the data folder's "logs".

#include "QuendralMornex/ActivityCenter/ActivityCenter.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuendralCore/PlatformBridge.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

struct RecordingDesktop : ExternalNavigationHandling {
    bool open(const Url& url) override
    {
        opened.push_back(url.string());
        return opens;
    }
    void reveal(const std::vector<Url>& urls) override
    {
        for (const auto& url : urls) revealed.push_back(url.string());
    }
    bool opens = true;
    std::vector<std::string> opened;
    std::vector<std::string> revealed;
};

struct ActivityCenterTest : ::testing::Test, test_support::AppStoreFixture {
    ActivityCenterTest() { PlatformWorkspace::configure(desktop); }
    ~ActivityCenterTest() override { PlatformWorkspace::configure(nullptr); }

    ContentView& view()
    {
        if (!view_) view_ = std::make_unique<ContentView>(store());
        return *view_;
    }
    ActivityCenter& center() { return *view().activityCenter(); }

    Uuid begin(AppOperationKind kind, AppOperationScope scope, std::optional<std::string> logPath = std::nullopt)
    {
        auto locks = store().operationLocks();
        const Uuid id = AppOperationLockCoordinator::beginOperation(
            locks, {.kind = kind, .scope = scope, .title = "Operation", .isCancelable = true, .logPath = logPath}, now);
        store().setOperationLocks(std::move(locks));
        return id;
    }
    void finish(const Uuid& id, AppOperationStatus status)
    {
        auto locks = store().operationLocks();
        AppOperationLockCoordinator::finishOperation(locks, {.operationID = id, .status = std::move(status)}, now);
        store().setOperationLocks(std::move(locks));
    }
    bool holds(const Uuid& id)
    {
        for (const auto& lock : store().operationLocks()) {
            if (lock.id == id) return true;
        }
        return false;
    }
    const AppOperationLock& lockOf(const Uuid& id)
    {
        for (const auto& lock : store().operationLocks()) {
            if (lock.id == id) return lock;
        }
        throw std::logic_error("no such lock");
    }
    static QString text(const Uuid& id) { return QString::fromStdString(id.uuidString()); }
    fs::path logs() { return store().locations().logsDirectoryPath; }

    std::shared_ptr<RecordingDesktop> desktop = std::make_shared<RecordingDesktop>();

private:
    std::unique_ptr<ContentView> view_;
};

TEST_F(ActivityCenterTest, ListsCountsAndSummaryFollowTheStoreLive)
{
    EXPECT_EQ(center().summaryText(), QStringLiteral("Recent activity"));
    EXPECT_EQ(center().pendingCount(), 0);

    const Uuid run = begin(AppOperationKind::identificationRun, AppOperationScope::workspace());
    const Uuid sync = begin(AppOperationKind::syncEbayAccountData, AppOperationScope::accountSheet());
    EXPECT_EQ(center().summaryText(), QStringLiteral("2 active"));
    EXPECT_EQ(center().activeOperations()->count(), 2);

    finish(sync, AppOperationStatus::failed("The eBay account could not be read."));
    EXPECT_EQ(center().summaryText(), QStringLiteral("1 issue"));
    EXPECT_EQ(center().activeOperations()->operationIDs(), QStringList{text(run)});
    EXPECT_EQ(center().attentionOperations()->operationIDs(), QStringList{text(sync)});
    EXPECT_EQ(center().pendingCount(), 2);

    finish(run, AppOperationStatus::succeeded());
    EXPECT_EQ(center().recentOperations()->operationIDs(), QStringList{text(run)});
    EXPECT_EQ(center().pendingCount(), 1);

    // The row the panel draws for the failure says "Failed" (its message is not the word) and offers Dismiss, not Stop.
    const auto* model = center().attentionOperations();
    const QModelIndex row = model->index(0, 0);
    EXPECT_EQ(model->data(row, OperationLockListModel::StatusTextRole).toString(), QStringLiteral("Failed"));
    EXPECT_TRUE(model->data(row, OperationLockListModel::CanDismissRole).toBool());
    EXPECT_FALSE(model->data(row, OperationLockListModel::CanCancelRole).toBool());
}

TEST_F(ActivityCenterTest, ARunMovingOnChangesOnlyItsOwnRowAndFinishingMovesItToRecent)
{
    const Uuid sync = begin(AppOperationKind::syncEbayAccountData, AppOperationScope::accountSheet());
    const Uuid run = begin(AppOperationKind::identificationRun, AppOperationScope::workspace());
    OperationLockListModel& model = *center().operations();
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    const auto rowOf = [&](const Uuid& id) {
        for (int row = 0; row < model.count(); ++row) {
            if (model.lockAt(row)->id == id) return row;
        }
        return -1;
    };

    // Every row of a run moves its lock on; a reset here made every row of
    // the activity centre's lists anew each time.
    for (const char* label : {"1 of 3", "2 of 3", "2 of 3"}) {
        auto locks = store().operationLocks();
        AppOperationLockCoordinator::updateOperation(locks, {.operationID = run, .progressLabel = label}, now);
        store().setOperationLocks(std::move(locks));
    }
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changes.count(), 2) << "the same label again changes nothing";
    for (const QList<QVariant>& change : changes) {
        EXPECT_EQ(change.at(0).toModelIndex().row(), rowOf(run));
        EXPECT_EQ(change.at(1).toModelIndex().row(), rowOf(run));
    }
    const QModelIndex runRow = model.index(rowOf(run), 0);
    EXPECT_EQ(model.data(runRow, OperationLockListModel::ProgressLabelRole).toString(), QStringLiteral("2 of 3"));
    EXPECT_EQ(center().activeOperations()->operationIDs(), (QStringList{text(sync), text(run)}));

    finish(run, AppOperationStatus::succeeded());
    EXPECT_EQ(center().activeOperations()->operationIDs(), QStringList{text(sync)});
    EXPECT_EQ(center().recentOperations()->operationIDs(), QStringList{text(run)});
    EXPECT_EQ(center().summaryText(), QStringLiteral("1 active"));

    // A lock begun comes as one row, a lock dismissed goes as one; the lists stay in the store's order.
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
    const Uuid next = begin(AppOperationKind::identificationRun, AppOperationScope::workspace());
    center().dismiss(text(run));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(inserts.count(), 1);
    EXPECT_EQ(removals.count(), 1);
    QStringList inStoreOrder;
    for (const AppOperationLock& lock : store().operationLocks()) {
        if (lock.isActive()) inStoreOrder << text(lock.id);
    }
    EXPECT_EQ(center().activeOperations()->operationIDs(), inStoreOrder);
    EXPECT_EQ(inStoreOrder.size(), 2);
    EXPECT_TRUE(inStoreOrder.contains(text(next)));
    EXPECT_EQ(model.count(), static_cast<int>(store().operationLocks().size()));
    EXPECT_TRUE(center().recentOperations()->operationIDs().isEmpty());
}

TEST_F(ActivityCenterTest, DismissRemovesOnlyFinishedOperations)
{
    const Uuid running = begin(AppOperationKind::identificationRun, AppOperationScope::workspace());
    const Uuid failed = begin(AppOperationKind::syncEbayAccountData, AppOperationScope::accountSheet());
    finish(failed, AppOperationStatus::failed("No connection."));
    ASSERT_EQ(center().pendingCount(), 2);

    // An active lock removed here could never be finished or cancelled by its owner.
    center().dismiss(text(running));
    EXPECT_TRUE(holds(running));

    center().dismiss(text(failed));
    EXPECT_FALSE(holds(failed));
    EXPECT_EQ(center().attentionOperations()->count(), 0);
    EXPECT_EQ(center().pendingCount(), 1);
    EXPECT_EQ(center().summaryText(), QStringLiteral("1 active"));

    center().dismiss(QStringLiteral("not-an-id"));
    EXPECT_TRUE(holds(running));
}

TEST_F(ActivityCenterTest, CancelTakesTheSameRouteAsTheStopButtonAndTheBlockingOverlay)
{
    // A run: the panel's Stop does what the action bar's stop does.
    const Uuid run = begin(AppOperationKind::identificationRun, AppOperationScope::workspace());
    store().runs()->setIsRunningRows(true);
    store().runs()->setActiveRunOperationID(run);
    center().cancel(text(run));
    EXPECT_TRUE(store().runs()->isStopRunRequested());
    EXPECT_EQ(store().runs()->runProgressMessage(), "Stopping safely after the current group...");
    EXPECT_EQ(lockOf(run).status, AppOperationStatus::cancelRequested());

    // A sync stops after its step.
    const Uuid sync = begin(AppOperationKind::syncEbayAccountData, AppOperationScope::accountSheet());
    store().ebayAccount()->setIsSyncingEbayAccountData(true);
    store().ebayAccount()->setActiveEbayAccountSyncOperationID(sync);
    center().cancel(text(sync));
    EXPECT_TRUE(store().ebayAccount()->isEbayAccountDataSyncCancellationRequested());
    EXPECT_EQ(lockOf(sync).progressLabel, "Stopping refresh...");

    // Live-listing updates, specifics fills and category changes have no cancel.
    for (const auto kind :
         {AppOperationKind::updateSellerActiveListing, AppOperationKind::fillSellerActiveListingSpecifics,
          AppOperationKind::changeSavedDraftCategory, AppOperationKind::changePostRunDraftCategory}) {
        const Uuid id = begin(kind, AppOperationScope::app());
        const auto before = store().operationLocks();
        center().cancel(text(id));
        EXPECT_EQ(store().operationLocks(), before);
    }
}

TEST_F(ActivityCenterTest, RevealClosesThePanelFirstThenMovesTheWindow)
{
    const Uuid draftID = Uuid::random();
    const Uuid publish = begin(AppOperationKind::publishSavedDraft, AppOperationScope::savedDraft(draftID));
    center().toggle();
    ASSERT_TRUE(view().viewState().shellState().showingActivityCenter);
    ASSERT_TRUE(center().showingActivityCenter());

    // Each change of the shell state as it was announced, in order.
    std::vector<std::pair<bool, MainScreenMode>> shellSteps;
    QObject::connect(&view().viewState(), &MainViewState::shellStateChanged, [&](const ShellViewState&) {
        shellSteps.emplace_back(view().viewState().shellState().showingActivityCenter,
                                view().viewState().shellState().mainScreenMode);
    });
    center().reveal(text(publish));

    ASSERT_FALSE(shellSteps.empty());
    EXPECT_EQ(shellSteps.front(), std::make_pair(false, MainScreenMode::draftBuilder));
    EXPECT_EQ(view().viewState().shellState().mainScreenMode, MainScreenMode::drafts);
    EXPECT_EQ(view().viewState().draftsState().selectedSavedDraftID, draftID);
    EXPECT_FALSE(center().showingActivityCenter());

    // The account sync opens its sheet; a post-run publish opens its row and leaves the post-run mode.
    const Uuid sync = begin(AppOperationKind::syncEbayAccountData, AppOperationScope::accountSheet());
    center().reveal(text(sync));
    EXPECT_TRUE(view().viewState().shellState().showingEbayAccountDataSheet);

    const Uuid rowID = Uuid::random();
    view().viewState().updateDraftsState([](DraftsViewState& drafts) { drafts.isPostRunCollapseMode = true; });
    const Uuid rowPublish = begin(AppOperationKind::publishPostRunDraft, AppOperationScope::postRunDraft(rowID));
    center().reveal(text(rowPublish));
    EXPECT_EQ(view().viewState().shellState().mainScreenMode, MainScreenMode::draftBuilder);
    EXPECT_EQ(view().viewState().shellState().expandedRunRowID, rowID);
    EXPECT_FALSE(view().viewState().draftsState().isPostRunCollapseMode);
}

TEST_F(ActivityCenterTest, OpenLogOpensOnlyARegularFileOfTheLogsFolder)
{
    files::createDirectories(logs());
    files::writeAtomically(logs() / "ebay-draft-upload-production-20260501-120000.log", std::string_view("log"));
    files::writeAtomically(appFolder / "profile-copy.json", std::string_view("{}"));
    fs::create_symlink(appFolder / "profile-copy.json", logs() / "sneaky.log");
    const fs::path ourLog = fs::canonical(logs() / "ebay-draft-upload-production-20260501-120000.log");

    const Uuid ours = begin(AppOperationKind::publishSavedDraft, AppOperationScope::app(),
                            "  " + (logs() / "ebay-draft-upload-production-20260501-120000.log").string() + "\n");
    center().openLog(text(ours));
    EXPECT_EQ(desktop->opened, std::vector<std::string>{Url::fromFilePath(ourLog).string()});
    EXPECT_TRUE(desktop->revealed.empty());
    EXPECT_FALSE(store().lastErrorMessage());

    // When the desktop cannot open it, the file is shown in the file manager.
    desktop->opens = false;
    center().openLog(text(ours));
    EXPECT_EQ(desktop->revealed, std::vector<std::string>{Url::fromFilePath(ourLog).string()});
    desktop->opens = true;
    desktop->opened.clear();

    struct Case {
        std::string path;
        std::string reported;
    };
    const std::vector<Case> refused{
        {(logs() / "sneaky.log").string(), (logs() / "sneaky.log").string()},
        {(appFolder / "profile-copy.json").string(), (appFolder / "profile-copy.json").string()},
        {(logs() / ".." / "profile-copy.json").string(), (appFolder / "profile-copy.json").string()},
        {"/bin/sh", "/bin/sh"},
        {logs().string(), logs().string()},
        {(logs() / "deleted.log").string(), (logs() / "deleted.log").string()},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        store().clearLastErrorMessages();
        center().openLog(text(begin(AppOperationKind::publishSavedDraft, AppOperationScope::app(), c.path)));
        EXPECT_EQ(store().lastErrorMessage(), "Draft upload log file not found: " + c.reported);
    }
    EXPECT_TRUE(desktop->opened.empty());

    // Without a log path there is nothing to open and nothing to say.
    store().clearLastErrorMessages();
    center().openLog(text(begin(AppOperationKind::publishSavedDraft, AppOperationScope::app())));
    center().openLog(text(begin(AppOperationKind::publishSavedDraft, AppOperationScope::app(), "   ")));
    EXPECT_FALSE(store().lastErrorMessage());
    EXPECT_TRUE(desktop->opened.empty());
}

} // namespace
} // namespace quendral
