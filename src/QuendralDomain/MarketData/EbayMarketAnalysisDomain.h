#pragma once
// What the vision model's identification of an item becomes once parsed, and
// what a market lookup found for it: prices, comparables, the categories the
// comparables sit in and the catalog product's aspects.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralFoundation/Date.h"

namespace quendral {

/// One analysed comparable listing, as shown to the seller and stored with a
/// row's result (and so inside saved and published drafts).
struct EbayPricingCompSnapshot {
    std::string itemID{};        ///< trimmed; never empty
    std::string title{};         ///< "(Untitled listing)" when eBay gave none
    std::string analyzedPrice{}; ///< two decimals and a point, "0.00" when the number was not finite
    std::string source{};        ///< "epid", "keyword" or "unknown"
    std::string pricingBasis{};  ///< "known_total" or "calculated_shipping"

    friend bool operator==(const EbayPricingCompSnapshot&, const EbayPricingCompSnapshot&) = default;
};

/// Every key is required and must be text.
void to_json(nlohmann::json& json, const EbayPricingCompSnapshot& value);
void from_json(const nlohmann::json& json, EbayPricingCompSnapshot& value);

// ---------------------------------------------------------------------------
// Parsed identification answers (never stored as such; their values reach
// files through the row result)

/// The standard identification of one item. Every text is trimmed; an empty
/// text means the model gave nothing usable.
struct ItemRunSuggestions {
    /// "Unknown item" when the answer named nothing.
    std::string itemName{};
    std::string ebaySearchTerm{};
    std::string ebayCatalogSearchTerm{};
    std::string ebayTitleSuggestion{};
    /// The model's own price including shipping, as a number text.
    std::string fallbackShippingIncludedPrice{};
    /// "ISBN", "UPC", "GTIN" or empty.
    std::string identifierType{};
    /// Digits (and X as an ISBN-10 check character) with a valid check digit.
    std::string identifierValue{};
    /// The UPC, EAN or GTIN digits the identifier resolves to.
    std::string upc{};
    /// "new", "used", "graded", "ungraded" or "unknown".
    std::string pricingCondition{};
    /// "complete", "incomplete", "sealed", "parts", "standard" or "unknown".
    std::string productVariant{};
    std::string visibleMeasurement{};
    /// "high", "medium", "low" or empty.
    std::string measurementConfidence{};
    std::string confidence{};
    std::string notes{};
};

/// The quicker Fast ID identification with a rough price range.
struct FastItemIdentificationSuggestions {
    std::string itemName{};
    std::string estimatedPriceLow{};
    std::string estimatedPriceHigh{};
    std::string confidence{};
    std::string notes{};
};

struct FastItemIdentificationAnalysis {
    FastItemIdentificationSuggestions suggestions{};
    /// The answer exactly as received.
    std::string rawResponseText{};
};

/// The answer of the combined identification-and-fields call of a run whose
/// preset fixes the category.
struct PresetCategoryVisionAnalysis {
    ItemRunSuggestions suggestions{};
    /// Only fields that were asked for, keyed as the category spells them.
    std::map<std::string, std::string> fieldValuesByFieldName{};
    std::string rawResponseText{};
};

/// The refined listing text; each part trimmed, empty when the answer gave none.
struct EbayListingTextRefinement {
    std::string title{};
    std::string searchTerm{};
    std::string catalogSearchTerm{};
    std::string description{};

    friend bool operator==(const EbayListingTextRefinement&, const EbayListingTextRefinement&) = default;
};

// ---------------------------------------------------------------------------
// Market lookup

/// How many of a lookup's distinct listings sit in one category.
struct EbayCategoryEvidence {
    /// Trimmed, never empty.
    std::string categoryID{};
    int epidListings = 0;
    int keywordListings = 0;
    /// 2.0 per product-search listing plus 1.0 per keyword listing.
    double weightedScore = 0.0;

    friend bool operator==(const EbayCategoryEvidence&, const EbayCategoryEvidence&) = default;
};

/// The item aspects of an eBay catalog product (EPID).
struct EbayCatalogFieldResolution {
    std::string resolvedEPID{};
    std::map<std::string, std::string> fieldValuesByFieldName{};
    /// "catalog_product_epid" or "catalog_search_query".
    std::string source{};

    friend bool operator==(const EbayCatalogFieldResolution&, const EbayCatalogFieldResolution&) = default;
};

/// The result of one market lookup for an identified item. Prices are texts
/// with two decimals and a point, in the comparables' dominant currency;
/// "0.00" when they cannot be computed.
struct EbayBrowseMarketSnapshot {
    /// The keyword query when a keyword search ran, else the product search's.
    std::string query{};
    /// True exactly when `resolvedEPID` is not empty.
    bool epidSearchExecuted = false;
    bool keywordSearchExecuted = false;
    int epidReturnedListingCount = 0;
    int keywordReturnedListingCount = 0;
    int epidKnownShippingListingCount = 0;
    int keywordKnownShippingListingCount = 0;
    /// Distinct eligible listings over both searches.
    int totalListingCount = 0;
    /// Comparables left after pricing, currency and outlier filtering.
    int analyzedListingCount = 0;
    std::string pricingRangeLow{};
    std::string pricingRangeHigh{};
    std::string medianPrice{};        ///< 50th percentile
    std::string suggestedListPrice{}; ///< 60th percentile
    std::string quickSalePrice{};     ///< 30th percentile
    std::string premiumPrice{};       ///< 85th percentile
    std::string suggestedPriceLow{};  ///< equals `quickSalePrice`
    std::string suggestedPriceHigh{}; ///< equals `premiumPrice`
    /// A whole percentage and "%" ("40%"); "-" when nothing was analysed.
    std::string freeShippingRate{};
    /// "Unknown" when nothing was analysed.
    std::string dominantCondition{};
    std::string matchedItemID{};
    std::string itemIDMatchConfidence{};
    std::string itemIDMatchNote{};
    std::string resolvedEPID{};
    /// "identifier_catalog_search", "identifier_browse", "catalog_search_term",
    /// "catalog_search_browse" or empty.
    std::string epidLookupSource{};
    int epidListingCount = 0;         ///< equals `epidKnownShippingListingCount`
    int keywordListingCount = 0;      ///< equals `keywordKnownShippingListingCount`
    int mergedUniqueListingCount = 0; ///< equals `totalListingCount`
    std::vector<EbayPricingCompSnapshot> pricingCompListings{};
    /// Strongest first.
    std::vector<EbayCategoryEvidence> categoryEvidence{};
    std::map<std::string, std::string> catalogFieldValuesByFieldName{};
    /// "identifier_catalog_search", "catalog_search_term" or empty: which
    /// catalog search gave the field values.
    std::string catalogFieldValuesSource{};

    /// The stand-in where a stage needs a snapshot without a market lookup:
    /// no search ran, every count 0, every text but the query empty, no lists.
    static EbayBrowseMarketSnapshot empty(std::string query);
};

/// What a row keeps of its market pricing: the block a pricing answer carries
/// and a row result stores, under the same names in both. The query a lookup
/// used is not part of it, since the answer and the result name it apart.
///
/// The six prices default to "0.00", the form of "no price". A producer whose
/// answers have always left them blank sets them to "" itself; a row result
/// brings either form to "0.00" when it is made.
struct MarketPricing {
    std::optional<int> ebayListingCount{};
    std::optional<int> ebayAnalyzedListingCount{};
    std::string ebaySuggestedPriceLow = "0.00";
    std::string ebaySuggestedPriceHigh = "0.00";
    std::string ebayMedianPrice = "0.00";
    std::string ebaySuggestedListPrice = "0.00";
    std::string ebayQuickSalePrice = "0.00";
    std::string ebayPremiumPrice = "0.00";
    /// As the market lookup wrote it ("40%", "-").
    std::string ebayFreeShippingRate{};
    std::string ebayDominantCondition{};
    std::string ebayMatchedItemID{};
    std::string ebayItemIDMatchConfidence{};
    std::string ebayItemIDMatchNote{};
    /// Empty when the lookup succeeded.
    std::string ebayMarketLookupError{};
    std::string ebayResolvedEPID{};
    std::string ebayEPIDLookupSource{};
    std::optional<bool> ebayEPIDSearchExecuted{};
    std::optional<bool> ebayKeywordSearchExecuted{};
    std::optional<int> ebayEPIDReturnedListingCount{};
    std::optional<int> ebayKeywordReturnedListingCount{};
    std::optional<int> ebayEPIDListingCount{};
    std::optional<int> ebayKeywordListingCount{};
    std::optional<int> ebayMergedUniqueListingCount{};
    std::string ebayPricingRangeLow{};  ///< as the market lookup gave it
    std::string ebayPricingRangeHigh{}; ///< as the market lookup gave it
    std::vector<EbayPricingCompSnapshot> ebayPricingCompListings{};
    std::optional<Date> ebayMarketLastCheckedAt{};
    /// At most six "category id:score" entries joined with " | ".
    std::string ebayCategoryEvidenceSummary{};

    MarketPricing& marketPricing() { return *this; }
    const MarketPricing& marketPricing() const { return *this; }

    friend bool operator==(const MarketPricing&, const MarketPricing&) = default;
};

} // namespace quendral
