// The draft upload resolution: a saved draft checked in a fixed order and
// turned into the content of a new listing, each group of fields one named
// step over a run that fills the payload in, so the order of checks (and of
// the dependencies' calls) reads from the top function.

#include "QuendralWorkflowCore/ListingPublish/EbayListingPayloadResolver.h"

#include <algorithm>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayItemSpecificConstraintPolicy.h"
#include "QuendralDomain/Drafts/DraftPublishingDomain.h"
#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/SellerAccounts/EbayCountryDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyTradingOptionDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingPackageCodeCatalog.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadConditionSelectionRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadOptionRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadPackageSpecificsRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadValueRules.h"
#include "QuendralWorkflowCore/DraftFields/ListingTextLimits.h"
#include "QuendralWorkflowCore/Profile/ProfilePersistenceCoordinator.h"

namespace quendral::EbayListingPayloadResolver {

namespace {

[[noreturn]] void refuseDraftUpload(std::string message)
{
    throw OpenAIItemIdentifierError::checkRefused(std::move(message));
}

/// What the steps of one draft upload resolution share; the payload fills in as they go.
struct DraftUploadRun {
    const DraftUploadRequest& request;
    const Dependencies& dependencies;
    /// Null when nothing is synced.
    const EbayAccountDataSnapshot* account = nullptr;
    DraftUploadPayload payload{};
    bool legacy = false;
    std::string defaultCountry{};

    std::string field(std::string_view key, std::string_view fallback) const
    {
        return dependencies.resolvedDraftPublishFieldValue(key, request.snapshot, fallback);
    }
};

/// 1. Readiness, with every rule of a first publish.
void checkDraftUploadReadiness(const DraftUploadRun& run)
{
    const auto& request = run.request;
    const auto readiness = run.dependencies.savedDraftListingReadiness(
        request.draftID, request.snapshot, request.images, request.environment, request.legacyShippingDetails,
        LegacyTradingValidationMode::fullDraft);
    if (!readiness.issues.empty())
        refuseDraftUpload(readinessFailureMessage("Draft is not ready to list on eBay.", readiness));
}

/// 2-5. The structure the listing takes and the marketplace it lists in.
void resolveDraftUploadStructureAndMarketplace(DraftUploadRun& run)
{
    namespace Key = EbayDraftPublishFieldKey;
    const EbayAccountDataSnapshot* account = run.account;
    // A seller who has not opted in to business policies lists in legacy mode.
    run.payload.publishStructureMode = account != nullptr && !account->sellerProfileOptedIn
                                           ? EbayDraftPublishStructureMode::legacyTrading
                                           : run.request.snapshot.publishStructureMode;
    run.legacy = run.payload.publishStructureMode == EbayDraftPublishStructureMode::legacyTrading;
    const std::string marketplaceFallback = account != nullptr ? account->policies.marketplaceID
                                                               : Key::defaultMarketplaceID();
    run.payload.marketplaceID = run.dependencies.resolvedDraftMarketplaceID(
        run.field(Key::marketplaceID, marketplaceFallback));
    run.defaultCountry = EbayCountryResolver::defaultCountryCode(std::nullopt, run.payload.marketplaceID);
}

/// 6. Legacy Trading: the item carries its own location, shipping and returns.
void resolveDraftUploadLegacyTradingTerms(DraftUploadRun& run)
{
    DraftUploadPayload& payload = run.payload;
    const auto terms = resolvedLegacyTradingTerms({.snapshot = run.request.snapshot,
                                                   .defaultCountryCode = run.defaultCountry,
                                                   .subject = "Legacy Trading drafts"},
                                                  run.dependencies);
    applyLegacyTradingTerms(payload, terms);

    payload.legacyShippingDetails = resolvedDraftLegacyShippingDetails(
        {.source = run.request.legacyShippingDetails,
         .shippingRateType = payload.shippingRateType,
         .shippingServiceCode = payload.shippingServiceCode,
         .shippingCostText = payload.shippingCostText,
         .freeShipping = payload.freeShipping});
}

/// 7. Business policies: an inventory location and the three policy ids.
void resolveDraftUploadBusinessPolicyTerms(DraftUploadRun& run)
{
    namespace Key = EbayDraftPublishFieldKey;
    const EbayAccountDataSnapshot* account = run.account;
    DraftUploadPayload& payload = run.payload;
    static const std::vector<EbayInventoryLocationSummary> noInventoryLocations;
    const auto& inventoryLocations = account != nullptr ? account->inventoryLocations : noInventoryLocations;
    const auto location = resolvedListingLocation(
        {.snapshot = run.request.snapshot,
         .inventoryLocations = inventoryLocations,
         .defaultInventoryLocationKey = inventoryLocations.empty() ? ""
                                                                   : inventoryLocations.front().merchantLocationKey,
         .defaultCountryCode = run.defaultCountry,
         .missingLocationMessage = "Item location or postal code is required before publishing.",
         .missingCountryMessage = "Country is required before publishing."},
        run.dependencies);
    applyListingLocation(payload, location);
    resolveBusinessPolicyIDs(payload,
                             {.snapshot = run.request.snapshot,
                              .account = account,
                              .blankMeansFirstPolicy = true,
                              .missingPolicyMessage = "Missing one or more business policy IDs. Sync eBay Account "
                                                      "data and set fulfillment, payment, and return policy IDs."},
                             run.dependencies);
    payload.shippingRateType = std::string(Key::defaultLegacyShippingRateType);
}

/// 8-9.
void resolveDraftUploadDurationAndCurrency(DraftUploadRun& run)
{
    namespace Key = EbayDraftPublishFieldKey;
    const std::string duration = run.field(Key::listingDuration, Key::defaultListingDuration);
    // A duration naming none eBay offers is refused as readiness names it, never sent as written.
    if (auto refusal = DraftCategoryFieldValueRules::unlistedListingDurationRefusal(duration))
        refuseDraftUpload(std::move(*refusal));
    run.payload.listingDuration = run.dependencies.resolvedDraftListingDuration(duration);
    run.payload.currency = run.dependencies.resolvedDraftCurrencyCode(run.field(Key::currency, Key::defaultCurrency));
}

/// 10-13. The package, with a package type chosen for calculated shipping
/// when the seller named none.
void resolveDraftUploadPackage(DraftUploadRun& run)
{
    namespace Key = EbayDraftPublishFieldKey;
    const Dependencies& dependencies = run.dependencies;
    DraftUploadPayload& payload = run.payload;
    const std::string packageTypeText = run.field(Key::packageType, "");
    const auto shippingCatalog = dependencies.cachedShippingServiceCatalog(run.request.environment);
    std::optional<std::string> packageType = dependencies.resolvedDraftPackageType(packageTypeText);
    if (!packageType && run.legacy &&
        calculatedShippingIsEnabled(payload.shippingRateType, payload.legacyShippingDetails))
        packageType = EbayTradingPackageCodeCatalog::automaticCalculatedPackageCode(
            calculatedShippingServices({.shippingRateType = payload.shippingRateType,
                                        .shippingServiceCode = payload.shippingServiceCode,
                                        .legacyShippingDetails = payload.legacyShippingDetails,
                                        .catalog = shippingCatalog,
                                        .marketplaceID = payload.marketplaceID}));

    const std::string weightUnit = dependencies.resolvedDraftPackageWeightUnit(
        run.field(Key::packageWeightUnit, Key::defaultPackageWeightUnit));
    const std::string dimensionUnit = dependencies.resolvedDraftPackageDimensionUnit(
        run.field(Key::packageDimensionUnit, Key::defaultPackageDimensionUnit));
    payload.packageWeightAndSize = dependencies.resolvedDraftPackageWeightAndSize(
        {.packageType = packageType,
         .weight = run.field(Key::packageWeightValue, ""),
         .weightUnit = weightUnit,
         .length = run.field(Key::packageDimensionLength, ""),
         .width = run.field(Key::packageDimensionWidth, ""),
         .height = run.field(Key::packageDimensionHeight, ""),
         .dimensionUnit = dimensionUnit});
    validateCalculatedShippingPackageIfNeeded({.publishStructureMode = payload.publishStructureMode,
                                               .shippingRateType = payload.shippingRateType,
                                               .legacyShippingDetails = payload.legacyShippingDetails,
                                               .packageWeightAndSize = payload.packageWeightAndSize});
}

/// 14-16.
void resolveDraftUploadQuantityTitleAndCategory(DraftUploadRun& run)
{
    namespace Key = EbayDraftPublishFieldKey;
    DraftUploadPayload& payload = run.payload;
    payload.availableQuantity = resolvedAvailableQuantity(
        run.field(Key::availableQuantity, Key::defaultAvailableQuantity), false,
        "Available quantity must be a whole number greater than zero.");
    payload.title = text::trimmed(run.request.snapshot.title);
    if (payload.title.empty()) refuseDraftUpload("Title is required before uploading to eBay.");
    if (auto refusal = ListingTextLimits::lengthRefusal("Title", payload.title, ListingTextLimits::titleMaxLength))
        refuseDraftUpload(std::move(*refusal));
    payload.categoryID = text::trimmed(run.request.snapshot.categoryID);
    if (payload.categoryID.empty()) refuseDraftUpload("Category ID is required before uploading to eBay.");
}

/// 24. Photos. A stored name from the drafts file becomes a location only
/// when it is one plain file name inside the draft photo folder; anything
/// else could point the upload at any readable file.
void resolveDraftUploadPhotos(DraftUploadRun& run)
{
    for (const auto& image : run.request.images) {
        auto location = run.dependencies.draftImagePath(image);
        if (!location)
            refuseDraftUpload("The stored file name of photo " +
                              EbayItemSpecificConstraintPolicy::refusalQuote(image.originalFilename) +
                              " is not a plain file name inside the draft photo folder, so nothing was uploaded.");
        run.payload.imageFilePaths.push_back(std::move(*location));
    }
    if (run.payload.imageFilePaths.empty()) refuseDraftUpload("At least one draft photo is required for eBay upload.");
}

/// 25-26. The item specifics the condition does not control, and the store category.
void resolveDraftUploadAspectsAndStoreCategory(DraftUploadRun& run, const DraftCategoryEditMetadata& metadata,
                                               const OfferAndCondition& offerAndCondition)
{
    namespace Key = EbayDraftPublishFieldKey;
    const ListingEditorSnapshot& snapshot = run.request.snapshot;
    run.payload.aspectsByFieldName = run.dependencies.draftUploadAspectValues(
        snapshot, metadata, offerAndCondition.selection.controlledAspectFieldNames);
    const auto storeCategory = snapshot.fieldValuesByName.find(std::string(Key::storeCategoryID));
    run.payload.storeCategoryID = DraftReadinessEvaluator::resolvedStoreCategoryID(
        storeCategory == snapshot.fieldValuesByName.end() ? std::string_view()
                                                          : std::string_view(storeCategory->second),
        run.account != nullptr ? run.account->storeCategories : std::vector<EbayStoreCategorySummary>{});
}

/// 27.
void resolveDraftUploadIdentifiers(DraftUploadRun& run)
{
    const ListingEditorSnapshot& snapshot = run.request.snapshot;
    run.payload.mappingReferenceID = snapshot.ebayMappingReferenceID;
    run.payload.identifierType = snapshot.identifierType;
    run.payload.identifierValue = snapshot.identifierValue;
    run.payload.format = std::string(EbayDraftPublishFieldKey::defaultFormat);
}

} // namespace

std::string Dependencies::defaultResolvedDraftInventoryLocationKey(
    const std::string& requestedKey, const std::vector<EbayInventoryLocationSummary>& inventoryLocations)
{
    return DraftCategoryFieldValueRules::resolvedDraftInventoryLocationKey(requestedKey, inventoryLocations);
}

std::string Dependencies::defaultResolvedDraftListingDuration(const std::string& text)
{
    return DraftCategoryFieldValueRules::resolvedDraftListingDuration(text);
}

std::optional<std::string> Dependencies::defaultResolvedDraftPackageType(const std::string& text)
{
    return EbayTradingPackageCodeCatalog::resolvedCode(text);
}

std::string Dependencies::defaultResolvedDraftPackageWeightUnit(const std::string& text)
{
    return DraftCategoryFieldValueRules::resolvedDraftPackageWeightUnit(text);
}

std::string Dependencies::defaultResolvedDraftPackageDimensionUnit(const std::string& text)
{
    return DraftCategoryFieldValueRules::resolvedDraftPackageDimensionUnit(text);
}

std::optional<PackageWeightAndSizePayload> Dependencies::defaultResolvedDraftPackageWeightAndSize(
    const PackageTexts& texts)
{
    return DraftCategoryFieldValueRules::resolvedDraftPackageWeightAndSize(texts);
}

std::int64_t Dependencies::defaultNormalizedSellerActiveListingUpdateQuantityToPublish(std::int64_t requestedQuantity,
                                                                                       std::optional<std::int64_t>)
{
    return std::max<std::int64_t>(requestedQuantity, 0);
}

std::string Dependencies::defaultResolvedDraftPolicyID(const std::string& text,
                                                       const std::vector<EbayPolicySummary>& policies)
{
    return ProfilePersistenceCoordinator::resolvedDraftPolicyID(text, policies);
}

std::optional<std::string> Dependencies::defaultNormalizedDraftUploadPrice(const std::string& listPrice)
{
    return DraftCategoryFieldValueRules::normalizedDraftUploadPrice(listPrice);
}

ConditionSelection Dependencies::defaultResolvedDraftUploadConditionSelection(const ListingEditorSnapshot& snapshot,
                                                                              const DraftCategoryEditMetadata& metadata)
{
    const DraftUploadConditionSelection selection = DraftCategoryFieldValueRules::resolvedDraftUploadConditionSelection(
        snapshot, metadata);
    return {.conditionEnum = selection.conditionEnum,
            .conditionDescriptors = DraftCategoryFieldValueRules::draftUploadConditionDescriptors(selection),
            .controlledAspectFieldNames = selection.controlledAspectFieldNames};
}

std::string Dependencies::defaultResolvedDraftUploadConditionID(const ListingEditorSnapshot& snapshot,
                                                                const DraftCategoryEditMetadata& metadata)
{
    return DraftCategoryFieldValueRules::resolvedDraftUploadConditionID(snapshot, metadata);
}

std::map<std::string, std::vector<std::string>> Dependencies::defaultDraftUploadAspectValues(
    const ListingEditorSnapshot& snapshot, const DraftCategoryEditMetadata& metadata,
    const std::set<std::string>& excludedNormalizedFieldNames)
{
    return DraftCategoryFieldValueRules::draftUploadAspectValues(snapshot, metadata, excludedNormalizedFieldNames);
}

std::string Dependencies::defaultResolvedDraftUploadSKU(const ListingEditorSnapshot& snapshot, const Uuid&)
{
    return DraftCategoryFieldValueRules::resolvedDraftUploadSKU(snapshot);
}

DraftUploadPayload resolveDraftUploadPayload(const DraftUploadRequest& request, const Dependencies& dependencies)
{
    DraftUploadRun run{.request = request, .dependencies = dependencies, .account = request.accountSnapshot};
    checkDraftUploadReadiness(run);
    resolveDraftUploadStructureAndMarketplace(run);
    if (run.legacy) {
        resolveDraftUploadLegacyTradingTerms(run);
    } else {
        resolveDraftUploadBusinessPolicyTerms(run);
    }
    resolveDraftUploadDurationAndCurrency(run);
    resolveDraftUploadPackage(run);
    resolveDraftUploadQuantityTitleAndCategory(run);

    // 17. The only wait: the category's metadata.
    const DraftCategoryEditMetadata metadata = dependencies.refreshedDraftCategoryEditMetadata(
        run.payload.categoryID, request.snapshot.categoryPath, run.payload.marketplaceID);

    // 18-22. Description, price, Best Offer and condition.
    run.payload.description = resolvedDescription(request.snapshot.description);
    const auto offerAndCondition = resolvedOfferAndCondition(
        request.snapshot, metadata, dependencies, "A valid eBay condition is required before uploading to eBay.");
    applyOfferAndCondition(run.payload, offerAndCondition);

    // 23.
    run.payload.sku = dependencies.resolvedDraftUploadSKU(request.snapshot, request.draftID);
    run.payload.listingUUID = listingUUID(request.draftID);

    resolveDraftUploadPhotos(run);
    resolveDraftUploadAspectsAndStoreCategory(run, metadata, offerAndCondition);
    resolveDraftUploadIdentifiers(run);
    return std::move(run.payload);
}

} // namespace quendral::EbayListingPayloadResolver
