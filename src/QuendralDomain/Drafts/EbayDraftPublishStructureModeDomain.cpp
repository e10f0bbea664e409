#include "QuendralDomain/Drafts/EbayDraftPublishStructureModeDomain.h"

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralFoundation/Json.h"

namespace quendral {

QUENDRAL_JSON_ENUM(EbayDraftPublishStructureMode, ebayDraftPublishStructureModeTable)

EbayDraftPublishStructureMode defaultDraftPublishStructureMode(const EbayAccountDataSnapshot& accountSnapshot)
{
    return accountSnapshot.sellerProfileOptedIn ? EbayDraftPublishStructureMode::businessPolicies
                                                : EbayDraftPublishStructureMode::legacyTrading;
}

namespace EbayDraftPublishModeResolver {

EbayDraftPublishStructureMode defaultMode(const std::optional<EbayAccountDataSnapshot>& accountSnapshot)
{
    if (!accountSnapshot) return EbayDraftPublishStructureMode::businessPolicies;
    return defaultDraftPublishStructureMode(*accountSnapshot);
}

EbayDraftPublishStructureMode resolvedMode(const ListingEditorSnapshot& snapshot,
                                           const std::optional<EbayAccountDataSnapshot>& accountSnapshot)
{
    if (accountSnapshot && !accountSnapshot->sellerProfileOptedIn) return EbayDraftPublishStructureMode::legacyTrading;
    return snapshot.publishStructureMode;
}

} // namespace EbayDraftPublishModeResolver

} // namespace quendral
