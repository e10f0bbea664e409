// The live listing update resolution: a live listing's edits checked in a
// fixed order and turned into the content of a revision, each group of
// fields one named step over a run that fills the payload in, so the order of
// checks (and of the dependencies' calls) reads from the top function.

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayItemSpecificConstraintPolicy.h"
#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyTradingOptionDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingPackageCodeCatalog.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/ListingTextLimits.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingPayloadResolver.h"
#include "QuendralWorkflowCore/ListingPublish/SellerActiveListingLegacyTradingCompatibilityCoordinator.h"

namespace quendral::EbayListingPayloadResolver {

namespace {

[[noreturn]] void refuseLiveEdit(std::string message)
{
    throw OpenAIItemIdentifierError::checkRefused(std::move(message));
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

/// What the steps of one live edit resolution share; the payload fills in as they go.
struct LiveEditRun {
    const ActiveListingUpdatePayloadRequest& request;
    const Dependencies& dependencies;
    ActiveListingUpdatePayload payload{};
    bool legacy = false;

    std::string field(std::string_view key, std::string_view fallback) const
    {
        return dependencies.resolvedDraftPublishFieldValue(key, request.snapshot, fallback);
    }
};

/// 1-5. Only fixed-price listings, in the structure the seller can revise in,
/// passing the live-base readiness rules, in the marketplace they list in.
void checkLiveEditListingAndReadiness(LiveEditRun& run)
{
    namespace Key = EbayDraftPublishFieldKey;
    const ActiveListingUpdatePayloadRequest& request = run.request;
    const ListingEditorSnapshot& snapshot = request.snapshot;
    const auto& account = request.accountSnapshot;
    if (const auto listingType = storedLiveEditFieldValue(snapshot, Key::sourceListingType);
        listingType && !listingType->empty() && !Key::isSupportedFixedPriceListingType(*listingType))
        refuseLiveEdit("This editor can only publish fixed-price listings; eBay reports this listing as " +
                       EbayItemSpecificConstraintPolicy::refusalQuote(*listingType) + ".");

    // A seller who has not opted in to business policies revises in legacy mode.
    run.payload.publishStructureMode = account && !account->sellerProfileOptedIn
                                           ? EbayDraftPublishStructureMode::legacyTrading
                                           : snapshot.publishStructureMode;
    run.legacy = run.payload.publishStructureMode == EbayDraftPublishStructureMode::legacyTrading;

    // The live-base readiness rules, on the snapshot with its own mode.
    const auto readiness = run.dependencies.savedDraftListingReadiness(
        request.readinessDraftID, snapshot, request.images, request.environment, request.workingLegacyShippingDetails,
        LegacyTradingValidationMode::liveBase);
    if (!readiness.issues.empty()) refuseLiveEdit(readinessFailureMessage(liveEditReadinessPrefix, readiness));

    run.payload.marketplaceID = run.dependencies.resolvedDraftMarketplaceID(
        run.field(Key::marketplaceID, account ? account->policies.marketplaceID : Key::defaultMarketplaceID()));
}

/// 6a. The item carries its own location, shipping and returns; the edited
/// shipping and returns must be ones eBay takes for this listing.
void resolveLiveEditLegacyTradingTerms(LiveEditRun& run)
{
    const ActiveListingUpdatePayloadRequest& request = run.request;
    const ListingEditorSnapshot& snapshot = request.snapshot;
    ActiveListingUpdatePayload& payload = run.payload;
    LegacyTradingTerms terms = resolvedLegacyTradingTerms(
        {.snapshot = snapshot, .defaultCountryCode = "", .subject = "Legacy Trading live edits"}, run.dependencies);

    const auto compatibility = SellerActiveListingLegacyTradingCompatibilityCoordinator::resolve(
        {.originalSnapshot = request.originalSnapshot.value_or(snapshot),
         .workingSnapshot = snapshot,
         .originalLegacyShippingDetails = request.originalLegacyShippingDetails,
         .workingLegacyShippingDetails = request.workingLegacyShippingDetails,
         .shippingCatalog = run.dependencies.cachedShippingServiceCatalog(request.environment),
         .marketplaceID = payload.marketplaceID,
         .originalLegacyReturnPolicy = request.originalLegacyReturnPolicy,
         .workingLegacyReturnPolicy = request.workingLegacyReturnPolicy,
         .returnPolicyCategoryPolicy = run.dependencies.cachedLegacyReturnPolicyCategoryPolicy(
             request.environment, payload.marketplaceID, snapshot.categoryID)});
    if (!compatibility.issues.empty())
        refuseLiveEdit(readinessFailureMessage(liveEditReadinessPrefix,
                                               SavedDraftListingReadiness{.issues = compatibility.issues}));
    if (compatibility.legacyShippingDetails) applyResolvedShippingDetails(terms, *compatibility.legacyShippingDetails);
    if (const auto& policy = compatibility.legacyReturnPolicy) {
        terms.returnsAccepted = policy->returnsAccepted == true;
        terms.returnWindow = terms.returnsAccepted ? text::trimmed(policy->returnWindow) : std::string();
        terms.returnShippingCostPayer = terms.returnsAccepted ? text::trimmed(policy->returnShippingCostPayer)
                                                              : std::string();
    }
    applyLegacyTradingTerms(payload, terms);
    payload.legacyShippingDetails = compatibility.legacyShippingDetails;
    payload.legacyReturnPolicy = compatibility.legacyReturnPolicy;
}

/// 6b. Business policies: the listing keeps a location and all three policies.
void resolveLiveEditBusinessPolicyTerms(LiveEditRun& run)
{
    const auto& account = run.request.accountSnapshot;
    ActiveListingUpdatePayload& payload = run.payload;
    static const std::vector<EbayInventoryLocationSummary> noInventoryLocations;
    const auto location = resolvedListingLocation(
        {.snapshot = run.request.snapshot,
         .inventoryLocations = account ? account->inventoryLocations : noInventoryLocations,
         .defaultInventoryLocationKey = "",
         .defaultCountryCode = "",
         .missingLocationMessage = "The live listing must retain an item location or postal code.",
         .missingCountryMessage = "The live listing must retain its country."},
        run.dependencies);
    applyListingLocation(payload, location);
    resolveBusinessPolicyIDs(payload,
                             {.snapshot = run.request.snapshot,
                              .account = account ? &*account : nullptr,
                              .blankMeansFirstPolicy = false,
                              .missingPolicyMessage = "Missing one or more business policy IDs. Sync eBay Account "
                                                      "data and verify fulfillment, payment, and return policies."},
                             run.dependencies);
}

/// 7-10. The currency, blank fields taking the live listing's, and the
/// package, with a package chosen for calculated shipping when the seller named none.
void resolveLiveEditCurrencyAndPackage(LiveEditRun& run)
{
    namespace Key = EbayDraftPublishFieldKey;
    const Dependencies& dependencies = run.dependencies;
    ActiveListingUpdatePayload& payload = run.payload;
    const std::string listingCurrency = text::trimmed(run.request.listing.currency);
    payload.currency = dependencies.resolvedDraftCurrencyCode(
        run.field(Key::currency, listingCurrency.empty() ? std::string(Key::defaultCurrency) : listingCurrency));

    const auto shippingCatalog = dependencies.cachedShippingServiceCatalog(run.request.environment);
    std::optional<std::string> packageType = dependencies.resolvedDraftPackageType(run.field(Key::packageType, ""));
    if (!packageType && run.legacy &&
        calculatedShippingIsEnabled(payload.shippingRateType, payload.legacyShippingDetails))
        packageType = EbayTradingPackageCodeCatalog::automaticCalculatedPackageCode(
            calculatedShippingServices({.shippingRateType = payload.shippingRateType,
                                        .shippingServiceCode = payload.shippingServiceCode,
                                        .legacyShippingDetails = payload.legacyShippingDetails,
                                        .catalog = shippingCatalog,
                                        .marketplaceID = payload.marketplaceID}));
    payload.packageWeightAndSize = dependencies.resolvedDraftPackageWeightAndSize(
        {.packageType = packageType,
         .weight = run.field(Key::packageWeightValue, ""),
         // The units as a draft's publish reads them: a unit only from its own spellings.
         .weightUnit = dependencies.resolvedDraftPackageWeightUnit(
             run.field(Key::packageWeightUnit, Key::defaultPackageWeightUnit)),
         .length = run.field(Key::packageDimensionLength, ""),
         .width = run.field(Key::packageDimensionWidth, ""),
         .height = run.field(Key::packageDimensionHeight, ""),
         .dimensionUnit = dependencies.resolvedDraftPackageDimensionUnit(
             run.field(Key::packageDimensionUnit, Key::defaultPackageDimensionUnit))});
    validateCalculatedShippingPackageIfNeeded({.publishStructureMode = payload.publishStructureMode,
                                               .shippingRateType = payload.shippingRateType,
                                               .legacyShippingDetails = payload.legacyShippingDetails,
                                               .packageWeightAndSize = payload.packageWeightAndSize});
}

/// 11-13. A live listing may be revised down to 0 units; a changed category
/// is accepted, and everything after follows it.
void resolveLiveEditQuantityTitleAndCategory(LiveEditRun& run)
{
    namespace Key = EbayDraftPublishFieldKey;
    const EbaySellerActiveListing& listing = run.request.listing;
    ActiveListingUpdatePayload& payload = run.payload;
    const std::string listingQuantity = listing.quantityAvailable ? std::to_string(*listing.quantityAvailable)
                                                                  : std::string(Key::defaultAvailableQuantity);
    payload.requestedQuantity = resolvedAvailableQuantity(run.field(Key::availableQuantity, listingQuantity), true,
                                                          "Quantity must be a whole number zero or greater.");
    const std::optional<std::int64_t> quantitySold = listing.quantitySold
                                                         ? std::optional<std::int64_t>(*listing.quantitySold)
                                                         : std::nullopt;
    payload.publishedQuantity = run.dependencies.normalizedSellerActiveListingUpdateQuantityToPublish(
        payload.requestedQuantity, quantitySold);

    payload.title = text::trimmed(run.request.snapshot.title);
    if (payload.title.empty()) refuseLiveEdit("Title is required before publishing edits.");
    if (auto refusal = ListingTextLimits::lengthRefusal("Title", payload.title, ListingTextLimits::titleMaxLength))
        refuseLiveEdit(std::move(*refusal));
    payload.categoryID = text::trimmed(run.request.snapshot.categoryID);
    if (payload.categoryID.empty()) refuseLiveEdit("Category ID is required before publishing edits.");
}

/// 20. Pictures. A stored name becomes a file only as one plain name inside
/// the edit's photo folder; a name that is not one counts as a missing
/// photo, so nothing outside that folder is ever uploaded.
void resolveLiveEditPictures(LiveEditRun& run)
{
    ActiveListingUpdatePayload& payload = run.payload;
    for (const auto& address : run.request.sourcePictureURLs)
        if (std::string trimmedAddress = text::trimmed(address.string()); !trimmedAddress.empty())
            payload.existingImageURLs.push_back(std::move(trimmedAddress));
    std::optional<std::string> missingPhoto;
    for (const auto& image : run.request.images) {
        const auto file = storedImageFilePath(run.request.imageDirectory, image.storedFilename);
        if (file) {
            payload.imageFilePaths.push_back(*file);
            if (!missingPhoto && payload.existingImageURLs.empty() && !run.dependencies.fileExists(*file))
                missingPhoto = file->filename().string();
        } else if (!missingPhoto) {
            missingPhoto = image.storedFilename;
        }
    }
    if (payload.existingImageURLs.empty() && missingPhoto)
        refuseLiveEdit("Missing staged listing photo " + *missingPhoto + ". Reopen the listing and try again.");
}

/// 21-24. Item specifics, store category, duration, format and identifiers.
void resolveLiveEditAspectsAndIdentifiers(LiveEditRun& run, const DraftCategoryEditMetadata& metadata,
                                          const OfferAndCondition& offerAndCondition)
{
    namespace Key = EbayDraftPublishFieldKey;
    const ListingEditorSnapshot& snapshot = run.request.snapshot;
    const auto& account = run.request.accountSnapshot;
    ActiveListingUpdatePayload& payload = run.payload;
    payload.aspectsByFieldName = run.dependencies.draftUploadAspectValues(
        snapshot, metadata, offerAndCondition.selection.controlledAspectFieldNames);
    payload.storeCategoryID = DraftReadinessEvaluator::resolvedStoreCategoryID(
        storedLiveEditFieldValue(snapshot, Key::storeCategoryID).value_or(""),
        account ? account->storeCategories : std::vector<EbayStoreCategorySummary>{});
    payload.listingDuration = run.dependencies.resolvedDraftListingDuration(
        run.field(Key::listingDuration, Key::defaultListingDuration));
    payload.format = std::string(Key::defaultFormat);

    payload.sku = snapshot.sku;
    payload.mappingReferenceID = snapshot.ebayMappingReferenceID;
    payload.identifierType = snapshot.identifierType;
    payload.identifierValue = snapshot.identifierValue;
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
    LiveEditRun run{.request = request, .dependencies = dependencies};
    checkLiveEditListingAndReadiness(run);
    if (run.legacy) {
        resolveLiveEditLegacyTradingTerms(run);
    } else {
        resolveLiveEditBusinessPolicyTerms(run);
    }
    resolveLiveEditCurrencyAndPackage(run);
    resolveLiveEditQuantityTitleAndCategory(run);

    // 14. The only wait: the category's metadata.
    const DraftCategoryEditMetadata metadata = dependencies.refreshedDraftCategoryEditMetadata(
        run.payload.categoryID, request.snapshot.categoryPath, run.payload.marketplaceID);

    // 15-19. Description, price, Best Offer, condition; the notes give way to condition descriptors.
    run.payload.description = resolvedActiveListingDescription(request.originalSnapshot, request.snapshot);
    const auto offerAndCondition = resolvedOfferAndCondition(
        request.snapshot, metadata, dependencies, "A valid eBay condition is required before publishing edits.");
    applyOfferAndCondition(run.payload, offerAndCondition);

    resolveLiveEditPictures(run);
    resolveLiveEditAspectsAndIdentifiers(run, metadata, offerAndCondition);
    return std::move(run.payload);
}

} // namespace quendral::EbayListingPayloadResolver
