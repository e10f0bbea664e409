#include "QuendralWorkflowCore/FastIdentification/FastIDPricingRefinementCoordinator.h"

#include <cmath>

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/MarketComparables/EbayPricingConditionCoordinator.h"

namespace quendral::FastIDPricingRefinementCoordinator {
namespace {

bool refinementHasConditionFilter(const std::vector<std::string>& additionalFilters)
{
    for (const auto& entry : additionalFilters) {
        if (entry.empty()) {
            continue;
        }
        // The first piece of a split at ":" that leaves empty pieces out.
        const auto start = entry.find_first_not_of(':');
        if (start == std::string::npos) {
            continue;
        }
        const auto end = entry.find(':', start);
        const auto key = entry.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (text::lowercased(text::trimmed(key)) == "conditionids") {
            return true;
        }
    }
    return false;
}

std::string refinementNormalizedVariant(std::string_view variant)
{
    const auto value = text::lowercased(text::trimmed(variant));
    if (value == "sealed" || value == "complete" || value == "incomplete" || value == "parts") {
        return value;
    }
    return {};
}

std::vector<std::string> refinementWords(std::string_view textValue)
{
    std::vector<std::string> words;
    std::u32string current;
    for (const char32_t codePoint : text::codePoints(text::lowercased(textValue))) {
        if (text::isLetter(codePoint) || text::isNumber(codePoint)) {
            current.push_back(codePoint);
        } else if (!current.empty()) {
            words.push_back(text::fromCodePoints(current));
            current.clear();
        }
    }
    if (!current.empty()) {
        words.push_back(text::fromCodePoints(current));
    }
    return words;
}

} // namespace

std::string dominantCategoryID(const std::vector<EbayCategoryEvidence>& evidence)
{
    if (evidence.empty()) {
        return {};
    }
    const double first = evidence[0].weightedScore;
    if (std::isnan(first) || !(first >= 2.0)) {
        return {};
    }
    if (evidence.size() >= 2) {
        const double second = evidence[1].weightedScore;
        if (std::isnan(second) || second * 1.5 > first) {
            return {};
        }
    }
    return text::trimmed(evidence[0].categoryID);
}

std::string searchTermAppendingVariant(std::string_view term, std::string_view variant)
{
    const auto trimmedTerm = text::trimmed(term);
    if (variant.empty()) {
        return trimmedTerm;
    }
    for (const auto& word : refinementWords(trimmedTerm)) {
        if (word == variant) {
            return trimmedTerm;
        }
    }
    if (trimmedTerm.empty()) {
        return std::string(variant);
    }
    return trimmedTerm + " " + std::string(variant);
}

Response resolve(const Request& request)
{
    Response response;
    response.catalogSearchTerm = request.catalogSearchTerm;
    response.browseSearchConfiguration = request.browseSearchConfiguration;

    if (!refinementHasConditionFilter(request.browseSearchConfiguration.additionalFilters)) {
        const auto filter =
            EbayPricingConditionCoordinator::resolve(request.pricingCondition, request.productVariant, {}).exactFilter;
        if (!filter.empty()) {
            response.browseSearchConfiguration.additionalFilters.push_back(filter);
        }
        response.appliedConditionFilter = filter;
    }

    if (request.browseSearchConfiguration.categoryIDs.empty()) {
        response.categoryID = request.marketSnapshot ? dominantCategoryID(request.marketSnapshot->categoryEvidence)
                                                     : std::string{};
        if (!response.categoryID.empty()) {
            response.browseSearchConfiguration.categoryIDs.push_back(response.categoryID);
        }
    }

    response.appliedVariant = refinementNormalizedVariant(request.productVariant);
    response.searchTerm = searchTermAppendingVariant(request.searchTerm, response.appliedVariant);
    response.shouldRefine = response.searchTerm != request.searchTerm ||
                            !(response.browseSearchConfiguration == request.browseSearchConfiguration);
    response.requiresCompatiblePricing = !response.appliedConditionFilter.empty() || !response.appliedVariant.empty();
    return response;
}

bool shouldAdoptRefinedPricing(std::optional<int> initialAnalyzedCount, std::optional<int> refinedAnalyzedCount,
                               bool refinedSnapshotAvailable, bool requiresCompatiblePricing)
{
    if (!refinedSnapshotAvailable) {
        return false;
    }
    if (requiresCompatiblePricing) {
        return true;
    }
    if (!initialAnalyzedCount || *initialAnalyzedCount < 1) {
        return true;
    }
    if (!refinedAnalyzedCount || *refinedAnalyzedCount == 0) {
        return false;
    }
    return true;
}

bool hasCredibleMarketRange(std::optional<int> analyzedListingCount)
{
    return analyzedListingCount && *analyzedListingCount >= minimumCredibleCompCount;
}

} // namespace quendral::FastIDPricingRefinementCoordinator
