// The readiness checks' bundle: which of the store's rules answers each of
// the evaluator's questions, on the UI thread or, for a pass over many drafts,
// on workers; and the readiness that the publish and the screens show, judged
// in the seller's own marketplace.

#include "QuendralMornex/Store/AppStore.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralWorkflowCore/DraftFields/DraftSnapshotIdentityRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadConditionSelectionRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadOptionRules.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"
#include "QuendralWorkflowCore/Profile/ProfilePersistenceCoordinator.h"

namespace quendral {

/// What the readiness checks read of the store, each value read once and
/// handed out as a shared copy, so that a pass over thousands of drafts copies
/// each once. Any thread may ask; a value is read wherever its read runs it
/// (directly, or through a hop to the UI thread), outside the lock.
class DraftReadinessStoreReads {
public:
    struct Reads {
        std::function<DraftCategoryEditMetadata(const std::string& categoryID)> categoryMetadata;
        std::function<std::optional<EbayAccountDataSnapshot>(EbayEnvironment environment)> accountData;
        std::function<std::optional<EbayShippingServiceCatalogSnapshot>(EbayEnvironment environment)> shippingCatalog;
    };
    explicit DraftReadinessStoreReads(Reads reads) : reads_(std::move(reads)) {}

    std::shared_ptr<const DraftCategoryEditMetadata> categoryMetadata(const std::string& categoryID)
    {
        return once(categoryMetadata_, categoryID, [&] {
            return std::make_shared<const DraftCategoryEditMetadata>(reads_.categoryMetadata(categoryID));
        });
    }
    std::shared_ptr<const EbayAccountDataSnapshot> accountData(EbayEnvironment environment)
    {
        return once(accountData_, environment, [&] { return sharedCopy(reads_.accountData(environment)); });
    }
    std::shared_ptr<const EbayShippingServiceCatalogSnapshot> shippingCatalog(EbayEnvironment environment)
    {
        return once(shippingCatalogs_, environment, [&] { return sharedCopy(reads_.shippingCatalog(environment)); });
    }

private:
    template <class Value>
    static std::shared_ptr<const Value> sharedCopy(std::optional<Value> value)
    {
        if (!value) return nullptr;
        return std::make_shared<const Value>(std::move(*value));
    }
    /// The value kept for `key`, else the one `read` gives, kept; two threads
    /// that read the same key at once keep the first answer.
    template <class Key, class Value, class Read>
    std::shared_ptr<const Value> once(std::map<Key, std::shared_ptr<const Value>>& kept, const Key& key,
                                      const Read& read)
    {
        {
            const std::lock_guard lock(mutex_);
            if (const auto found = kept.find(key); found != kept.end()) return found->second;
        }
        std::shared_ptr<const Value> value = read();
        const std::lock_guard lock(mutex_);
        return kept.try_emplace(key, std::move(value)).first->second;
    }

    Reads reads_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const DraftCategoryEditMetadata>> categoryMetadata_;
    std::map<EbayEnvironment, std::shared_ptr<const EbayAccountDataSnapshot>> accountData_;
    std::map<EbayEnvironment, std::shared_ptr<const EbayShippingServiceCatalogSnapshot>> shippingCatalogs_;
};

namespace {

/// What one bundle memoises beside the store's values: it lives as long as the
/// bundle's closures, which one thread calls at a time.
struct ReadinessBundleShares {
    /// The metadata the bundle was handed, and every aspect of it: alive and
    /// unchanged while the reads live, which the bundle holds.
    std::set<const DraftCategoryEditMetadata*> seenMetadata;
    std::set<const EbayCategoryAspectMetadata*> sharedAspects;
    /// What each value of a shared aspect is submitted as; many drafts of a
    /// category hold the same values, and the answer depends on nothing else.
    std::map<const EbayCategoryAspectMetadata*, std::map<std::string, std::optional<std::string>, std::less<>>>
        submissionValues;
};

} // namespace

DraftReadinessEvaluator::Dependencies AppStore::draftReadinessEvaluatorDependencies()
{
    return draftReadinessEvaluatorDependencies(
        std::make_shared<DraftReadinessStoreReads>(DraftReadinessStoreReads::Reads{
            .categoryMetadata = [this](const std::string& categoryID) { return draftCategoryEditMetadata(categoryID); },
            .accountData = [this](EbayEnvironment environment) { return cachedEbayAccountData(environment); },
            .shippingCatalog =
                [this](EbayEnvironment environment) {
                    return ebayAccount_->cachedEbayShippingServiceCatalog(environment);
                },
        }));
}

std::shared_ptr<DraftReadinessStoreReads> AppStore::draftReadinessStoreReads(const AsyncJobs::Context& context)
{
    const AsyncJobs::Context* const hops = &context;
    return std::make_shared<DraftReadinessStoreReads>(DraftReadinessStoreReads::Reads{
        .categoryMetadata =
            [this, hops](const std::string& categoryID) {
                return hops->onUiThread([this, &categoryID] { return draftCategoryEditMetadata(categoryID); });
            },
        .accountData =
            [this, hops](EbayEnvironment environment) {
                return hops->onUiThread([this, environment] { return cachedEbayAccountData(environment); });
            },
        .shippingCatalog =
            [this, hops](EbayEnvironment environment) {
                return hops->onUiThread(
                    [this, environment] { return ebayAccount_->cachedEbayShippingServiceCatalog(environment); });
            },
    });
}

DraftReadinessEvaluator::Dependencies AppStore::draftReadinessEvaluatorDependencies(
    std::shared_ptr<DraftReadinessStoreReads> reads)
{
    const auto shares = std::make_shared<ReadinessBundleShares>();
    DraftReadinessEvaluator::Dependencies dependencies;
    dependencies.categoryMetadataForID = [reads, shares](const std::string& categoryID) {
        std::shared_ptr<const DraftCategoryEditMetadata> metadata = reads->categoryMetadata(categoryID);
        if (shares->seenMetadata.insert(metadata.get()).second) {
            for (const auto& [key, aspect] : metadata->fieldMetadataByNormalizedName)
                shares->sharedAspects.insert(&aspect);
        }
        return metadata;
    };
    dependencies.resolvedSellerTextAspectSubmissionValue = [shares](const std::string& value,
                                                                    const EbayCategoryAspectMetadata* aspect) {
        using Evaluator = DraftReadinessEvaluator::Dependencies;
        if (!aspect || !shares->sharedAspects.contains(aspect))
            return Evaluator::defaultResolvedSellerTextAspectSubmissionValue(value, aspect);
        auto& answers = shares->submissionValues[aspect];
        if (const auto found = answers.find(value); found != answers.end()) return found->second;
        auto answer = Evaluator::defaultResolvedSellerTextAspectSubmissionValue(value, aspect);
        answers.emplace(value, answer);
        return answer;
    };
    // The condition the upload would choose; its refusal is the readiness issue.
    dependencies.validateConditionSelection = [](const ListingEditorSnapshot& snapshot,
                                                 const DraftCategoryEditMetadata& metadata) {
        DraftCategoryFieldValueRules::validateDraftUploadConditionSelection(snapshot, metadata);
    };
    dependencies.cachedAccountData = [reads](EbayEnvironment environment) { return reads->accountData(environment); };
    dependencies.cachedShippingServiceCatalog = [reads](EbayEnvironment environment) {
        return reads->shippingCatalog(environment);
    };
    dependencies.resolvedPolicyID = [](const std::string& value, const std::vector<EbayPolicySummary>& policies) {
        return ProfilePersistenceCoordinator::resolvedDraftPolicyID(value, policies);
    };
    dependencies.resolvedInventoryLocationKey = [](const std::string& value,
                                                   const std::vector<EbayInventoryLocationSummary>& locations) {
        return DraftCategoryFieldValueRules::resolvedDraftInventoryLocationKey(value, locations);
    };
    // The field value reader and the selection-only rule are the evaluator's
    // defaults, which are the store's own rules.
    return dependencies;
}

SavedDraftListingReadiness AppStore::sellerMarketplaceListingReadiness(
    const DraftReadinessEvaluator::Request& request, const DraftReadinessEvaluator::Dependencies& dependencies)
{
    return listingReadinessInMarketplace(request, activeSellerMarketplace(request.environment), dependencies);
}

SavedDraftListingReadiness AppStore::listingReadinessInMarketplace(
    const DraftReadinessEvaluator::Request& request, const std::optional<EbayMarketplace>& marketplace,
    const DraftReadinessEvaluator::Dependencies& dependencies)
{
    if (!marketplace) return DraftReadinessEvaluator::evaluate(request, dependencies);
    const ListingEditorSnapshot stamped = DraftSnapshotRules::snapshotApplyingSellerMarketplace(request.snapshot,
                                                                                                *marketplace);
    return DraftReadinessEvaluator::evaluate({.snapshot = stamped,
                                              .images = request.images,
                                              .legacyShippingDetails = request.legacyShippingDetails,
                                              .legacyTradingValidationMode = request.legacyTradingValidationMode,
                                              .environment = request.environment},
                                             dependencies);
}

} // namespace quendral
