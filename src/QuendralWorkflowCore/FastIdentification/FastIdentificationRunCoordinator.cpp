#include "QuendralWorkflowCore/FastIdentification/FastIdentificationRunCoordinator.h"

namespace quendral::FastIdentificationRunCoordinator {

Response run(const Request& request, const Dependencies& dependencies, const ProgressCallbacks& callbacks,
             const RunLogLineWriter& appendLog)
{
    using RowResponse = FastIdentificationRowCoordinator::Response;
    Response response;
    const RunRowLoop<RowResponse> loop{
        .shouldStopRequested = callbacks.shouldStopRequested,
        .appendLog = appendLog,
        .onStopBeforeNextRow = callbacks.onStopBeforeNextRow,
        .onWillStartRow = callbacks.onWillStartRow,
        .onDidFinishRow = callbacks.onDidFinishRow,
        .rowNote = dependencies.rowNote,
        .runRow =
            [&](const RunRowTurn& turn) {
                return dependencies.runRow({.row = turn.row,
                                            .itemNumber = turn.itemNumber,
                                            .note = turn.note,
                                            .runContext = request.runContext,
                                            .contextMarkdown = request.contextMarkdown,
                                            .additionalContextInstructions = request.additionalContextInstructions,
                                            .knownFieldValuesByFieldName = request.knownFieldValuesByFieldName,
                                            .categorySuggestionsEnabled = request.categorySuggestionsEnabled});
            },
        .usageItemSummary = [&](const RunRowTurn& turn, const RowResponse& row) -> std::optional<RunUsageItemSummary> {
            if (!dependencies.makeUsageItemSummary) return std::nullopt;
            return dependencies.makeUsageItemSummary({.row = turn.row,
                                                      .itemNumber = turn.itemNumber,
                                                      .result = row.rowResult,
                                                      .startedAt = row.startedAt,
                                                      .endedAt = row.endedAt,
                                                      .totalsByStage = row.llmUsageTotalsByStage,
                                                      .billableUsageRecords = row.billableUsageRecords});
        },
    };
    loop.run(request.rows, response);
    return response;
}

} // namespace quendral::FastIdentificationRunCoordinator
