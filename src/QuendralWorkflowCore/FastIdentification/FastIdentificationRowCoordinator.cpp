#include "QuendralWorkflowCore/FastIdentification/FastIdentificationRowCoordinator.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <set>
#include <stdexcept>
#include <utility>

#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryListPreparation.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategoryCandidateCoordinator.h"
#include "QuendralWorkflowCore/FastIdentification/FastIDPricingRefinementCoordinator.h"
#include "QuendralWorkflowCore/FastIdentification/FastIDProductSearchCoordinator.h"
#include "QuendralWorkflowCore/LLMAnswers/LLMResponseParsingCoordinator.h"
#include "QuendralWorkflowCore/LLMRetry/LLMProviderFailureCoordinator.h"
#include "QuendralWorkflowCore/LLMRetry/ServiceFailureWording.h"
#include "QuendralWorkflowCore/ListingText/SellerProvidedOperationalEvidenceCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunRowLines.h"

namespace quendral::FastIdentificationRowCoordinator {
namespace {

namespace claims = SellerProvidedOperationalEvidenceCoordinator;
namespace refinement = FastIDPricingRefinementCoordinator;

// ---------------------------------------------------------------------------
// The row's states. Each stage takes the ones it reads and returns or changes
// only the ones it writes.

/// What every stage reads and none changes: the row, the run's closures and
/// log, the row's start and the photos the model saw.
struct FastIDRow {
    const Request& request;
    const Dependencies& dependencies;
    const LogClosures& log;
    Date startedAt{};
    SelectedPhotos photos{};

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
};

/// What the stages record as they go: the decision trace and the model usage.
struct FastIDTrail {
    std::vector<std::string> trace{};
    LLMUsageTotals usage{};
};

/// The model's answer with unbacked operational claims cut.
struct FastIDItem {
    /// The Fast ID answer: name, notes, price estimate and confidence of the result.
    FastItemIdentificationSuggestions fastSuggestions{};
    std::string rawResponseText{};
    /// The same answer read as item suggestions, for the lookups and the category.
    ItemRunSuggestions itemSuggestions{};
};

/// What the row searches eBay with.
struct FastIDSearch {
    FastIDProductSearchCoordinator::Resolution resolution{};
    std::string identifierType{};
    std::string identifierValue{};
    std::string fallbackPrice{};

    /// A lookup with the row's six target fields and the given terms.
    MarketPricingRequest pricingRequest(const ItemRunSuggestions& suggestions, std::string searchTerm,
                                        std::string catalogSearchTerm, EbayBrowseSearchConfiguration browse,
                                        std::vector<std::string> parts) const
    {
        return {.searchTerm = std::move(searchTerm),
                .catalogSearchTerm = std::move(catalogSearchTerm),
                .targetTitleSuggestion = suggestions.ebayTitleSuggestion,
                .targetItemName = suggestions.itemName,
                .targetIdentifier = identifierValue,
                .targetIdentifierType = identifierType,
                .modelConfidenceHint = suggestions.confidence,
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

// ---------------------------------------------------------------------------
// The stages

Response failedFastIDRow(const FastIDRow& row, const FastIDTrail& trail, const std::string& service,
                         const std::string& path, const std::exception& error)
{
    row.log.endpointFailed(service, "POST", path, error);
    const auto& request = row.request;
    return {.rowResult = RunRowLines::failedResult(
                {.row = request.row,
                 .itemNumber = request.itemNumber,
                 .runContext = request.runContext,
                 .sanitizedError = row.sanitized(error.what()),
                 .sellerMessage = row.sanitized(ServiceFailureWording::sellerSentence(
                     ServiceFailureWording::aiProvider(request.llmConfiguration.provider), error)),
                 .runAt = row.now()},
                trail.usage.totalsByStage, row.log),
            .queueStatus = RowQueueStatus::failed,
            .startedAt = row.startedAt,
            .endedAt = row.now(),
            .llmUsageTotalsByStage = trail.usage.totalsByStage,
            .billableUsageRecords = trail.usage.billableUsageRecords,
            .failedOnExhaustedBalance = LLMProviderFailureCoordinator::isInsufficientBalanceError(error)};
}

FastIDItem cleanUpFastIDClaims(const std::string& note, const FastItemIdentificationAnalysis& analysis)
{
    FastIDItem item{.fastSuggestions = analysis.suggestions, .rawResponseText = analysis.rawResponseText};
    item.fastSuggestions.itemName = claims::sanitizedCompactListingText(analysis.suggestions.itemName, note);
    item.fastSuggestions.notes = claims::sanitizedExplanation(analysis.suggestions.notes, note);
    item.itemSuggestions = sanitizedOperationalClaims(
        LLMResponseParsingCoordinator::extractSuggestions(analysis.rawResponseText), note);
    return item;
}

/// The run's shared category list; never null.
std::shared_ptr<const std::vector<EbayCategoryOption>> fastIDCategories(const Dependencies& dependencies)
{
    auto categories = dependencies.availableEbayCategories ? dependencies.availableEbayCategories() : nullptr;
    if (!categories) categories = std::make_shared<const std::vector<EbayCategoryOption>>();
    return categories;
}

/// The search term and identifiers; the term becomes the item's own; starts the trace.
FastIDSearch resolveFastIDSearchTerm(FastIDItem& item, std::vector<std::string>& trace)
{
    auto& suggestions = item.itemSuggestions;
    FastIDSearch search{.resolution = FastIDProductSearchCoordinator::resolve(suggestions)};
    suggestions.ebaySearchTerm = search.resolution.searchTerm;
    search.identifierType = text::trimmed(suggestions.identifierType);
    search.identifierValue = text::trimmed(suggestions.identifierValue);
    search.fallbackPrice = text::trimmed(suggestions.fallbackShippingIncludedPrice);
    trace = {"identifier_type=" + fastIDOrNone(search.identifierType),
             "identifier_value=" + fastIDOrNone(search.identifierValue),
             "search_term=" + fastIDOrNone(search.resolution.searchTerm),
             "fast_id_search_source=" + search.resolution.source,
             "catalog_term=" + fastIDOrNone(text::trimmed(suggestions.ebayCatalogSearchTerm)),
             "pricing_condition=" + suggestions.pricingCondition,
             "product_variant=" + suggestions.productVariant,
             "llm_fallback_shipping_price=" + fastIDOrNone(search.fallbackPrice)};
    return search;
}

MarketPricingResponse runFastIDMarketPricing(const FastIDRow& row, const FastIDItem& item, const FastIDSearch& search,
                                             std::vector<std::string>& trace)
{
    const auto& request = row.request;
    const auto& suggestions = item.itemSuggestions;
    const auto initialRequest = search.pricingRequest(suggestions, search.resolution.searchTerm,
                                                      suggestions.ebayCatalogSearchTerm,
                                                      request.browseSearchConfiguration, trace);
    MarketPricingResponse pricing = row.resolvePricing(initialRequest);
    trace = pricing.ebayDecisionTraceParts;

    const auto plan = refinement::resolve({.searchTerm = initialRequest.searchTerm,
                                           .catalogSearchTerm = initialRequest.catalogSearchTerm,
                                           .pricingCondition = suggestions.pricingCondition,
                                           .productVariant = suggestions.productVariant,
                                           .browseSearchConfiguration = request.browseSearchConfiguration,
                                           .marketSnapshot = pricing.marketSnapshotForCategorySelection});
    if (!plan.shouldRefine || !pricing.marketSnapshotForCategorySelection) return pricing;

    auto parts = pricing.ebayDecisionTraceParts;
    parts.push_back("fast_id_market_refinement=true");
    if (!plan.categoryID.empty()) parts.push_back("fast_id_market_category_id=" + plan.categoryID);
    if (!plan.appliedConditionFilter.empty()) {
        parts.push_back("fast_id_market_condition_filter=" + plan.appliedConditionFilter);
    }
    if (!plan.appliedVariant.empty()) parts.push_back("fast_id_market_variant=" + plan.appliedVariant);

    auto refined = row.resolvePricing(search.pricingRequest(suggestions, plan.searchTerm, plan.catalogSearchTerm,
                                                            plan.browseSearchConfiguration, parts));
    if (refinement::shouldAdoptRefinedPricing(pricing.ebayAnalyzedListingCount, refined.ebayAnalyzedListingCount,
                                              refined.marketSnapshotForCategorySelection.has_value(),
                                              plan.requiresCompatiblePricing)) {
        pricing = std::move(refined);
        pricing.ebayDecisionTraceParts.push_back("fast_id_market_refinement=adopted");
    } else {
        pricing.ebayDecisionTraceParts.push_back("fast_id_market_refinement=rejected_weaker_snapshot");
        row.write("Fast ID pricing refinement returned weaker market evidence; retained initial pricing.");
    }
    trace = pricing.ebayDecisionTraceParts;
    return pricing;
}

CategorySelectionResponse runFastIDCategorySelection(
    const FastIDRow& row, const FastIDItem& item, const MarketPricingResponse& pricing,
    const std::shared_ptr<const std::vector<EbayCategoryOption>>& categories, FastIDTrail& trail)
{
    const auto& request = row.request;
    if (!request.categorySuggestionsEnabled) {
        trail.trace.push_back("category_selection=disabled");
        row.write("Suggested eBay Category: skipped (disabled in Fast ID setup)");
        return CategorySelectionResponse{.ebayDecisionTraceParts = trail.trace};
    }

    auto selection = row.dependencies.resolveCategorySelection(
        {.suggestions = item.itemSuggestions,
         .marketSnapshot = pricing.marketSnapshotForCategorySelection,
         .availableCategories = categories,
         .additionalContextInstructions = request.effectiveRunAdditionalInstructions,
         .knownFieldValuesByFieldName = request.knownFieldValuesByFieldName,
         .stopRequested = false,
         .initialDecisionTraceParts = trail.trace,
         .imageFilePaths = row.photos.imageFilePaths},
        request.llmConfiguration, row.log);
    if (selection.usageSummary) {
        LLMUsageAggregationCoordinator::merge({.totalsByStage = selection.usageSummary->totalsByStage,
                                               .billableUsageRecords = selection.usageSummary->billableUsageRecords},
                                              trail.usage);
    }

    if (text::trimmed(selection.ebayCategoryID).empty()) {
        const auto fallback = localFallbackCategory(
            {.suggestions = item.itemSuggestions,
             .marketSnapshot = pricing.marketSnapshotForCategorySelection,
             .availableCategories = categories,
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
            row.write("Suggested eBay Category: local fallback selected " + fallback->categoryPath);
        }
    }
    trail.trace = selection.ebayDecisionTraceParts;
    return selection;
}

/// Prices the row once more within the chosen category when the run's
/// searches are not already limited to it, and keeps that answer only when
/// the same rule as for the narrower lookup prefers it: a snapshot alone
/// does not make thinner evidence better.
void runFastIDCategoryPricing(const FastIDRow& row, const FastIDItem& item, const FastIDSearch& search,
                              const CategorySelectionResponse& category, MarketPricingResponse& pricing,
                              std::vector<std::string>& trace)
{
    const auto categoryID = text::trimmed(category.ebayCategoryID);
    if (categoryID.empty()) return;
    const auto& configured = row.request.browseSearchConfiguration;
    for (const auto& entry : configured.categoryIDs) {
        if (text::equalsCaseInsensitive(entry, categoryID)) return;
    }

    auto parts = trace;
    parts.push_back("fast_id_category_pricing=true");
    parts.push_back("fast_id_category_pricing_id=" + categoryID);
    auto categoryIDs = configured.categoryIDs;
    categoryIDs.push_back(categoryID);
    EbayBrowseSearchConfiguration browse{.additionalFilters = configured.additionalFilters,
                                         .categoryIDs = uniqueCaseInsensitiveStrings(categoryIDs)};
    auto scoped = row.resolvePricing(search.pricingRequest(item.itemSuggestions, search.resolution.searchTerm,
                                                           item.itemSuggestions.ebayCatalogSearchTerm,
                                                           std::move(browse), std::move(parts)));

    if (!scoped.marketSnapshotForCategorySelection) {
        trace.push_back("fast_id_category_pricing=no_snapshot");
        return;
    }
    if (!refinement::shouldAdoptRefinedPricing(pricing.ebayAnalyzedListingCount, scoped.ebayAnalyzedListingCount, true,
                                               false)) {
        trace.push_back("fast_id_category_pricing=rejected_weaker_snapshot");
        return;
    }
    pricing = std::move(scoped);
    trace = pricing.ebayDecisionTraceParts;
    trace.push_back("fast_id_category_pricing=adopted");
}

/// Everything a finished row's result is written from.
struct FastIDOutcome {
    const FastIDItem& item;
    const FastIDSearch& search;
    const MarketPricingResponse& pricing;
    const CategorySelectionResponse& category;
};

Response finishFastIDRow(const FastIDRow& row, const FastIDOutcome& outcome, FastIDTrail& trail)
{
    const auto& request = row.request;
    const auto& pricing = outcome.pricing;
    const auto& fast = outcome.item.fastSuggestions;
    const auto& search = outcome.search;

    const auto analyzed = pricing.ebayAnalyzedListingCount;
    if (analyzed && *analyzed >= 1 && *analyzed <= 4) {
        trail.trace.push_back("fast_id_market_comps=insufficient_" + std::to_string(*analyzed));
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
    trail.trace.push_back("fast_id_price_source=" + source);
    const auto traceText = text::join(trail.trace, " -> ");
    const auto& category = outcome.category;
    const auto& suggestions = outcome.item.itemSuggestions;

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
                                      .ebaySearchTermSuggestion = search.resolution.searchTerm,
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
                                      .rawResponse = outcome.item.rawResponseText,
                                      .runAt = row.now(),
                                      .imageCount = static_cast<int>(request.row.images.size())},
                                     pricing);

    row.write("Result: SUCCESS");
    row.write("Identified Item: " + result.identifiedItem);
    row.write("Price Range Source: " + std::string(source == "market" ? "eBay market comps"
                                                   : source == "llm"  ? "model estimate"
                                                                      : "(none)"));
    // The stored amounts: a blank estimate end stays blank there and is not logged.
    if (!result.estimatedPriceLow.empty()) row.write("Estimated Price Low: " + result.estimatedPriceLow);
    if (!result.estimatedPriceHigh.empty()) row.write("Estimated Price High: " + result.estimatedPriceHigh);
    if (!result.modelConfidence.empty()) row.write("Confidence: " + result.modelConfidence);
    if (!result.identificationNotes.empty()) row.write("Notes: " + result.identificationNotes);
    row.write("Extracted Identifier Type: " +
              (search.identifierType.empty() ? std::string("(none)") : search.identifierType));
    row.write("Extracted Identifier Value: " +
              (search.identifierValue.empty() ? std::string("(none)") : search.identifierValue));
    row.write("eBay Search Term Suggestion: " + search.resolution.searchTerm);
    row.write("eBay Catalog Search Suggestion: " + result.ebayCatalogSearchSuggestion);
    row.write("eBay Title Suggestion: " + result.ebayTitleSuggestion);
    if (!search.fallbackPrice.empty()) row.write("LLM Fallback Shipping-Included Price: " + search.fallbackPrice);
    if (!result.ebayCategoryPath.empty()) {
        row.write("Suggested eBay Category: " + result.ebayCategoryPath);
        if (!result.ebayCategoryID.empty()) row.write("Suggested eBay Category ID: " + result.ebayCategoryID);
    }
    row.write("Decision Trace: " + traceText);
    row.write("Raw Response: " + outcome.item.rawResponseText);

    RunRowLines::writeUsageSummary(row.log, request.itemNumber, trail.usage.totalsByStage);
    return {.rowResult = std::move(result),
            .queueStatus = RowQueueStatus::completed,
            .startedAt = row.startedAt,
            .endedAt = row.now(),
            .llmUsageTotalsByStage = trail.usage.totalsByStage,
            .billableUsageRecords = trail.usage.billableUsageRecords};
}

} // namespace

Response run(const Request& request, const Dependencies& dependencies, const LogClosures& log)
{
    const Date startedAt = dependencies.now();
    RunRowLines::writeHeader(log, request.row, request.itemNumber, request.note);
    SelectedPhotos photos;
    if (dependencies.selectedRunPhotos) photos = dependencies.selectedRunPhotos(request.row.images);
    const FastIDRow row{.request = request,
                        .dependencies = dependencies,
                        .log = log,
                        .startedAt = startedAt,
                        .photos = std::move(photos)};
    if (dependencies.appendSelectedRunPhotoSummary)
        dependencies.appendSelectedRunPhotoSummary(row.photos, row.lineSink());
    FastIDTrail trail;

    const auto& llm = request.llmConfiguration;
    log.endpointStarted(llm.providerServiceName, "POST", llm.inferenceEndpointPath);
    LLMOperationResult<FastItemIdentificationAnalysis> answer;
    try {
        if (!dependencies.fastIdentifyItemUsingSelectedLLM) throw std::bad_function_call();
        answer = dependencies.fastIdentifyItemUsingSelectedLLM(
            {.llmConfiguration = llm,
             .imageFilePaths = row.photos.imageFilePaths,
             .runTypeName = request.runContext.displayName,
             .contextMarkdown = request.contextMarkdown,
             .rowNote = request.note,
             .additionalContextInstructions = request.effectiveRunAdditionalInstructions,
             .retryLogger = row.lineSink()});
    } catch (const std::exception& error) {
        // A Stop ended the photos' decode: the run puts the row back in the queue.
        rethrowIfCancelled();
        return failedFastIDRow(row, trail, llm.providerServiceName, llm.inferenceEndpointPath, error);
    } catch (...) {
        return failedFastIDRow(row, trail, llm.providerServiceName, llm.inferenceEndpointPath,
                               std::runtime_error("The item identification failed."));
    }

    LLMUsageAggregationCoordinator::record({.usage = answer.usage,
                                            .stage = LLMUsageStage::itemIdentification,
                                            .appendLog = log.appendLog,
                                            .recordedAt = row.now()},
                                           trail.usage);
    log.endpointSucceeded(llm.providerServiceName, "POST", llm.inferenceEndpointPath, 200);

    FastIDItem item = cleanUpFastIDClaims(request.note, answer.value);
    const auto categories = fastIDCategories(dependencies);
    const FastIDSearch search = resolveFastIDSearchTerm(item, trail.trace);
    MarketPricingResponse pricing = runFastIDMarketPricing(row, item, search, trail.trace);
    const CategorySelectionResponse category = runFastIDCategorySelection(row, item, pricing, categories, trail);
    runFastIDCategoryPricing(row, item, search, category, pricing, trail.trace);
    return finishFastIDRow(row, {.item = item, .search = search, .pricing = pricing, .category = category}, trail);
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
