// The publishing area's own state: the listing creates on their way. The
// publishes themselves are in the files beside this one.

#include "QuendralMornex/PublishingStore/PublishingStore.h"

#include <utility>

namespace quendral {

PublishingStore::PublishingStore(PublishingRoot& root, DraftStore& drafts, RunStore& runs,
                                 EbayAccountStore& ebayAccount, SellerListingsStore& sellerListings, QObject* parent)
    : QObject(parent),
      root_(root),
      drafts_(drafts),
      runs_(runs),
      ebayAccount_(ebayAccount),
      sellerListings_(sellerListings)
{
}

void PublishingStore::markListingCreatesInFlightUnconfirmed()
{
    for (const auto& [draftID, sentContentDigest] : std::exchange(listingCreatesInFlight_, {}))
        markSavedDraftPublishUnconfirmed(draftID, sentContentDigest);
}

} // namespace quendral
