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
    using RowResponse = DraftBuilderRowCoordinator::Response;
    Response response;
    response.updatedCategoryFieldCatalog = request.initialCategoryFieldCatalog;
    const RunRowLoop<RowResponse> loop{
        .shouldStopRequested = callbacks.shouldStopRequested,
        .appendLog = callbacks.appendLog,
        .onStopBeforeNextRow = callbacks.onStopBeforeNextRow,
        .onWillStartRow = callbacks.onWillStartRow,
        .onDidFinishRow = callbacks.onDidFinishRow,
        .rowNote = dependencies.rowNote,
        .runRow =
            [&](const RunRowTurn& turn) {
                RowResponse row = dependencies.runRow(
                    {.row = turn.row,
                     .itemNumber = turn.itemNumber,
                     .note = turn.note,
                     .runContext = request.runContext,
                     .contextMarkdown = request.contextMarkdown,
                     .additionalContextInstructions = request.additionalContextInstructions,
                     .knownFieldValuesByFieldName = request.knownFieldValuesByFieldName,
                     .browseSearchConfiguration = request.browseSearchConfiguration,
                     .marketplaceID = EbayMarketplace::resolve(request.marketplaceID).id,
                     .stopRequested = turn.stopRequested,
                     .availableEbayCategories = request.availableEbayCategories,
                     .availableEbayCategoryIndex = request.availableEbayCategoryIndex,
                     .fixedRunCategoryOption = request.fixedRunCategoryOption,
                     .presetCategoryFieldResolution = request.presetCategoryFieldResolution,
                     .presetCategoryCombinedTargetFieldNames = request.presetCategoryCombinedTargetFieldNames,
                     .pricingConfiguration = request.pricingConfiguration,
                     .categoryFieldRequirementsConfiguration = request.categoryFieldRequirementsConfiguration,
                     .fieldValueEbayConfiguration = request.fieldValueEbayConfiguration,
                     .categoryFieldCatalog = response.updatedCategoryFieldCatalog});
                response.rowAttentionByRowID[turn.row.id] = row.attention;
                return row;
            },
        .makeUsageItemSummary = dependencies.makeUsageItemSummary,
        // The next row reads the catalog entries this one fetched.
        .afterRow =
            [&](const RowResponse& row) { response.updatedCategoryFieldCatalog = row.updatedCategoryFieldCatalog; },
    };
    loop.run(request.rows, response);
    return response;
}

} // namespace quendral::DraftBuilderRunCoordinator
