#include "QuendralWorkflowCore/RunLifecycle/RunRowLines.h"

#include <vector>

#include "QuendralFoundation/Text.h"

namespace quendral::RunRowLines {

void writeHeader(const RunLog& log, const ImageRow& row, int itemNumber, const std::string& note)
{
    if (!log.appendLog) return;
    std::vector<std::string> names;
    for (const ImportedImage& image : row.images) names.push_back(image.originalFilename);
    log.line("--- Group " + std::to_string(itemNumber) + " ---");
    log.line("Group ID: " + row.id.uuidString());
    log.line("Image Count: " + std::to_string(row.images.size()));
    log.line("Images: " + text::join(names, ", "));
    log.line("Note: " + (note.empty() ? std::string("(none)") : note));
}

void writeUsageSummary(const RunLog& log, int itemNumber, const LLMUsageTotalsByStage& totalsByStage)
{
    LLMUsageAggregationCoordinator::appendSummary("Group " + std::to_string(itemNumber), totalsByStage, log.appendLog);
}

RowRunResult failedResult(const FailedRow& failed, const LLMUsageTotalsByStage& totalsByStage, const RunLog& log)
{
    RowRunResult result = RowRunResult::make(
        {.rowID = failed.row.id,
         .runTypeID = failed.runContext.id,
         .runTypeName = failed.runContext.displayName,
         .status = RowRunStatus::failed,
         .identifiedItem = "Failed",
         .ebayDecisionTrace = failed.decisionTrace,
         .rawResponse = failed.sellerMessage.empty() ? failed.sanitizedError : failed.sellerMessage,
         .runAt = failed.runAt,
         .imageCount = static_cast<int>(failed.row.images.size())});
    log.line("Result: FAILED");
    log.line("Error: " + failed.sanitizedError);
    writeUsageSummary(log, failed.itemNumber, totalsByStage);
    return result;
}

} // namespace quendral::RunRowLines
