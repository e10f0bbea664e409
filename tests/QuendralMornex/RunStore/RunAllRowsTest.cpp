/*
 * Runs the store's "run all rows" from start to finished lock and checks the lock, texts, row
 * states and log it leaves. The fixture fills the photo library with Fast ID rows and can replace
 * the run's coordinators, so that preparation or row answers are faked while the store's own
 * handling stays real. A test sets up rows and coordinators first, calls runAllRows(), and then
 * processes events until the run lock is inactive. Preparation and rows run off the test's thread,
 * so tests hold them with a promise or count them with atomics.
 */
#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <QMetaObject>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RunStore/RunCoordinators.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/SmallDisk.h"

namespace quendral {
namespace {

/// One observed state of the run's lock.
struct RunLockStep {
    // Kept as plain copies, so a step stays readable after the lock has moved on to later texts.
    AppOperationStatus::Kind status = AppOperationStatus::Kind::running;
    std::string statusMessage;
    std::string detail;
    std::string progressLabel;
};

struct RunAllRowsTest : ::testing::Test, test_support::AppStoreFixture {
    std::vector<RunLockStep> lockHistory;

    /// Records every change of the run lock's texts.
    void watchRunLock()
    {
        // Connect before starting the run: the first step is already recorded when runAllRows()
        // returns, and a later connection would miss it.
        QObject::connect(&store(), &AppStore::operationLocksChanged, [this] {
            for (const AppOperationLock& lock : store().operationLocks()) {
                if (lock.kind != AppOperationKind::identificationRun) continue;
                RunLockStep step{.status = lock.status.kind,
                                 .statusMessage = lock.status.message,
                                 .detail = lock.detail,
                                 .progressLabel = lock.progressLabel.value_or("")};
                // The signal also comes for changes that leave these fields alone, so a step is
                // added only when detail, status kind or progress label differs from the last one.
                // The status message is stored along with a step but doesn't start a new one. An
                // absent progress label counts as an empty one.
                if (lockHistory.empty() || lockHistory.back().detail != step.detail ||
                    lockHistory.back().status != step.status ||
                    lockHistory.back().progressLabel != step.progressLabel) {
                    lockHistory.push_back(step);
                }
            }
        });
    }

    // A finished lock stays listed, which is how tests read the final status and texts after the
    // run. With no run lock at all it throws, which fails the test.
    const AppOperationLock& runLock()
    {
        for (const AppOperationLock& lock : store().operationLocks()) {
            if (lock.kind == AppOperationKind::identificationRun) return lock;
        }
        throw std::runtime_error("no run lock");
    }

    // False while no run lock is listed, so a wait can't end before the run has taken its lock.
    // Any inactive run lock satisfies it, which suits tests that let a single run through.
    bool runLockFinished()
    {
        for (const AppOperationLock& lock : store().operationLocks()) {
            if (lock.kind == AppOperationKind::identificationRun && !lock.isActive()) return true;
        }
        return false;
    }

    void useFastIDRows(int count)
    {
        // Chooses the Fast ID configuration before the rows go in, so that a following
        // runAllRows() starts that kind of run.
        store().runs()->applyRunConfiguration(RunSessionConfiguration::fastItemIdentification());
        std::vector<ImageRow> rows;
        for (int index = 0; index < count; ++index) {
            // Each row holds one image; with a count of 2 these are IMG_0.JPG and IMG_1.JPG,
            // stored as photo-0.jpg and photo-1.jpg. A count of 0 sets an empty list. The names
            // are zero-based, while the item numbers in a run start at 1.
            rows.push_back({.id = Uuid::random(),
                            .images = {ImportedImage(Uuid::random(), "IMG_" + std::to_string(index) + ".JPG",
                                                     "photo-" + std::to_string(index) + ".jpg", now)},
                            .createdAt = now});
        }
        store().photoLibrary()->setRows(rows);
    }

    /// A prepared Fast ID run, as the preparation would hand it on.
    static RunSessionWorkflowCoordinator::WorkflowExecutionRequest preparedFastIDRun(
        const RunSessionWorkflowCoordinator::Request& request)
    {
        // Carries over the request's preset, start time and logger, and fills in a fixed model
        // name and context. Tests that use it get past preparation without an AI key in the
        // profile.
        FastIdentificationWorkflowExecutionRequest execution;
        execution.presetDefinition = request.presetDefinition;
        execution.runStartedAt = request.runStartedAt;
        execution.logger = request.logger;
        execution.llmConfiguration.apiModelName = "gpt-test";
        execution.runContext = {.id = "general-item-identification", .displayName = "General"};
        return execution;
    }

    /// The real Fast ID workflow over the store's bundles, with rows that
    /// succeed at once; `onRow` runs on the worker before each row's answer.
    static RunCoordinators fakeRowsCoordinators(std::function<void(int itemNumber)> onRow)
    {
        RunCoordinators coordinators;
        // Skips the real preparation; tests that need to hold it back replace this one member and
        // keep the row handling below.
        coordinators.prepareWorkflow = [](const RunSessionWorkflowCoordinator::Request& request,
                                          const RunSessionWorkflowCoordinator::Dependencies&) {
            return preparedFastIDRun(request);
        };
        coordinators.runFastIdentification =
            [onRow](const FastIdentificationWorkflowCoordinator::Request& request,
                    const FastIdentificationWorkflowCoordinator::Dependencies& store,
                    const FastIdentificationRunCoordinator::ProgressCallbacks& progress) {
                // The dependencies arrive as const, so a copy is changed. Only runRow is replaced;
                // whatever else the store supplied is still used, so row states, results and log
                // go through the real workflow.
                FastIdentificationWorkflowCoordinator::Dependencies dependencies = store;
                dependencies.runDependencies.runRow = [onRow](const FastIdentificationRunCoordinator::RowRequest& row) {
                    // Tests with nothing to do per row pass an empty function, and calling an
                    // empty std::function throws.
                    if (onRow) onRow(row.itemNumber);
                    FastIdentificationRowCoordinator::Response response;
                    response.rowResult.status = RowRunStatus::success;
                    // The number in the text shows which row answered: the first row gives "Item
                    // 1".
                    response.rowResult.identifiedItem = "Item " + std::to_string(row.itemNumber);
                    response.queueStatus = RowQueueStatus::completed;
                    return response;
                };
                return FastIdentificationWorkflowCoordinator::run(request, dependencies, progress);
            };
        return coordinators;
    }

    std::string runLogText()
    {
        // Needs a run that has set its log path, since the optional is dereferenced without a
        // check.
        std::ifstream file(*store().runs()->lastRunLogFilePath());
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

TEST_F(RunAllRowsTest, ZeroRowsStillTakeTheLockAndFailPreparationWithTheNoGroupsText)
{
    useFastIDRows(0);
    watchRunLock();
    store().runs()->runAllRows();

    // No events have been processed yet, so the lock and its first texts must be in place by the
    // time runAllRows() returns, even with nothing to run.
    ASSERT_FALSE(lockHistory.empty());
    EXPECT_EQ(lockHistory.front().detail, "Preparing Fast ID.");
    EXPECT_EQ(lockHistory.front().progressLabel, "Starting...");
    EXPECT_EQ(runLock().title, "Fast ID Run");
    EXPECT_TRUE(runLock().isBlocking);
    EXPECT_TRUE(runLock().isCancelable);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return runLockFinished(); }));

    // One text reaches three places: the store's last error, the lock's failed status and its
    // detail. The log has its own wording.
    const std::string text = "There are no groups to run Fast ID for.";
    EXPECT_EQ(store().lastErrorMessage(), text);
    EXPECT_EQ(runLock().status, AppOperationStatus::failed(text));
    EXPECT_EQ(runLock().detail, text);
    EXPECT_FALSE(store().runs()->isRunningRows());
    EXPECT_FALSE(store().runs()->activeRunOperationID());
    ASSERT_TRUE(store().runs()->lastRunLogFilePath());
    EXPECT_EQ(runLock().logPath, store().runs()->lastRunLogFilePath());
    EXPECT_NE(runLogText().find("ABORT: No groups to identify."), std::string::npos) << runLogText();
}

TEST_F(RunAllRowsTest, AFailedPreparationLeavesTheResetStateAndNoRunningRows)
{
    useFastIDRows(2);
    store().runs()->setRunWarningMessage("old warning");
    // The ID belongs to none of the two rows, so the empty map expected below shows that the whole
    // map is cleared, not just the entries of rows in the run.
    store().photoLibrary()->setRowQueueStatusByRowID({{Uuid::random(), RowQueueStatus::failed}});
    store().runs()->runAllRows();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return runLockFinished(); }));

    // No AI key in the profile: the preparation's own texts.
    EXPECT_EQ(store().lastErrorMessage(), "Please add OpenAI API Key in Profile before running Fast ID.");
    EXPECT_EQ(runLock().status.kind, AppOperationStatus::Kind::failed);
    EXPECT_FALSE(store().runs()->isRunningRows());
    EXPECT_TRUE(store().photoLibrary()->rowQueueStatusByRowID().empty());
    EXPECT_FALSE(store().runs()->runWarningMessage());
}

TEST_F(RunAllRowsTest, ASecondStartDuringPreparationIsRefusedUntilTheFirstRunsLockIsFinished)
{
    useFastIDRows(1);
    std::promise<void> release;
    // The waiting lambda is stored in a std::function, which needs a copyable callable. A
    // shared_future can be copied into it; a plain future can't.
    std::shared_future<void> released = release.get_future().share();
    // Counted on the run's thread and read by the test, hence atomic.
    std::atomic<int> preparations = 0;
    RunCoordinators coordinators = fakeRowsCoordinators({});
    coordinators.prepareWorkflow = [&, released](const RunSessionWorkflowCoordinator::Request& request,
                                                 const RunSessionWorkflowCoordinator::Dependencies&) {
        ++preparations;
        // Keeps the first run in preparation until the test sets the promise, so the second start
        // surely falls inside that phase.
        released.wait();
        return preparedFastIDRun(request);
    };
    store().runs()->setRunCoordinators(coordinators);

    store().runs()->runAllRows();
    ASSERT_TRUE(store().runs()->activeRunOperationID());
    EXPECT_FALSE(store().runs()->isRunningRows()) << "rows have not begun while the run prepares";
    EXPECT_FALSE(store().canStartRun());
    const std::size_t lockCount = store().operationLocks().size();
    // The second start must leave nothing behind: no further lock in the list after events have
    // had 50 ms to run, and at the end still one preparation counted.
    store().runs()->runAllRows();
    testing_support::processEventsFor(std::chrono::milliseconds(50));
    EXPECT_EQ(store().operationLocks().size(), lockCount);

    release.set_value();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return runLockFinished(); }));
    EXPECT_EQ(preparations.load(), 1);
    EXPECT_EQ(runLock().status, AppOperationStatus::succeeded());
    EXPECT_EQ(runLock().progressLabel, "Run complete");
    EXPECT_FALSE(store().runs()->activeRunOperationID());
}

TEST_F(RunAllRowsTest, WhileARunPreparesItsWorkspaceTakesNoChangeAndAStopEndsItBeforeItsFirstRow)
{
    useFastIDRows(3);
    watchRunLock();
    // A copy, not a reference, because it is compared later with the list the refused edits were
    // aimed at.
    const std::vector<ImageRow> rows = store().photoLibrary()->rows();
    const ImportedImage libraryPhoto(Uuid::random(), "IMG_9.JPG", "photo-9.jpg", now);
    store().photoLibrary()->setAvailableImages({libraryPhoto});
    // Gives addSelectionAsRow() a photo it could really use, so its refusal comes from the run in
    // progress and not from an empty selection.
    store().photoLibrary()->setSelectedImageIDs({libraryPhoto.id});
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> rowsRun = 0;
    RunCoordinators coordinators = fakeRowsCoordinators([&](int) { ++rowsRun; });
    coordinators.prepareWorkflow = [released](const RunSessionWorkflowCoordinator::Request& request,
                                              const RunSessionWorkflowCoordinator::Dependencies&) {
        released.wait();
        return preparedFastIDRun(request);
    };
    store().runs()->setRunCoordinators(coordinators);

    store().runs()->runAllRows();
    // isRunningRows() covers just the row phase, while isRunInProgress() is already true during
    // preparation. The workspace has to be held by the wider of the two.
    ASSERT_FALSE(store().runs()->isRunningRows()) << "the run still prepares";
    EXPECT_TRUE(store().runs()->isRunInProgress());
    // What the workspace's buttons and drops would do changes nothing now.
    store().photoLibrary()->removeRow(rows[1].id);
    EXPECT_FALSE(store().photoLibrary()->addSelectionAsRow());
    store().photoLibrary()->moveRow(rows[2].id, rows[0].id);
    // A reset would empty the rows and the available photos; the checks below find the three rows
    // in their old order and the one photo still there.
    store().resetWorkspace(std::nullopt);
    EXPECT_EQ(store().photoLibrary()->rows(), rows) << "the groups the run was started with";
    EXPECT_EQ(store().photoLibrary()->availableImages().size(), 1u);

    // Requested while the worker still waits. The lock shows the request at once and becomes
    // canceled only after preparation returns, without a row being run.
    store().runs()->requestStopRun();
    EXPECT_TRUE(store().runs()->isStopRunRequested());
    EXPECT_EQ(runLock().status, AppOperationStatus::cancelRequested());
    release.set_value();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return runLockFinished(); }));
    EXPECT_EQ(rowsRun.load(), 0) << "stopped before its first row";
    EXPECT_EQ(runLock().status, AppOperationStatus::canceled());
    EXPECT_EQ(runLock().progressLabel, "Stopped safely");
    EXPECT_FALSE(store().runs()->isRunInProgress());
    EXPECT_FALSE(store().runs()->isStopRunRequested());
}

TEST_F(RunAllRowsTest, AStopDuringRowThreeOfTenLetsItFinishAndLeavesTheRestQueued)
{
    useFastIDRows(10);
    watchRunLock();
    int rowUpdates = 0;
    // Connected after the rows are set and before the run starts, so the count below covers the
    // run alone.
    QObject::connect(store().photoLibrary(), &PhotoLibraryStore::rowRunStateChanged, [&] { ++rowUpdates; });
    AppStore* appStore = &store();
    store().runs()->setRunCoordinators(fakeRowsCoordinators([appStore](int itemNumber) {
        if (itemNumber != 3) return;
        // The row callback runs on the worker, but the store is to be called on its own thread.
        // The blocking connection holds row 3 until the stop has been taken, so the stop surely
        // lands during that row. It relies on the test thread processing events meanwhile, and
        // would deadlock if called from the store's own thread.
        QMetaObject::invokeMethod(
            appStore,
            [appStore] {
                appStore->runs()->requestStopRun();
                appStore->runs()->requestStopRun(); // a second request changes nothing
            },
            Qt::BlockingQueuedConnection);
    }));

    store().runs()->runAllRows();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return runLockFinished(); }));

    const std::vector<ImageRow>& rows = store().photoLibrary()->rows();
    const auto& statuses = store().photoLibrary()->rowQueueStatusByRowID();
    for (std::size_t index = 0; index < rows.size(); ++index) {
        // Indexes 0 to 2 are groups 1 to 3 and completed; indexes 3 to 9 stay queued, not failed
        // or canceled.
        EXPECT_EQ(statuses.at(rows[index].id), index < 3 ? RowQueueStatus::completed : RowQueueStatus::queued)
            << "row " << index + 1;
    }
    EXPECT_EQ(store().photoLibrary()->rowRunResultsByRowID().size(), 3u);
    // Each finished row was announced on its own: running, then its result and status.
    EXPECT_EQ(rowUpdates, 3 * 3);

    // The lock shows just its latest detail, so texts that were replaced during the run can only
    // be found in the recorded history.
    std::vector<std::string> details;
    for (const RunLockStep& step : lockHistory) details.push_back(step.detail);
    EXPECT_NE(std::find(details.begin(), details.end(), "Running Fast ID for group 3 of 10."), details.end());
    EXPECT_NE(std::find(details.begin(), details.end(), "Stopping safely after the current group finishes."),
              details.end());
    EXPECT_NE(std::find(details.begin(), details.end(), "Stopping safely after completing 3 of 10 groups."),
              details.end());
    // Group 4 must never have been announced, not even briefly before the stop took hold.
    EXPECT_EQ(std::find(details.begin(), details.end(), "Running Fast ID for group 4 of 10."), details.end());
    EXPECT_EQ(runLock().status, AppOperationStatus::canceled());
    EXPECT_EQ(runLock().progressLabel, "Stopped safely");
    EXPECT_EQ(runLock().detail, store().runs()->lastRunSummaryMessage().value_or(""));
    EXPECT_FALSE(store().runs()->isStopRunRequested());
    EXPECT_FALSE(store().runs()->isRunningRows());
    EXPECT_FALSE(store().runs()->runProgressMessage());
    EXPECT_NE(runLogText().find("STOP: Requested by user. Halting before group 4."), std::string::npos);
}

TEST_F(RunAllRowsTest, AUserFacingFailureWithAStateSaveErrorShowsBothAndFailsTheLock)
{
    useFastIDRows(1);
    store().runs()->setPreRunWarningMessage("kept");
    RunCoordinators coordinators;
    coordinators.prepareWorkflow = [](const RunSessionWorkflowCoordinator::Request& request,
                                      const RunSessionWorkflowCoordinator::Dependencies&) {
        // Three warnings leave one line: the first is trimmed, the second equals it after trimming
        // and is dropped, and the third is blank.
        request.appendWarning("  Category list is old.  ");
        request.appendWarning("Category list is old.");
        request.appendWarning(" \n ");
        return preparedFastIDRun(request);
    };
    // Returns a finished result without running rows, with a save error and a user-facing failure
    // set together to see how the two are combined.
    coordinators.runFastIdentification = [](const FastIdentificationWorkflowCoordinator::Request&,
                                            const FastIdentificationWorkflowCoordinator::Dependencies&,
                                            const FastIdentificationRunCoordinator::ProgressCallbacks&) {
        RunWorkflowExecutionResult result;
        result.lastRunSummaryMessage = "Fast ID complete: 0 succeeded, 1 failed (General).";
        result.stateSaveErrorMessage = "Failed to save workspace state: disk full";
        result.userFacingFailure = RunWorkflowUserFacingFailure{.operationSummary = "AI credits ran out.",
                                                                .message = "Add credits and run again.",
                                                                .progressLabel = "Out of credits"};
        return result;
    };
    store().runs()->setRunCoordinators(coordinators);

    store().runs()->runAllRows();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return runLockFinished(); }));

    // The failure's message comes first, then an empty line, then the save error. The lock shows
    // only the failure: operationSummary as its status, message as its detail and the failure's
    // own progress label.
    EXPECT_EQ(store().lastErrorMessage(), "Add credits and run again.\n\nFailed to save workspace state: disk full");
    EXPECT_EQ(runLock().status, AppOperationStatus::failed("AI credits ran out."));
    EXPECT_EQ(runLock().detail, "Add credits and run again.");
    EXPECT_EQ(runLock().progressLabel, "Out of credits");
    // The failure's summary joins the run's warnings as a second line. It isn't added to the
    // pre-run warning, where "kept" has given way to the one from preparation.
    EXPECT_EQ(store().runs()->runWarningMessage(), "Category list is old.\nAI credits ran out.");
    // The start clears the pre-run warning; the run's own warning is merged once.
    EXPECT_EQ(store().runs()->preRunWarningMessage(), "Category list is old.");
    EXPECT_EQ(store().runs()->lastRunSummaryMessage(), "Fast ID complete: 0 succeeded, 1 failed (General).");
}

TEST_F(RunAllRowsTest, ARunEndedByAWriteTheDiskRefusesIsToldByItsReasonWithoutThePath)
{
    const std::filesystem::path folder = store().locations().logsDirectoryPath.parent_path() / "small";
    // The folder has to exist before the small disk can be mounted on it.
    std::filesystem::create_directories(folder);
    const test_support::SmallDisk disk(folder, "size=64k");
    // Mounting depends on the machine's rights, so the test is skipped where it isn't possible
    // instead of failing.
    if (!disk.mounted) GTEST_SKIP() << "this machine does not let the test mount a small disk";
    disk.fill();
    useFastIDRows(1);
    RunCoordinators coordinators = fakeRowsCoordinators({});
    // The rows' own write meets the full disk, and its error ends the run.
    coordinators.runFastIdentification = [folder](const FastIdentificationWorkflowCoordinator::Request&,
                                                  const FastIdentificationWorkflowCoordinator::Dependencies&,
                                                  const FastIdentificationRunCoordinator::ProgressCallbacks&) {
        // The disk holds 64k and is already full, so these 16 KiB can't be written. The call
        // throws, and the return after it isn't reached.
        files::writeAtomically(folder / "results.csv", std::string(16 * 1024, 'r'));
        return RunWorkflowExecutionResult{};
    };
    store().runs()->setRunCoordinators(coordinators);

    store().runs()->runAllRows();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return runLockFinished(); }));

    // The expected text holds the system's reason alone; results.csv and its folder don't appear
    // in it.
    EXPECT_EQ(store().lastErrorMessage(), "The run ended unexpectedly: No space left on device");
    EXPECT_EQ(runLock().status, AppOperationStatus::failed("The run ended unexpectedly: No space left on device"));
    EXPECT_FALSE(store().runs()->isRunningRows());
}

// What a sign-in told of the drafts it moved is no run's: a run's start,
// which clears the warnings before it, leaves it for the seller to read.
TEST_F(RunAllRowsTest, ARunsStartLeavesWhatASignInToldOfTheDraftsItMoved)
{
    useFastIDRows(1);
    const std::string merged = "The drafts saved before signing in were merged with this seller's drafts; 1 draft "
                               "held in both with different contents shows its newer save and keeps the other among "
                               "its versions.";
    store().setSellerWorkspaceNotice(merged);
    // Gives the start something to clear, so the test shows that one text goes while the seller's
    // notice stays.
    store().runs()->setPreRunWarningMessage("Two rows have no photos.");
    store().runs()->setRunCoordinators(fakeRowsCoordinators({}));

    store().runs()->runAllRows();
    // Checked before any event is processed: the clearing belongs to the start itself. The notice
    // is checked only after the run has ended, so it has to outlast the whole run.
    EXPECT_FALSE(store().runs()->preRunWarningMessage());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return runLockFinished(); }));
    EXPECT_EQ(store().sellerWorkspaceNotice(), merged);
}

TEST_F(RunAllRowsTest, ANewRunClearsTheLastRunsTextsButKeepsItsResultsUntilRowsFinish)
{
    useFastIDRows(2);
    const Uuid firstRow = store().photoLibrary()->rows().front().id;
    RowRunResult previous;
    previous.identifiedItem = "From the last run";
    // Puts an older result on the first row, to tell "kept until replaced" from "cleared at the
    // start".
    store().photoLibrary()->setRowRunResultsByRowID({{firstRow, previous}});
    store().runs()->setLastRunSummaryMessage("last summary");
    store().runs()->setLastRunResultsFilePath("/tmp/last.csv");
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    RunCoordinators coordinators = fakeRowsCoordinators({});
    coordinators.prepareWorkflow = [released](const RunSessionWorkflowCoordinator::Request& request,
                                              const RunSessionWorkflowCoordinator::Dependencies&) {
        released.wait();
        return preparedFastIDRun(request);
    };
    store().runs()->setRunCoordinators(coordinators);

    store().runs()->runAllRows();
    // Preparation is still held here, so these checks see the state between the start and the
    // first row: summary and results path are gone, the row's old result is still shown.
    EXPECT_FALSE(store().runs()->lastRunSummaryMessage());
    EXPECT_FALSE(store().runs()->lastRunResultsFilePath());
    EXPECT_EQ(store().photoLibrary()->rowRunResultsByRowID().at(firstRow).identifiedItem, "From the last run");
    release.set_value();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return runLockFinished(); }));
    // The row's own answer replaces the old result under the same row ID.
    EXPECT_EQ(store().photoLibrary()->rowRunResultsByRowID().at(firstRow).identifiedItem, "Item 1");
}

} // namespace
} // namespace quendral
