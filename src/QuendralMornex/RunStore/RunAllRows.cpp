// A seller's Start becomes a run here. The start itself (setup normalised,
// log opened, lock begun, per-run state reset) is one step on the UI thread,
// so a second Start finds the first run's lock and is refused even while the
// first run still prepares. Preparation and the rows then run as one job of
// the async helper; the progress callbacks hop back to the UI thread, each
// row's status and result reach the photo library row by row, and the job's
// outcome is applied and the lock finished on the UI thread.

#include "QuendralMornex/RunStore/RunStore.h"

#include <QPointer>

#include <exception>
#include <utility>
#include <variant>

#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/CancellationScope.h"
#include "QuendralFoundation/CountedWords.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunCoordinators.h"
#include "QuendralWorkflowCore/EbayTransports/OpenAIItemIdentifier.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunFileLogger.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionOperationCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionStartCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunWiringUtilities.h"
#include "QuendralWorkflowCore/RunServices/RunEbayServices.h"
#include "QuendralWorkflowCore/RunServices/RunVisionModel.h"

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

void updateRunLock(RunStoreRoot& root, AppOperationLockCoordinator::UpdateRequest request)
{
    std::vector<AppOperationLock> locks = root.operationLocks();
    AppOperationLockCoordinator::updateOperation(locks, request, root.now());
    root.setOperationLocks(std::move(locks));
}

/// Closes the run's lock; a newer run's id stays the active one.
void finishRunLock(RunStoreRoot& root, RunStore& runs, const Uuid& operationID, AppOperationStatus status,
                   std::optional<std::string> detail, std::optional<std::string> progressLabel)
{
    std::vector<AppOperationLock> locks = root.operationLocks();
    AppOperationLockCoordinator::finishOperation(locks,
                                                 {.operationID = operationID,
                                                  .status = std::move(status),
                                                  .detail = std::move(detail),
                                                  .progressLabel = std::move(progressLabel),
                                                  .relatedEntityID = std::nullopt,
                                                  .logPath = runs.lastRunLogFilePath(),
                                                  .maxCompletedHistoryCount = runLockCompletedHistoryLimit},
                                                 root.now());
    root.setOperationLocks(std::move(locks));
    if (runs.activeRunOperationID() == operationID) runs.setActiveRunOperationID(std::nullopt);
}

void appendRunWarning(RunStore& runs, const std::string& message)
{
    runs.setRunWarningMessage(RunWiringUtilities::mergedWarning(runs.runWarningMessage(), message));
    runs.setPreRunWarningMessage(RunWiringUtilities::mergedWarning(runs.preRunWarningMessage(), message));
}

/// Row run steps on the UI thread: the run is now running rows; every row of
/// the snapshot taken here is queued.
std::vector<ImageRow> beginRunRows(RunStoreRoot& root, RunStore& runs, const Uuid& operationID,
                                   const std::string& progressMessage, const std::string& lockDetail)
{
    runs.setIsRunningRows(true);
    // A stop asked for while the run prepared keeps its texts: the run stops before its first row.
    if (!runs.isStopRunRequested()) {
        runs.setRunProgressMessage(progressMessage);
        updateRunLock(root, {.operationID = operationID, .detail = lockDetail, .progressLabel = progressMessage});
    }
    std::vector<ImageRow> rowSnapshot = root.photoLibrary()->rows();
    std::map<Uuid, RowQueueStatus> queued;
    for (const ImageRow& row : rowSnapshot) queued.emplace(row.id, RowQueueStatus::queued);
    root.photoLibrary()->setRowQueueStatusByRowID(std::move(queued));
    return rowSnapshot;
}

/// The progress callbacks of a run, each hopping to the UI thread. `verb` is
/// "Running Fast ID" or "Building drafts".
struct RunProgressHops {
    RunStoreRoot& root;
    RunStore& runs;
    const AsyncJobs::Context& context;
    Uuid operationID;
    std::string verb;

    bool shouldStopRequested() const
    {
        return context.onUiThread([this] { return runs.isStopRunRequested(); });
    }
    void onStopBeforeNextRow(int finishedCount, int rowCount) const
    {
        context.onUiThread([&] {
            updateRunLock(root,
                          {.operationID = operationID,
                           .detail = "Stopping safely after completing " + std::to_string(finishedCount) + " of " +
                                     text::counted(static_cast<std::size_t>(rowCount), "group", "groups") + ".",
                           .status = AppOperationStatus::cancelRequested(),
                           .progressLabel = std::string("Stopping...")});
        });
    }
    void onWillStartRow(int itemNumber, int rowCount, const Uuid& rowID) const
    {
        context.onUiThread([&] {
            root.photoLibrary()->setRowQueueStatus(rowID, RowQueueStatus::running);
            const std::string position = " for group " + std::to_string(itemNumber) + " of " + std::to_string(rowCount);
            runs.setRunProgressMessage(verb + position + "...");
            updateRunLock(root, {.operationID = operationID,
                                 .detail = verb + position + ".",
                                 .status = runs.isStopRunRequested() ? AppOperationStatus::cancelRequested()
                                                                     : AppOperationStatus::running(),
                                 .progressLabel = runs.runProgressMessage()});
        });
    }
    void onDidFinishRow(const Uuid& rowID, const RowRunResult& result, RowQueueStatus status) const
    {
        context.onUiThread([&] {
            root.photoLibrary()->setRowRunResult(rowID, result);
            root.photoLibrary()->setRowQueueStatus(rowID, status);
        });
    }
};

RunWorkflowExecutionResult runFastIdentificationRows(RunStoreRoot& root, RunStore& runs, const RunJobServices& services,
                                                     const RunCoordinators& coordinators,
                                                     const FastIdentificationWorkflowExecutionRequest& request,
                                                     const Uuid& operationID)
{
    const bool isFastIDPreset = request.presetDefinition.id == RunPresetID::fastItemIdentification;
    const std::vector<ImageRow> rowSnapshot = services.context.onUiThread([&] {
        return beginRunRows(
            root, runs, operationID, isFastIDPreset ? "Preparing Fast ID." : "Preparing draft build.",
            request.presetDefinition.runPreparationSummary(static_cast<int>(root.photoLibrary()->rows().size())));
    });
    const FastIdentificationWorkflowCoordinator::Dependencies dependencies = services.context.onUiThread([&] {
        return root.fastIdentificationWorkflowCoordinatorDependencies(request, rowSnapshot, operationID, services);
    });
    const RunProgressHops hops{.root = root,
                               .runs = runs,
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

RunWorkflowExecutionResult runDraftBuilderRows(RunStoreRoot& root, RunStore& runs, const RunJobServices& services,
                                               const RunCoordinators& coordinators,
                                               const DraftBuilderWorkflowExecutionRequest& request,
                                               const Uuid& operationID)
{
    const std::vector<ImageRow> rowSnapshot = services.context.onUiThread([&] {
        return beginRunRows(root, runs, operationID, "Preparing draft build...",
                            RunPresetDefinition::generalItemIdentification().runPreparationSummary(
                                static_cast<int>(root.photoLibrary()->rows().size())));
    });
    const DraftBuilderWorkflowCoordinator::Dependencies dependencies = services.context.onUiThread(
        [&] { return root.draftBuilderWorkflowCoordinatorDependencies(request, rowSnapshot, operationID, services); });
    const RunProgressHops hops{
        .root = root, .runs = runs, .context = services.context, .operationID = operationID, .verb = "Building drafts"};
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
RunJobOutcome runRowsJob(RunStoreRoot& root, RunStore& runs, const AsyncJobs::Context& context,
                         const RunCoordinators& coordinators, RunSessionWorkflowCoordinator::Request request,
                         const Uuid& operationID, const CancellationToken& stop)
{
    // Every model call and eBay request of the run carries the job's token,
    // which fires when the store closes; a Stop never aborts a call, but it
    // ends a photo's decode under way, and the row it was for goes back to
    // the queue. A row that was not decoding runs to its end.
    const CancellationScope stopping(stop, CancellationScope::Reach::underWay);
    const std::unique_ptr<RunVisionModel> vision = root.runVisionModel(context.token());
    LiveRunEbayServices ebay(root.ebayTransport(context.token()));
    const RunJobServices services{.context = context, .vision = *vision, .ebay = ebay};

    request.appendWarning = [&context, shown = QPointer<RunStore>(&runs)](const std::string& message) {
        context.onUiThread([&shown, &message] {
            if (shown) appendRunWarning(*shown, message);
        });
    };
    RunSessionWorkflowCoordinator::WorkflowExecutionRequest execution;
    try {
        execution = coordinators.prepareWorkflow(request, root.runSessionWorkflowCoordinatorDependencies(services));
    } catch (const RunSessionWorkflowCoordinator::Failure& failure) {
        return RunPreparationFailureOutcome{.userMessage = failure.userMessage,
                                            .operationSummary = failure.operationSummary,
                                            .operationDetail = failure.operationDetail};
    }
    if (const auto* fastID = std::get_if<FastIdentificationWorkflowExecutionRequest>(&execution)) {
        return runFastIdentificationRows(root, runs, services, coordinators, *fastID, operationID);
    }
    return runDraftBuilderRows(root, runs, services, coordinators,
                               std::get<DraftBuilderWorkflowExecutionRequest>(execution), operationID);
}

/// The end of the row run on the UI thread: the workflow's result becomes the
/// store's, then the lock is finished once.
void applyRunResult(RunStoreRoot& root, RunStore& runs, const Uuid& operationID,
                    const RunWorkflowExecutionResult& result)
{
    root.photoLibrary()->setRowRunResultsByRowID(result.rowResultsByRowID);
    root.photoLibrary()->setRowQueueStatusByRowID(result.queueStatusByRowID);
    runs.setIsStopRunRequested(false);
    runs.setIsRunningRows(false);
    runs.setRunProgressMessage(std::nullopt);
    if (result.userFacingFailure) {
        runs.setRunWarningMessage(
            RunWiringUtilities::mergedWarning(runs.runWarningMessage(), result.userFacingFailure->operationSummary));
        std::string message = result.userFacingFailure->message;
        if (result.stateSaveErrorMessage) message += "\n\n" + *result.stateSaveErrorMessage;
        root.setLastErrorMessage(MessageSource::run, std::move(message));
    } else {
        root.setLastErrorMessage(MessageSource::run, result.stateSaveErrorMessage);
    }
    runs.setLastRunResultsFilePath(result.lastRunResultsFilePath);
    runs.setLastRunSummaryMessage(result.lastRunSummaryMessage);

    if (result.stoppedEarly) {
        finishRunLock(root, runs, operationID, AppOperationStatus::canceled(), result.lastRunSummaryMessage,
                      std::string("Stopped safely"));
    } else if (result.userFacingFailure) {
        finishRunLock(root, runs, operationID, AppOperationStatus::failed(result.userFacingFailure->operationSummary),
                      result.userFacingFailure->message, result.userFacingFailure->progressLabel);
    } else {
        finishRunLock(root, runs, operationID, AppOperationStatus::succeeded(), result.lastRunSummaryMessage,
                      std::string("Run complete"));
    }
}

/// The sentence of a run the job's own error ended: a file error as what
/// failed and its reason (the seller never opens the file it names), any
/// other error as its own words.
std::string unexpectedRunEnd(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception&) {
        return failureSentence("The run ended unexpectedly", error);
    } catch (...) {
    }
    return "The run ended unexpectedly.";
}

/// A run that ended in an error of its own: its message and a failed lock.
/// The run flags go back to rest, so a failure inside the rows cannot leave
/// the store believing a run is still going.
void failRun(RunStoreRoot& root, RunStore& runs, const Uuid& operationID, const std::string& userMessage,
             const std::string& operationSummary, std::optional<std::string> operationDetail)
{
    runs.setIsStopRunRequested(false);
    runs.setIsRunningRows(false);
    runs.setRunProgressMessage(std::nullopt);
    root.setLastErrorMessage(MessageSource::run, userMessage);
    finishRunLock(root, runs, operationID, AppOperationStatus::failed(operationSummary), std::move(operationDetail),
                  std::nullopt);
}

} // namespace

void RunStore::setRunCoordinators(RunCoordinators coordinators)
{
    runCoordinators_ = std::make_shared<const RunCoordinators>(std::move(coordinators));
}

std::shared_ptr<RunFileLogger> RunStore::makeRunLogger(Date startedAt) const
{
    try {
        return std::make_shared<RunFileLogger>(root_.locations().logsDirectoryPath /
                                               RunSessionOperationCoordinator::runLogFileName(startedAt));
    } catch (const std::exception&) {
        rethrowIfCancelled();
        // The run goes on without a log.
        return nullptr;
    }
}

void RunStore::runAllRows()
{
    // The guard and the lock are one step on this thread: nothing can start
    // between them, and the lock stays until the run has ended.
    if (isRunInProgress()) return;
    if (!runCoordinators_) runCoordinators_ = std::make_shared<const RunCoordinators>();
    const std::shared_ptr<const RunCoordinators> coordinators = runCoordinators_;

    const RunLogDetailLevel logDetailLevel = root_.profile().effectiveRunLogDetailLevel();
    const RunSessionStartCoordinator::Response start = RunSessionStartCoordinator::prepare(
        {.activeRunConfiguration = activeRunConfiguration(),
         .rowCount = static_cast<int>(root_.photoLibrary()->rows().size()),
         .logDetailLevel = logDetailLevel},
        root_.runSessionStartCoordinatorDependencies());
    const RunSessionOperationCoordinator::Response& operation = start.operation;

    std::vector<AppOperationLock> locks = root_.operationLocks();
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
        root_.now());
    root_.setOperationLocks(std::move(locks));
    setActiveRunOperationID(operationID);

    const RunSessionStartCoordinator::ResetState& reset = start.resetState;
    setIsStopRunRequested(reset.isStopRunRequested);
    root_.photoLibrary()->setRowQueueStatusByRowID(reset.rowQueueStatusByRowID);
    setRunWarningMessage(reset.runWarningMessage);
    setPreRunWarningMessage(reset.preRunWarningMessage);
    setLastRunSummaryMessage(reset.lastRunSummaryMessage);
    setLastRunResultsFilePath(reset.lastRunResultsFilePath);

    setLastRunLogFilePath(operation.loggerPath);
    if (operation.loggerPath) updateRunLock(root_, {.operationID = operationID, .logPath = operation.loggerPath});

    setActiveRunConfiguration(start.effectiveRunConfiguration);
    setRunAdditionalInstructions(start.effectiveRunAdditionalInstructions);
    setSelectedRunContextID(start.effectiveSelectedRunContextID);

    RunSessionWorkflowCoordinator::Request request{
        .presetDefinition = start.presetDefinition,
        .effectiveRunConfiguration = start.effectiveRunConfiguration,
        .rowCount = static_cast<int>(root_.photoLibrary()->rows().size()),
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

    runStop_ = CancellationToken();
    const QPointer<RunStore> shown(this);
    root_.jobs().start(
        [this, coordinators, request = std::move(request), operationID, stop = runStop_](AsyncJobs::Context& context) {
            return runRowsJob(root_, *this, context, *coordinators, request, operationID, stop);
        },
        [this, shown, operationID](RunJobOutcome outcome) {
            if (!shown) return;
            if (const auto* result = std::get_if<RunWorkflowExecutionResult>(&outcome)) {
                applyRunResult(root_, *this, operationID, *result);
                return;
            }
            const auto& failure = std::get<RunPreparationFailureOutcome>(outcome);
            failRun(root_, *this, operationID, failure.userMessage, failure.operationSummary, failure.operationDetail);
        },
        [this, shown, operationID](std::exception_ptr error) {
            if (!shown) return;
            const std::string description = unexpectedRunEnd(error);
            failRun(root_, *this, operationID, description, description, description);
        });
}

} // namespace quendral
