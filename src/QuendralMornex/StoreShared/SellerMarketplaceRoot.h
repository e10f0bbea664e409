#pragma once
// What every area that judges a draft by the seller's eBay account takes of
// the store's root: the seller's marketplace and the account data cached for
// it. The drafts and every area that calls eBay for the seller read them, so
// each of their roots derives from this one virtually, and the root holds
// (and implements) one of it.

#include <optional>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"

namespace quendral {

class SellerMarketplaceRoot {
public:
    virtual std::optional<EbayMarketplace> activeSellerMarketplace(EbayEnvironment environment) const = 0;
    /// The cached account data only when its identity and its business
    /// policies both belong to the seller's marketplace.
    virtual std::optional<EbayAccountDataSnapshot> cachedEbayAccountData(EbayEnvironment environment) const = 0;

protected:
    ~SellerMarketplaceRoot() = default;
};

} // namespace quendral
