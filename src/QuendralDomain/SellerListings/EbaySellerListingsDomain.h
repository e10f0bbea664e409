#pragma once
// The seller's live eBay listings as the account sync sees them (rows, the
// cached snapshot per environment and its merge over full and delta
// refreshes) and the editable detail of one live listing.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingLegacyPolicyDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingShippingDetailsDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/EnumTable.h"
#include "QuendralFoundation/Url.h"

namespace quendral {

// ---------------------------------------------------------------------------
// Active listing rows

/// One row of the seller's active listings, identified by `listingID`.
struct EbaySellerActiveListing {
    std::string listingID;
    std::string title;
    std::string sku;
    /// As eBay delivered it; an empty status counts as active.
    std::string listingStatus;
    /// Decimal text as delivered (never parsed).
    std::string currentPrice;
    std::string currency;
    std::optional<int> quantityAvailable;
    std::optional<int> quantitySold;
    std::optional<Date> startTime;
    std::optional<Date> endTime;
    std::optional<Url> viewItemURL;
    std::optional<Url> imageURL;
    /// The observation time of the fetch that last delivered this row.
    Date lastSeenAt{};

    const std::string& id() const { return listingID; }
    /// The status, trimmed and lower-cased, is empty or "active".
    bool isCurrentlyActive() const;
    /// Every field but `lastSeenAt`, joined with "|": the merge's test for a
    /// changed row. Dates in ISO 8601 UTC with milliseconds.
    std::string contentFingerprint() const;

    friend bool operator==(const EbaySellerActiveListing&, const EbaySellerActiveListing&) = default;
};

/// Absent optionals left out; the seven other keys required, the six
/// optional ones read as absent when missing or null. Dates whole-second ISO 8601.
void to_json(nlohmann::json& json, const EbaySellerActiveListing& value);
void from_json(const nlohmann::json& json, EbaySellerActiveListing& value);

/// Everything the live-listing editor needs about one listing; held in memory
/// by the edit session only.
struct EbaySellerActiveListingDetail {
    ListingEditorSnapshot snapshot;
    /// The downloaded listing photos, in listing order; files in `imageDirectoryURL`.
    std::vector<SavedDraftImage> images;
    /// The picture addresses the listing had on eBay when it was loaded.
    std::vector<Url> sourcePictureURLs;
    Url imageDirectoryURL;
    std::string locationDisplay;
    std::string fulfillmentPolicyName;
    std::string paymentPolicyName;
    std::string returnPolicyName;
    std::string storeCategoryName;
    std::optional<TradingShippingDetailsSnapshot> legacyShippingDetails;
    std::optional<TradingReturnPolicySnapshot> legacyReturnPolicy;
    Date fetchedAt{};
    /// A human-readable account of the load.
    std::string statusMessage;

    friend bool operator==(const EbaySellerActiveListingDetail&, const EbaySellerActiveListingDetail&) = default;
};

/// Every key required but the two legacy ones, which are left out when absent
/// and read as absent when missing or null.
void to_json(nlohmann::json& json, const EbaySellerActiveListingDetail& value);
void from_json(const nlohmann::json& json, EbaySellerActiveListingDetail& value);

/// Which eBay interface carried a revise.
enum class EbaySellerActiveListingUpdateMethod { inventory, trading };

inline constexpr auto ebaySellerActiveListingUpdateMethodTable = makeEnumTable<EbaySellerActiveListingUpdateMethod>(
    EnumCase<EbaySellerActiveListingUpdateMethod>{EbaySellerActiveListingUpdateMethod::inventory, "inventory"},
    EnumCase<EbaySellerActiveListingUpdateMethod>{EbaySellerActiveListingUpdateMethod::trading, "trading"});

constexpr std::string_view rawValue(EbaySellerActiveListingUpdateMethod method)
{
    return ebaySellerActiveListingUpdateMethodTable.raw(method);
}
constexpr std::optional<EbaySellerActiveListingUpdateMethod> ebaySellerActiveListingUpdateMethodFromRawValue(
    std::string_view raw)
{
    return ebaySellerActiveListingUpdateMethodTable.fromRaw(raw);
}

/// The outcome of revising a live listing (not stored).
struct EbaySellerActiveListingUpdateResult {
    std::string listingID;
    std::optional<Url> listingURL;
    EbaySellerActiveListingUpdateMethod method = EbaySellerActiveListingUpdateMethod::trading;

    friend bool operator==(const EbaySellerActiveListingUpdateResult&,
                           const EbaySellerActiveListingUpdateResult&) = default;
};

/// Whether a listings refresh replaced the whole list or applied changes only.
enum class EbayActiveListingsRefreshMode { full, delta };

inline constexpr auto ebayActiveListingsRefreshModeTable = makeEnumTable<EbayActiveListingsRefreshMode>(
    EnumCase<EbayActiveListingsRefreshMode>{EbayActiveListingsRefreshMode::full, "full"},
    EnumCase<EbayActiveListingsRefreshMode>{EbayActiveListingsRefreshMode::delta, "delta"});

constexpr std::string_view rawValue(EbayActiveListingsRefreshMode mode)
{
    return ebayActiveListingsRefreshModeTable.raw(mode);
}
constexpr std::optional<EbayActiveListingsRefreshMode> ebayActiveListingsRefreshModeFromRawValue(std::string_view raw)
{
    return ebayActiveListingsRefreshModeTable.fromRaw(raw);
}

/// Written as the raw value; reading accepts exactly "full" and "delta".
void to_json(nlohmann::json& json, const EbayActiveListingsRefreshMode& value);
void from_json(const nlohmann::json& json, EbayActiveListingsRefreshMode& value);

// ---------------------------------------------------------------------------
// Snapshot and merge

/// What the last merge changed.
struct EbaySellerListingsDiffSummary {
    int activeAdded = 0;
    int activeUpdated = 0;
    int activeRemoved = 0;

    static EbaySellerListingsDiffSummary empty() { return {}; }
    int totalChangeCount() const { return activeAdded + activeUpdated + activeRemoved; }

    friend bool operator==(const EbaySellerListingsDiffSummary&, const EbaySellerListingsDiffSummary&) = default;
};

/// All three keys written and required.
void to_json(nlohmann::json& json, const EbaySellerListingsDiffSummary& value);
void from_json(const nlohmann::json& json, EbaySellerListingsDiffSummary& value);

/// The cached active listings of one environment ("ebay-seller-listings.json").
/// Invariant: no listing id occurs twice in `activeListings`.
struct EbaySellerListingsSnapshot {
    EbayEnvironment environment = EbayEnvironment::production;
    Date syncedAt{};
    std::optional<Date> lastActiveFullRefreshAt;
    /// Up to where the seller events have been taken in; the next delta starts here.
    std::optional<Date> activeListingsCursor;
    std::vector<EbaySellerActiveListing> activeListings;
    EbaySellerListingsDiffSummary lastDiffSummary;
    std::string activeListingsStatusMessage;

    /// The snapshot of an environment that was never synced: `syncedAt` far
    /// in the past, no rows, no full refresh, no cursor, zero counts, no message.
    static EbaySellerListingsSnapshot empty(EbayEnvironment environment);

    friend bool operator==(const EbaySellerListingsSnapshot&, const EbaySellerListingsSnapshot&) = default;
};

/// The two optional dates are left out when absent and read as absent when
/// missing or null; every other key is required, and one row that does not
/// read fails the whole snapshot. Dates whole-second ISO 8601.
void to_json(nlohmann::json& json, const EbaySellerListingsSnapshot& value);
void from_json(const nlohmann::json& json, EbaySellerListingsSnapshot& value);

/// Builds the next snapshot from a refresh. Pure; cannot fail.
namespace EbaySellerListingsMerger {

/// Full mode replaces the rows with the active incoming ones; delta mode
/// applies the incoming rows to the previous ones (ended rows remove their
/// listing, active rows are merged field by field). Rows with an empty
/// listing id are skipped. The rows come out sorted by end time (none last),
/// then title in the current locale ignoring case, then listing id.
EbaySellerListingsSnapshot merge(const std::optional<EbaySellerListingsSnapshot>& previousSnapshot,
                                 EbayEnvironment environment, Date syncedAt,
                                 const std::vector<EbaySellerActiveListing>& activeListings,
                                 EbayActiveListingsRefreshMode activeRefreshMode, std::optional<Date> activeCursor,
                                 const std::string& activeStatusMessage);

} // namespace EbaySellerListingsMerger

} // namespace quendral
