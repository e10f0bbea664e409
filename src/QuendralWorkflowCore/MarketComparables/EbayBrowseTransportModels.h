#pragma once
// Records of eBay's Browse and Catalog answers, and the records the market
// comparables pass between their steps: the listings of one search, a listing
// priced for comparison, and the answer of the listing match. Only the Browse
// answer is decoded from JSON; the Catalog product summaries are built from
// generic JSON by EbayListingMetadataCoordinator.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace quendral {

/// The answer of the Browse item-summary search. Unknown keys are ignored;
/// the price and shipping fields are strict (a wrong type fails the whole
/// answer), the identifiers and texts are read leniently.
struct EbayBrowseSearchResponse {
    /// One listing of the search.
    struct EbayBrowseItemSummary {
        /// An amount as eBay sends it; both keys required, both JSON strings.
        /// Its members have no default initialisers: clang 14 takes a class
        /// nested in a class still being defined, that has them, for one it
        /// cannot default-construct, and the JSON reader then refuses it.
        struct EbayBrowsePrice {
            /// The amount as decimal text ("129.99"); parsed when priced.
            std::string value;
            /// ISO 4217 code as sent.
            std::string currency;

            friend bool operator==(const EbayBrowsePrice&, const EbayBrowsePrice&) = default;
        };
        struct EbayBrowseShippingOption {
            /// "FIXED", "CALCULATED", "FREE", ... as sent.
            std::optional<std::string> shippingCostType{};
            std::optional<EbayBrowsePrice> shippingCost{};

            friend bool operator==(const EbayBrowseShippingOption&, const EbayBrowseShippingOption&) = default;
        };

        /// Text, or a number or boolean as text; blank text counts as absent.
        std::optional<std::string> itemId{};
        std::optional<std::string> title{};
        std::optional<EbayBrowsePrice> price{};
        std::vector<EbayBrowseShippingOption> shippingOptions{};
        std::optional<std::string> condition{};
        /// Empty when eBay gave none.
        std::string conditionId{};
        /// Empty when eBay gave none.
        std::string epid{};
        /// From "leafCategoryIds" (a list, or one value), else "categoryId"; trimmed, never blank.
        std::vector<std::string> leafCategoryIDs{};
        /// From "gtin": one value, a list of texts (kept as sent), or objects with a "value".
        std::vector<std::string> gtinValues{};

        friend bool operator==(const EbayBrowseItemSummary&, const EbayBrowseItemSummary&) = default;
    };

    long long total = 0;
    std::vector<EbayBrowseItemSummary> itemSummaries{};

    friend bool operator==(const EbayBrowseSearchResponse&, const EbayBrowseSearchResponse&) = default;
};

using EbayBrowseItemSummary = EbayBrowseSearchResponse::EbayBrowseItemSummary;

/// Throws JsonReadError when the answer is not an object or a strict field
/// ("total", "itemSummaries", "price", "shippingOptions") has the wrong shape.
void from_json(const nlohmann::json& json, EbayBrowseSearchResponse& value);
void from_json(const nlohmann::json& json, EbayBrowseItemSummary& value);
void from_json(const nlohmann::json& json, EbayBrowseItemSummary::EbayBrowsePrice& value);
void from_json(const nlohmann::json& json, EbayBrowseItemSummary::EbayBrowseShippingOption& value);

struct EbayCatalogProductSearchResponse {
    /// One product of the eBay catalog, with the listing fields it supplies.
    struct EbayCatalogProductSummary {
        std::string epid{};
        std::string title{};
        std::map<std::string, std::string> fieldValuesByFieldName{};

        friend bool operator==(const EbayCatalogProductSummary&, const EbayCatalogProductSummary&) = default;
    };

    /// In the order of the answer.
    std::vector<EbayCatalogProductSummary> productSummaries{};

    friend bool operator==(const EbayCatalogProductSearchResponse&, const EbayCatalogProductSearchResponse&) = default;
};

// ---------------------------------------------------------------------------
// In-memory records of the comparables flow

/// Which search found a listing: one restricted to the item's catalog product
/// (EPID), or a keyword search.
enum class EbayListingSource { epid, keyword };

/// The listings of one search that the market snapshot kept.
struct EbayListingSearchResult {
    EbayListingSource source = EbayListingSource::keyword;
    /// The text that was searched.
    std::string query{};
    std::vector<EbayBrowseItemSummary> itemSummaries{};

    friend bool operator==(const EbayListingSearchResult&, const EbayListingSearchResult&) = default;
};

/// How a listing is priced: by its total with a shipping cost the listing
/// states, or by the item price alone when shipping is calculated at checkout.
enum class PricingListingMode { knownTotalOnly, calculatedShippingOnly };

/// What a listing's shipping options say about its price.
struct EbayShippingPricingDetails {
    /// The item price plus the cheapest stated shipping; absent when no option states one.
    std::optional<double> knownTotalPrice{};
    bool isFreeShipping = false;
    /// Some option is calculated at checkout.
    bool hasCalculatedShipping = false;

    friend bool operator==(const EbayShippingPricingDetails&, const EbayShippingPricingDetails&) = default;
};

/// One listing priced for comparison.
struct EbayComparableListing {
    /// The de-duplication key ("id:…", "composite:…", or a random one).
    std::string listingKey{};
    /// Trimmed; empty when the listing had none.
    std::string itemID{};
    /// Trimmed; empty when the listing had none.
    std::string title{};
    /// The known total in knownTotalOnly mode, the bare item price otherwise.
    double itemPrice = 0.0;
    /// Upper case.
    std::string currencyCode{};
    /// Always false in calculatedShippingOnly mode.
    bool isFreeShipping = false;
    /// The trimmed condition text, "Unknown" when there was none.
    std::string condition{};
    /// As received.
    std::string conditionID{};
    /// The search that first found the listing; absent when the caller named none.
    std::optional<EbayListingSource> source{};
    PricingListingMode pricingBasis = PricingListingMode::knownTotalOnly;

    friend bool operator==(const EbayComparableListing&, const EbayComparableListing&) = default;
};

/// A listing weighed by the identifier match.
struct EbayIdentifierMatchCandidate {
    std::string itemID{};
    /// 0 to 1.
    double titleScore = 0.0;
    /// The listing carries the item's barcode or identifier.
    bool hasIdentifierHit = false;

    friend bool operator==(const EbayIdentifierMatchCandidate&, const EbayIdentifierMatchCandidate&) = default;
};

/// The listing that is most likely the item being sold, and why.
struct EbayItemIDMatchResult {
    /// Empty when no listing was matched.
    std::string itemID{};
    /// "High", "Medium" or "Low".
    std::string confidence{};
    /// One sentence.
    std::string note{};

    friend bool operator==(const EbayItemIDMatchResult&, const EbayItemIDMatchResult&) = default;
};

} // namespace quendral
