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
        .makeUsageItemSummary = dependencies.makeUsageItemSummary,
    };
    loop.run(request.rows, response);
    return response;
}

} // namespace quendral::FastIdentificationRunCoordinator
