#include "QuendralWorkflowCore/FastIdentification/FastIdentificationRunCoordinator.h"

namespace quendral::FastIdentificationRunCoordinator {

Response run(const Request& request, const Dependencies& dependencies, const ProgressCallbacks& callbacks,
             const RunLogLineWriter& appendLog)
{
    Response response;
    for (const auto& row : request.rows) response.queueStatusByRowID[row.id] = RowQueueStatus::queued;
    const int rowCount = static_cast<int>(request.rows.size());

    for (int index = 0; index < rowCount; ++index) {
        const auto& row = request.rows[static_cast<std::size_t>(index)];
        const int itemNumber = index + 1;
        if (callbacks.shouldStopRequested && callbacks.shouldStopRequested()) {
            if (appendLog) {
                appendLog("STOP: Requested by user. Halting before group " + std::to_string(itemNumber) + ".");
            }
            if (callbacks.onStopBeforeNextRow) callbacks.onStopBeforeNextRow(index, rowCount);
            break;
        }
        auto note = dependencies.rowNote ? dependencies.rowNote(row.id) : std::string{};
        response.queueStatusByRowID[row.id] = RowQueueStatus::running;
        if (callbacks.onWillStartRow) callbacks.onWillStartRow(itemNumber, rowCount, row.id);

        const auto rowResponse = dependencies.runRow(
            {.row = row,
             .itemNumber = itemNumber,
             .note = std::move(note),
             .runContext = request.runContext,
             .contextMarkdown = request.contextMarkdown,
             .additionalContextInstructions = request.additionalContextInstructions,
             .knownFieldValuesByFieldName = request.knownFieldValuesByFieldName,
             .categorySuggestionsEnabled = request.categorySuggestionsEnabled});

        response.rowRunStartedAtByRowID[row.id] = rowResponse.startedAt;
        response.rowRunEndedAtByRowID[row.id] = rowResponse.endedAt;
        response.rowResultsByRowID[row.id] = rowResponse.rowResult;
        response.queueStatusByRowID[row.id] = rowResponse.queueStatus;
        for (const auto& [stage, accumulator] : rowResponse.llmUsageTotalsByStage) {
            response.llmUsageTotalsByStage[stage].merge(accumulator);
        }
        response.billableUsageRecords.insert(response.billableUsageRecords.end(),
                                             rowResponse.billableUsageRecords.begin(),
                                             rowResponse.billableUsageRecords.end());
        if (dependencies.makeUsageItemSummary) {
            response.usageItemSummaries.push_back(
                dependencies.makeUsageItemSummary({.row = row,
                                                   .itemNumber = itemNumber,
                                                   .result = rowResponse.rowResult,
                                                   .startedAt = rowResponse.startedAt,
                                                   .endedAt = rowResponse.endedAt,
                                                   .totalsByStage = rowResponse.llmUsageTotalsByStage,
                                                   .billableUsageRecords = rowResponse.billableUsageRecords}));
        }
        response.anyRowFailedOnExhaustedBalance |= rowResponse.failedOnExhaustedBalance;
        if (rowResponse.rowResult.status == RowRunStatus::failed) {
            ++response.failureCount;
        } else {
            ++response.successCount;
        }
        if (callbacks.onDidFinishRow) callbacks.onDidFinishRow(row.id, rowResponse);
    }
    return response;
}

} // namespace quendral::FastIdentificationRunCoordinator
