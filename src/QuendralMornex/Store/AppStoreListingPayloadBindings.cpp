// The payload resolver's bundle: which of the store's rules and caches
// answers each of the resolver's 22 questions. The resolver runs on a worker;
// what reads store state hops to the UI thread, the pure rules run where they
// are called, and only the category refresh reaches eBay.

#include "QuendralMornex/Store/AppStore.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

#include "QuendralDomain/TradingCatalogs/EbayTradingPackageCodeCatalog.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingUpdateFailureMessages.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadConditionSelectionRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadOptionRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadPackageSpecificsRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadValueRules.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingPayloadResolver.h"
#include "QuendralWorkflowCore/Profile/ProfilePersistenceCoordinator.h"

namespace quendral {

EbayListingPayloadResolver::Dependencies AppStore::ebayListingPayloadResolverDependencies(
    const AsyncJobs::Context& context)
{
    using Resolver = EbayListingPayloadResolver::Dependencies;
    Resolver dependencies;

    // 1: judged in the seller's own marketplace and currency, on the UI thread in one hop.
    dependencies.savedDraftListingReadiness =
        [this, &context](const Uuid&, const ListingEditorSnapshot& snapshot, const std::vector<SavedDraftImage>& images,
                         EbayEnvironment environment,
                         const std::optional<TradingShippingDetailsSnapshot>& legacyShippingDetails,
                         LegacyTradingValidationMode mode) {
            return context.onUiThread([&] {
                return sellerMarketplaceListingReadiness({.snapshot = snapshot,
                                                          .images = images,
                                                          .legacyShippingDetails = legacyShippingDetails,
                                                          .legacyTradingValidationMode = mode,
                                                          .environment = environment},
                                                         draftReadinessEvaluatorDependencies());
            });
        };
    // 2
    dependencies.cachedShippingServiceCatalog = [this, &context](EbayEnvironment environment) {
        return context.onUiThread(
            [this, environment] { return ebayAccount_->cachedEbayShippingServiceCatalog(environment); });
    };
    // 3: the in-memory rules only; nothing is fetched here.
    dependencies.cachedLegacyReturnPolicyCategoryPolicy =
        [this, &context](EbayEnvironment environment, const std::string& marketplaceID, const std::string& categoryID) {
            const std::string key = DraftCategoryFieldValueRules::legacyReturnPolicyMetadataCacheKey(marketplaceID,
                                                                                                     categoryID);
            if (key.empty()) return std::optional<EbayLegacyReturnPolicyCategoryPolicy>();
            return context.onUiThread([this, environment, &key] {
                const auto& byEnvironment = ebayAccount_->ebayLegacyReturnPolicyMetadataByEnvironment();
                const auto policies = byEnvironment.find(environment);
                if (policies == byEnvironment.end()) return std::optional<EbayLegacyReturnPolicyCategoryPolicy>();
                const auto policy = policies->second.find(key);
                if (policy == policies->second.end()) return std::optional<EbayLegacyReturnPolicyCategoryPolicy>();
                return std::optional<EbayLegacyReturnPolicyCategoryPolicy>(policy->second);
            });
        };
    // 4: the resolver's default reader is the store's rule.
    // 5: the seller's marketplace, whatever the draft names.
    dependencies.resolvedDraftMarketplaceID = [this, &context](const std::string&) {
        return DraftCategoryFieldValueRules::resolvedDraftMarketplaceID(
            context.onUiThread([this] { return activeSellerMarketplace(profile_.effectiveEbayEnvironment()); }));
    };
    // 6
    dependencies.resolvedDraftInventoryLocationKey = [](const std::string& value,
                                                        const std::vector<EbayInventoryLocationSummary>& locations) {
        return DraftCategoryFieldValueRules::resolvedDraftInventoryLocationKey(value, locations);
    };
    // 7: the seller's marketplace currency wins over the draft's.
    dependencies.resolvedDraftCurrencyCode = [this, &context](const std::string& text) {
        return DraftCategoryFieldValueRules::resolvedDraftCurrencyCode(
            text, context.onUiThread([this] { return activeSellerMarketplace(profile_.effectiveEbayEnvironment()); }));
    };
    // 8
    dependencies.resolvedDraftListingDuration = [](const std::string& text) {
        return DraftCategoryFieldValueRules::resolvedDraftListingDuration(text);
    };
    // 9
    dependencies.resolvedDraftPackageType = [](const std::string& text) {
        return EbayTradingPackageCodeCatalog::resolvedCode(text);
    };
    // 10, 11
    dependencies.resolvedDraftPackageWeightUnit = [](const std::string& text) {
        return DraftCategoryFieldValueRules::resolvedDraftPackageWeightUnit(text);
    };
    dependencies.resolvedDraftPackageDimensionUnit = [](const std::string& text) {
        return DraftCategoryFieldValueRules::resolvedDraftPackageDimensionUnit(text);
    };
    // 12
    dependencies.resolvedDraftPackageWeightAndSize = [](const Resolver::PackageTexts& texts) {
        return DraftCategoryFieldValueRules::resolvedDraftPackageWeightAndSize(texts);
    };
    // 13
    dependencies.normalizedSellerActiveListingUpdateQuantityToPublish =
        [](std::int64_t availableQuantity, std::optional<std::int64_t> quantitySold) -> std::int64_t {
        const auto narrowed = [](std::int64_t value) {
            return static_cast<int>(
                std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        };
        const std::optional<int> sold = quantitySold ? std::optional<int>(narrowed(*quantitySold)) : std::nullopt;
        return normalizedSellerActiveListingUpdateQuantityToPublish(narrowed(availableQuantity), sold);
    };
    // 14
    dependencies.resolvedDraftPolicyID = [](const std::string& text, const std::vector<EbayPolicySummary>& policies) {
        return ProfilePersistenceCoordinator::resolvedDraftPolicyID(text, policies);
    };
    // 15
    dependencies.normalizedDraftUploadPrice = [](const std::string& listPrice) {
        return DraftCategoryFieldValueRules::normalizedDraftUploadPrice(listPrice);
    };
    // 16: on the worker; the resolution hops for what it needs and carries the job's token.
    dependencies.refreshedDraftCategoryEditMetadata = [this, &context](const std::string& categoryID,
                                                                       const std::string& categoryPath,
                                                                       const std::string& marketplaceID) {
        return refreshedDraftCategoryEditMetadata(context, categoryID, categoryPath, marketplaceID);
    };
    // 17-20
    dependencies.resolvedDraftUploadConditionSelection = [](const ListingEditorSnapshot& snapshot,
                                                            const DraftCategoryEditMetadata& metadata) {
        const DraftUploadConditionSelection selection =
            DraftCategoryFieldValueRules::resolvedDraftUploadConditionSelection(snapshot, metadata);
        return EbayListingPayloadResolver::ConditionSelection{
            .conditionEnum = selection.conditionEnum,
            .conditionDescriptors = DraftCategoryFieldValueRules::draftUploadConditionDescriptors(selection),
            .controlledAspectFieldNames = selection.controlledAspectFieldNames};
    };
    dependencies.resolvedDraftUploadConditionID = [](const ListingEditorSnapshot& snapshot,
                                                     const DraftCategoryEditMetadata& metadata) {
        return DraftCategoryFieldValueRules::resolvedDraftUploadConditionID(snapshot, metadata);
    };
    dependencies.draftUploadAspectValues = [](const ListingEditorSnapshot& snapshot,
                                              const DraftCategoryEditMetadata& metadata,
                                              const std::set<std::string>& excludedNormalizedFieldNames) {
        return DraftCategoryFieldValueRules::draftUploadAspectValues(snapshot, metadata, excludedNormalizedFieldNames);
    };
    dependencies.resolvedDraftUploadSKU = [](const ListingEditorSnapshot& snapshot, const Uuid&) {
        return DraftCategoryFieldValueRules::resolvedDraftUploadSKU(snapshot);
    };
    // 21: only a plain file name inside the draft photo folder becomes a path.
    dependencies.draftImageURL = [this, &context](const SavedDraftImage& image) {
        const std::filesystem::path folder = context.onUiThread([this] { return backings_.draftImagesDirectoryURL; });
        return DraftCategoryFieldValueRules::draftImageURL(folder, image);
    };
    // 22
    dependencies.fileExists = [](const std::filesystem::path& file) {
        std::error_code error;
        return std::filesystem::exists(file, error);
    };
    return dependencies;
}

} // namespace quendral
