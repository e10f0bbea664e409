// The payload resolver's bundle: which of the store's readings and caches
// answers the resolver's questions that read the store. The resolver runs on
// a worker; what reads store state hops to the UI thread, and only the
// category refresh reaches eBay. The members the workflow layer's own rules
// answer keep the resolver's defaults: resolvedDraftPublishFieldValue (the
// store's rule too), resolvedDraftInventoryLocationKey,
// resolvedDraftListingDuration, resolvedDraftPackageType,
// resolvedDraftPackageWeightUnit, resolvedDraftPackageDimensionUnit,
// resolvedDraftPackageWeightAndSize,
// normalizedSellerActiveListingUpdateQuantityToPublish, resolvedDraftPolicyID,
// normalizedDraftUploadPrice, resolvedDraftUploadConditionSelection,
// resolvedDraftUploadConditionID, draftUploadAspectValues and
// resolvedDraftUploadSKU.

#include "QuendralMornex/PublishingStore/PublishingStore.h"

#include <filesystem>
#include <system_error>

#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/StoreShared/AppStoreLocations.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadOptionRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadPackageSpecificsRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadValueRules.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingPayloadResolver.h"

namespace quendral {

namespace {

using PayloadResolverDependencies = EbayListingPayloadResolver::Dependencies;

/// fileExists: whether a photo's file is there.
void bindPayloadFileCheck(PayloadResolverDependencies& dependencies)
{
    dependencies.fileExists = [](const std::filesystem::path& file) {
        std::error_code error;
        return std::filesystem::exists(file, error);
    };
}

/// savedDraftListingReadiness, cachedShippingServiceCatalog and
/// cachedLegacyReturnPolicyCategoryPolicy, which read the store (each hopping to
/// the UI thread for what it reads): the readiness judgement and the account
/// area's cached catalogs.
void bindPayloadReadinessAndCatalogs(PublishingRoot& root, const EbayAccountStore& ebayAccount,
                                     const AsyncJobs::Context& context, PayloadResolverDependencies& dependencies)
{
    PublishingRoot* const self = &root;
    const EbayAccountStore* const account = &ebayAccount;
    // Judged in the seller's own marketplace and currency, on the UI thread in one hop.
    dependencies.savedDraftListingReadiness =
        [self, &context](const Uuid&, const ListingEditorSnapshot& snapshot, const std::vector<SavedDraftImage>& images,
                         EbayEnvironment environment,
                         const std::optional<TradingShippingDetailsSnapshot>& legacyShippingDetails,
                         LegacyTradingValidationMode mode) {
            return context.onUiThread([&] {
                return self->sellerMarketplaceListingReadiness({.snapshot = snapshot,
                                                                .images = images,
                                                                .legacyShippingDetails = legacyShippingDetails,
                                                                .legacyTradingValidationMode = mode,
                                                                .environment = environment},
                                                               self->draftReadinessEvaluatorDependencies());
            });
        };
    dependencies.cachedShippingServiceCatalog = [account, &context](EbayEnvironment environment) {
        return context.onUiThread(
            [account, environment] { return account->cachedEbayShippingServiceCatalog(environment); });
    };
    // The in-memory rules only; nothing is fetched here.
    dependencies.cachedLegacyReturnPolicyCategoryPolicy = [account, &context](EbayEnvironment environment,
                                                                              const std::string& marketplaceID,
                                                                              const std::string& categoryID) {
        const std::string key = DraftCategoryFieldValueRules::legacyReturnPolicyMetadataCacheKey(marketplaceID,
                                                                                                 categoryID);
        if (key.empty()) return std::optional<EbayLegacyReturnPolicyCategoryPolicy>();
        return context.onUiThread([account, environment, &key] {
            const auto& byEnvironment = account->ebayLegacyReturnPolicyMetadataByEnvironment();
            const auto policies = byEnvironment.find(environment);
            if (policies == byEnvironment.end()) return std::optional<EbayLegacyReturnPolicyCategoryPolicy>();
            const auto policy = policies->second.find(key);
            if (policy == policies->second.end()) return std::optional<EbayLegacyReturnPolicyCategoryPolicy>();
            return std::optional<EbayLegacyReturnPolicyCategoryPolicy>(policy->second);
        });
    };
}

/// resolvedDraftMarketplaceID, resolvedDraftCurrencyCode,
/// refreshedDraftCategoryEditMetadata and draftImagePath: the seller's
/// marketplace, the category refresh and the photo folder.
void bindPayloadMarketplaceCategoryAndPhotos(PublishingRoot& root, const AsyncJobs::Context& context,
                                             PayloadResolverDependencies& dependencies)
{
    PublishingRoot* const self = &root;
    // The seller's marketplace, whatever the draft names.
    dependencies.resolvedDraftMarketplaceID = [self, &context](const std::string&) {
        return DraftCategoryFieldValueRules::resolvedDraftMarketplaceID(context.onUiThread(
            [self] { return self->activeSellerMarketplace(self->profile().effectiveEbayEnvironment()); }));
    };
    // The seller's marketplace currency wins over the draft's.
    dependencies.resolvedDraftCurrencyCode = [self, &context](const std::string& text) {
        return DraftCategoryFieldValueRules::resolvedDraftCurrencyCode(text, context.onUiThread([self] {
            return self->activeSellerMarketplace(self->profile().effectiveEbayEnvironment());
        }));
    };
    // On the worker; the resolution hops for what it needs and carries the job's token.
    dependencies.refreshedDraftCategoryEditMetadata = [self, &context](const std::string& categoryID,
                                                                       const std::string& categoryPath,
                                                                       const std::string& marketplaceID) {
        return self->refreshedDraftCategoryEditMetadata(context, categoryID, categoryPath, marketplaceID);
    };
    // Only a plain file name inside the draft photo folder becomes a path.
    dependencies.draftImagePath = [self, &context](const SavedDraftImage& image) {
        const std::filesystem::path folder = context.onUiThread(
            [self] { return self->backings().draftImagesDirectoryPath; });
        return DraftCategoryFieldValueRules::draftImagePath(folder, image);
    };
}

} // namespace

EbayListingPayloadResolver::Dependencies PublishingStore::ebayListingPayloadResolverDependencies(
    const AsyncJobs::Context& context)
{
    PayloadResolverDependencies dependencies;
    bindPayloadReadinessAndCatalogs(root_, ebayAccount_, context, dependencies);
    bindPayloadMarketplaceCategoryAndPhotos(root_, context, dependencies);
    bindPayloadFileCheck(dependencies);
    return dependencies;
}

} // namespace quendral
