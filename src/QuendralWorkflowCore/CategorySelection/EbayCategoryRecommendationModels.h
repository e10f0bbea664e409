#pragma once
// eBay's own category advice as it travels through the category stage of a
// run: one Taxonomy suggestion, the Inventory Mapping answer, and the category
// the stage settles on with why. In memory only; no JSON form.

#include <map>
#include <string>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"

namespace quendral {

/// One Taxonomy category suggestion.
struct EbayTaxonomyCategoryRecommendation {
    /// Trimmed; never empty when the suggestion client made it.
    std::string categoryID{};
    /// Root first, levels joined with " \ ".
    std::string categoryPath{};
    /// 1-based position in eBay's answer; skipped suggestions leave gaps.
    int rank = 0;

    friend bool operator==(const EbayTaxonomyCategoryRecommendation&,
                           const EbayTaxonomyCategoryRecommendation&) = default;
};

/// The Inventory Mapping service's category for an item.
struct EbayInventoryMappingRecommendation {
    /// Trimmed; never empty when the mapping client made it.
    std::string categoryID{};
    /// Root first, levels joined with a bare backslash ("Clothing\Tops\T-Shirts"); may be empty.
    std::string categoryPath{};
    /// eBay's reference of the listing preview; may be empty.
    std::string mappingReferenceID{};
    std::string productID{};
    std::map<std::string, std::string> aspectValuesByName{};

    friend bool operator==(const EbayInventoryMappingRecommendation&,
                           const EbayInventoryMappingRecommendation&) = default;
};

/// The category the category stage took from eBay's advice, and why.
struct EbayCategoryRecommendationResolution {
    EbayCategoryOption category{};
    /// "High", for example.
    std::string confidence{};
    /// One sentence for the run log.
    std::string note{};
    /// Empty unless the choice came from the Inventory Mapping.
    std::string mappingReferenceID{};
    /// Snake-case tag of the deciding evidence ("ebay_mapping_taxonomy_agreement").
    std::string source{};

    friend bool operator==(const EbayCategoryRecommendationResolution&,
                           const EbayCategoryRecommendationResolution&) = default;
};

} // namespace quendral
