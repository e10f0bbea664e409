#include "QuendralWorkflowCore/MarketComparables/EbayItemMatchingCoordinator.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "QuendralDomain/Drafts/ModelConfidence.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategoryCandidateCoordinator.h"
#include "QuendralWorkflowCore/LLMAnswers/LLMResponseParsingCoordinator.h"

namespace quendral::EbayItemMatchingCoordinator {
namespace {

namespace Candidates = EbayCategoryCandidateCoordinator;
namespace Parsing = LLMResponseParsingCoordinator;

/// A listing with a trimmed item id and title, or nothing when either is blank.
struct UsableMatchListing {
    std::string itemID;
    std::string title;
    const EbayBrowseItemSummary* summary = nullptr;
};

std::optional<UsableMatchListing> usableMatchListing(const EbayBrowseItemSummary& summary)
{
    if (!summary.itemId || !summary.title) return std::nullopt;
    std::string itemID = text::trimmed(*summary.itemId);
    std::string title = text::trimmed(*summary.title);
    if (itemID.empty() || title.empty()) return std::nullopt;
    return UsableMatchListing{std::move(itemID), std::move(title), &summary};
}

bool listingCarriesBarcode(const EbayBrowseItemSummary& summary, const std::string& targetBarcode)
{
    for (const auto& gtin : summary.gtinValues) {
        const std::string normalized = Parsing::normalizedUPC(gtin);
        if (!normalized.empty() && normalized == targetBarcode) return true;
    }
    return false;
}

EbayItemIDMatchResult titleRoadMatch(const std::vector<EbayBrowseItemSummary>& listings, const Target& target,
                                     const std::string& preferredTitle, const std::set<std::string>& targetTokens)
{
    // Only an answer that names high runs the lookup; unknown is told as
    // unknown, not as low, so the note says the model gave no level.
    const ModelConfidence confidence = modelConfidence(target.modelConfidenceHint);
    if (confidence != ModelConfidence::high) {
        return {"", confidence == ModelConfidence::medium ? "Medium" : "Low",
                "Skipped item ID lookup: model confidence is " + std::string(modelConfidenceWord(confidence)) + "."};
    }
    if (targetTokens.empty()) return {"", "Low", "Skipped item ID lookup: insufficient target text."};

    std::vector<std::pair<std::string, double>> scored;
    for (const auto& summary : listings) {
        if (auto usable = usableMatchListing(summary)) {
            scored.emplace_back(usable->itemID, titleMatchScore(usable->title, preferredTitle, targetTokens));
        }
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) {
        if (a.second != b.second) return a.second > b.second;
        return a.first < b.first;
    });
    if (scored.empty()) return {"", "Low", "No item ID found."};
    const double best = scored[0].second;
    const double second = scored.size() > 1 ? scored[1].second : 0.0;
    const double threshold = targetTokens.size() >= 4 ? longTargetTitleThreshold : shortTargetTitleThreshold;
    if (best >= threshold && best - second >= titleRoadMargin)
        return {scored[0].first, "High", "High-confidence match."};
    return {"", "Low", "No high-confidence item ID match."};
}

} // namespace

double titleMatchScore(const std::string& candidateTitle, const std::string& preferredTitle,
                       const std::set<std::string>& targetTokens)
{
    if (targetTokens.empty()) return 0.0;
    const auto listingTokens = Candidates::normalizedTokens(candidateTitle);
    if (listingTokens.empty()) return 0.0;
    std::size_t shared = 0;
    for (const auto& token : targetTokens) shared += listingTokens.count(token);
    const double overlap = static_cast<double>(shared) / static_cast<double>(targetTokens.size());
    const std::string preferred = Candidates::normalizedComparableString(preferredTitle);
    const bool containsPreferred = !preferred.empty() &&
                                   text::contains(Candidates::normalizedComparableString(candidateTitle), preferred);
    return std::min(1.0, (containsPreferred ? 0.28 : 0.0) + 0.78 * overlap);
}

EbayItemIDMatchResult bestMatchedItemID(const std::vector<EbayBrowseItemSummary>& listings,
                                        const std::vector<EbayBrowseItemSummary>& identifierSearchResults,
                                        const Target& target)
{
    std::vector<std::string> targetParts;
    for (const auto& part : {target.targetTitleSuggestion, target.targetItemName}) {
        if (std::string trimmed = text::trimmed(part); !trimmed.empty()) targetParts.push_back(std::move(trimmed));
    }
    const auto targetTokens = Candidates::normalizedTokens(text::join(targetParts, " "));
    const std::string preferredTitle = text::trimmed(target.targetTitleSuggestion);
    const std::string identifier = text::trimmed(target.targetIdentifier);

    if (!identifier.empty()) {
        std::string label = Parsing::normalizedIdentifierType(target.targetIdentifierType);
        if (label.empty()) label = "identifier";
        const bool isBarcode = label == "UPC" || label == "GTIN";
        const std::string targetBarcode = Parsing::normalizedUPC(identifier);
        const std::string comparableIdentifier = Candidates::normalizedComparableString(identifier);
        const auto& pool = identifierSearchResults.empty() ? listings : identifierSearchResults;

        std::vector<EbayIdentifierMatchCandidate> candidates;
        for (const auto& summary : pool) {
            const auto usable = usableMatchListing(summary);
            if (!usable) continue;
            bool hit = false;
            if (isBarcode && !targetBarcode.empty()) {
                hit = listingCarriesBarcode(summary, targetBarcode);
            } else {
                hit = !comparableIdentifier.empty() &&
                      text::contains(Candidates::normalizedComparableString(usable->title), comparableIdentifier);
            }
            candidates.push_back({usable->itemID, titleMatchScore(usable->title, preferredTitle, targetTokens), hit});
        }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const EbayIdentifierMatchCandidate& a, const EbayIdentifierMatchCandidate& b) {
                             if (a.hasIdentifierHit != b.hasIdentifierHit) return a.hasIdentifierHit;
                             if (a.titleScore != b.titleScore) return a.titleScore > b.titleScore;
                             return a.itemID < b.itemID;
                         });
        std::vector<EbayIdentifierMatchCandidate> hits;
        for (const auto& candidate : candidates) {
            if (candidate.hasIdentifierHit) hits.push_back(candidate);
        }
        if (hits.size() == 1) return {hits[0].itemID, "High", "High-confidence match via " + label + "."};
        if (hits.size() >= 2) {
            if (hits[0].titleScore - hits[1].titleScore >= identifierHitMargin) {
                return {hits[0].itemID, "High", "High-confidence match via " + label + " (best title fit)."};
            }
            return {"", "Low", "Multiple listings share this identifier; no unique high-confidence item ID."};
        }
    }
    return titleRoadMatch(listings, target, preferredTitle, targetTokens);
}

} // namespace quendral::EbayItemMatchingCoordinator
