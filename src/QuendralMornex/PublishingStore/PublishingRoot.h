#pragma once
// What the publishes take of the store's root beyond what every area that
// calls eBay for the seller takes (EbaySellerRoot): where the workspace's
// draft files are and which were read, the published drafts' loader, the
// cached account data, the live listing logs, and the rules the screens judge
// and resolve drafts by, so that a publish checks a draft exactly as the
// screen that showed it. The sibling areas a publish reads and changes come
// to the publishing area's constructor, not through here. The root implements
// it and hands itself to the area, so the area never includes the root.

#include <memory>
#include <optional>
#include <string>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralMornex/StoreShared/AsyncJobs.h"
#include "QuendralMornex/StoreShared/EbaySellerRoot.h"

namespace quendral {

class RunFileLogger;
struct SellerFileReads;
struct SellerWorkspaceBackings;
namespace DraftReadinessEvaluator {
struct Dependencies;
struct Request;
} // namespace DraftReadinessEvaluator

class PublishingRoot : public virtual EbaySellerRoot {
public:
    /// Where the current seller workspaces' files are.
    virtual const SellerWorkspaceBackings& backings() const = 0;
    /// Which of the seller's files were read, and where; the archive writes only those.
    virtual const SellerFileReads& sellerFileReads() const = 0;
    /// Reads the bound workspace's published drafts; a file that does not read is set aside.
    virtual void loadPublishedDrafts() = 0;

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
