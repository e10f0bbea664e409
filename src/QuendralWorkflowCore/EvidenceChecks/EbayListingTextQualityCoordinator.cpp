#include "QuendralWorkflowCore/EvidenceChecks/EbayListingTextQualityCoordinator.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <set>

#include "QuendralDomain/MarketData/EbayComparableSearchTermCoordinator.h"
#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"

namespace quendral::EbayListingTextQualityCoordinator {

namespace {

constexpr std::string_view requiredConditionEnding = "See pictures for exact condition.";

constexpr std::array<std::string_view, 4> listingTextAbsenceMarkers = {"unknown", "n/a", "none", "not applicable"};

/// Source tokens below this count must all survive; from it on, 70 % of them.
constexpr std::size_t smallIdentitySize = 9;
constexpr std::size_t minimumRetainedTokens = 2;
constexpr std::size_t minimumMeaningfulTokens = 2;

bool isNonIdentityToken(const std::string& token)
{
    static const std::set<std::string, std::less<>> words = {
        "a",   "an", "and",       "at",          "by",         "for",  "from", "in",       "of",       "on",   "or",
        "the", "to", "authentic", "collectible", "collection", "item", "new",  "original", "preowned", "used", "with",
    };
    return words.contains(token);
}

std::vector<std::string> tokens(std::string_view input)
{
    std::vector<std::string> pieces;
    std::u32string piece;
    for (char32_t c : text::codePoints(text::lowercased(input))) {
        if (text::isAlphanumeric(c)) {
            piece.push_back(c);
        } else if (!piece.empty()) {
            pieces.push_back(text::fromCodePoints(piece));
            piece.clear();
        }
    }
    if (!piece.empty()) pieces.push_back(text::fromCodePoints(piece));
    return pieces;
}

std::vector<std::string> meaningfulTokens(std::string_view input)
{
    std::vector<std::string> meaningful;
    for (std::string& token : tokens(input)) {
        if (text::graphemeCount(token) >= 2 && !isNonIdentityToken(token)) meaningful.push_back(std::move(token));
    }
    return meaningful;
}

bool hasNumericCharacter(std::string_view token)
{
    const std::u32string points = text::codePoints(token);
    return std::any_of(points.begin(), points.end(), [](char32_t c) { return text::isNumber(c); });
}

std::string firstNonemptyCleaned(std::initializer_list<std::string_view> values)
{
    for (std::string_view value : values) {
        if (std::string cleaned = clean(value); !cleaned.empty()) return cleaned;
    }
    return {};
}

bool containsAbsenceMarker(std::string_view input)
{
    const std::string lowered = text::lowercased(clean(input));
    return std::find(listingTextAbsenceMarkers.begin(), listingTextAbsenceMarkers.end(), lowered) !=
           listingTextAbsenceMarkers.end();
}

bool hasBalancedDelimiters(std::string_view input)
{
    const auto count = [&](char c) { return std::count(input.begin(), input.end(), c); };
    return count('(') == count(')') && count('[') == count(']') && count('{') == count('}') && count('"') % 2 == 0;
}

/// The candidate keeps every number-bearing word of the source and all (or,
/// for long sources, most) of its meaningful words.
bool retainsIdentity(std::string_view candidate, std::string_view source)
{
    const std::vector<std::string> meaningfulList = meaningfulTokens(source);
    const std::set<std::string> meaningful(meaningfulList.begin(), meaningfulList.end());
    if (meaningful.empty()) return true;

    const std::vector<std::string> candidateList = tokens(candidate);
    const std::set<std::string> candidateTokens(candidateList.begin(), candidateList.end());
    for (const std::string& token : tokens(source)) {
        if (hasNumericCharacter(token) && !candidateTokens.contains(token)) return false;
    }
    const auto found = static_cast<std::size_t>(
        std::count_if(meaningful.begin(), meaningful.end(),
                      [&](const std::string& token) { return candidateTokens.contains(token); }));
    if (meaningful.size() < smallIdentitySize) return found == meaningful.size();
    const std::size_t seventyPercent = (meaningful.size() * 7 + 9) / 10;
    return found >= std::max(minimumRetainedTokens, seventyPercent);
}

bool isAcceptableTitle(std::string_view title, std::string_view source, int characterLimit)
{
    const std::string cleaned = clean(title);
    if (cleaned.empty()) return false;
    if (characterLimit < 0 || text::graphemeCount(cleaned) > static_cast<std::size_t>(characterLimit)) return false;
    if (meaningfulTokens(cleaned).size() < minimumMeaningfulTokens) return false;
    if (containsAbsenceMarker(cleaned) || !hasBalancedDelimiters(cleaned)) return false;
    return retainsIdentity(cleaned, source);
}

bool isAcceptableSearchText(std::string_view input, std::string_view source, bool allowExactIdentifier)
{
    const std::string cleaned = clean(input);
    if (cleaned.empty() || containsAbsenceMarker(cleaned)) return false;
    if (allowExactIdentifier) {
        // A part number or similar code stands for the item by itself.
        const std::vector<std::string> words = tokens(cleaned);
        if (words.size() == 1 && hasNumericCharacter(words.front())) return true;
    }
    if (meaningfulTokens(cleaned).size() < minimumMeaningfulTokens) return false;
    return retainsIdentity(cleaned, source);
}

} // namespace

std::string clean(std::string_view text) { return text::collapsingWhitespace(text); }

std::string sanitizedTitle(std::string_view title, std::string_view identitySource)
{
    static const Regex trailingAnswerFragment(R"re((?i)[\s,;|:/-]+(?:yes|no)[.!?]*$)re");
    const std::string cleaned = clean(title);
    const auto fragment = trailingAnswerFragment.firstMatch(cleaned);
    if (!fragment) return cleaned;

    // An item whose own name ends in "yes" or "no" keeps it.
    const std::vector<std::string> sourceTokens = tokens(identitySource);
    const std::vector<std::string> fragmentTokens = tokens(fragment->text);
    if (!sourceTokens.empty() && !fragmentTokens.empty() && sourceTokens.back() == fragmentTokens.back()) {
        return cleaned;
    }
    std::string cut = clean(std::string_view(cleaned).substr(0, fragment->range.location));
    return meaningfulTokens(cut).size() > 2 ? cut : cleaned;
}

std::optional<std::string> descriptionRejectionReason(std::string_view description)
{
    const std::string cleaned = clean(description);
    if (cleaned.empty()) return "it was empty";
    if (!text::endsWith(cleaned, requiredConditionEnding)) return "it did not use the required condition ending";

    static const Regex photoNarration(
        "(?i)\\b(visible|visibly|shown|pictured|photographed|photo|photos|image|images|appears|seems)\\b|looks\\s+to\\s+be");
    const std::string_view body = std::string_view(cleaned).substr(0, cleaned.size() - requiredConditionEnding.size());
    if (photoNarration.matches(body)) {
        return "it narrated photo evidence instead of stating seller-supported facts directly";
    }
    return std::nullopt;
}

Resolution resolve(const Request& request)
{
    using EbayComparableSearchTermCoordinator::normalizedQuery;
    Resolution resolution;

    const std::string proposedTitle = sanitizedTitle(request.proposed.title, request.itemName);
    const std::string fallbackTitle = sanitizedTitle(request.currentTitle, request.itemName);
    const std::string titleSource = firstNonemptyCleaned({request.itemName, fallbackTitle, request.currentSearchTerm});
    resolution.acceptedTitle = isAcceptableTitle(proposedTitle, titleSource, request.titleCharacterLimit);
    resolution.title = resolution.acceptedTitle ? proposedTitle : fallbackTitle;
    if (!resolution.acceptedTitle) {
        resolution.rejectionReasons.emplace_back(
            "title rejected because it lost identity, was too sparse, or exceeded the character limit");
    }

    const std::string currentSearchTerm = normalizedQuery(request.currentSearchTerm, request.itemName,
                                                          request.currentCatalogSearchTerm);
    const std::string proposedSearchTerm = normalizedQuery(request.proposed.searchTerm, request.itemName,
                                                           request.proposed.catalogSearchTerm);
    const std::string searchSource = firstNonemptyCleaned({currentSearchTerm, request.currentTitle, request.itemName});
    resolution.acceptedSearchTerm = isAcceptableSearchText(proposedSearchTerm, searchSource,
                                                           /*allowExactIdentifier=*/false);
    resolution.searchTerm = resolution.acceptedSearchTerm ? proposedSearchTerm : currentSearchTerm;
    if (!resolution.acceptedSearchTerm) {
        resolution.rejectionReasons.emplace_back(
            "search term rejected because it was generic or lost identifying details");
    }

    const std::string catalogSource = firstNonemptyCleaned(
        {request.currentCatalogSearchTerm, request.currentSearchTerm, request.currentTitle, request.itemName});
    resolution.acceptedCatalogSearchTerm = isAcceptableSearchText(request.proposed.catalogSearchTerm, catalogSource,
                                                                  /*allowExactIdentifier=*/true);
    resolution.catalogSearchTerm = clean(resolution.acceptedCatalogSearchTerm ? request.proposed.catalogSearchTerm
                                                                              : request.currentCatalogSearchTerm);
    if (!resolution.acceptedCatalogSearchTerm) {
        resolution.rejectionReasons.emplace_back(
            "catalog search term rejected because it was generic or lost identifying details");
    }

    const std::string proposedDescription = clean(request.proposed.description);
    const std::optional<std::string> descriptionReason = descriptionRejectionReason(proposedDescription);
    resolution.acceptedDescription = !descriptionReason.has_value();
    resolution.description = resolution.acceptedDescription ? proposedDescription : clean(request.currentDescription);
    if (descriptionReason) {
        resolution.rejectionReasons.push_back("listing description rejected because " + *descriptionReason);
    }
    return resolution;
}

} // namespace quendral::EbayListingTextQualityCoordinator
