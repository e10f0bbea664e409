// The one row of the cached active listings the store writes itself, right
// after it changed that listing on eBay: through the same listings file
// writer as the sync, the file first, then the published listings.

#include <optional>
#include <utility>

#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadOptionRules.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"
#include "QuendralWorkflowCore/ListingPublish/CachedSellerListingSummaryRules.h"

namespace quendral {

namespace {

/// The store's currency rule: the seller's marketplace currency wins over the draft's.
CachedSellerListingSummaryRules::CurrencyCodeRule summaryCurrencyRule(std::optional<EbayMarketplace> marketplace)
{
    // The marketplace is captured by value, as the rule is called after this function has
    // returned.
    return [marketplace = std::move(marketplace)](const std::string& text) {
        return DraftCategoryFieldValueRules::resolvedDraftCurrencyCode(text, marketplace);
    };
}

} // namespace

void SellerListingsStore::updateCachedEbaySellerActiveListingSummary(const SellerListingSummaryUpdate& update)
{
    // The currency's marketplace is looked up for production even when the update names another
    // environment; the row is stored under the environment passed on here.
    persistCachedEbaySellerActiveListingSummary(
        CachedSellerListingSummaryRules::updatedSummary(
            {.listingID = update.listingID,
             .snapshot = update.snapshot,
             .currentListing = update.currentListing,
             .listingURL = update.listingURL,
             .now = root_.now(),
             .resolvedCurrencyCode = summaryCurrencyRule(root_.activeSellerMarketplace(EbayEnvironment::production))}),
        update.environment);
}

void SellerListingsStore::seedCachedEbaySellerActiveListingSummary(const SellerListingSummarySeed& seed)
{
    const std::optional<EbaySellerActiveListing> row = CachedSellerListingSummaryRules::seededSummary(
        {.listingID = seed.listingID,
         .snapshot = seed.snapshot,
         .listingURL = seed.listingURL,
         .previewImageURL = seed.previewImageURL,
         .observedAt = seed.observedAt,
         .resolvedCurrencyCode = summaryCurrencyRule(root_.activeSellerMarketplace(EbayEnvironment::production))});
    // An empty result means there is no row to store, so neither the file nor the published
    // listings are touched.
    if (row) persistCachedEbaySellerActiveListingSummary(*row, seed.environment);
}

void SellerListingsStore::persistCachedEbaySellerActiveListingSummary(const EbaySellerActiveListing& listing,
                                                                      EbayEnvironment environment)
{
    // The resolved environment picks the previous snapshot, the file and the map entry alike;
    // mixing it with the one passed in could merge into one environment's listings and save under
    // another's.
    const EbayEnvironment resolved = EbayAuthorizationCoordinator::resolvedEnvironmentForDeveloperMode(environment,
                                                                                                       root_.profile());
    // A copy of the whole map, since the published one is const and may be shared. Asking for it
    // also runs a read still pending, so the row joins the stored listings and not an empty set.
    auto cached = ebaySellerListingsByEnvironment();
    std::optional<EbaySellerListingsSnapshot> previous;
    // Moved out of the copy only, so that entry is hollow until it is assigned again below.
    // Without an entry the merge gets no previous snapshot.
    if (auto found = cached.find(resolved); found != cached.end()) previous = std::move(found->second);
    EbaySellerListingsSnapshot next = CachedSellerListingSummaryRules::snapshotMergingSummary(previous, resolved,
                                                                                              listing);
    // Saving comes before publishing: if it throws, only the local copy is lost.
    root_.ebaySnapshotStore().saveSellerListings(next, resolved);
    cached[resolved] = std::move(next);
    setEbaySellerListingsByEnvironment(std::move(cached));
}

} // namespace quendral
