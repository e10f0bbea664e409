#include "QuendralWorkflowCore/FastIdentification/FastIDProductSearchCoordinator.h"

#include <optional>
#include <set>
#include <utility>

#include "QuendralDomain/MarketData/EbayComparableSearchTermCoordinator.h"
#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"
#include "QuendralFoundation/Text.h"

namespace quendral::FastIDProductSearchCoordinator {
namespace {

std::string fastIDSearchCleaned(std::string_view text) { return text::collapsingWhitespace(text); }

std::string fastIDSearchTokenForm(std::string_view text) { return text::join(tokens(text), " "); }

bool fastIDSearchSaysSame(std::string_view a, std::string_view b)
{
    return fastIDSearchTokenForm(a) == fastIDSearchTokenForm(b);
}

struct FastIDSearchCandidate {
    std::string value;
    std::string source;
};

std::optional<Resolution> firstOptimizedAlternative(const std::string& itemName,
                                                    const std::vector<FastIDSearchCandidate>& candidates)
{
    const auto itemTokenList = tokens(itemName);
    const std::set<std::string> itemTokens(itemTokenList.begin(), itemTokenList.end());
    for (const auto& candidate : candidates) {
        if (candidate.value.empty() || isUnknownPlaceholder(candidate.value) ||
            fastIDSearchSaysSame(candidate.value, itemName)) {
            continue;
        }
        const auto candidateTokens = tokens(candidate.value);
        if (candidateTokens.size() < 2 || candidateTokens.size() > 16) {
            continue;
        }
        bool addsWord = false;
        for (const auto& token : candidateTokens) {
            if (!itemTokens.contains(token)) {
                addsWord = true;
                break;
            }
        }
        if (!addsWord) {
            continue;
        }
        return Resolution{.searchTerm = EbayComparableSearchTermCoordinator::normalizedQuery(candidate.value, itemName,
                                                                                             candidate.value),
                          .source = candidate.source};
    }
    return std::nullopt;
}

} // namespace

std::vector<std::string> tokens(std::string_view text)
{
    std::vector<std::string> pieces;
    std::u32string current;
    for (const char32_t codePoint : text::codePoints(text::lowercased(text))) {
        if (text::isAlphanumeric(codePoint)) {
            current.push_back(codePoint);
        } else if (!current.empty()) {
            pieces.push_back(text::fromCodePoints(current));
            current.clear();
        }
    }
    if (!current.empty()) {
        pieces.push_back(text::fromCodePoints(current));
    }
    return pieces;
}

bool isUnknownPlaceholder(std::string_view text)
{
    const auto form = fastIDSearchTokenForm(text);
    return form.empty() || form == "unknown" || form == "unknown item" || form == "unidentified item";
}

Resolution resolve(const ItemRunSuggestions& suggestions)
{
    const auto item = fastIDSearchCleaned(suggestions.itemName);
    const auto catalog = fastIDSearchCleaned(suggestions.ebayCatalogSearchTerm);
    const auto title = fastIDSearchCleaned(suggestions.ebayTitleSuggestion);
    const auto normalized = [&](std::string_view query) {
        return EbayComparableSearchTermCoordinator::normalizedQuery(query, item, catalog);
    };

    const auto model = normalized(suggestions.ebaySearchTerm);
    if (!model.empty() && !isUnknownPlaceholder(model)) {
        if (fastIDSearchSaysSame(model, item)) {
            if (auto alternative = firstOptimizedAlternative(
                    item, {{catalog, "catalog_search_optimization"}, {title, "title_optimization"}})) {
                return *alternative;
            }
        }
        return {.searchTerm = model, .source = "model_search"};
    }
    if (!catalog.empty() && !isUnknownPlaceholder(catalog)) {
        return {.searchTerm = normalized(catalog), .source = "catalog_search_fallback"};
    }
    if (!title.empty() && !isUnknownPlaceholder(title)) {
        return {.searchTerm = normalized(title), .source = "title_fallback"};
    }
    return {.searchTerm = normalized(item), .source = "item_name_fallback"};
}

} // namespace quendral::FastIDProductSearchCoordinator
