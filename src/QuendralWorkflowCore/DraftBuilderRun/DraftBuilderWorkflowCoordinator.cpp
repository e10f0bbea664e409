#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderWorkflowCoordinator.h"

#include <memory>

#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategoryCandidateCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunWorkflowFinalizationCoordinator.h"

namespace quendral::DraftBuilderWorkflowCoordinator {

DraftBuilderRunCoordinator::Request loopRequest(const Request& request)
{
    const DraftBuilderWorkflowExecutionRequest& execution = request.executionRequest;
    const DraftBuilderRunPreparationCoordinator::Response& preparation = execution.draftBuilderPreparation;
    const std::string marketplaceID = EbayMarketplace::resolve(preparation.marketplaceID).id;
    const EbayCredentials user = EbayCredentials::from(preparation.ebayEnvironment, preparation.ebayCredentials);

    // The category list is read once per run and shared by every row, and so is
    // its scoring index: a row never copies or re-prepares the list.
    DraftBuilderRowCoordinator::SharedCategoryList categories = preparation.availableEbayCategories;
    if (!categories) categories = std::make_shared<const std::vector<EbayCategoryOption>>();
    auto index = EbayCategoryCandidateIndex::shared(*categories);

    DraftBuilderCategoryFieldRequirementsCoordinator::EbayConfiguration requirementsConfiguration{
        .marketplaceID = marketplaceID,
        .hasEbayCredentials = preparation.hasEbayCredentials,
        .shouldFetchEbayAccessToken = preparation.shouldFetchEbayAccessToken,
        .ebayTokenCallSkipReason = preparation.ebayTokenCallSkipReason,
        .storedEbayCategoryTreeID = preparation.storedEbayCategoryTreeID,
        .includeDebugDiagnostics = execution.isDebugRunLoggingEnabled};
    requirementsConfiguration.ebayCredentials() = user;
    DraftBuilderFieldValueResolutionCoordinator::EbayConfiguration fieldValueConfiguration{
        .canUseEbayPricing = preparation.canUseEbayPricing,
        .hasEbayCredentials = preparation.hasEbayCredentials,
        .shouldFetchEbayAccessToken = preparation.shouldFetchEbayAccessToken,
        .ebayTokenCallSkipReason = preparation.ebayTokenCallSkipReason};
    fieldValueConfiguration.ebayCredentials() = user;
    DraftBuilderMarketPricingCoordinator::PricingConfiguration pricingConfiguration{
        .activeEnvironment = preparation.ebayEnvironment,
        .marketplaceID = marketplaceID,
        .hasPricingCredentials = preparation.hasPricingEbayCredentials,
        .shouldFetchApplicationToken = preparation.shouldFetchPricingApplicationToken,
        .tokenCallSkipReason = preparation.pricingTokenCallSkipReason,
        .canUseEbayPricing = preparation.canUseEbayPricing};
    pricingConfiguration.ebayCredentials() = EbayCredentials::from(preparation.pricingEbayEnvironment,
                                                                   preparation.pricingEbayCredentials);

    return DraftBuilderRunCoordinator::Request::make({
        .rows = request.rowSnapshot,
        .runContext = execution.runContext,
        .contextMarkdown = execution.contextMarkdown,
        .additionalContextInstructions = execution.effectiveRunAdditionalInstructions,
        .knownFieldValuesByFieldName = execution.effectiveRunKnownFieldValues,
        .browseSearchConfiguration = execution.effectiveRunBrowseSearchConfiguration,
        .marketplaceID = marketplaceID,
        .availableEbayCategories = std::move(categories),
        .availableEbayCategoryIndex = std::move(index),
        .fixedRunCategoryOption = preparation.fixedRunCategoryOption,
        .presetCategoryFieldResolution = preparation.presetCategoryFieldResolution,
        .presetCategoryCombinedTargetFieldNames = preparation.presetCategoryCombinedTargetFieldNames,
        .pricingConfiguration = DraftBuilderMarketPricingCoordinator::PricingConfiguration::make(
            std::move(pricingConfiguration)),
        .categoryFieldRequirementsConfiguration = requirementsConfiguration,
        .fieldValueEbayConfiguration = fieldValueConfiguration,
        .initialCategoryFieldCatalog = std::make_shared<EbayCategoryFieldCatalogSnapshot>(
            preparation.ebayCategoryFieldCatalog),
    });
}

DraftBuilderRowCoordinator::RowAttention storedRowAttention(const std::string& decisionTrace)
{
    using IdentityReview = DraftBuilderFieldValueResolutionCoordinator::IdentityReview;
    const std::string trace = text::trimmed(decisionTrace);
    const auto holds = [&trace](std::string_view marker) {
        return !trace.empty() && text::localizedCaseInsensitiveContains(trace, marker);
    };
    DraftBuilderRowCoordinator::RowAttention attention;
    attention.photoFieldFillFailed = holds("field_fill=photo_llm_failed") ||
                                     holds("field_fill_fallback=photo_llm_failed");
    attention.requiredFieldsMissing = holds("required_fields_missing:");
    if (holds(DraftBuilderFieldValueResolutionCoordinator::identityReviewTracePart(IdentityReview::required))) {
        attention.identityReview = IdentityReview::required;
    } else if (holds(
                   DraftBuilderFieldValueResolutionCoordinator::identityReviewTracePart(IdentityReview::recommended))) {
        attention.identityReview = IdentityReview::recommended;
    }
    return attention;
}

bool rowNeedsAttention(const RowRunResult& result)
{
    return storedRowAttention(result.ebayDecisionTrace).needsAttention();
}

RunWorkflowExecutionResult run(const Request& request, const Dependencies& dependencies, const Callbacks& callbacks)
{
    const DraftBuilderWorkflowExecutionRequest& execution = request.executionRequest;
    const std::shared_ptr<RunFileLogger>& logger = execution.logger;
    RunLogLineWriter appendLog;
    if (logger) appendLog = [logger](const std::string& line) { logger->append(line); };

    const DraftBuilderRunCoordinator::Response loop = DraftBuilderRunCoordinator::run(
        loopRequest(request), dependencies.runDependencies,
        {.shouldStopRequested = callbacks.shouldStopRequested,
         .appendLog = appendLog,
         .onStopBeforeNextRow = callbacks.onStopBeforeNextRow,
         .onWillStartRow = callbacks.onWillStartRow,
         .onDidFinishRow = callbacks.onDidFinishRow});

    int attentionCount = 0;
    std::vector<std::string> failedRowMessages;
    for (const auto& [rowID, result] : loop.rowResultsByRowID) {
        if (result.status == RowRunStatus::failed) {
            failedRowMessages.push_back(result.rawResponse);
        } else if (const auto attention = loop.rowAttentionByRowID.find(rowID);
                   attention != loop.rowAttentionByRowID.end() && attention->second.needsAttention()) {
            ++attentionCount;
        }
    }
    const bool stopRequested = callbacks.shouldStopRequested && callbacks.shouldStopRequested();

    RunWorkflowFinalizationCoordinator::Dependencies finalizationDependencies{
        .saveState = dependencies.saveState ? dependencies.saveState : [] {},
        .writeResultsCSV = [&]() -> std::filesystem::path { return dependencies.writeResultsCSV(loop); },
        .storeUsageReport = [&](Date endedAt) { dependencies.storeUsageReport(endedAt, loop); },
        .now = dependencies.now};
    const RunWorkflowFinalizationCoordinator::Response finalized = RunWorkflowFinalizationCoordinator::finalize(
        {.workflow = {.resultsFileLabel = "Draft Builder Results CSV",
                      .resultsFileErrorLabel = "Draft Builder Results CSV Error",
                      .stateSaveFailureMessage = "Failed to save draft build results",
                      .stoppedLogMessagePrefix = "Identification stopped safely by user. Queued groups left:",
                      .finishedLogLine = "=== Identification Finished ===",
                      .stoppedSummaryPrefix = "Draft building stopped safely",
                      .completionSummaryPrefix = "Draft building complete"},
         .queueStatusByRowID = loop.queueStatusByRowID,
         .stopRequested = stopRequested,
         .successCount = loop.successCount,
         .failureCount = loop.failureCount,
         .attentionCount = attentionCount,
         .successSummaryLabel = "completed",
         .runContextDisplayName = execution.runContext.displayName,
         .totalsByStage = loop.llmUsageTotalsByStage,
         .appendLog = appendLog,
         .sanitizeMessage = dependencies.sanitizeMessage,
         .logFilename = logger ? std::optional<std::string>(logger->filePath().filename().string()) : std::nullopt,
         .closeLogger = logger ? std::function<void()>([logger] { logger->close(); }) : std::function<void()>()},
        finalizationDependencies);

    return {.rowResultsByRowID = loop.rowResultsByRowID,
            .queueStatusByRowID = loop.queueStatusByRowID,
            .stateSaveErrorMessage = finalized.stateSaveErrorMessage,
            .lastRunResultsFilePath = finalized.lastRunResultsFilePath,
            .lastRunSummaryMessage = finalized.lastRunSummaryMessage,
            .stoppedEarly = finalized.stoppedEarly,
            .userFacingFailure =
                loop.anyRowFailedOnExhaustedBalance
                    ? LLMProviderFailureCoordinator::exhaustedBalanceFailure(execution.llmConfiguration.provider)
                    : LLMProviderFailureCoordinator::insufficientBalanceFailure(execution.llmConfiguration.provider,
                                                                                failedRowMessages)};
}

} // namespace quendral::DraftBuilderWorkflowCoordinator
