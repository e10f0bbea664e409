#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyTradingOptionDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingPackageCodeCatalog.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingPayloadResolver.h"
#include "QuendralWorkflowCore/ListingPublish/SellerActiveListingLegacyTradingCompatibilityCoordinator.h"

namespace quendral::EbayListingPayloadResolver {

namespace {

[[noreturn]] void refuseLiveEdit(std::string message)
{
    throw OpenAIItemIdentifierError::requestFailed(-1, std::move(message));
}

constexpr std::string_view liveEditReadinessPrefix = "Listing is not ready to update on eBay.";

/// The value stored under the key, trimmed; nothing when the key is absent.
std::optional<std::string> storedLiveEditFieldValue(const ListingEditorSnapshot& snapshot, std::string_view key)
{
    const auto found = snapshot.fieldValuesByName.find(std::string(key));
    if (found == snapshot.fieldValuesByName.end()) return std::nullopt;
    return text::trimmed(found->second);
}

/// Where the checked shipping details name a primary domestic service, its
/// values stand for the flat fields (they are not checked again).
void applyResolvedShippingDetails(LegacyTradingTerms& terms, const TradingShippingDetailsSnapshot& details)
{
    const auto primary = details.primaryDomesticService();
    if (!primary) return;
    const bool calculated = EbayLegacyShippingTypeResolver::configuration(details.shippingType,
                                                                          details.hasInternationalShipping())
                                .domesticRateType == EbayLegacyShippingRateType::calculated;
    terms.shippingRateType = calculated ? "calculated" : "flat";
    terms.shippingServiceCode = text::trimmed(primary->serviceCode);
    if (calculated) {
        terms.freeShipping = primary->freeShipping == true;
        terms.shippingCostText.clear();
    } else if (primary->freeShipping == true) {
        terms.freeShipping = true;
        terms.shippingCostText = "0";
    } else {
        terms.freeShipping = false;
        terms.shippingCostText = normalizedNonNegativeAmount(primary->cost).value_or(text::trimmed(primary->cost));
    }
}

} // namespace

std::string resolvedActiveListingDescription(const std::optional<ListingEditorSnapshot>& originalSnapshot,
                                             const ListingEditorSnapshot& snapshot)
{
    namespace Key = EbayDraftPublishFieldKey;
    std::string working = text::trimmed(snapshot.description);
    if (!originalSnapshot || text::trimmed(originalSnapshot->description) != working) return working;
    // Untouched: eBay gets back the HTML it holds, not the editor's plain text.
    if (auto html = storedLiveEditFieldValue(snapshot, Key::sourceDescriptionHTML)) return *html;
    if (auto html = storedLiveEditFieldValue(*originalSnapshot, Key::sourceDescriptionHTML)) return *html;
    return working;
}

ActiveListingUpdatePayload resolveActiveListingUpdatePayload(const ActiveListingUpdatePayloadRequest& request,
                                                             const Dependencies& dependencies)
{
    namespace Key = EbayDraftPublishFieldKey;
    const ListingEditorSnapshot& snapshot = request.snapshot;
    const auto& account = request.accountSnapshot;
    const auto field = [&](std::string_view key, std::string_view fallback) {
        return dependencies.resolvedDraftPublishFieldValue(key, snapshot, fallback);
    };

    // 1. Only fixed-price listings can be revised here.
    if (const auto listingType = storedLiveEditFieldValue(snapshot, Key::sourceListingType);
        listingType && !listingType->empty() && !Key::isSupportedFixedPriceListingType(*listingType))
        refuseLiveEdit("This editor can only publish fixed-price listings; eBay reports this listing as " +
                       *listingType + ".");

    ActiveListingUpdatePayload payload;
    // 2. A seller who has not opted in to business policies revises in legacy mode.
    payload.publishStructureMode = account && !account->sellerProfileOptedIn
                                       ? EbayDraftPublishStructureMode::legacyTrading
                                       : snapshot.publishStructureMode;
    const bool legacy = payload.publishStructureMode == EbayDraftPublishStructureMode::legacyTrading;

    // 3. The live-base readiness rules, on the snapshot with its own mode.
    const auto readiness = dependencies.savedDraftListingReadiness(
        request.readinessDraftID, snapshot, request.images, request.environment, request.workingLegacyShippingDetails,
        LegacyTradingValidationMode::liveBase);
    if (!readiness.issues.empty()) refuseLiveEdit(readinessFailureMessage(liveEditReadinessPrefix, readiness));

    // 4-5.
    static const std::vector<EbayInventoryLocationSummary> noInventoryLocations;
    const auto& inventoryLocations = account ? account->inventoryLocations : noInventoryLocations;
    payload.marketplaceID = dependencies.resolvedDraftMarketplaceID(
        field(Key::marketplaceID, account ? account->policies.marketplaceID : Key::defaultMarketplaceID()));

    if (legacy) {
        // 6a. The item carries its own location, shipping and returns.
        LegacyTradingTerms terms = resolvedLegacyTradingTerms(
            {.snapshot = snapshot, .defaultCountryCode = "", .subject = "Legacy Trading live edits"}, dependencies);

        // The edited shipping and returns must be ones eBay takes for this listing.
        const auto compatibility = SellerActiveListingLegacyTradingCompatibilityCoordinator::resolve(
            {.originalSnapshot = request.originalSnapshot.value_or(snapshot),
             .workingSnapshot = snapshot,
             .originalLegacyShippingDetails = request.originalLegacyShippingDetails,
             .workingLegacyShippingDetails = request.workingLegacyShippingDetails,
             .shippingCatalog = dependencies.cachedShippingServiceCatalog(request.environment),
             .marketplaceID = payload.marketplaceID,
             .originalLegacyReturnPolicy = request.originalLegacyReturnPolicy,
             .workingLegacyReturnPolicy = request.workingLegacyReturnPolicy,
             .returnPolicyCategoryPolicy = dependencies.cachedLegacyReturnPolicyCategoryPolicy(
                 request.environment, payload.marketplaceID, snapshot.categoryID)});
        if (!compatibility.issues.empty())
            refuseLiveEdit(readinessFailureMessage(liveEditReadinessPrefix,
                                                   SavedDraftListingReadiness{.issues = compatibility.issues}));
        if (compatibility.legacyShippingDetails)
            applyResolvedShippingDetails(terms, *compatibility.legacyShippingDetails);
        if (const auto& policy = compatibility.legacyReturnPolicy) {
            terms.returnsAccepted = policy->returnsAccepted == true;
            terms.returnWindow = terms.returnsAccepted ? text::trimmed(policy->returnWindow) : std::string();
            terms.returnShippingCostPayer = terms.returnsAccepted ? text::trimmed(policy->returnShippingCostPayer)
                                                                  : std::string();
        }
        applyLegacyTradingTerms(payload, terms);
        payload.legacyShippingDetails = compatibility.legacyShippingDetails;
        payload.legacyReturnPolicy = compatibility.legacyReturnPolicy;
    } else {
        // 6b. Business policies: the listing keeps a location and all three policies.
        const auto location = resolvedListingLocation(
            {.snapshot = snapshot,
             .inventoryLocations = inventoryLocations,
             .defaultInventoryLocationKey = "",
             .defaultCountryCode = "",
             .missingLocationMessage = "The live listing must retain an item location or postal code.",
             .missingCountryMessage = "The live listing must retain its country."},
            dependencies);
        payload.merchantLocationKey = location.merchantLocationKey;
        payload.locationName = location.locationName;
        payload.postalCode = location.postalCode;
        payload.country = location.country;

        static const std::vector<EbayPolicySummary> noPolicies;
        const auto policyID = [&](std::string_view key,
                                  std::vector<EbayPolicySummary> EbayBusinessPoliciesSnapshot::*kind) {
            return dependencies.resolvedDraftPolicyID(field(key, ""), account ? account->policies.*kind : noPolicies);
        };
        payload.fulfillmentPolicyID = policyID(Key::fulfillmentPolicyID,
                                               &EbayBusinessPoliciesSnapshot::fulfillmentPolicies);
        payload.paymentPolicyID = policyID(Key::paymentPolicyID, &EbayBusinessPoliciesSnapshot::paymentPolicies);
        payload.returnPolicyID = policyID(Key::returnPolicyID, &EbayBusinessPoliciesSnapshot::returnPolicies);
        if (payload.fulfillmentPolicyID.empty() || payload.paymentPolicyID.empty() || payload.returnPolicyID.empty())
            refuseLiveEdit("Missing one or more business policy IDs. Sync eBay Account data and verify fulfillment, "
                           "payment, and return policies.");
    }

    // 7. Blank fields take the live listing's currency.
    const std::string listingCurrency = text::trimmed(request.listing.currency);
    payload.currency = dependencies.resolvedDraftCurrencyCode(
        field(Key::currency, listingCurrency.empty() ? std::string(Key::defaultCurrency) : listingCurrency));

    // 8-10. Package, with a package chosen for calculated shipping when the seller named none.
    const auto shippingCatalog = dependencies.cachedShippingServiceCatalog(request.environment);
    std::optional<std::string> packageType = dependencies.resolvedDraftPackageType(field(Key::packageType, ""));
    if (!packageType && legacy && calculatedShippingIsEnabled(payload.shippingRateType, payload.legacyShippingDetails))
        packageType = EbayTradingPackageCodeCatalog::automaticCalculatedPackageCode(
            calculatedShippingServices({.shippingRateType = payload.shippingRateType,
                                        .shippingServiceCode = payload.shippingServiceCode,
                                        .legacyShippingDetails = payload.legacyShippingDetails,
                                        .catalog = shippingCatalog,
                                        .marketplaceID = payload.marketplaceID}));
    payload.packageWeightAndSize = dependencies.resolvedDraftPackageWeightAndSize(
        {.packageType = packageType,
         .weight = field(Key::packageWeightValue, ""),
         .weightUnit = field(Key::packageWeightUnit, Key::defaultPackageWeightUnit),
         .length = field(Key::packageDimensionLength, ""),
         .width = field(Key::packageDimensionWidth, ""),
         .height = field(Key::packageDimensionHeight, ""),
         .dimensionUnit = field(Key::packageDimensionUnit, Key::defaultPackageDimensionUnit)});
    validateCalculatedShippingPackageIfNeeded({.publishStructureMode = payload.publishStructureMode,
                                               .shippingRateType = payload.shippingRateType,
                                               .legacyShippingDetails = payload.legacyShippingDetails,
                                               .packageWeightAndSize = payload.packageWeightAndSize});

    // 11. A live listing may be revised down to 0 units.
    const std::string listingQuantity = request.listing.quantityAvailable
                                            ? std::to_string(*request.listing.quantityAvailable)
                                            : std::string(Key::defaultAvailableQuantity);
    payload.requestedQuantity = resolvedAvailableQuantity(field(Key::availableQuantity, listingQuantity), true,
                                                          "Quantity must be a whole number zero or greater.");
    const std::optional<std::int64_t> quantitySold = request.listing.quantitySold
                                                         ? std::optional<std::int64_t>(*request.listing.quantitySold)
                                                         : std::nullopt;
    payload.publishedQuantity = dependencies.normalizedSellerActiveListingUpdateQuantityToPublish(
        payload.requestedQuantity, quantitySold);

    // 12-13. A changed category is accepted; everything after follows it.
    payload.title = text::graphemePrefix(text::trimmed(snapshot.title), 80);
    if (payload.title.empty()) refuseLiveEdit("Title is required before publishing edits.");
    payload.categoryID = text::trimmed(snapshot.categoryID);
    if (payload.categoryID.empty()) refuseLiveEdit("Category ID is required before publishing edits.");

    // 14. The only wait: the category's metadata.
    const DraftCategoryEditMetadata metadata = dependencies.refreshedDraftCategoryEditMetadata(
        payload.categoryID, snapshot.categoryPath, payload.marketplaceID);

    // 15-19. Description, price, Best Offer, condition; the notes give way to condition descriptors.
    payload.description = resolvedActiveListingDescription(request.originalSnapshot, snapshot);
    const auto offerAndCondition = resolvedOfferAndCondition(
        snapshot, metadata, dependencies, "A valid eBay condition is required before publishing edits.");
    applyOfferAndCondition(payload, offerAndCondition);

    // 20. Pictures. A stored name becomes a file only as one plain name inside
    // the edit's photo folder; a name that is not one counts as a missing
    // photo, so nothing outside that folder is ever uploaded.
    for (const auto& address : request.sourcePictureURLs)
        if (std::string trimmedAddress = text::trimmed(address.string()); !trimmedAddress.empty())
            payload.existingImageURLs.push_back(std::move(trimmedAddress));
    std::optional<std::string> missingPhoto;
    for (const auto& image : request.images) {
        const auto file = storedImageFilePath(request.imageDirectory, image.storedFilename);
        if (file) {
            payload.imageFileURLs.push_back(*file);
            if (!missingPhoto && payload.existingImageURLs.empty() && !dependencies.fileExists(*file))
                missingPhoto = file->filename().string();
        } else if (!missingPhoto) {
            missingPhoto = image.storedFilename;
        }
    }
    if (payload.existingImageURLs.empty() && missingPhoto)
        refuseLiveEdit("Missing staged listing photo " + *missingPhoto + ". Reopen the listing and try again.");

    // 21-23.
    payload.aspectsByFieldName = dependencies.draftUploadAspectValues(
        snapshot, metadata, offerAndCondition.selection.controlledAspectFieldNames);
    payload.storeCategoryID = DraftReadinessEvaluator::resolvedStoreCategoryID(
        storedLiveEditFieldValue(snapshot, Key::storeCategoryID).value_or(""),
        account ? account->storeCategories : std::vector<EbayStoreCategorySummary>{});
    payload.listingDuration = dependencies.resolvedDraftListingDuration(
        field(Key::listingDuration, Key::defaultListingDuration));
    payload.format = std::string(Key::defaultFormat);

    // 24.
    payload.sku = snapshot.sku;
    payload.mappingReferenceID = snapshot.ebayMappingReferenceID;
    payload.identifierType = snapshot.identifierType;
    payload.identifierValue = snapshot.identifierValue;
    return payload;
}

} // namespace quendral::EbayListingPayloadResolver
