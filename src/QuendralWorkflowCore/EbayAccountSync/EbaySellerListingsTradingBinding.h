#pragma once
// The listings sync reads its pages and seller events through two closures;
// here they are bound to the Trading reads of the seller's live listings, so
// the store and the tests wire one and the same thing.
//
//   EbaySyncCoordinator::Dependencies dependencies;
//   EbaySyncCoordinator::bindSellerListingRequests(dependencies, "EBAY_US",
//       {.performRequest = runner, .addresses = addresses});

#include <string>

#include "QuendralWorkflowCore/EbayAccountSync/EbaySyncCoordinator.h"
#include "QuendralWorkflowCore/ListingPublish/EbaySellerListingTransportCoordinator.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingRuntimeCoordinator.h"

namespace quendral::EbaySyncCoordinator {

/// The Trading page as the sync reads it. A page count too large for the
/// sync's integers is held at the largest one, so the sync keeps asking (up
/// to its page limit) rather than stopping after the first page.
ActiveSellerListingsPage activeSellerListingsPage(EbaySellerListingTransportCoordinator::ActiveSellerListingsPage page);

/// Sets fetchActiveSellerListingsPage (GetMyeBaySelling, 200 entries a page)
/// and fetchSellerEventListings (GetSellerEvents) for the marketplace's
/// Trading site; the other closures are left as they are.
void bindSellerListingRequests(Dependencies& dependencies, const std::string& marketplaceID,
                               const EbayTradingRuntimeCoordinator::Dependencies& trading);

} // namespace quendral::EbaySyncCoordinator
