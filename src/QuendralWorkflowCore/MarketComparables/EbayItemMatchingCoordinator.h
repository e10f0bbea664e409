#pragma once
// Picks, among the listings of a market lookup, the one listing that is most
// likely the item being sold. A listing carrying the item's barcode or
// identifier wins when it is the only one or clearly the best titled; without
// such a listing, titles alone decide, and only when the model itself was
// highly confident. Rather than guess it answers with an empty item id and
// the reason. Pure; never fails.

#include <set>
#include <string>
#include <vector>

#include "QuendralWorkflowCore/MarketComparables/EbayBrowseTransportModels.h"

namespace quendral::EbayItemMatchingCoordinator {

/// What identification said of the item.
struct Target {
    std::string targetTitleSuggestion{};
    std::string targetItemName{};
    /// UPC, GTIN, ISBN or similar, as read from the photos.
    std::string targetIdentifier{};
    /// The identifier's type as the model gave it ("UPC", "isbn-13", ...).
    std::string targetIdentifierType{};
    /// The model's own confidence text; only "high" lets titles alone decide.
    std::string modelConfidenceHint{};
};

/// A title road match needs this score with fewer than 4 target words…
inline constexpr double shortTargetTitleThreshold = 0.9;
/// …and this one with 4 or more.
inline constexpr double longTargetTitleThreshold = 0.84;
/// Lead of the best title over the next for a title road match.
inline constexpr double titleRoadMargin = 0.12;
/// Lead of the best titled identifier hit over the next one.
inline constexpr double identifierHitMargin = 0.08;

/// `listings` are ranked by title; `identifierSearchResults` (the listings of
/// the identifier or EPID lookup) are searched for the identifier instead of
/// `listings` when not empty.
EbayItemIDMatchResult bestMatchedItemID(const std::vector<EbayBrowseItemSummary>& listings,
                                        const std::vector<EbayBrowseItemSummary>& identifierSearchResults,
                                        const Target& target);

/// 0.78 × the share of target tokens the title holds, plus 0.28 when its
/// comparable text contains the preferred title's; at most 1.
double titleMatchScore(const std::string& candidateTitle, const std::string& preferredTitle,
                       const std::set<std::string>& targetTokens);

} // namespace quendral::EbayItemMatchingCoordinator
