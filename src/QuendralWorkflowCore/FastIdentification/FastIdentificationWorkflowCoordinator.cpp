#include "QuendralWorkflowCore/FastIdentification/FastIdentificationWorkflowCoordinator.h"

#include "QuendralWorkflowCore/LLMRetry/LLMProviderFailureCoordinator.h"

namespace quendral::FastIdentificationWorkflowCoordinator {

RunWorkflowFinalizationCoordinator::WorkflowDescriptor workflowDescriptor(const RunPresetDefinition& preset)
{
    return {.resultsFileLabel = std::string(preset.runResultsFileLabel()),
            .resultsFileErrorLabel = "Run Results CSV Error",
            .stateSaveFailureMessage = "Failed to save Fast ID results",
            .stoppedLogMessagePrefix = "Fast ID stopped safely by user. Queued groups left:",
            .finishedLogLine = "=== " + preset.workflowName + " Finished ===",
            .stoppedSummaryPrefix = std::string(preset.runStoppedSummaryPrefix()),
            .completionSummaryPrefix = std::string(preset.runCompletionSummaryPrefix())};
}

RunWorkflowExecutionResult run(const Request& request, const Dependencies& dependencies,
                               const FastIdentificationRunCoordinator::ProgressCallbacks& callbacks)
{
    const auto& execution = request.executionRequest;
    const auto logger = execution.logger;
    RunLogLineWriter appendLog;
    if (logger) {
        appendLog = [logger](const std::string& line) { logger->append(line); };
    }

    const auto loop = FastIdentificationRunCoordinator::run(
        {.rows = request.rowSnapshot,
         .runContext = execution.runContext,
         .contextMarkdown = execution.contextMarkdown,
         .additionalContextInstructions = execution.effectiveRunAdditionalInstructions,
         .knownFieldValuesByFieldName = execution.effectiveRunKnownFieldValues,
         .categorySuggestionsEnabled = execution.categorySuggestionsEnabled},
        dependencies.runDependencies, callbacks, appendLog);
    const bool stopRequested = callbacks.shouldStopRequested && callbacks.shouldStopRequested();

    RunWorkflowFinalizationCoordinator::Dependencies finalization{
        .saveState =
            [&] {
                if (dependencies.saveState) dependencies.saveState();
            },
        .writeResultsCSV =
            [&] {
                if (!dependencies.writeResultsCSV) throw std::bad_function_call();
                return dependencies.writeResultsCSV(loop.rowResultsByRowID, loop.queueStatusByRowID,
                                                    loop.rowRunStartedAtByRowID, loop.rowRunEndedAtByRowID);
            },
        .storeUsageReport =
            [&](Date runEndedAt) {
                if (dependencies.storeUsageReport) dependencies.storeUsageReport(runEndedAt, loop);
            },
        .now = dependencies.now};
    std::optional<std::string> logFilename;
    std::function<void()> closeLogger;
    if (logger) {
        logFilename = logger->filePath().filename().string();
        closeLogger = [logger] { logger->close(); };
    }
    const auto finished = RunWorkflowFinalizationCoordinator::finalize(
        {.workflow = workflowDescriptor(execution.presetDefinition),
         .queueStatusByRowID = loop.queueStatusByRowID,
         .stopRequested = stopRequested,
         .successCount = loop.successCount,
         .failureCount = loop.failureCount,
         .attentionCount = 0,
         .successSummaryLabel = "succeeded",
         .runContextDisplayName = execution.runContext.displayName,
         .totalsByStage = loop.llmUsageTotalsByStage,
         .appendLog = appendLog,
         .sanitizeMessage = dependencies.sanitizeMessage ? dependencies.sanitizeMessage
                                                         : [](const std::string& message) { return message; },
         .logFilename = logFilename,
         .closeLogger = closeLogger},
        finalization);

    std::vector<std::string> failedMessages;
    for (const auto& [rowID, result] : loop.rowResultsByRowID) {
        if (result.status == RowRunStatus::failed) failedMessages.push_back(result.rawResponse);
    }
    return {.rowResultsByRowID = loop.rowResultsByRowID,
            .queueStatusByRowID = loop.queueStatusByRowID,
            .stateSaveErrorMessage = finished.stateSaveErrorMessage,
            .lastRunResultsFilePath = finished.lastRunResultsFilePath,
            .lastRunSummaryMessage = finished.lastRunSummaryMessage,
            .stoppedEarly = finished.stoppedEarly,
            .userFacingFailure =
                loop.anyRowFailedOnExhaustedBalance
                    ? LLMProviderFailureCoordinator::exhaustedBalanceFailure(execution.llmConfiguration.provider)
                    : LLMProviderFailureCoordinator::insufficientBalanceFailure(execution.llmConfiguration.provider,
                                                                                failedMessages)};
}

} // namespace quendral::FastIdentificationWorkflowCoordinator
