// The second market pricing of a Draft Builder row: narrowed to the final
// category, the category-aware terms and the condition and variant filters,
// widened once to the compatible conditions or retried once with the concise
// query, then judged against the first pricing.

#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderRowCoordinator.h"

#include "QuendralFoundation/Text.h"

namespace quendral::DraftBuilderRowCoordinator {

namespace {

using RefinementResponse = DraftBuilderMarketPricingCoordinator::Response;

int refinementPricedCount(const RefinementResponse& response) { return response.ebayAnalyzedListingCount.value_or(0); }
int refinementListingCount(const RefinementResponse& response) { return response.ebayListingCount.value_or(0); }
bool refinementHasSnapshot(const RefinementResponse& response)
{
    return response.marketSnapshotForCategorySelection.has_value();
}

bool refinementListHoldsIgnoringCase(const std::vector<std::string>& list, const std::string& value)
{
    for (const std::string& element : list) {
        if (text::equalsCaseInsensitive(element, value)) return true;
    }
    return false;
}

/// The market values of a pricing; the snapshot the category stage used, the
/// trace and the row's own EPID stay.
void adoptRefinementMarketValues(RefinementResponse& row, const RefinementResponse& adopted)
{
    const std::string epid = row.ebayResolvedEPID;
    const std::string source = row.ebayEPIDLookupSource;
    row.marketPricing() = adopted.marketPricing();
    row.ebayBrowseQueryUsed = adopted.ebayBrowseQueryUsed;
    row.ebayResolvedEPID = epid;
    row.ebayEPIDLookupSource = source;
}

/// A refined search is worth it when the terms changed, or a filter or
/// the category narrows it; a changed title alone is not.
bool marketRefinementIsWorthRunning(const MarketRefinementInput& input)
{
    return !text::equalsCaseInsensitive(input.searchTerm, input.preProjectionSearchTerm) ||
           !text::equalsCaseInsensitive(input.catalogSearchTerm, input.preProjectionCatalogSearchTerm) ||
           !input.marketVariantFilters.empty() || !input.categoryID.empty();
}

/// What the steps of one refinement share: the best refined result so far,
/// the filters that gave it and the pool its price comes from.
struct MarketRefinementRun {
    const Request& request;
    const MarketRefinementInput& input;
    const Dependencies& dependencies;
    const LogClosures& log;
    MarketRefinementState& state;
    std::vector<std::string> marketCategoryIDs{};
    /// The refined search's and the retry's minimum comparable count.
    int conditionMinimum = 5;
    RefinementResponse current{};
    std::vector<std::string> currentFilters{};
    int refinedPricedCount = 0;
    std::string pool{};

    const std::vector<std::string>& runFilters() const { return request.browseSearchConfiguration.additionalFilters; }
};

/// What one lookup of the refinement asks for beside the row's own values.
struct MarketRefinementQuery {
    std::string searchTerm;
    std::string catalogSearchTerm;
    std::string title;
    std::vector<std::string> filters;
    std::vector<std::string> trace;
    int minimum = 5;
};

RefinementResponse marketRefinementLookup(const MarketRefinementRun& run, MarketRefinementQuery query)
{
    const MarketRefinementInput& input = run.input;
    const auto pricingRequest = DraftBuilderMarketPricingCoordinator::Request::make(
        {.searchTerm = std::move(query.searchTerm),
         .catalogSearchTerm = std::move(query.catalogSearchTerm),
         .targetTitleSuggestion = std::move(query.title),
         .targetItemName = input.itemName,
         .targetIdentifier = input.detectedIdentifierValue,
         .targetIdentifierType = input.detectedIdentifierType,
         .modelConfidenceHint = input.confidence,
         .fallbackShippingIncludedPrice = input.fallbackPrice,
         .browseSearchConfiguration = {.additionalFilters = std::move(query.filters),
                                       .categoryIDs = run.marketCategoryIDs},
         .stopRequested = run.request.stopRequested,
         .initialDecisionTraceParts = std::move(query.trace),
         .minimumComparableCountForMarketPrice = query.minimum});
    return run.dependencies.resolveMarketPricing
               ? run.dependencies.resolveMarketPricing(pricingRequest, run.request.pricingConfiguration, run.log)
               : RefinementResponse{};
}

/// The refined search with the final category and filters, its trace
/// parts first; its result is the current one.
void runRefinedMarketSearch(MarketRefinementRun& run)
{
    const MarketRefinementInput& input = run.input;
    std::vector<std::string>& trace = run.state.decisionTrace;
    const std::vector<std::string> refinedFilters = mergingBrowseFilters(run.runFilters(), input.marketVariantFilters);
    std::vector<std::string> categoryIDs = run.request.browseSearchConfiguration.categoryIDs;
    categoryIDs.push_back(input.categoryID);
    run.marketCategoryIDs = uniqueCaseInsensitiveStrings(categoryIDs);

    trace.push_back("market_search_refined=true");
    if (!run.marketCategoryIDs.empty())
        trace.push_back("market_category_ids=" + text::join(run.marketCategoryIDs, "|"));
    if (!input.marketVariantFilters.empty()) {
        trace.push_back("market_variant_filters=" + text::join(input.marketVariantFilters, "|"));
    }

    run.conditionMinimum = input.exactFilter.empty() ? 5 : 2;
    run.current = marketRefinementLookup(run, {.searchTerm = input.searchTerm,
                                               .catalogSearchTerm = input.catalogSearchTerm,
                                               .title = input.title,
                                               .filters = refinedFilters,
                                               .trace = trace,
                                               .minimum = run.conditionMinimum});
    run.currentFilters = refinedFilters;
    run.refinedPricedCount = refinementPricedCount(run.current);
    run.pool = input.exactFilter.empty() ? "category" : "condition_exact";
}

/// Too few prices under the exact condition: once more with the
/// compatible conditions, kept when it prices at least as many.
void expandMarketRefinementConditions(MarketRefinementRun& run)
{
    const MarketRefinementInput& input = run.input;
    if (input.exactFilter.empty() || run.refinedPricedCount >= 5 || input.compatibleFilter.empty() ||
        text::equalsCaseInsensitive(input.compatibleFilter, input.exactFilter)) {
        return;
    }
    const std::vector<std::string> expansionVariantFilters = mergingBrowseFilters(input.marketVariantFilters,
                                                                                  {input.compatibleFilter});
    std::vector<std::string> expansionFilters = mergingBrowseFilters(run.runFilters(), expansionVariantFilters);
    std::vector<std::string> trace = run.state.decisionTrace;
    trace.push_back("pricing_condition_compatible_filter=" + input.compatibleFilter);
    run.log.line("eBay Pricing Condition Expansion: " + input.compatibleFilter);
    RefinementResponse expansion = marketRefinementLookup(run, {.searchTerm = input.searchTerm,
                                                                .catalogSearchTerm = input.catalogSearchTerm,
                                                                .title = input.title,
                                                                .filters = expansionFilters,
                                                                .trace = std::move(trace),
                                                                .minimum = 2});
    if (refinementHasSnapshot(expansion) && refinementPricedCount(expansion) >= run.refinedPricedCount) {
        run.current = std::move(expansion);
        run.currentFilters = std::move(expansionFilters);
        run.pool = "condition_compatible";
    } else {
        run.current.ebayDecisionTraceParts.push_back("pricing_condition_compatible=rejected_weaker_snapshot");
    }
}

/// No prices for the refined query where the first one had some: once
/// more with the concise identification query.
void retryMarketRefinementSimplifiedQuery(MarketRefinementRun& run)
{
    const MarketRefinementInput& input = run.input;
    if (!shouldRetrySimplifiedMarketPricing(input.initialPricing, run.current, input.preProjectionSearchTerm,
                                            input.searchTerm)) {
        return;
    }
    std::vector<std::string> trace = run.state.decisionTrace;
    trace.push_back("pricing_simplified_query_retry=true");
    run.log.line("eBay Pricing Search Retry: refined query returned no priced comps; retrying the "
                 "concise identification query with final category and condition filters.");
    RefinementResponse retry = marketRefinementLookup(run, {.searchTerm = input.preProjectionSearchTerm,
                                                            .catalogSearchTerm = input.preProjectionCatalogSearchTerm,
                                                            .title = input.preProjectionTitle,
                                                            .filters = run.currentFilters,
                                                            .trace = std::move(trace),
                                                            .minimum = run.conditionMinimum});
    if (shouldAdoptRefinedMarketPricing(run.current, retry)) {
        run.current = std::move(retry);
        run.current.ebayDecisionTraceParts.push_back("pricing_simplified_query_retry=adopted");
        run.pool += "_simplified_query";
    } else {
        run.current.ebayDecisionTraceParts.push_back("pricing_simplified_query_retry=rejected_weaker_snapshot");
    }
}

/// Whether the first pricing searched for what the refined one does: no part
/// found since, and every variant filter among its own (ignoring case).
InitialPricingCompatibility initialMarketPricingCompatibility(const MarketRefinementInput& input)
{
    const bool becamePart = input.isPart && !input.initialIsPart;
    bool filtersCovered = true;
    for (const std::string& filter : input.marketVariantFilters) {
        if (!refinementListHoldsIgnoringCase(input.initialBrowseConfiguration.additionalFilters, filter)) {
            filtersCovered = false;
        }
    }
    return {.isVariantCompatible = !becamePart && filtersCovered, .becamePartAfterInitialPricing = becamePart};
}

/// The refined result adopted: its market values and trace, the trusted EPID
/// where the result found it, and the pool it was priced from.
void adoptMarketRefinement(MarketRefinementRun& run, const InitialPricingCompatibility& compatibility)
{
    const MarketRefinementInput& input = run.input;
    MarketRefinementState& state = run.state;
    adoptRefinementMarketValues(state.market, run.current);
    state.decisionTrace = run.current.ebayDecisionTraceParts;
    const std::string adoptedEPID = text::trimmed(run.current.ebayResolvedEPID);
    if (!input.trustedEPID.empty() && text::equalsCaseInsensitive(input.trustedEPID, adoptedEPID)) {
        state.resolvedEPID = input.trustedEPID;
        state.epidLookupSource = run.current.ebayEPIDLookupSource;
    } else {
        state.resolvedEPID.clear();
        state.epidLookupSource.clear();
    }
    if (!input.exactFilter.empty() && refinementPricedCount(run.current) <= 1) run.pool = "fallback";
    state.decisionTrace.push_back("pricing_pool=" + run.pool);
    if (!compatibility.isVariantCompatible) {
        state.decisionTrace.push_back("market_search_refined=replaced_incompatible_initial");
        run.log.line("WARNING: Initial pricing did not use the required condition or product-variant "
                     "filter; discarded it in favor of the refined result.");
    }
}

/// The first pricing kept, marked with why.
void keepInitialMarketPricing(MarketRefinementRun& run, const InitialPricingCompatibility& compatibility)
{
    if (!refinementHasSnapshot(run.current)) {
        run.state.decisionTrace.push_back("market_search_refined=failed_retained_initial");
        if (!compatibility.isVariantCompatible) {
            run.log.line("WARNING: Refined market search failed; retained initial pricing, which did not "
                         "use the required condition or product-variant filter.");
        }
        return;
    }
    run.state.decisionTrace.push_back("market_search_refined=rejected_weaker_snapshot");
    run.log.line("WARNING: Refined market search returned weaker pricing evidence; retained initial pricing.");
}

} // namespace

bool shouldAdoptRefinedMarketPricing(const RefinementResponse& initial, const RefinementResponse& refined,
                                     InitialPricingCompatibility compatibility)
{
    if (!compatibility.isVariantCompatible) {
        // A failed refined lookup only replaces a priced first pricing when the
        // first pricing searched for a different kind of item altogether.
        if (!refinementHasSnapshot(refined) && refinementHasSnapshot(initial) &&
            !compatibility.becamePartAfterInitialPricing) {
            return false;
        }
        return true;
    }
    if (!refinementHasSnapshot(refined)) return false;
    if (refinementPricedCount(initial) > 0 && refinementPricedCount(refined) == 0) return false;
    if (refinementListingCount(initial) > 0 && refinementListingCount(refined) == 0) return false;
    return true;
}

bool shouldRetrySimplifiedMarketPricing(const RefinementResponse& initial, const RefinementResponse& refined,
                                        std::string_view initialSearchTerm, std::string_view refinedSearchTerm)
{
    const std::string initialTerm = text::trimmed(initialSearchTerm);
    if (initialTerm.empty()) return false;
    if (text::equalsCaseInsensitive(initialTerm, text::trimmed(refinedSearchTerm))) return false;
    return refinementPricedCount(initial) >= 1 && refinementPricedCount(refined) == 0;
}

void refineMarketPricing(const Request& request, const MarketRefinementInput& input, const Dependencies& dependencies,
                         const LogClosures& log, MarketRefinementState& state)
{
    if (request.stopRequested || !marketRefinementIsWorthRunning(input)) return;
    MarketRefinementRun run{
        .request = request, .input = input, .dependencies = dependencies, .log = log, .state = state};
    runRefinedMarketSearch(run);
    expandMarketRefinementConditions(run);
    retryMarketRefinementSimplifiedQuery(run);
    const InitialPricingCompatibility compatibility = initialMarketPricingCompatibility(input);
    if (shouldAdoptRefinedMarketPricing(input.initialPricing, run.current, compatibility)) {
        adoptMarketRefinement(run, compatibility);
    } else {
        keepInitialMarketPricing(run, compatibility);
    }
}

} // namespace quendral::DraftBuilderRowCoordinator
