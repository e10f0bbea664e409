#pragma once
// The quality gate for model-written listing text: a proposed title, search
// term, catalog search term or description replaces the draft's own only when
// it still names the same item, is not sparse or generic, fits the title limit
// and, for a description, states facts with the required ending.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"

namespace quendral::EbayListingTextQualityCoordinator {

struct Resolution {
    std::string title{};
    std::string searchTerm{};
    std::string catalogSearchTerm{};
    std::string description{};
    bool acceptedTitle = false;
    bool acceptedSearchTerm = false;
    bool acceptedCatalogSearchTerm = false;
    bool acceptedDescription = false;
    /// One sentence per rejected text, in the order title, search term,
    /// catalog search term, description.
    std::vector<std::string> rejectionReasons{};

    friend bool operator==(const Resolution&, const Resolution&) = default;
};

struct Request {
    /// The listing text the model proposes.
    EbayListingTextRefinement proposed{};
    std::string itemName{};
    std::string currentTitle{};
    std::string currentSearchTerm{};
    std::string currentCatalogSearchTerm{};
    std::string currentDescription{};
    /// The Draft Builder uses eBay's 80.
    int titleCharacterLimit = 80;
};

/// Takes each proposed text that passes its test; otherwise keeps the current
/// one (cleaned) and says why.
Resolution resolve(const Request& request);

/// Every run of white space (line breaks included) becomes one blank; trimmed.
std::string clean(std::string_view text);

/// The title cleaned, without a trailing yes/no answer fragment (" - Yes")
/// unless the identity source itself ends with that word or too little of the
/// title would be left.
std::string sanitizedTitle(std::string_view title, std::string_view identitySource);

/// Why a description cannot be used, or none: "it was empty", "it did not use
/// the required condition ending", or "it narrated photo evidence instead of
/// stating seller-supported facts directly".
std::optional<std::string> descriptionRejectionReason(std::string_view description);

} // namespace quendral::EbayListingTextQualityCoordinator
