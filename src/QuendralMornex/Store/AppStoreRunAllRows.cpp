// A seller's Start becomes a run here. The start itself (setup normalised,
// log opened, lock begun, per-run state reset) is one step on the UI thread,
// so a second Start finds the first run's lock and is refused even while the
// first run still prepares. Preparation and the rows then run as one job of
// the async helper; the progress callbacks hop back to the UI thread, each
// row's status and result reach the photo library row by row, and the job's
// outcome is applied and the lock finished on the UI thread.

#include "QuendralMornex/Store/AppStore.h"

#include <QPointer>

#include <exception>
#include <utility>
#include <variant>

#include "QuendralFoundation/Text.h"
#include "QuendralMornex/Store/AppStoreRunCoordinators.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunFileLogger.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionOperationCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionStartCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"
#include "QuendralWorkflowCore/RunServices/RunEbayServices.h"

namespace quendral {
namespace {

/// How many finished operations the lock list keeps besides the run's own.
constexpr int runLockCompletedHistoryLimit = 18;

/// Preparation stopped the run before its rows, with the coordinators' three texts.
struct RunPreparationFailureOutcome {
    std::string userMessage;
    std::string operationSummary;
    std::optional<std::string> operationDetail;
};
using RunJobOutcome = std::variant<RunWorkflowExecutionResult, RunPreparationFailureOutcome>;

void updateRunLock(AppStore& store, AppOperationLockCoordinator::UpdateRequest request)
{
    std::vector<AppOperationLock> locks = store.operationLocks();
    AppOperationLockCoordinator::updateOperation(locks, request, store.now());
    store.setOperationLocks(std::move(locks));
}

/// Closes the run's lock; a newer run's id stays the active one.
void finishRunLock(AppStore& store, const Uuid& operationID, AppOperationStatus status,
                   std::optional<std::string> detail, std::optional<std::string> progressLabel)
{
    std::vector<AppOperationLock> locks = store.operationLocks();
    AppOperationLockCoordinator::finishOperation(locks,
                                                 {.operationID = operationID,
                                                  .status = std::move(status),
                                                  .detail = std::move(detail),
                                                  .progressLabel = std::move(progressLabel),
                                                  .relatedEntityID = std::nullopt,
                                                  .logPath = store.runs()->lastRunLogFilePath(),
                                                  .maxCompletedHistoryCount = runLockCompletedHistoryLimit},
                                                 store.now());
    store.setOperationLocks(std::move(locks));
    if (store.runs()->activeRunOperationID() == operationID) store.runs()->setActiveRunOperationID(std::nullopt);
}

void appendRunWarning(AppStore& store, const std::string& message)
{
    store.runs()->setRunWarningMessage(AppStore::mergedWarning(store.runs()->runWarningMessage(), message));
    store.runs()->setPreRunWarningMessage(AppStore::mergedWarning(store.runs()->preRunWarningMessage(), message));
}

/// Row run steps on the UI thread: the run is now running rows; every row of
/// the snapshot taken here is queued.
std::vector<ImageRow> beginRunRows(AppStore& store, const Uuid& operationID, const std::string& progressMessage,
                                   const std::string& lockDetail)
{
    store.runs()->setIsRunningRows(true);
    // A stop asked for while the run prepared keeps its texts: the run stops before its first row.
    if (!store.runs()->isStopRunRequested()) {
        store.runs()->setRunProgressMessage(progressMessage);
        updateRunLock(store, {.operationID = operationID, .detail = lockDetail, .progressLabel = progressMessage});
    }
    std::vector<ImageRow> rowSnapshot = store.photoLibrary()->rows();
    std::map<Uuid, RowQueueStatus> queued;
    for (const ImageRow& row : rowSnapshot) queued.emplace(row.id, RowQueueStatus::queued);
    store.photoLibrary()->setRowQueueStatusByRowID(std::move(queued));
    return rowSnapshot;
}

/// The progress callbacks of a run, each hopping to the UI thread. `verb` is
/// "Running Fast ID" or "Building drafts".
struct RunProgressHops {
    AppStore& store;
    const AsyncJobs::Context& context;
    Uuid operationID;
    std::string verb;

    bool shouldStopRequested() const
    {
        return context.onUiThread([this] { return store.runs()->isStopRunRequested(); });
    }
    void onStopBeforeNextRow(int finishedCount, int rowCount) const
    {
        context.onUiThread([&] {
            updateRunLock(store, {.operationID = operationID,
                                  .detail = "Stopping safely after completing " + std::to_string(finishedCount) +
                                            " of " + std::to_string(rowCount) + " groups.",
                                  .status = AppOperationStatus::cancelRequested(),
                                  .progressLabel = std::string("Stopping...")});
        });
    }
    void onWillStartRow(int itemNumber, int rowCount, const Uuid& rowID) const
    {
        context.onUiThread([&] {
            store.photoLibrary()->setRowQueueStatus(rowID, RowQueueStatus::running);
            const std::string position = " for group " + std::to_string(itemNumber) + " of " + std::to_string(rowCount);
            store.runs()->setRunProgressMessage(verb + position + "...");
            updateRunLock(store, {.operationID = operationID,
                                  .detail = verb + position + ".",
                                  .status = store.runs()->isStopRunRequested() ? AppOperationStatus::cancelRequested()
                                                                               : AppOperationStatus::running(),
                                  .progressLabel = store.runs()->runProgressMessage()});
        });
    }
    void onDidFinishRow(const Uuid& rowID, const RowRunResult& result, RowQueueStatus status) const
    {
        context.onUiThread([&] {
            store.photoLibrary()->setRowRunResult(rowID, result);
            store.photoLibrary()->setRowQueueStatus(rowID, status);
        });
    }
};

RunWorkflowExecutionResult runFastIdentificationRows(AppStore& store, const AppStore::RunJobServices& services,
                                                     const AppStoreRunCoordinators& coordinators,
                                                     const FastIdentificationWorkflowExecutionRequest& request,
                                                     const Uuid& operationID)
{
    const bool isFastIDPreset = request.presetDefinition.id == RunPresetID::fastItemIdentification;
    const std::vector<ImageRow> rowSnapshot = services.context.onUiThread([&] {
        return beginRunRows(
            store, operationID, isFastIDPreset ? "Preparing Fast ID." : "Preparing draft build.",
            request.presetDefinition.runPreparationSummary(static_cast<int>(store.photoLibrary()->rows().size())));
    });
    const FastIdentificationWorkflowCoordinator::Dependencies dependencies = services.context.onUiThread([&] {
        return store.fastIdentificationWorkflowCoordinatorDependencies(request, rowSnapshot, operationID, services);
    });
    const RunProgressHops hops{.store = store,
                               .context = services.context,
                               .operationID = operationID,
                               .verb = isFastIDPreset ? "Running Fast ID" : "Building drafts"};
    const FastIdentificationRunCoordinator::ProgressCallbacks callbacks{
        .shouldStopRequested = [&hops] { return hops.shouldStopRequested(); },
        .onStopBeforeNextRow = [&hops](int finished, int count) { hops.onStopBeforeNextRow(finished, count); },
        .onWillStartRow = [&hops](int item, int count, const Uuid& rowID) { hops.onWillStartRow(item, count, rowID); },
        .onDidFinishRow =
            [&hops](const Uuid& rowID, const FastIdentificationRowCoordinator::Response& response) {
                hops.onDidFinishRow(rowID, response.rowResult, response.queueStatus);
            }};
    return coordinators.runFastIdentification({.executionRequest = request, .rowSnapshot = rowSnapshot}, dependencies,
                                              callbacks);
}

RunWorkflowExecutionResult runDraftBuilderRows(AppStore& store, const AppStore::RunJobServices& services,
                                               const AppStoreRunCoordinators& coordinators,
                                               const DraftBuilderWorkflowExecutionRequest& request,
                                               const Uuid& operationID)
{
    const std::vector<ImageRow> rowSnapshot = services.context.onUiThread([&] {
        return beginRunRows(store, operationID, "Preparing draft build...",
                            "Preparing draft build for " + std::to_string(store.photoLibrary()->rows().size()) +
                                " group(s).");
    });
    const DraftBuilderWorkflowCoordinator::Dependencies dependencies = services.context.onUiThread(
        [&] { return store.draftBuilderWorkflowCoordinatorDependencies(request, rowSnapshot, operationID, services); });
    const RunProgressHops hops{
        .store = store, .context = services.context, .operationID = operationID, .verb = "Building drafts"};
    const DraftBuilderWorkflowCoordinator::Callbacks callbacks{
        .shouldStopRequested = [&hops] { return hops.shouldStopRequested(); },
        .onStopBeforeNextRow = [&hops](int finished, int count) { hops.onStopBeforeNextRow(finished, count); },
        .onWillStartRow = [&hops](int item, int count, const Uuid& rowID) { hops.onWillStartRow(item, count, rowID); },
        .onDidFinishRow =
            [&hops](const Uuid& rowID, const DraftBuilderRowCoordinator::Response& response) {
                hops.onDidFinishRow(rowID, response.rowResult, response.queueStatus);
            }};
    return coordinators.runDraftBuilder({.executionRequest = request, .rowSnapshot = rowSnapshot}, dependencies,
                                        callbacks);
}

/// The run on its worker: preparation, then the rows of the prepared workflow.
RunJobOutcome runRowsJob(AppStore& store, const AsyncJobs::Context& context,
                         const AppStoreRunCoordinators& coordinators, RunSessionWorkflowCoordinator::Request request,
                         const Uuid& operationID)
{
    // Every model call and eBay request of the run carries the job's token,
    // which fires when the store closes; a Stop never aborts a call.
    const std::unique_ptr<RunVisionModel> vision = store.runVisionModel(context.token());
    LiveRunEbayServices ebay(store.ebayTransport(context.token()));
    const AppStore::RunJobServices services{.context = context, .vision = *vision, .ebay = ebay};

    request.appendWarning = [&context, store = QPointer<AppStore>(&store)](const std::string& message) {
        context.onUiThread([&store, &message] {
            if (store) appendRunWarning(*store, message);
        });
    };
    RunSessionWorkflowCoordinator::WorkflowExecutionRequest execution;
    try {
        execution = coordinators.prepareWorkflow(request, store.runSessionWorkflowCoordinatorDependencies(services));
    } catch (const RunSessionWorkflowCoordinator::Failure& failure) {
        return RunPreparationFailureOutcome{.userMessage = failure.userMessage,
                                            .operationSummary = failure.operationSummary,
                                            .operationDetail = failure.operationDetail};
    }
    if (const auto* fastID = std::get_if<FastIdentificationWorkflowExecutionRequest>(&execution)) {
        return runFastIdentificationRows(store, services, coordinators, *fastID, operationID);
    }
    return runDraftBuilderRows(store, services, coordinators, std::get<DraftBuilderWorkflowExecutionRequest>(execution),
                               operationID);
}

/// The end of the row run on the UI thread: the workflow's result becomes the
/// store's, then the lock is finished once.
void applyRunResult(AppStore& store, const Uuid& operationID, const RunWorkflowExecutionResult& result)
{
    RunStore& runs = *store.runs();
    store.photoLibrary()->setRowRunResultsByRowID(result.rowResultsByRowID);
    store.photoLibrary()->setRowQueueStatusByRowID(result.queueStatusByRowID);
    runs.setIsStopRunRequested(false);
    runs.setIsRunningRows(false);
    runs.setRunProgressMessage(std::nullopt);
    if (result.userFacingFailure) {
        runs.setRunWarningMessage(
            AppStore::mergedWarning(runs.runWarningMessage(), result.userFacingFailure->operationSummary));
        std::string message = result.userFacingFailure->message;
        if (result.stateSaveErrorMessage) message += "\n\n" + *result.stateSaveErrorMessage;
        store.setLastErrorMessage(std::move(message));
    } else {
        store.setLastErrorMessage(result.stateSaveErrorMessage);
    }
    runs.setLastRunResultsFilePath(result.lastRunResultsFilePath);
    runs.setLastRunSummaryMessage(result.lastRunSummaryMessage);

    if (result.stoppedEarly) {
        finishRunLock(store, operationID, AppOperationStatus::canceled(), result.lastRunSummaryMessage,
                      std::string("Stopped safely"));
    } else if (result.userFacingFailure) {
        finishRunLock(store, operationID, AppOperationStatus::failed(result.userFacingFailure->operationSummary),
                      result.userFacingFailure->message, result.userFacingFailure->progressLabel);
    } else {
        finishRunLock(store, operationID, AppOperationStatus::succeeded(), result.lastRunSummaryMessage,
                      std::string("Run complete"));
    }
}

/// A run that ended in an error of its own: the error line and a failed lock.
/// The run flags go back to rest, so a failure inside the rows cannot leave
/// the store believing a run is still going.
void failRun(AppStore& store, const Uuid& operationID, const std::string& userMessage,
             const std::string& operationSummary, std::optional<std::string> operationDetail)
{
    store.runs()->setIsStopRunRequested(false);
    store.runs()->setIsRunningRows(false);
    store.runs()->setRunProgressMessage(std::nullopt);
    store.setLastErrorMessage(userMessage);
    finishRunLock(store, operationID, AppOperationStatus::failed(operationSummary), std::move(operationDetail),
                  std::nullopt);
}

} // namespace

void AppStore::setRunCoordinators(AppStoreRunCoordinators coordinators)
{
    runCoordinators_ = std::make_shared<const AppStoreRunCoordinators>(std::move(coordinators));
}

std::shared_ptr<RunFileLogger> AppStore::makeRunLogger(Date startedAt) const
{
    try {
        return std::make_shared<RunFileLogger>(locations_.logsDirectoryURL /
                                               RunSessionOperationCoordinator::runLogFileName(startedAt));
    } catch (const std::exception&) {
        // The run goes on without a log.
        return nullptr;
    }
}

void AppStore::runAllRows()
{
    // The guard and the lock are one step on this thread: nothing can start
    // between them, and the lock stays until the run has ended.
    if (runs_->isRunInProgress()) return;
    if (!runCoordinators_) runCoordinators_ = std::make_shared<const AppStoreRunCoordinators>();
    const std::shared_ptr<const AppStoreRunCoordinators> coordinators = runCoordinators_;

    const RunLogDetailLevel logDetailLevel = profile_.effectiveRunLogDetailLevel();
    const RunSessionStartCoordinator::Response start = RunSessionStartCoordinator::prepare(
        {.activeRunConfiguration = runs_->activeRunConfiguration(),
         .rowCount = static_cast<int>(photoLibrary_->rows().size()),
         .logDetailLevel = logDetailLevel},
        runSessionStartCoordinatorDependencies());
    const RunSessionOperationCoordinator::Response& operation = start.operation;

    std::vector<AppOperationLock> locks = operationLocks_;
    const Uuid operationID = AppOperationLockCoordinator::beginOperation(
        locks,
        {.kind = AppOperationKind::identificationRun,
         .scope = AppOperationScope::workspace(),
         .title = operation.operation.title,
         .detail = operation.operation.detail,
         .isBlocking = true,
         .isCancelable = true,
         .progressLabel = operation.operation.progressLabel,
         .relatedEntityID = std::nullopt,
         .logPath = std::nullopt,
         .maxCompletedHistoryCount = runLockCompletedHistoryLimit},
        now());
    setOperationLocks(std::move(locks));
    runs_->setActiveRunOperationID(operationID);

    const RunSessionStartCoordinator::ResetState& reset = start.resetState;
    runs_->setIsStopRunRequested(reset.isStopRunRequested);
    photoLibrary_->setRowQueueStatusByRowID(reset.rowQueueStatusByRowID);
    runs_->setRunWarningMessage(reset.runWarningMessage);
    runs_->setPreRunWarningMessage(reset.preRunWarningMessage);
    runs_->setLastRunSummaryMessage(reset.lastRunSummaryMessage);
    runs_->setLastRunResultsFilePath(reset.lastRunResultsFilePath);

    runs_->setLastRunLogFilePath(operation.loggerPath);
    if (operation.loggerPath) updateRunLock(*this, {.operationID = operationID, .logPath = operation.loggerPath});

    runs_->setActiveRunConfiguration(start.effectiveRunConfiguration);
    runs_->setRunAdditionalInstructions(start.effectiveRunAdditionalInstructions);
    runs_->setSelectedRunContextID(start.effectiveSelectedRunContextID);

    RunSessionWorkflowCoordinator::Request request{
        .presetDefinition = start.presetDefinition,
        .effectiveRunConfiguration = start.effectiveRunConfiguration,
        .rowCount = static_cast<int>(photoLibrary_->rows().size()),
        .runStartedAt = operation.runStartedAt,
        .logDetailLevel = logDetailLevel,
        .effectiveRunAdditionalInstructions = start.effectiveRunAdditionalInstructions,
        .effectiveRunKnownFieldValues = start.effectiveRunKnownFieldValues,
        .effectiveRunBrowseSearchConfiguration = start.effectiveRunBrowseSearchConfiguration,
        .isDebugRunLoggingEnabled = operation.isDebugLoggingEnabled,
        .logger = operation.logger,
        .logDebug = operation.logDebug,
        // Set in the job, where it can hop back to this thread.
        .appendWarning = {},
        .logEndpointStart = operation.logEndpointStart,
        .logEndpointSuccess = operation.logEndpointSuccess,
        .logEndpointSkipped = operation.logEndpointSkipped,
        .logEndpointFailure = operation.logEndpointFailure};

    const QPointer<AppStore> store(this);
    jobs_->start(
        [this, coordinators, request = std::move(request), operationID](AsyncJobs::Context& context) {
            return runRowsJob(*this, context, *coordinators, request, operationID);
        },
        [store, operationID](RunJobOutcome outcome) {
            if (!store) return;
            if (const auto* result = std::get_if<RunWorkflowExecutionResult>(&outcome)) {
                applyRunResult(*store, operationID, *result);
                return;
            }
            const auto& failure = std::get<RunPreparationFailureOutcome>(outcome);
            failRun(*store, operationID, failure.userMessage, failure.operationSummary, failure.operationDetail);
        },
        [store, operationID](std::exception_ptr error) {
            if (!store) return;
            std::string description = "The run ended unexpectedly.";
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& thrown) {
                description = thrown.what();
            } catch (...) {
            }
            failRun(*store, operationID, description, description, description);
        });
}

} // namespace quendral
