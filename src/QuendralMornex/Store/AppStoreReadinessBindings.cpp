// The readiness checks' bundle: which of the store's rules answers each of
// the evaluator's questions, and the readiness that the publish and the
// screens show, judged in the seller's own marketplace.

#include "QuendralMornex/Store/AppStore.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralWorkflowCore/DraftFields/DraftSnapshotIdentityRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadConditionSelectionRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadOptionRules.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"
#include "QuendralWorkflowCore/Profile/ProfilePersistenceCoordinator.h"

namespace quendral {

namespace {

/// What one bundle has handed out, so that a pass over many drafts shares one
/// copy of each store value. It lives as long as the bundle's closures.
struct ReadinessBundleShares {
    std::map<EbayEnvironment, std::shared_ptr<const EbayAccountDataSnapshot>> accountData;
    std::map<EbayEnvironment, std::shared_ptr<const EbayShippingServiceCatalogSnapshot>> shippingCatalogs;
    std::map<std::string, std::shared_ptr<const DraftCategoryEditMetadata>> categoryMetadata;
    /// Every aspect of the metadata above: alive and unchanged while the bundle lives.
    std::set<const EbayCategoryAspectMetadata*> sharedAspects;
    /// What each value of a shared aspect is submitted as; many drafts of a
    /// category hold the same values, and the answer depends on nothing else.
    std::map<const EbayCategoryAspectMetadata*, std::map<std::string, std::optional<std::string>, std::less<>>>
        submissionValues;
};

template <class Value>
std::shared_ptr<const Value> sharedReadinessCopy(std::optional<Value> value)
{
    if (!value) return nullptr;
    return std::make_shared<const Value>(std::move(*value));
}

} // namespace

DraftReadinessEvaluator::Dependencies AppStore::draftReadinessEvaluatorDependencies()
{
    const auto shares = std::make_shared<ReadinessBundleShares>();
    DraftReadinessEvaluator::Dependencies dependencies;
    dependencies.categoryMetadataForID = [this, shares](const std::string& categoryID) {
        const auto found = shares->categoryMetadata.find(categoryID);
        if (found != shares->categoryMetadata.end()) return found->second;
        auto metadata = std::make_shared<const DraftCategoryEditMetadata>(draftCategoryEditMetadata(categoryID));
        shares->categoryMetadata.emplace(categoryID, metadata);
        for (const auto& [key, aspect] : metadata->fieldMetadataByNormalizedName) shares->sharedAspects.insert(&aspect);
        return metadata;
    };
    dependencies.resolvedAspectSubmissionValue = [shares](const std::string& value,
                                                          const EbayCategoryAspectMetadata* aspect) {
        using Evaluator = DraftReadinessEvaluator::Dependencies;
        if (!aspect || !shares->sharedAspects.contains(aspect))
            return Evaluator::defaultResolvedAspectSubmissionValue(value, aspect);
        auto& answers = shares->submissionValues[aspect];
        if (const auto found = answers.find(value); found != answers.end()) return found->second;
        auto answer = Evaluator::defaultResolvedAspectSubmissionValue(value, aspect);
        answers.emplace(value, answer);
        return answer;
    };
    // The condition the upload would choose; its refusal is the readiness issue.
    dependencies.validateConditionSelection = [](const ListingEditorSnapshot& snapshot,
                                                 const DraftCategoryEditMetadata& metadata) {
        DraftCategoryFieldValueRules::validateDraftUploadConditionSelection(snapshot, metadata);
    };
    dependencies.cachedAccountData = [this, shares](EbayEnvironment environment) {
        const auto found = shares->accountData.find(environment);
        if (found != shares->accountData.end()) return found->second;
        auto snapshot = sharedReadinessCopy(cachedEbayAccountData(environment));
        shares->accountData.emplace(environment, snapshot);
        return snapshot;
    };
    dependencies.cachedShippingServiceCatalog = [this, shares](EbayEnvironment environment) {
        const auto found = shares->shippingCatalogs.find(environment);
        if (found != shares->shippingCatalogs.end()) return found->second;
        auto catalog = sharedReadinessCopy(ebayAccount_->cachedEbayShippingServiceCatalog(environment));
        shares->shippingCatalogs.emplace(environment, catalog);
        return catalog;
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
    const std::optional<EbayMarketplace> marketplace = activeSellerMarketplace(request.environment);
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
