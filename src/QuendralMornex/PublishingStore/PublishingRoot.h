#pragma once
// What the publishes take of the store's root: the shared state (profile,
// error line, clock, jobs), where the files are and which were read, the four
// areas a publish reads and changes, the seller and eBay steps every area's
// work goes through, and the rules the screens judge and resolve drafts by,
// so that a publish checks a draft exactly as the screen that showed it. The
// root implements it and hands itself to the area, so the area never
// includes the root.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Profile/SellerWorkspaceDomain.h"
#include "QuendralDomain/Profile/UserProfileDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Date.h"
#include "QuendralMornex/StoreShared/AsyncJobs.h"

namespace quendral {

class DraftStore;
class RunStore;
class EbayAccountStore;
class SellerListingsStore;
class EbaySnapshotStore;
class RunFileLogger;
struct AppStoreLocations;
struct SellerFileReads;
struct SellerWorkspaceBackings;
namespace DraftReadinessEvaluator {
struct Dependencies;
struct Request;
} // namespace DraftReadinessEvaluator
namespace OpenAIItemIdentifier {
struct Transport;
} // namespace OpenAIItemIdentifier

class PublishingRoot {
public:
    virtual const UserProfile& profile() const = 0;
    virtual void setLastErrorMessage(std::optional<std::string> message) = 0;
    virtual Date now() const = 0;
    virtual AsyncJobs& jobs() = 0;
    virtual const AppStoreLocations& locations() const = 0;
    /// Where the current seller workspaces' files are.
    virtual const SellerWorkspaceBackings& backings() const = 0;
    /// Which of the seller's files were read, and where; the archive writes only those.
    virtual const SellerFileReads& sellerFileReads() const = 0;
    /// Reads the bound workspace's published drafts; a file that does not read is set aside.
    virtual void loadPublishedDrafts() = 0;

    virtual DraftStore* drafts() const = 0;
    virtual RunStore* runs() const = 0;
    virtual EbayAccountStore* ebayAccount() const = 0;
    virtual SellerListingsStore* sellerListings() const = 0;

    virtual std::optional<EbayMarketplace> activeSellerMarketplace(EbayEnvironment environment) const = 0;
    virtual EbayMarketplace requiredSellerMarketplace(EbayEnvironment environment) const = 0;
    virtual std::optional<EbayAccountDataSnapshot> cachedEbayAccountData(EbayEnvironment environment) const = 0;
    virtual EbayOAuthEnvironmentCredentials activeWorkspaceEbayCredentials(EbayEnvironment environment) const = 0;
    virtual void resolvePendingSellerWorkspace(const AsyncJobs::Context& context, EbayEnvironment environment,
                                               const std::optional<SellerWorkspaceID>& expectedWorkspaceID) = 0;
    virtual EbayOAuthEnvironmentCredentials ensureEbayAuthorizationReadyForRun(
        const AsyncJobs::Context& context, EbayEnvironment environment,
        const EbayOAuthEnvironmentCredentials& credentials) = 0;
    virtual OpenAIItemIdentifier::Transport ebayTransport(const CancellationToken& cancellation) const = 0;
    virtual void activateSellerWorkspace(const EbayAccountDataSnapshot& snapshot) = 0;
    /// On a worker: runs `work` on the UI thread at a moment no save of rows
    /// copies photos into the bound workspace, waiting on this worker while
    /// one does. For work that changes the bound workspace (activating a
    /// seller); throws CancellationError once the job is cancelled.
    virtual void onUiThreadOnceDraftSavesSettle(const AsyncJobs::Context& context,
                                                const std::function<void()>& work) = 0;
    virtual EbaySnapshotStore ebaySnapshotStore() const = 0;
    virtual void reconcileProfileEbayDraftDefaultsForCachedData(const std::vector<EbayEnvironment>& environments) = 0;

    virtual std::shared_ptr<RunFileLogger> makeEbayActiveListingLogger(Date startedAt, EbayEnvironment environment,
                                                                       const std::string& listingID,
                                                                       const std::string& actionToken) const = 0;
    virtual DraftReadinessEvaluator::Dependencies draftReadinessEvaluatorDependencies() = 0;
    virtual SavedDraftListingReadiness sellerMarketplaceListingReadiness(
        const DraftReadinessEvaluator::Request& request, const DraftReadinessEvaluator::Dependencies& dependencies) = 0;
    virtual DraftCategoryEditMetadata refreshedDraftCategoryEditMetadata(const AsyncJobs::Context& context,
                                                                         const std::string& categoryID,
                                                                         const std::string& categoryPath,
                                                                         const std::string& marketplaceID) = 0;

protected:
    ~PublishingRoot() = default;
};

} // namespace quendral
