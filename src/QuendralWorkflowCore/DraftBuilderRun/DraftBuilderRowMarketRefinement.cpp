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
    const bool worthRefining = !text::equalsCaseInsensitive(input.searchTerm, input.preProjectionSearchTerm) ||
                               !text::equalsCaseInsensitive(input.catalogSearchTerm,
                                                            input.preProjectionCatalogSearchTerm) ||
                               !input.marketVariantFilters.empty() || !input.categoryID.empty();
    if (request.stopRequested || !worthRefining) return;

    const std::vector<std::string>& runFilters = request.browseSearchConfiguration.additionalFilters;
    const std::vector<std::string> refinedFilters = mergingBrowseFilters(runFilters, input.marketVariantFilters);
    std::vector<std::string> categoryIDs = request.browseSearchConfiguration.categoryIDs;
    categoryIDs.push_back(input.categoryID);
    const std::vector<std::string> marketCategoryIDs = uniqueCaseInsensitiveStrings(categoryIDs);

    state.decisionTrace.push_back("market_search_refined=true");
    if (!marketCategoryIDs.empty())
        state.decisionTrace.push_back("market_category_ids=" + text::join(marketCategoryIDs, "|"));
    if (!input.marketVariantFilters.empty()) {
        state.decisionTrace.push_back("market_variant_filters=" + text::join(input.marketVariantFilters, "|"));
    }

    const int conditionMinimum = input.exactFilter.empty() ? 5 : 2;
    const auto lookup = [&](std::string searchTerm, std::string catalogSearchTerm, std::string title,
                            std::vector<std::string> filters, std::vector<std::string> trace, int minimum) {
        const auto pricingRequest = DraftBuilderMarketPricingCoordinator::Request::make(
            {.searchTerm = std::move(searchTerm),
             .catalogSearchTerm = std::move(catalogSearchTerm),
             .targetTitleSuggestion = std::move(title),
             .targetItemName = input.itemName,
             .targetIdentifier = input.detectedIdentifierValue,
             .targetIdentifierType = input.detectedIdentifierType,
             .modelConfidenceHint = input.confidence,
             .fallbackShippingIncludedPrice = input.fallbackPrice,
             .browseSearchConfiguration = {.additionalFilters = std::move(filters), .categoryIDs = marketCategoryIDs},
             .stopRequested = request.stopRequested,
             .initialDecisionTraceParts = std::move(trace),
             .minimumComparableCountForMarketPrice = minimum});
        return dependencies.resolveMarketPricing
                   ? dependencies.resolveMarketPricing(pricingRequest, request.pricingConfiguration, log)
                   : RefinementResponse{};
    };

    RefinementResponse current = lookup(input.searchTerm, input.catalogSearchTerm, input.title, refinedFilters,
                                        state.decisionTrace, conditionMinimum);
    std::vector<std::string> currentFilters = refinedFilters;
    const int refinedPricedCount = refinementPricedCount(current);
    std::string pool = input.exactFilter.empty() ? "category" : "condition_exact";

    if (!input.exactFilter.empty() && refinedPricedCount < 5 && !input.compatibleFilter.empty() &&
        !text::equalsCaseInsensitive(input.compatibleFilter, input.exactFilter)) {
        const std::vector<std::string> expansionVariantFilters = mergingBrowseFilters(input.marketVariantFilters,
                                                                                      {input.compatibleFilter});
        std::vector<std::string> expansionFilters = mergingBrowseFilters(runFilters, expansionVariantFilters);
        std::vector<std::string> trace = state.decisionTrace;
        trace.push_back("pricing_condition_compatible_filter=" + input.compatibleFilter);
        log.line("eBay Pricing Condition Expansion: " + input.compatibleFilter);
        RefinementResponse expansion = lookup(input.searchTerm, input.catalogSearchTerm, input.title, expansionFilters,
                                              std::move(trace), 2);
        if (refinementHasSnapshot(expansion) && refinementPricedCount(expansion) >= refinedPricedCount) {
            current = std::move(expansion);
            currentFilters = std::move(expansionFilters);
            pool = "condition_compatible";
        } else {
            current.ebayDecisionTraceParts.push_back("pricing_condition_compatible=rejected_weaker_snapshot");
        }
    }

    if (shouldRetrySimplifiedMarketPricing(input.initialPricing, current, input.preProjectionSearchTerm,
                                           input.searchTerm)) {
        std::vector<std::string> trace = state.decisionTrace;
        trace.push_back("pricing_simplified_query_retry=true");
        log.line("eBay Pricing Search Retry: refined query returned no priced comps; retrying the "
                 "concise identification query with final category and condition filters.");
        RefinementResponse retry = lookup(input.preProjectionSearchTerm, input.preProjectionCatalogSearchTerm,
                                          input.preProjectionTitle, currentFilters, std::move(trace), conditionMinimum);
        if (shouldAdoptRefinedMarketPricing(current, retry)) {
            current = std::move(retry);
            current.ebayDecisionTraceParts.push_back("pricing_simplified_query_retry=adopted");
            pool += "_simplified_query";
        } else {
            current.ebayDecisionTraceParts.push_back("pricing_simplified_query_retry=rejected_weaker_snapshot");
        }
    }

    const bool becamePart = input.isPart && !input.initialIsPart;
    bool filtersCovered = true;
    for (const std::string& filter : input.marketVariantFilters) {
        if (!refinementListHoldsIgnoringCase(input.initialBrowseConfiguration.additionalFilters, filter)) {
            filtersCovered = false;
        }
    }
    const InitialPricingCompatibility compatibility{.isVariantCompatible = !becamePart && filtersCovered,
                                                    .becamePartAfterInitialPricing = becamePart};

    if (shouldAdoptRefinedMarketPricing(input.initialPricing, current, compatibility)) {
        adoptRefinementMarketValues(state.market, current);
        state.decisionTrace = current.ebayDecisionTraceParts;
        const std::string adoptedEPID = text::trimmed(current.ebayResolvedEPID);
        if (!input.trustedEPID.empty() && text::equalsCaseInsensitive(input.trustedEPID, adoptedEPID)) {
            state.resolvedEPID = input.trustedEPID;
            state.epidLookupSource = current.ebayEPIDLookupSource;
        } else {
            state.resolvedEPID.clear();
            state.epidLookupSource.clear();
        }
        if (!input.exactFilter.empty() && refinementPricedCount(current) <= 1) pool = "fallback";
        state.decisionTrace.push_back("pricing_pool=" + pool);
        if (!compatibility.isVariantCompatible) {
            state.decisionTrace.push_back("market_search_refined=replaced_incompatible_initial");
            log.line("WARNING: Initial pricing did not use the required condition or product-variant "
                     "filter; discarded it in favor of the refined result.");
        }
        return;
    }
    if (!refinementHasSnapshot(current)) {
        state.decisionTrace.push_back("market_search_refined=failed_retained_initial");
        if (!compatibility.isVariantCompatible) {
            log.line("WARNING: Refined market search failed; retained initial pricing, which did not "
                     "use the required condition or product-variant filter.");
        }
        return;
    }
    state.decisionTrace.push_back("market_search_refined=rejected_weaker_snapshot");
    log.line("WARNING: Refined market search returned weaker pricing evidence; retained initial pricing.");
}

} // namespace quendral::DraftBuilderRowCoordinator
