#pragma once
// What the account data sync and the shipping catalogs take of the store's
// root beyond what the live listings take too (EbaySellerRoot): the editing
// credentials, the cached account data, the seller workspace it activates
// (once no draft save copies into the workspace it leaves),
// and the profile's draft defaults and shipping catalog decisions the root
// owns because other operations go through them as well.

#include <functional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralMornex/StoreShared/EbaySellerRoot.h"

namespace quendral {

namespace EbayShippingServiceCatalogStorageCoordinator {
struct RefreshDecision;
} // namespace EbayShippingServiceCatalogStorageCoordinator

class EbayAccountStoreRoot : public virtual EbaySellerRoot {
public:
    virtual EbayOAuthEnvironmentCredentials mergedEbayCredentialsForEditing(EbayEnvironment environment) const = 0;
    virtual void activateSellerWorkspace(const EbayAccountDataSnapshot& snapshot) = 0;
    /// On a worker: runs `work` on the UI thread at a moment no save of rows
    /// copies photos into the bound workspace, waiting on this worker while
    /// one does. For work that changes the bound workspace (activating a
    /// seller); throws CancellationError once the job is cancelled.
    virtual void onUiThreadOnceDraftSavesSettle(const AsyncJobs::Context& context,
                                                const std::function<void()>& work) = 0;
    virtual void reconcileProfileEbayDraftDefaultsForCachedData(const std::vector<EbayEnvironment>& environments) = 0;
    virtual EbayShippingServiceCatalogStorageCoordinator::RefreshDecision ebayShippingServiceCatalogRefreshDecision(
        EbayEnvironment environment, const std::string& marketplaceID, Date asOf) const = 0;

protected:
    ~EbayAccountStoreRoot() = default;
};

} // namespace quendral
