#pragma once
// Whether an edit of a live listing's own (legacy Trading) shipping and
// returns may be sent to eBay, and what the revision carries. The edited
// shipping rows are checked against the synced shipping services of the
// marketplace and the edited returns against the category's synced return
// rules; only what changed is checked. The issue texts go to the seller as
// they stand, in the order the checks find them: the live-listing editor
// shows them and the update refuses to run while any remain.
//
//   const auto resolution = SellerActiveListingLegacyTradingCompatibilityCoordinator::resolve({
//       .originalSnapshot = loaded, .workingSnapshot = edited,
//       .originalLegacyShippingDetails = detail.legacyShippingDetails,
//       .workingLegacyShippingDetails = editedShipping, .shippingCatalog = catalog,
//       .marketplaceID = "EBAY_US", .originalLegacyReturnPolicy = detail.legacyReturnPolicy,
//       .workingLegacyReturnPolicy = editedReturns, .returnPolicyCategoryPolicy = rules});

#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/SellerListings/EbaySellerListingsDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyReturnPolicyMetadataDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingLegacyPolicyDomain.h"

namespace quendral {

/// The outcome of checking a live-listing edit of legacy shipping and returns.
struct SellerActiveListingLegacyTradingCompatibilityResolution {
    /// Trimmed, non-empty, each once ignoring letter case, in the order found.
    std::vector<std::string> issues;
    /// The edited shipping details, cleaned up for the revision.
    std::optional<TradingShippingDetailsSnapshot> legacyShippingDetails;
    /// The edited return policy, cleaned up for the revision.
    std::optional<TradingReturnPolicySnapshot> legacyReturnPolicy;

    friend bool operator==(const SellerActiveListingLegacyTradingCompatibilityResolution&,
                           const SellerActiveListingLegacyTradingCompatibilityResolution&) = default;
};

namespace SellerActiveListingLegacyTradingCompatibilityCoordinator {

struct Request {
    /// The listing as loaded and as edited; their reserved publish fields stand
    /// in for shipping details or a return policy that is not given.
    ListingEditorSnapshot originalSnapshot;
    ListingEditorSnapshot workingSnapshot;
    /// The live listing's preserved shipping details and the edited ones.
    std::optional<TradingShippingDetailsSnapshot> originalLegacyShippingDetails;
    std::optional<TradingShippingDetailsSnapshot> workingLegacyShippingDetails;
    /// The synced shipping services; a catalog of another marketplace counts as none.
    std::optional<EbayShippingServiceCatalogSnapshot> shippingCatalog;
    /// The marketplace the caller works in.
    std::string marketplaceID;
    std::optional<TradingReturnPolicySnapshot> originalLegacyReturnPolicy;
    std::optional<TradingReturnPolicySnapshot> workingLegacyReturnPolicy;
    /// The synced return rules of the listing's category.
    std::optional<EbayLegacyReturnPolicyCategoryPolicy> returnPolicyCategoryPolicy;
};

/// Preserved live data wins over the reserved fields; a working side that is
/// not given takes the original side before the fields. Pure; never fails.
SellerActiveListingLegacyTradingCompatibilityResolution resolve(const Request& request);

} // namespace SellerActiveListingLegacyTradingCompatibilityCoordinator
} // namespace quendral
