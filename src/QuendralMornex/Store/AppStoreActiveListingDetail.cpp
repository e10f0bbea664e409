// The live listings workspace's two cache operations: loading one cached
// listing's full, editable detail from eBay, and clearing the cached listings.

#include "QuendralMornex/Store/AppStore.h"

#include <string>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"

namespace quendral {

void AppStore::clearCachedEbaySellerListings(EbayEnvironment environment)
{
    if (sellerListings_->isSyncingEbaySellerListings()) {
        throw OpenAIItemIdentifierError::requestFailed(
            -1, "Wait for the active listings sync to finish before clearing the local cache.");
    }
    if (!sellerListings_->refreshingEbaySellerActiveListingDetailIDs().empty()) {
        throw OpenAIItemIdentifierError::requestFailed(
            -1, "Wait for the current listing detail refresh to finish before clearing the local cache.");
    }
    ebaySnapshotStore().clearSellerListingsCache(environment);
    auto cached = sellerListings_->ebaySellerListingsByEnvironment();
    cached.erase(environment);
    sellerListings_->setEbaySellerListingsByEnvironment(std::move(cached));
    sellerListings_->setEbaySellerListingsSyncStatusMessage("Cleared cached active listings for " +
                                                            std::string(displayName(environment)) + ".");
    setLastErrorMessage(std::nullopt);
}

} // namespace quendral
