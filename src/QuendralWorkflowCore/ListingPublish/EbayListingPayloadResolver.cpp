#include "QuendralWorkflowCore/ListingPublish/EbayListingPayloadResolver.h"

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/Drafts/DraftPublishingDomain.h"
#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/SellerAccounts/EbayCountryDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyTradingOptionDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingPackageCodeCatalog.h"
#include "QuendralFoundation/Text.h"

namespace quendral::EbayListingPayloadResolver {

namespace {

[[noreturn]] void refuseDraftUpload(std::string message)
{
    throw OpenAIItemIdentifierError::requestFailed(-1, std::move(message));
}

std::string firstPolicyID(const EbayAccountDataSnapshot* account,
                          std::vector<EbayPolicySummary> EbayBusinessPoliciesSnapshot::*kind)
{
    if (account == nullptr || (account->policies.*kind).empty()) return "";
    return (account->policies.*kind).front().policyID;
}

} // namespace

DraftUploadPayload resolveDraftUploadPayload(const DraftUploadRequest& request, const Dependencies& dependencies)
{
    namespace Key = EbayDraftPublishFieldKey;
    const ListingEditorSnapshot& snapshot = request.snapshot;
    const EbayAccountDataSnapshot* account = request.accountSnapshot;
    const auto field = [&](std::string_view key, std::string_view fallback) {
        return dependencies.resolvedDraftPublishFieldValue(key, snapshot, fallback);
    };

    // 1. Readiness, with every rule of a first publish.
    const auto readiness = dependencies.savedDraftListingReadiness(request.draftID, snapshot, request.images,
                                                                   request.environment, request.legacyShippingDetails,
                                                                   LegacyTradingValidationMode::fullDraft);
    if (!readiness.issues.empty())
        refuseDraftUpload(readinessFailureMessage("Draft is not ready to list on eBay.", readiness));

    DraftUploadPayload payload;
    // 2. A seller who has not opted in to business policies lists in legacy mode.
    payload.publishStructureMode = account != nullptr && !account->sellerProfileOptedIn
                                       ? EbayDraftPublishStructureMode::legacyTrading
                                       : snapshot.publishStructureMode;
    const bool legacy = payload.publishStructureMode == EbayDraftPublishStructureMode::legacyTrading;
    // 3-5.
    const std::string marketplaceFallback = account != nullptr ? account->policies.marketplaceID
                                                               : Key::defaultMarketplaceID();
    payload.marketplaceID = dependencies.resolvedDraftMarketplaceID(field(Key::marketplaceID, marketplaceFallback));
    const std::string defaultCountry = EbayCountryResolver::defaultCountryCode(std::nullopt, payload.marketplaceID);
    static const std::vector<EbayInventoryLocationSummary> noInventoryLocations;
    const auto& inventoryLocations = account != nullptr ? account->inventoryLocations : noInventoryLocations;

    if (legacy) {
        // 6. Legacy Trading: the item carries its own location, shipping and returns.
        const auto terms = resolvedLegacyTradingTerms(
            {.snapshot = snapshot, .defaultCountryCode = defaultCountry, .subject = "Legacy Trading drafts"},
            dependencies);
        applyLegacyTradingTerms(payload, terms);

        payload.legacyShippingDetails = resolvedDraftLegacyShippingDetails(
            {.source = request.legacyShippingDetails,
             .shippingRateType = payload.shippingRateType,
             .shippingServiceCode = payload.shippingServiceCode,
             .shippingCostText = payload.shippingCostText,
             .freeShipping = payload.freeShipping});
    } else {
        // 7. Business policies: an inventory location and the three policy ids.
        const auto location = resolvedListingLocation(
            {.snapshot = snapshot,
             .inventoryLocations = inventoryLocations,
             .defaultInventoryLocationKey = inventoryLocations.empty() ? ""
                                                                       : inventoryLocations.front().merchantLocationKey,
             .defaultCountryCode = defaultCountry,
             .missingLocationMessage = "Item location or postal code is required before publishing.",
             .missingCountryMessage = "Country is required before publishing."},
            dependencies);
        payload.merchantLocationKey = location.merchantLocationKey;
        payload.locationName = location.locationName;
        payload.postalCode = location.postalCode;
        payload.country = location.country;

        static const std::vector<EbayPolicySummary> noPolicies;
        const auto policyID = [&](std::string_view key,
                                  std::vector<EbayPolicySummary> EbayBusinessPoliciesSnapshot::*kind) {
            return dependencies.resolvedDraftPolicyID(field(key, firstPolicyID(account, kind)),
                                                      account != nullptr ? account->policies.*kind : noPolicies);
        };
        payload.fulfillmentPolicyID = policyID(Key::fulfillmentPolicyID,
                                               &EbayBusinessPoliciesSnapshot::fulfillmentPolicies);
        payload.paymentPolicyID = policyID(Key::paymentPolicyID, &EbayBusinessPoliciesSnapshot::paymentPolicies);
        payload.returnPolicyID = policyID(Key::returnPolicyID, &EbayBusinessPoliciesSnapshot::returnPolicies);
        if (payload.fulfillmentPolicyID.empty() || payload.paymentPolicyID.empty() || payload.returnPolicyID.empty())
            refuseDraftUpload("Missing one or more business policy IDs. Sync eBay Account data and set fulfillment, "
                              "payment, and return policy IDs.");
        payload.shippingRateType = std::string(Key::defaultLegacyShippingRateType);
    }

    // 8-9.
    payload.listingDuration = dependencies.resolvedDraftListingDuration(
        field(Key::listingDuration, Key::defaultListingDuration));
    payload.currency = dependencies.resolvedDraftCurrencyCode(field(Key::currency, Key::defaultCurrency));

    // 10. Package type, chosen for calculated shipping when the seller named none.
    const std::string packageTypeText = field(Key::packageType, "");
    const auto shippingCatalog = dependencies.cachedShippingServiceCatalog(request.environment);
    std::optional<std::string> packageType = dependencies.resolvedDraftPackageType(packageTypeText);
    if (!packageType && legacy && calculatedShippingIsEnabled(payload.shippingRateType, payload.legacyShippingDetails))
        packageType = EbayTradingPackageCodeCatalog::automaticCalculatedPackageCode(
            calculatedShippingServices({.shippingRateType = payload.shippingRateType,
                                        .shippingServiceCode = payload.shippingServiceCode,
                                        .legacyShippingDetails = payload.legacyShippingDetails,
                                        .catalog = shippingCatalog,
                                        .marketplaceID = payload.marketplaceID}));

    // 11-13. Package.
    const std::string weightUnit = dependencies.resolvedDraftPackageWeightUnit(
        field(Key::packageWeightUnit, Key::defaultPackageWeightUnit));
    const std::string dimensionUnit = dependencies.resolvedDraftPackageDimensionUnit(
        field(Key::packageDimensionUnit, Key::defaultPackageDimensionUnit));
    payload.packageWeightAndSize = dependencies.resolvedDraftPackageWeightAndSize(
        {.packageType = packageType,
         .weight = field(Key::packageWeightValue, ""),
         .weightUnit = weightUnit,
         .length = field(Key::packageDimensionLength, ""),
         .width = field(Key::packageDimensionWidth, ""),
         .height = field(Key::packageDimensionHeight, ""),
         .dimensionUnit = dimensionUnit});
    validateCalculatedShippingPackageIfNeeded({.publishStructureMode = payload.publishStructureMode,
                                               .shippingRateType = payload.shippingRateType,
                                               .legacyShippingDetails = payload.legacyShippingDetails,
                                               .packageWeightAndSize = payload.packageWeightAndSize});

    // 14-16.
    payload.availableQuantity = resolvedAvailableQuantity(
        field(Key::availableQuantity, Key::defaultAvailableQuantity), false,
        "Available quantity must be a whole number greater than zero.");
    payload.title = text::graphemePrefix(text::trimmed(snapshot.title), 80);
    if (payload.title.empty()) refuseDraftUpload("Title is required before uploading to eBay.");
    payload.categoryID = text::trimmed(snapshot.categoryID);
    if (payload.categoryID.empty()) refuseDraftUpload("Category ID is required before uploading to eBay.");

    // 17. The only wait: the category's metadata.
    const DraftCategoryEditMetadata metadata = dependencies.refreshedDraftCategoryEditMetadata(
        payload.categoryID, snapshot.categoryPath, payload.marketplaceID);

    // 18-22. Description, price, Best Offer and condition.
    payload.description = resolvedDescription(snapshot.description);
    const auto offerAndCondition = resolvedOfferAndCondition(
        snapshot, metadata, dependencies, "A valid eBay condition is required before uploading to eBay.");
    applyOfferAndCondition(payload, offerAndCondition);

    // 23.
    payload.sku = dependencies.resolvedDraftUploadSKU(snapshot, request.draftID);
    payload.listingUUID = listingUUID(request.draftID);

    // 24. Photos. A stored name from the drafts file becomes a location only
    // when it is one plain file name inside the draft photo folder; anything
    // else could point the upload at any readable file.
    for (const auto& image : request.images) {
        auto location = dependencies.draftImageURL(image);
        if (!location)
            refuseDraftUpload("The stored file name of photo " + image.originalFilename +
                              " is not a plain file name inside the draft photo folder, so nothing was uploaded.");
        payload.imageFileURLs.push_back(std::move(*location));
    }
    if (payload.imageFileURLs.empty()) refuseDraftUpload("At least one draft photo is required for eBay upload.");

    // 25-26.
    payload.aspectsByFieldName = dependencies.draftUploadAspectValues(
        snapshot, metadata, offerAndCondition.selection.controlledAspectFieldNames);
    const auto storeCategory = snapshot.fieldValuesByName.find(std::string(Key::storeCategoryID));
    payload.storeCategoryID = DraftReadinessEvaluator::resolvedStoreCategoryID(
        storeCategory == snapshot.fieldValuesByName.end() ? std::string_view()
                                                          : std::string_view(storeCategory->second),
        account != nullptr ? account->storeCategories : std::vector<EbayStoreCategorySummary>{});

    // 27.
    payload.mappingReferenceID = snapshot.ebayMappingReferenceID;
    payload.identifierType = snapshot.identifierType;
    payload.identifierValue = snapshot.identifierValue;
    payload.format = std::string(Key::defaultFormat);
    return payload;
}

} // namespace quendral::EbayListingPayloadResolver
