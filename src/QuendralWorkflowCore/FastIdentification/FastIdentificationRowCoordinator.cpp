#include "QuendralWorkflowCore/FastIdentification/FastIdentificationRowCoordinator.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <set>
#include <stdexcept>
#include <utility>

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryListPreparation.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategoryCandidateCoordinator.h"
#include "QuendralWorkflowCore/FastIdentification/FastIDPricingRefinementCoordinator.h"
#include "QuendralWorkflowCore/FastIdentification/FastIDProductSearchCoordinator.h"
#include "QuendralWorkflowCore/LLMAnswers/LLMResponseParsingCoordinator.h"
#include "QuendralWorkflowCore/LLMRetry/LLMProviderFailureCoordinator.h"
#include "QuendralWorkflowCore/ListingText/SellerProvidedOperationalEvidenceCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunRowLines.h"

namespace quendral::FastIdentificationRowCoordinator {
namespace {

namespace claims = SellerProvidedOperationalEvidenceCoordinator;
namespace refinement = FastIDPricingRefinementCoordinator;

/// The working state of one row, kept from stage to stage.
struct FastIDRowState {
    const Request& request;
    const Dependencies& dependencies;
    const LogClosures& log;

    Date startedAt{};
    SelectedPhotos photos{};
    LLMUsageTotals usage{};
    FastItemIdentificationSuggestions fastSuggestions{};
    std::string rawResponseText{};
    ItemRunSuggestions itemSuggestions{};
    std::shared_ptr<const std::vector<EbayCategoryOption>> categories{};
    FastIDProductSearchCoordinator::Resolution search{};
    std::string identifierType{};
    std::string identifierValue{};
    std::string fallbackPrice{};
    std::vector<std::string> trace{};
    MarketPricingResponse pricing{};
    CategorySelectionResponse category{};

    Date now() const { return dependencies.now(); }
    void write(const std::string& line) const { log.line(line); }
    std::string sanitized(const std::string& message) const { return log.sanitized(message); }
    RunLogLineWriter lineSink() const
    {
        RunLogLineWriter appendLog = log.appendLog;
        return [appendLog](const std::string& line) {
            if (appendLog) appendLog(line);
        };
    }

    MarketPricingResponse resolvePricing(const MarketPricingRequest& pricingRequest) const
    {
        return dependencies.resolveMarketPricing(pricingRequest, request.pricingConfiguration, log);
    }

    /// A lookup with the row's six target fields and the given terms.
    MarketPricingRequest pricingRequest(std::string searchTerm, std::string catalogSearchTerm,
                                        EbayBrowseSearchConfiguration browse, std::vector<std::string> parts) const
    {
        return {.searchTerm = std::move(searchTerm),
                .catalogSearchTerm = std::move(catalogSearchTerm),
                .targetTitleSuggestion = itemSuggestions.ebayTitleSuggestion,
                .targetItemName = itemSuggestions.itemName,
                .targetIdentifier = identifierValue,
                .targetIdentifierType = identifierType,
                .modelConfidenceHint = itemSuggestions.confidence,
                .fallbackShippingIncludedPrice = fallbackPrice,
                .browseSearchConfiguration = std::move(browse),
                .stopRequested = false,
                .initialDecisionTraceParts = std::move(parts)};
    }
};

/// The local ranker's categories: the cleaned options with an id, and their
/// paths indexed for scoring.
struct FastIDRankerCategories {
    std::vector<EbayCategoryOption> kept;
    EbayCategoryCandidateIndex index;
};

FastIDRankerCategories fastIDRankerCategories(const std::vector<EbayCategoryOption>& categories)
{
    std::vector<EbayCategoryOption> kept;
    for (auto& option : EbayCategoryCandidateCoordinator::normalizedCategoryOptions(categories)) {
        if (!text::trimmed(option.categoryID).empty()) kept.push_back(std::move(option));
    }
    std::vector<std::string> paths;
    paths.reserve(kept.size());
    for (const auto& option : kept) paths.push_back(option.categoryPath);
    return {std::move(kept), EbayCategoryCandidateIndex(std::move(paths))};
}

std::string fastIDOrNone(const std::string& value) { return value.empty() ? "none" : value; }

Response failedFastIDRow(FastIDRowState& state, const std::string& service, const std::string& path,
                         const std::exception& error)
{
    state.log.endpointFailed(service, "POST", path, error);
    const auto& request = state.request;
    return {.rowResult = RunRowLines::failedResult({.row = request.row,
                                                    .itemNumber = request.itemNumber,
                                                    .runContext = request.runContext,
                                                    .sanitizedError = state.sanitized(error.what()),
                                                    .runAt = state.now()},
                                                   state.usage.totalsByStage, state.log),
            .queueStatus = RowQueueStatus::failed,
            .startedAt = state.startedAt,
            .endedAt = state.now(),
            .llmUsageTotalsByStage = state.usage.totalsByStage,
            .billableUsageRecords = state.usage.billableUsageRecords,
            .failedOnExhaustedBalance = LLMProviderFailureCoordinator::isInsufficientBalanceError(error)};
}

void cleanUpFastIDClaims(FastIDRowState& state, const FastItemIdentificationAnalysis& analysis)
{
    const auto& note = state.request.note;
    state.rawResponseText = analysis.rawResponseText;
    state.fastSuggestions = analysis.suggestions;
    state.fastSuggestions.itemName = claims::sanitizedCompactListingText(analysis.suggestions.itemName, note);
    state.fastSuggestions.notes = claims::sanitizedExplanation(analysis.suggestions.notes, note);
    state.itemSuggestions = sanitizedOperationalClaims(
        LLMResponseParsingCoordinator::extractSuggestions(analysis.rawResponseText), note);
    state.categories = state.dependencies.availableEbayCategories ? state.dependencies.availableEbayCategories()
                                                                  : nullptr;
    if (!state.categories) state.categories = std::make_shared<const std::vector<EbayCategoryOption>>();
}

void resolveFastIDSearchTerm(FastIDRowState& state)
{
    auto& suggestions = state.itemSuggestions;
    state.search = FastIDProductSearchCoordinator::resolve(suggestions);
    suggestions.ebaySearchTerm = state.search.searchTerm;
    state.identifierType = text::trimmed(suggestions.identifierType);
    state.identifierValue = text::trimmed(suggestions.identifierValue);
    state.fallbackPrice = text::trimmed(suggestions.fallbackShippingIncludedPrice);
    state.trace = {"identifier_type=" + fastIDOrNone(state.identifierType),
                   "identifier_value=" + fastIDOrNone(state.identifierValue),
                   "search_term=" + fastIDOrNone(state.search.searchTerm),
                   "fast_id_search_source=" + state.search.source,
                   "catalog_term=" + fastIDOrNone(text::trimmed(suggestions.ebayCatalogSearchTerm)),
                   "pricing_condition=" + suggestions.pricingCondition,
                   "product_variant=" + suggestions.productVariant,
                   "llm_fallback_shipping_price=" + fastIDOrNone(state.fallbackPrice)};
}

void runFastIDMarketPricing(FastIDRowState& state)
{
    const auto& request = state.request;
    const auto initialRequest = state.pricingRequest(state.search.searchTerm,
                                                     state.itemSuggestions.ebayCatalogSearchTerm,
                                                     request.browseSearchConfiguration, state.trace);
    state.pricing = state.resolvePricing(initialRequest);
    state.trace = state.pricing.ebayDecisionTraceParts;

    const auto plan = refinement::resolve({.searchTerm = initialRequest.searchTerm,
                                           .catalogSearchTerm = initialRequest.catalogSearchTerm,
                                           .pricingCondition = state.itemSuggestions.pricingCondition,
                                           .productVariant = state.itemSuggestions.productVariant,
                                           .browseSearchConfiguration = request.browseSearchConfiguration,
                                           .marketSnapshot = state.pricing.marketSnapshotForCategorySelection});
    if (!plan.shouldRefine || !state.pricing.marketSnapshotForCategorySelection) return;

    auto parts = state.pricing.ebayDecisionTraceParts;
    parts.push_back("fast_id_market_refinement=true");
    if (!plan.categoryID.empty()) parts.push_back("fast_id_market_category_id=" + plan.categoryID);
    if (!plan.appliedConditionFilter.empty()) {
        parts.push_back("fast_id_market_condition_filter=" + plan.appliedConditionFilter);
    }
    if (!plan.appliedVariant.empty()) parts.push_back("fast_id_market_variant=" + plan.appliedVariant);

    auto refined = state.resolvePricing(
        state.pricingRequest(plan.searchTerm, plan.catalogSearchTerm, plan.browseSearchConfiguration, parts));
    if (refinement::shouldAdoptRefinedPricing(state.pricing.ebayAnalyzedListingCount, refined.ebayAnalyzedListingCount,
                                              refined.marketSnapshotForCategorySelection.has_value(),
                                              plan.requiresCompatiblePricing)) {
        state.pricing = std::move(refined);
        state.pricing.ebayDecisionTraceParts.push_back("fast_id_market_refinement=adopted");
    } else {
        state.pricing.ebayDecisionTraceParts.push_back("fast_id_market_refinement=rejected_weaker_snapshot");
        state.write("Fast ID pricing refinement returned weaker market evidence; retained initial pricing.");
    }
    state.trace = state.pricing.ebayDecisionTraceParts;
}

void runFastIDCategorySelection(FastIDRowState& state)
{
    const auto& request = state.request;
    if (!request.categorySuggestionsEnabled) {
        state.trace.push_back("category_selection=disabled");
        state.write("Suggested eBay Category: skipped (disabled in Fast ID setup)");
        state.category = CategorySelectionResponse{.ebayDecisionTraceParts = state.trace};
        return;
    }

    auto selection = state.dependencies.resolveCategorySelection(
        {.suggestions = state.itemSuggestions,
         .marketSnapshot = state.pricing.marketSnapshotForCategorySelection,
         .availableCategories = state.categories,
         .additionalContextInstructions = request.effectiveRunAdditionalInstructions,
         .knownFieldValuesByFieldName = request.knownFieldValuesByFieldName,
         .stopRequested = false,
         .initialDecisionTraceParts = state.trace,
         .imageFileURLs = state.photos.imageURLs},
        request.llmConfiguration, state.log);
    if (selection.usageSummary) {
        LLMUsageAggregationCoordinator::merge({.totalsByStage = selection.usageSummary->totalsByStage,
                                               .billableUsageRecords = selection.usageSummary->billableUsageRecords},
                                              state.usage);
    }

    if (text::trimmed(selection.ebayCategoryID).empty()) {
        const auto fallback = localFallbackCategory(
            {.suggestions = state.itemSuggestions,
             .marketSnapshot = state.pricing.marketSnapshotForCategorySelection,
             .availableCategories = state.categories,
             .knownFieldValuesByFieldName = request.knownFieldValuesByFieldName,
             .additionalContextInstructions = request.effectiveRunAdditionalInstructions});
        if (fallback) {
            auto parts = selection.ebayDecisionTraceParts;
            parts.push_back("category_selection=fast_id_local_fallback:" + fallback->categoryID);
            selection = CategorySelectionResponse{
                .ebayCategoryPath = fallback->categoryPath,
                .ebayCategoryID = fallback->categoryID,
                .ebayCategoryConfidence = confidenceWord(RowConfidence::low),
                .ebayCategorySelectionNote = "Local category ranker selected the best available category.",
                .ebayCategorySelectionError = "",
                .ebayMappingReferenceID = "",
                .ebayDecisionTraceParts = std::move(parts),
                .usageSummary = std::move(selection.usageSummary)};
            state.write("Suggested eBay Category: local fallback selected " + fallback->categoryPath);
        }
    }
    state.category = std::move(selection);
    state.trace = state.category.ebayDecisionTraceParts;
}

/// Prices the row once more within the chosen category when the run's
/// searches are not already limited to it, and keeps that answer only when
/// the same rule as for the narrower lookup prefers it: a snapshot alone
/// does not make thinner evidence better.
void runFastIDCategoryPricing(FastIDRowState& state)
{
    const auto categoryID = text::trimmed(state.category.ebayCategoryID);
    if (categoryID.empty()) return;
    const auto& configured = state.request.browseSearchConfiguration;
    for (const auto& entry : configured.categoryIDs) {
        if (text::equalsCaseInsensitive(entry, categoryID)) return;
    }

    auto parts = state.trace;
    parts.push_back("fast_id_category_pricing=true");
    parts.push_back("fast_id_category_pricing_id=" + categoryID);
    auto categoryIDs = configured.categoryIDs;
    categoryIDs.push_back(categoryID);
    EbayBrowseSearchConfiguration browse{.additionalFilters = configured.additionalFilters,
                                         .categoryIDs = uniqueCaseInsensitiveStrings(categoryIDs)};
    auto scoped = state.resolvePricing(state.pricingRequest(
        state.search.searchTerm, state.itemSuggestions.ebayCatalogSearchTerm, std::move(browse), std::move(parts)));

    if (!scoped.marketSnapshotForCategorySelection) {
        state.trace.push_back("fast_id_category_pricing=no_snapshot");
        return;
    }
    if (!refinement::shouldAdoptRefinedPricing(state.pricing.ebayAnalyzedListingCount, scoped.ebayAnalyzedListingCount,
                                               true, false)) {
        state.trace.push_back("fast_id_category_pricing=rejected_weaker_snapshot");
        return;
    }
    state.pricing = std::move(scoped);
    state.trace = state.pricing.ebayDecisionTraceParts;
    state.trace.push_back("fast_id_category_pricing=adopted");
}

Response finishFastIDRow(FastIDRowState& state)
{
    const auto& request = state.request;
    const auto& pricing = state.pricing;
    const auto& fast = state.fastSuggestions;

    const auto analyzed = pricing.ebayAnalyzedListingCount;
    if (analyzed && *analyzed >= 1 && *analyzed <= 4) {
        state.trace.push_back("fast_id_market_comps=insufficient_" + std::to_string(*analyzed));
    }

    // With neither usable comparables nor a model estimate the range stays
    // blank rather than passing "0.00" off as a market price.
    const bool marketPricesParse = parsedPositivePrice(pricing.ebaySuggestedPriceLow) &&
                                   parsedPositivePrice(pricing.ebaySuggestedPriceHigh);
    std::string source;
    std::string low;
    std::string high;
    if (refinement::hasCredibleMarketRange(analyzed) && marketPricesParse) {
        source = "market";
        low = pricing.ebaySuggestedPriceLow;
        high = pricing.ebaySuggestedPriceHigh;
    } else if (!text::trimmed(fast.estimatedPriceLow).empty() || !text::trimmed(fast.estimatedPriceHigh).empty()) {
        source = "llm";
        low = fast.estimatedPriceLow;
        high = fast.estimatedPriceHigh;
    } else if (analyzed && *analyzed >= 1 && marketPricesParse) {
        source = "market";
        low = pricing.ebaySuggestedPriceLow;
        high = pricing.ebaySuggestedPriceHigh;
    } else {
        source = "none";
    }
    state.trace.push_back("fast_id_price_source=" + source);
    const auto traceText = text::join(state.trace, " -> ");
    const auto& category = state.category;
    const auto& suggestions = state.itemSuggestions;

    auto result = RowRunResult::make({.rowID = request.row.id,
                                      .runTypeID = request.runContext.id,
                                      .runTypeName = request.runContext.displayName,
                                      .status = RowRunStatus::success,
                                      .identifiedItem = fast.itemName,
                                      .estimatedPriceLow = low,
                                      .estimatedPriceHigh = high,
                                      .modelConfidence = fast.confidence,
                                      .identificationNotes = fast.notes,
                                      .extractedUPC = suggestions.upc,
                                      .extractedIdentifierType = suggestions.identifierType,
                                      .extractedIdentifierValue = suggestions.identifierValue,
                                      .ebaySearchTermSuggestion = state.search.searchTerm,
                                      .ebayCatalogSearchSuggestion = suggestions.ebayCatalogSearchTerm,
                                      .ebayTitleSuggestion = suggestions.ebayTitleSuggestion,
                                      .ebayListingDescription = "",
                                      .ebayCategoryPath = category.ebayCategoryPath,
                                      .ebayCategoryID = category.ebayCategoryID,
                                      .ebayCategoryConfidence = category.ebayCategoryConfidence,
                                      .ebayCategorySelectionNote = category.ebayCategorySelectionNote,
                                      .ebayCategorySelectionError = category.ebayCategorySelectionError,
                                      .ebayMappingReferenceID = category.ebayMappingReferenceID,
                                      .ebayBrowseQuery = pricing.ebayBrowseQueryUsed,
                                      .ebayDecisionTrace = traceText,
                                      .rawResponse = state.rawResponseText,
                                      .runAt = state.now(),
                                      .imageCount = static_cast<int>(request.row.images.size())},
                                     pricing);

    state.write("Result: SUCCESS");
    state.write("Identified Item: " + result.identifiedItem);
    state.write("Price Range Source: " + std::string(source == "market" ? "eBay market comps"
                                                     : source == "llm"  ? "model estimate"
                                                                        : "(none)"));
    // The stored amounts: a blank estimate end stays blank there and is not logged.
    if (!result.estimatedPriceLow.empty()) state.write("Estimated Price Low: " + result.estimatedPriceLow);
    if (!result.estimatedPriceHigh.empty()) state.write("Estimated Price High: " + result.estimatedPriceHigh);
    if (!result.modelConfidence.empty()) state.write("Confidence: " + result.modelConfidence);
    if (!result.identificationNotes.empty()) state.write("Notes: " + result.identificationNotes);
    state.write("Extracted Identifier Type: " +
                (state.identifierType.empty() ? std::string("(none)") : state.identifierType));
    state.write("Extracted Identifier Value: " +
                (state.identifierValue.empty() ? std::string("(none)") : state.identifierValue));
    state.write("eBay Search Term Suggestion: " + state.search.searchTerm);
    state.write("eBay Catalog Search Suggestion: " + result.ebayCatalogSearchSuggestion);
    state.write("eBay Title Suggestion: " + result.ebayTitleSuggestion);
    if (!state.fallbackPrice.empty()) state.write("LLM Fallback Shipping-Included Price: " + state.fallbackPrice);
    if (!result.ebayCategoryPath.empty()) {
        state.write("Suggested eBay Category: " + result.ebayCategoryPath);
        if (!result.ebayCategoryID.empty()) state.write("Suggested eBay Category ID: " + result.ebayCategoryID);
    }
    state.write("Decision Trace: " + traceText);
    state.write("Raw Response: " + state.rawResponseText);

    RunRowLines::writeUsageSummary(state.log, request.itemNumber, state.usage.totalsByStage);
    return {.rowResult = std::move(result),
            .queueStatus = RowQueueStatus::completed,
            .startedAt = state.startedAt,
            .endedAt = state.now(),
            .llmUsageTotalsByStage = state.usage.totalsByStage,
            .billableUsageRecords = state.usage.billableUsageRecords};
}

} // namespace

Response run(const Request& request, const Dependencies& dependencies, const LogClosures& log)
{
    FastIDRowState state{.request = request, .dependencies = dependencies, .log = log};
    state.startedAt = state.now();
    RunRowLines::writeHeader(log, request.row, request.itemNumber, request.note);
    if (dependencies.selectedRunPhotos) state.photos = dependencies.selectedRunPhotos(request.row.images);
    if (dependencies.appendSelectedRunPhotoSummary) {
        dependencies.appendSelectedRunPhotoSummary(state.photos, state.lineSink());
    }

    const auto& llm = request.llmConfiguration;
    log.endpointStarted(llm.providerServiceName, "POST", llm.inferenceEndpointPath);
    LLMOperationResult<FastItemIdentificationAnalysis> answer;
    try {
        if (!dependencies.fastIdentifyItemUsingSelectedLLM) throw std::bad_function_call();
        answer = dependencies.fastIdentifyItemUsingSelectedLLM(
            {.llmConfiguration = llm,
             .imageURLs = state.photos.imageURLs,
             .runTypeName = request.runContext.displayName,
             .contextMarkdown = request.contextMarkdown,
             .rowNote = request.note,
             .additionalContextInstructions = request.effectiveRunAdditionalInstructions,
             .retryLogger = state.lineSink()});
    } catch (const std::exception& error) {
        return failedFastIDRow(state, llm.providerServiceName, llm.inferenceEndpointPath, error);
    } catch (...) {
        return failedFastIDRow(state, llm.providerServiceName, llm.inferenceEndpointPath,
                               std::runtime_error("The item identification failed."));
    }

    LLMUsageAggregationCoordinator::record({.usage = answer.usage,
                                            .stage = LLMUsageStage::itemIdentification,
                                            .appendLog = log.appendLog,
                                            .recordedAt = state.now()},
                                           state.usage);
    log.endpointSucceeded(llm.providerServiceName, "POST", llm.inferenceEndpointPath, 200);

    cleanUpFastIDClaims(state, answer.value);
    resolveFastIDSearchTerm(state);
    runFastIDMarketPricing(state);
    runFastIDCategorySelection(state);
    runFastIDCategoryPricing(state);
    return finishFastIDRow(state);
}

std::optional<double> parsedPositivePrice(std::string_view priceText)
{
    std::string cleaned;
    for (const char character : text::trimmed(priceText)) {
        if (character != '$' && character != ',') cleaned.push_back(character);
    }
    if (cleaned.empty()) return std::nullopt;
    double value = 0.0;
    const char* first = cleaned.data();
    const char* last = cleaned.data() + cleaned.size();
    if (*first == '+') ++first; // the C conversion accepts a leading plus sign
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || !std::isfinite(value) || !(value > 0.0)) return std::nullopt;
    return value;
}

std::vector<std::string> uniqueCaseInsensitiveStrings(const std::vector<std::string>& values)
{
    std::vector<std::string> unique;
    std::set<std::string> seen;
    for (const auto& value : values) {
        auto trimmedValue = text::trimmed(value);
        if (trimmedValue.empty() || !seen.insert(text::lowercased(trimmedValue)).second) continue;
        unique.push_back(std::move(trimmedValue));
    }
    return unique;
}

ItemRunSuggestions sanitizedOperationalClaims(const ItemRunSuggestions& suggestions, std::string_view userNotes)
{
    auto cleaned = suggestions;
    cleaned.itemName = claims::sanitizedCompactListingText(suggestions.itemName, userNotes);
    cleaned.ebaySearchTerm = claims::sanitizedCompactListingText(suggestions.ebaySearchTerm, userNotes);
    cleaned.ebayCatalogSearchTerm = claims::sanitizedCompactListingText(suggestions.ebayCatalogSearchTerm, userNotes);
    cleaned.ebayTitleSuggestion = claims::sanitizedCompactListingText(suggestions.ebayTitleSuggestion, userNotes);
    cleaned.notes = claims::sanitizedExplanation(suggestions.notes, userNotes);
    return cleaned;
}

std::optional<EbayCategoryOption> localFallbackCategory(const LocalFallbackCategoryRequest& request)
{
    const auto prepared = preparedForCategoryList<FastIDRankerCategories>(request.availableCategories,
                                                                          fastIDRankerCategories);
    const auto& kept = prepared->kept;
    if (kept.empty()) return std::nullopt;

    const auto snapshot = request.marketSnapshot ? *request.marketSnapshot
                                                 : EbayBrowseMarketSnapshot::empty(request.suggestions.ebaySearchTerm);
    std::vector<std::string> preferredPaths;
    for (const auto& signal :
         EbayCategoryCandidateCoordinator::weightedCategorySignals(snapshot.categoryEvidence, kept)) {
        preferredPaths.push_back(signal.categoryPath);
    }
    const auto candidates = EbayCategoryCandidateCoordinator::scoredCategoryCandidates(
        prepared->index, {.suggestions = request.suggestions,
                          .marketSnapshot = snapshot,
                          .preferredCategoryPaths = std::move(preferredPaths),
                          .minimumCandidateCount = 1,
                          .maximumCandidateCount = 1,
                          .knownFieldValuesByFieldName = request.knownFieldValuesByFieldName,
                          .additionalContextInstructions = std::string(request.additionalContextInstructions)});
    if (candidates.empty()) return std::nullopt;
    return EbayCategoryCandidateCoordinator::categoryOption(candidates.front().path, kept);
}

} // namespace quendral::FastIdentificationRowCoordinator
