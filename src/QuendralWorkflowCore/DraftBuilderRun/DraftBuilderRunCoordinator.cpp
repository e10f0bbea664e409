#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderRunCoordinator.h"

#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"

namespace quendral::DraftBuilderRunCoordinator {

Request Request::make(Request fields)
{
    fields.marketplaceID = EbayMarketplace::resolve(fields.marketplaceID).id;
    return fields;
}

Response run(const Request& request, const Dependencies& dependencies, const Callbacks& callbacks)
{
    Response response;
    response.updatedCategoryFieldCatalog = request.initialCategoryFieldCatalog;
    if (request.rows.empty()) return response;
    for (const ImageRow& row : request.rows) response.queueStatusByRowID[row.id] = RowQueueStatus::queued;

    const int rowCount = static_cast<int>(request.rows.size());
    for (int index = 0; index < rowCount; ++index) {
        const ImageRow& row = request.rows[static_cast<std::size_t>(index)];
        const int itemNumber = index + 1;
        // One answer per row: asking again for the row's own flag could start a
        // row whose stages are all skipped and then count it as completed.
        const bool stopRequested = callbacks.shouldStopRequested && callbacks.shouldStopRequested();
        if (stopRequested) {
            if (callbacks.appendLog) {
                callbacks.appendLog("STOP: Requested by user. Halting before group " + std::to_string(itemNumber) +
                                    ".");
            }
            if (callbacks.onStopBeforeNextRow) callbacks.onStopBeforeNextRow(index, rowCount);
            break;
        }
        const std::string note = dependencies.rowNote ? dependencies.rowNote(row.id) : std::string();
        response.queueStatusByRowID[row.id] = RowQueueStatus::running;
        if (callbacks.onWillStartRow) callbacks.onWillStartRow(itemNumber, rowCount, row.id);

        const DraftBuilderRowCoordinator::Request rowRequest{
            .row = row,
            .itemNumber = itemNumber,
            .note = note,
            .runContext = request.runContext,
            .contextMarkdown = request.contextMarkdown,
            .additionalContextInstructions = request.additionalContextInstructions,
            .knownFieldValuesByFieldName = request.knownFieldValuesByFieldName,
            .browseSearchConfiguration = request.browseSearchConfiguration,
            .marketplaceID = EbayMarketplace::resolve(request.marketplaceID).id,
            .stopRequested = stopRequested,
            .availableEbayCategories = request.availableEbayCategories,
            .availableEbayCategoryIndex = request.availableEbayCategoryIndex,
            .fixedRunCategoryOption = request.fixedRunCategoryOption,
            .presetCategoryFieldResolution = request.presetCategoryFieldResolution,
            .presetCategoryCombinedTargetFieldNames = request.presetCategoryCombinedTargetFieldNames,
            .pricingConfiguration = request.pricingConfiguration,
            .categoryFieldRequirementsConfiguration = request.categoryFieldRequirementsConfiguration,
            .fieldValueEbayConfiguration = request.fieldValueEbayConfiguration,
            .categoryFieldCatalog = response.updatedCategoryFieldCatalog};
        const DraftBuilderRowCoordinator::Response rowResponse = dependencies.runRow(rowRequest);

        response.rowRunStartedAtByRowID[row.id] = rowResponse.startedAt;
        response.rowRunEndedAtByRowID[row.id] = rowResponse.endedAt;
        response.rowResultsByRowID[row.id] = rowResponse.rowResult;
        response.queueStatusByRowID[row.id] = rowResponse.queueStatus;
        response.updatedCategoryFieldCatalog = rowResponse.updatedCategoryFieldCatalog;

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

} // namespace quendral::DraftBuilderRunCoordinator
