#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderRowCoordinator.h"

#include <algorithm>
#include <set>

#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftBuilderCategorySelectionRules.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyCoordinator.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyLibrary.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayListingProjectionCoordinator.h"
#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderRowStages.h"
#include "QuendralWorkflowCore/LLMRetry/LLMProviderFailureCoordinator.h"
#include "QuendralWorkflowCore/LLMRetry/ServiceFailureWording.h"
#include "QuendralWorkflowCore/RunLifecycle/RunRowLines.h"

namespace quendral::DraftBuilderRowCoordinator {

namespace {

std::string rowFilterKey(std::string_view filter)
{
    const std::string trimmedFilter = text::trimmed(filter);
    const std::size_t colon = trimmedFilter.find(':');
    if (colon == std::string::npos) return {};
    return text::lowercased(text::trimmed(std::string_view(trimmedFilter).substr(0, colon)));
}

} // namespace

namespace stages {

std::string rowValueOrNone(const std::string& value, const char* none) { return value.empty() ? none : value; }

std::vector<std::string> rowFieldPairs(const std::map<std::string, std::string>& values)
{
    std::vector<std::string> pairs;
    for (const auto& [name, value] : values) {
        pairs.push_back(name);
        pairs.push_back(value);
    }
    return pairs;
}

std::string rowPartSearchTerm(const std::string& searchTerm)
{
    const std::string lower = text::lowercased(searchTerm);
    if (text::contains(lower, " part") || text::startsWith(lower, "part ")) return searchTerm;
    return text::trimmed(searchTerm) + " replacement part";
}

void recordRowUsage(RowTrail& trail, const std::optional<LLMTokenUsage>& usage, LLMUsageStage stage, const RowRun& row)
{
    LLMUsageAggregationCoordinator::record(
        {.usage = usage, .stage = stage, .appendLog = row.closures.appendLog, .recordedAt = row.now()}, trail.usage);
}

void mergeRowUsage(RowTrail& trail, const std::optional<RowFieldValuesStage::UsageSummary>& summary)
{
    if (!summary) return;
    LLMUsageAggregationCoordinator::merge(
        LLMUsageTotals{.totalsByStage = summary->totalsByStage, .billableUsageRecords = summary->billableUsageRecords},
        trail.usage);
}

const EbayCategoryPolicyLibraryBundle& rowPolicyLibrary(const Dependencies& dependencies)
{
    if (dependencies.categoryPolicyLibrary) return *dependencies.categoryPolicyLibrary;
    static const EbayCategoryPolicyLibraryBundle builtIn{
        .document = EbayCategoryPolicyCoordinator::fallbackLibrary(),
        .guidanceByResourceName = {},
        .fallbackReason = "No category policy library was given to the row."};
    return builtIn;
}

std::string rowPolicyPrompt(const EbayResolvedCategoryPolicy& policy, const Dependencies& dependencies)
{
    return EbayCategoryPolicyCoordinator::promptMarkdown(policy, rowPolicyLibrary(dependencies));
}

EbayResolvedCategoryPolicy presetCategoryPolicy(const Request& request, const Dependencies& dependencies)
{
    const EbayCategoryOption& option = *request.fixedRunCategoryOption;
    const auto& metadata = request.presetCategoryFieldResolution->requirements.fieldMetadata;
    return EbayCategoryPolicyCoordinator::resolvePolicy(
        rowPolicyLibrary(dependencies).document,
        {.marketplaceID = request.marketplaceID,
         .categoryTreeID = request.categoryFieldRequirementsConfiguration.storedEbayCategoryTreeID,
         .categoryID = option.categoryID,
         .categoryPath = option.categoryPath,
         .fieldMetadata = metadata});
}

SharedCategoryIndex rowCategoryIndex(const Request& request)
{
    if (request.availableEbayCategoryIndex) return request.availableEbayCategoryIndex;
    static const SharedCategoryIndex emptyIndex = EbayCategoryCandidateIndex::shared({});
    return request.availableEbayCategories ? EbayCategoryCandidateIndex::shared(*request.availableEbayCategories)
                                           : emptyIndex;
}

EbayBrowseSearchConfiguration initialBrowseConfiguration(const RowRun& row, const RowItem& item,
                                                         const std::map<std::string, std::string>& presetFieldValues,
                                                         std::vector<std::string>& decisionTrace)
{
    const Request& request = row.request;
    EbayBrowseSearchConfiguration browse = request.browseSearchConfiguration;
    if (!request.fixedRunCategoryOption || !request.presetCategoryFieldResolution) return browse;
    const EbayResolvedCategoryPolicy policy = presetCategoryPolicy(request, row.dependencies);
    if (policy.conditionStrategy != EbayCategoryConditionStrategy::tradingCardGradedUngraded) return browse;
    std::map<std::string, std::string> values = presetFieldValues;
    for (const auto& [name, value] : request.knownFieldValuesByFieldName) values[name] = value;
    const ItemRunSuggestions& suggestions = item.suggestions;
    const EbayListingProjection projection = EbayListingProjectionCoordinator::makeProjection(
        policy, {.fieldValuesByName = std::move(values),
                 .conditionMetadata = request.presetCategoryFieldResolution->conditionMetadata,
                 .conditionHint = "",
                 .itemNameFallback = suggestions.itemName,
                 .titleFallback = suggestions.ebayTitleSuggestion,
                 .searchTermFallback = suggestions.ebaySearchTerm,
                 .catalogSearchTermFallback = suggestions.ebayCatalogSearchTerm,
                 .titleCharacterLimit = 80});
    browse.additionalFilters = mergingBrowseFilters(request.browseSearchConfiguration.additionalFilters,
                                                    projection.browseFilters);
    std::vector<std::string> categoryIDs = request.browseSearchConfiguration.categoryIDs;
    categoryIDs.push_back(request.fixedRunCategoryOption->categoryID);
    browse.categoryIDs = uniqueCaseInsensitiveStrings(categoryIDs);
    decisionTrace.push_back("initial_market_product_variant=" + std::string(rawValue(projection.productVariant)));
    if (!projection.browseFilters.empty()) {
        decisionTrace.push_back("initial_market_variant_filters=" + text::join(projection.browseFilters, "|"));
    }
    return browse;
}

RowPricing priceRowInitially(const RowRun& row, const RowItem& item, EbayBrowseSearchConfiguration browse,
                             std::vector<std::string>& decisionTrace)
{
    const ItemRunSuggestions& suggestions = item.suggestions;
    const auto pricingRequest = DraftBuilderMarketPricingCoordinator::Request::make(
        {.searchTerm = item.effectiveSearchTerm,
         .catalogSearchTerm = suggestions.ebayCatalogSearchTerm,
         .targetTitleSuggestion = suggestions.ebayTitleSuggestion,
         .targetItemName = suggestions.itemName,
         .targetIdentifier = item.detectedIdentifierValue,
         .targetIdentifierType = item.detectedIdentifierType,
         .modelConfidenceHint = suggestions.confidence,
         .fallbackShippingIncludedPrice = item.fallbackPrice,
         .browseSearchConfiguration = browse,
         .stopRequested = row.request.stopRequested,
         .initialDecisionTraceParts = decisionTrace,
         .minimumComparableCountForMarketPrice = 5});
    RowPricing pricing{.initialBrowseConfiguration = std::move(browse)};
    if (row.dependencies.resolveMarketPricing) {
        pricing.market = row.dependencies.resolveMarketPricing(pricingRequest, row.request.pricingConfiguration,
                                                               row.closures);
    }
    decisionTrace = pricing.market.ebayDecisionTraceParts;
    pricing.resolvedEPID = pricing.market.ebayResolvedEPID;
    pricing.epidLookupSource = pricing.market.ebayEPIDLookupSource;
    return pricing;
}

void refineRowMarketPricing(const RowRun& row, const RowItem& item, const RowCategory& category,
                            const RowProjection& projected, const RowFieldValues& fieldValues, RowPricing& pricing,
                            std::vector<std::string>& decisionTrace)
{
    MarketRefinementState refined{.market = pricing.market,
                                  .resolvedEPID = pricing.resolvedEPID,
                                  .epidLookupSource = pricing.epidLookupSource,
                                  .decisionTrace = decisionTrace};
    const ItemRunSuggestions& suggestions = item.suggestions;
    refineMarketPricing(row.request,
                        {.initialPricing = pricing.market,
                         .initialBrowseConfiguration = pricing.initialBrowseConfiguration,
                         .initialIsPart = item.initialIsPart,
                         .isPart = item.isPart,
                         .searchTerm = suggestions.ebaySearchTerm,
                         .catalogSearchTerm = suggestions.ebayCatalogSearchTerm,
                         .title = suggestions.ebayTitleSuggestion,
                         .preProjectionSearchTerm = projected.preProjectionSearchTerm,
                         .preProjectionCatalogSearchTerm = projected.preProjectionCatalogSearchTerm,
                         .preProjectionTitle = projected.preProjectionTitle,
                         .itemName = suggestions.itemName,
                         .confidence = suggestions.confidence,
                         .detectedIdentifierValue = item.detectedIdentifierValue,
                         .detectedIdentifierType = item.detectedIdentifierType,
                         .fallbackPrice = item.fallbackPrice,
                         .categoryID = category.id,
                         .exactFilter = projected.exactConditionFilter,
                         .compatibleFilter = projected.compatibleConditionFilter,
                         .marketVariantFilters = projected.marketVariantFilters,
                         .trustedEPID = fieldValues.trustedResolvedEPID},
                        row.dependencies, row.closures, refined);
    pricing.market = std::move(refined.market);
    pricing.resolvedEPID = std::move(refined.resolvedEPID);
    pricing.epidLookupSource = std::move(refined.epidLookupSource);
    decisionTrace = std::move(refined.decisionTrace);
}

Response finishedRow(const RowRun& row, const RowOutcome& outcome)
{
    const Request& request = row.request;
    const ItemRunSuggestions& suggestions = outcome.item.suggestions;
    const RowFieldValues& fieldValues = outcome.findings.values;
    const RowCategory& category = outcome.category;
    const RowCategoryFields& fields = outcome.fields;
    const RowMarketPricingResponse& market = outcome.pricing.market;
    const std::string& description = outcome.listing.description;
    const std::string traceText = text::join(outcome.trail.decisionTrace, " -> ");

    RowRunResult result = RowRunResult::make(
        {
            .rowID = request.row.id,
            .runTypeID = request.runContext.id,
            .runTypeName = request.runContext.displayName,
            .status = RowRunStatus::success,
            .identifiedItem = suggestions.itemName,
            .modelConfidence = suggestions.confidence,
            .identificationNotes = suggestions.notes,
            .extractedUPC = suggestions.upc,
            .extractedIdentifierType = outcome.item.detectedIdentifierType,
            .extractedIdentifierValue = outcome.item.detectedIdentifierValue,
            .ebaySearchTermSuggestion = suggestions.ebaySearchTerm,
            .ebayCatalogSearchSuggestion = suggestions.ebayCatalogSearchTerm,
            .ebayTitleSuggestion = suggestions.ebayTitleSuggestion,
            .ebayListingDescription = description,
            .ebayCategoryPath = category.path,
            .ebayCategoryID = category.id,
            .ebayCategoryConfidence = category.confidence,
            .ebayCategorySelectionNote = category.note,
            .ebayCategorySelectionError = category.error,
            .ebayMappingReferenceID = category.mappingReferenceID,
            .ebayCategoryRequiredFields = fields.requiredFields,
            .ebayCategoryRecommendedFields = fields.recommendedFields,
            .ebayCategoryOptionalFields = fields.optionalFields,
            .ebayCatalogLockedFields = fieldValues.ebayCatalogLockedFields,
            .ebayCatalogFieldValuesJSON = fieldValues.ebayCatalogFieldValuesJSON,
            .ebayCategoryFieldValuesJSON = fieldValues.ebayCategoryFieldValuesJSON,
            .ebayConditionGuess = fieldValues.ebayConditionGuess,
            .ebayConditionLeftForSeller = fieldValues.ebayConditionLeftForSeller,
            .conditionConfidence = fieldValues.conditionConfidence,
            .conditionEvidence = fieldValues.conditionEvidence,
            .ebayBrowseQuery = market.ebayBrowseQueryUsed,
            .ebayDecisionTrace = traceText,
            .rawResponse = outcome.identification.rawResponseText,
            .runAt = row.now(),
            .imageCount = static_cast<int>(request.row.images.size()),
        },
        market);
    // The row's own EPID: a part drops it, and a refinement keeps it only when
    // the field values trusted the same product.
    result.ebayResolvedEPID = outcome.pricing.resolvedEPID;
    result.ebayEPIDLookupSource = outcome.pricing.epidLookupSource;

    if (row.closures.appendLog) {
        const auto optionalLine = [&](const char* label, const std::string& value) {
            if (!value.empty()) row.line(label + value);
        };
        row.line("Result: SUCCESS");
        row.line("Identified Item: " + suggestions.itemName);
        row.line("Extracted UPC: " + rowValueOrNone(suggestions.upc, "(none)"));
        row.line("Extracted Identifier Type: " + rowValueOrNone(outcome.item.detectedIdentifierType, "(none)"));
        row.line("Extracted Identifier Value: " + rowValueOrNone(outcome.item.detectedIdentifierValue, "(none)"));
        row.line("Decision Trace: " + traceText);
        row.line("eBay Search Term Suggestion: " + suggestions.ebaySearchTerm);
        row.line("eBay Catalog Search Suggestion: " + suggestions.ebayCatalogSearchTerm);
        row.line("eBay Title Suggestion: " + suggestions.ebayTitleSuggestion);
        optionalLine("eBay Listing Description: ", description);
        optionalLine("LLM Fallback Shipping-Included Price: ", outcome.item.fallbackPrice);
        row.line("eBay Category: " + rowValueOrNone(category.path, "(none)"));
        row.line("eBay Category ID: " + rowValueOrNone(category.id, "(none)"));
        optionalLine("eBay Category Confidence: ", category.confidence);
        optionalLine("eBay Category Note: ", category.note);
        optionalLine("eBay Category Error: ", category.error);
        optionalLine("eBay Category Required Fields (Display): ", fields.requiredFields);
        optionalLine("eBay Category Recommended Fields (Display): ", fields.recommendedFields);
        optionalLine("eBay Category Optional Fields (Display): ", fields.optionalFields);
        optionalLine("eBay Catalog Locked Fields: ", fieldValues.ebayCatalogLockedFields);
        optionalLine("eBay Condition Guess: ", fieldValues.ebayConditionGuess);
        optionalLine("eBay Category Field Values JSON: ", fieldValues.ebayCategoryFieldValuesJSON);
        optionalLine("Confidence: ", suggestions.confidence);
        optionalLine("Notes: ", suggestions.notes);
        row.line("Raw Response: " + outcome.identification.rawResponseText);
    }
    const LLMUsageTotals& usage = outcome.trail.usage;
    RunRowLines::writeUsageSummary(row.closures, request.itemNumber, usage.totalsByStage);
    return {.rowResult = result,
            .queueStatus = RowQueueStatus::completed,
            .startedAt = row.startedAt,
            .endedAt = row.now(),
            .updatedCategoryFieldCatalog = outcome.catalog,
            .llmUsageTotalsByStage = usage.totalsByStage,
            .billableUsageRecords = usage.billableUsageRecords,
            .attention = outcome.findings.earlierAttention.merging(RowAttention::of(fieldValues))};
}

Response failedRow(const RowRun& row, const RowTrail& trail, const SharedCategoryFieldCatalog& catalog,
                   const std::exception& error)
{
    const Request& request = row.request;
    const std::string sanitizedError = row.sanitized(error.what());
    return {.rowResult = RunRowLines::failedResult(
                {.row = request.row,
                 .itemNumber = request.itemNumber,
                 .runContext = request.runContext,
                 .sanitizedError = sanitizedError,
                 .sellerMessage = row.sanitized(ServiceFailureWording::sellerSentence(
                     ServiceFailureWording::aiProvider(row.configuration.provider), error)),
                 .decisionTrace = "run_failed:" + sanitizedError,
                 .runAt = row.now()},
                trail.usage.totalsByStage, row.closures),
            .queueStatus = RowQueueStatus::failed,
            .startedAt = row.startedAt,
            .endedAt = row.now(),
            .updatedCategoryFieldCatalog = catalog,
            .llmUsageTotalsByStage = trail.usage.totalsByStage,
            .billableUsageRecords = trail.usage.billableUsageRecords,
            .failedOnExhaustedBalance = LLMProviderFailureCoordinator::isInsufficientBalanceError(error)};
}

} // namespace stages

RowAttention RowAttention::of(const DraftBuilderFieldValueResolutionCoordinator::Response& fieldValues)
{
    return {.photoFieldFillFailed = fieldValues.photoFieldFillFailed,
            .requiredFieldsMissing = !fieldValues.missingRequiredFieldNames.empty(),
            .identityReview = fieldValues.identityReview};
}

RowAttention RowAttention::merging(const RowAttention& other) const
{
    return {.photoFieldFillFailed = photoFieldFillFailed || other.photoFieldFillFailed,
            .requiredFieldsMissing = requiredFieldsMissing || other.requiredFieldsMissing,
            .identityReview = std::max(identityReview, other.identityReview)};
}

bool RowAttention::needsAttention() const
{
    return photoFieldFillFailed || requiredFieldsMissing ||
           identityReview != DraftBuilderFieldValueResolutionCoordinator::IdentityReview::none;
}

std::string mergedInstructions(const std::vector<std::string>& texts)
{
    std::vector<std::string> kept;
    for (const std::string& part : texts) {
        std::string trimmedPart = text::trimmed(part);
        if (!trimmedPart.empty()) kept.push_back(std::move(trimmedPart));
    }
    return text::join(kept, "\n\n");
}

std::vector<std::string> uniqueCaseInsensitiveStrings(const std::vector<std::string>& values)
{
    return text::deduplicatedTrimmedIgnoringCase(values);
}

std::vector<std::string> mergingBrowseFilters(const std::vector<std::string>& base,
                                              const std::vector<std::string>& overridingWith)
{
    std::set<std::string> overrideKeys;
    for (const std::string& filter : overridingWith) {
        std::string key = rowFilterKey(filter);
        if (!key.empty()) overrideKeys.insert(std::move(key));
    }
    std::vector<std::string> merged;
    for (const std::string& filter : base) {
        const std::string key = rowFilterKey(filter);
        if (key.empty() || overrideKeys.count(key) == 0) merged.push_back(filter);
    }
    merged.insert(merged.end(), overridingWith.begin(), overridingWith.end());
    return uniqueCaseInsensitiveStrings(merged);
}

Response run(const Request& request, const LLMConfiguration& configuration, const Dependencies& dependencies,
             const LogClosures& closures)
{
    using namespace stages;
    const Date startedAt = dependencies.now();
    RunRowLines::writeHeader(closures, request.row, request.itemNumber, request.note);
    SelectedPhotos photos;
    if (dependencies.selectedRunPhotos) photos = dependencies.selectedRunPhotos(request.row.images);
    if (dependencies.appendSelectedRunPhotoSummary) {
        dependencies.appendSelectedRunPhotoSummary(photos,
                                                   [&closures](const std::string& line) { closures.line(line); });
    }
    const RowRun row{.request = request,
                     .configuration = configuration,
                     .dependencies = dependencies,
                     .closures = closures,
                     .startedAt = startedAt,
                     .photos = std::move(photos)};
    SharedCategoryFieldCatalog catalog = request.categoryFieldCatalog;
    RowTrail trail;

    RowIdentification identification;
    try {
        identification = identifyRowItem(row, trail);
    } catch (const std::exception& error) {
        // A Stop ended the photos' decode: the run puts the row back in the queue.
        rethrowIfCancelled();
        return failedRow(row, trail, catalog, error);
    }
    RowItem item = cleanIdentification(request, std::move(identification.suggestions), trail.decisionTrace);
    RowPricing pricing = priceRowInitially(
        row, item, initialBrowseConfiguration(row, item, identification.presetFieldValues, trail.decisionTrace),
        trail.decisionTrace);
    RowCategory category = selectRowCategory(row, item, pricing, trail);
    RowCategoryFields fields = resolveRequirementsAndPolicy(row, category, catalog, trail.decisionTrace);
    rollBackTreeMismatch(row, item, category, fields, catalog, trail.decisionTrace);
    RowIdentityChecks checks = reconcileProductVariant(row, category, item, pricing, trail.decisionTrace);
    const RowFieldFindings findings = revalidatePartsCategory(
        row, identification,
        resolveRowFieldValues(row, identification, item, category, fields, pricing, trail.decisionTrace),
        {.item = item,
         .category = category,
         .fields = fields,
         .checks = checks,
         .pricing = pricing,
         .catalog = catalog,
         .trail = trail});
    RowListing listing = applyGuardBlock(row, findings, checks, item, pricing, trail);
    if (fields.policy) {
        RowProjection projected = applyListingProjection(fields, findings.values, pricing, item);
        refineListingText(row, category, fields, findings.values, item, listing, trail);
        adoptListingProjection(row, fields, findings.values, item, projected, trail.decisionTrace);
        refineRowMarketPricing(row, item, category, projected, findings.values, pricing, trail.decisionTrace);
    }
    applyFinalGuards(row, findings.values, item, listing, trail.decisionTrace);
    return finishedRow(row, {.identification = identification,
                             .item = item,
                             .pricing = pricing,
                             .category = category,
                             .fields = fields,
                             .findings = findings,
                             .listing = listing,
                             .trail = trail,
                             .catalog = catalog});
}

} // namespace quendral::DraftBuilderRowCoordinator
