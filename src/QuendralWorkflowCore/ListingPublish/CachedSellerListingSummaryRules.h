#pragma once
// The one row of the cached active listings that the application writes
// itself, right after it changed a listing on eBay, so that the listings
// workspace shows the change before the next listings sync: the row of a
// revised listing (what the edit cannot change is kept from the cached row)
// and the row of a listing just created from a saved draft (built from the
// published content alone). Also the fold of such a row into the cached
// snapshot, which leaves the next sync's choice of a full or a delta refresh
// alone. Pure; never fails.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralDomain/SellerListings/EbaySellerListingsDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Url.h"

namespace quendral::CachedSellerListingSummaryRules {

/// The currency code a draft's currency text stands for (the store's currency
/// rule, which knows the seller's marketplace).
using CurrencyCodeRule = std::function<std::string(const std::string& currencyText)>;

struct UpdatedSummaryRequest {
    /// Kept as given, untrimmed.
    std::string listingID;
    /// The edited content.
    ListingEditorSnapshot snapshot;
    /// The cached row as it was before the edit.
    EbaySellerActiveListing currentListing;
    /// The item page eBay answered with; none keeps the cached one.
    std::optional<Url> listingURL;
    /// Becomes `lastSeenAt`.
    Date now{};
    CurrencyCodeRule resolvedCurrencyCode;
};
/// The revised listing's row: title, SKU, price, currency and quantity from
/// the edit (an unreadable price or quantity keeps the cached value); status,
/// sold count, times and picture from the cached row.
EbaySellerActiveListing updatedSummary(const UpdatedSummaryRequest& request);

struct SeededSummaryRequest {
    std::string listingID;
    /// The published content.
    ListingEditorSnapshot snapshot;
    std::optional<Url> listingURL;
    std::optional<Url> previewImageURL;
    /// The publish time: the listing's start and `lastSeenAt`.
    Date observedAt{};
    CurrencyCodeRule resolvedCurrencyCode;
};
/// The new listing's row, "Active" with nothing sold; none for a listing id
/// that is blank after trimming.
std::optional<EbaySellerActiveListing> seededSummary(const SeededSummaryRequest& request);

/// A quantity as a seller may type it: an optional sign and ASCII digits,
/// nothing else, within what a row can hold; none otherwise.
std::optional<int> wholeQuantity(std::string_view text);

/// The previous snapshot (none: an empty one) with the row folded in by
/// listing id as a delta: the row replaces or joins the listings (or, when its
/// status is neither empty nor active, takes its listing out), the snapshot's
/// sync time becomes the row's `lastSeenAt`, and the cursor, status message
/// and last full refresh stay as they were.
EbaySellerListingsSnapshot snapshotMergingSummary(const std::optional<EbaySellerListingsSnapshot>& previousSnapshot,
                                                  EbayEnvironment environment, const EbaySellerActiveListing& listing);

} // namespace quendral::CachedSellerListingSummaryRules
