#pragma once
// What the three areas that call eBay for the seller (live listings, account
// data, publishing) take of the store's root: the shared state (profile,
// locks, messages, clock), where the files are, and the seller and eBay
// steps the root owns because every area's work goes through them. The root
// implements it once and hands itself to each area, so no area includes the
// root; the account and publishing areas ask a little more of it
// (EbayAccountStoreRoot, PublishingRoot), and the runs theirs (RunStoreRoot),
// each deriving from this one virtually so that the root holds one of it.
// The seller's marketplace and cached account data come with the drafts'
// share (SellerMarketplaceRoot).

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"
#include "QuendralDomain/Profile/SellerWorkspaceDomain.h"
#include "QuendralDomain/Profile/UserProfileDomain.h"
#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Date.h"
#include "QuendralMornex/StoreShared/AppStoreLocations.h"
#include "QuendralMornex/StoreShared/AsyncJobs.h"
#include "QuendralMornex/StoreShared/SellerMarketplaceRoot.h"
#include "QuendralWorkflowCore/OperationLocks/StoreMessages.h"

namespace quendral {

class EbaySnapshotStore;
namespace OpenAIItemIdentifier {
struct Transport;
} // namespace OpenAIItemIdentifier

class EbaySellerRoot : public virtual SellerMarketplaceRoot {
public:
    virtual const UserProfile& profile() const = 0;
    virtual const std::vector<AppOperationLock>& operationLocks() const = 0;
    virtual void setOperationLocks(std::vector<AppOperationLock> locks) = 0;
    /// Tells a message in its source's slot, or clears that slot alone.
    virtual void setLastErrorMessage(const MessageSlot& slot, std::optional<std::string> message,
                                     const MessageTelling& telling) = 0;
    void setLastErrorMessage(const MessageSlot& slot, std::optional<std::string> message)
    {
        setLastErrorMessage(slot, std::move(message), {});
    }
    virtual Date now() const = 0;
    virtual AsyncJobs& jobs() = 0;
    virtual const AppStoreLocations& locations() const = 0;
    virtual EbaySnapshotStore ebaySnapshotStore() const = 0;
    virtual EbayMarketplace requiredSellerMarketplace(EbayEnvironment environment) const = 0;
    virtual EbayOAuthEnvironmentCredentials activeWorkspaceEbayCredentials(EbayEnvironment environment) const = 0;
    virtual void resolvePendingSellerWorkspace(const AsyncJobs::Context& context, EbayEnvironment environment,
                                               const std::optional<SellerWorkspaceID>& expectedWorkspaceID) = 0;
    virtual EbayOAuthEnvironmentCredentials ensureEbayAuthorizationReadyForRun(
        const AsyncJobs::Context& context, EbayEnvironment environment,
        const EbayOAuthEnvironmentCredentials& credentials) = 0;
    virtual OpenAIItemIdentifier::Transport ebayTransport(const CancellationToken& cancellation) const = 0;
    virtual SleepFunction ebaySleep(const CancellationToken& cancellation) const = 0;

protected:
    ~EbaySellerRoot() = default;
};

} // namespace quendral
