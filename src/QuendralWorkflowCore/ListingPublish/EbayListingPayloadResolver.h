#pragma once
// Turns a saved draft into the checked content of a new listing, and the
// edits of a live listing into the checked content of a revision, or refuses
// them with one sentence that names the remedy. The resolver keeps no state:
// everything it needs of the store comes through `Dependencies`, and the
// field rules below are shared by both.
//
// The namespace is spread over three files: the draft upload resolution
// (EbayListingPayloadResolver.cpp), the live listing update resolution
// (EbayListingUpdatePayloadResolution.cpp) and the shared field rules
// (EbayListingPayloadFieldRules.cpp).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/EbayDraftPublishStructureModeDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralDomain/SellerListings/EbaySellerListingsDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyReturnPolicyMetadataDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"
#include "QuendralFoundation/Url.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadPackageSpecificsRules.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"

namespace quendral::EbayListingPayloadResolver {

/// The package of a listing, as the draft upload rules read it.
using PackageWeightAndSizePayload = DraftUploadPackageWeightAndSize;

/// The condition chosen for upload.
struct ConditionSelection {
    std::string conditionEnum;
    std::vector<EbayDraftUploadConditionDescriptor> conditionDescriptors;
    /// Normalised item-specific names the condition controls; left out of the item specifics.
    std::set<std::string> controlledAspectFieldNames;

    friend bool operator==(const ConditionSelection&, const ConditionSelection&) = default;
};

/// The store's operations the resolutions use, in the store's record order.
/// Every member is called on the thread that runs the resolution. The members
/// that are this layer's own rules and read nothing of the store default to
/// those rules, so the store binds only what it reads.
struct Dependencies {
    std::function<SavedDraftListingReadiness(const Uuid& draftID, const ListingEditorSnapshot& snapshot,
                                             const std::vector<SavedDraftImage>& images, EbayEnvironment environment,
                                             const std::optional<TradingShippingDetailsSnapshot>& legacyShippingDetails,
                                             LegacyTradingValidationMode mode)>
        savedDraftListingReadiness;
    std::function<std::optional<EbayShippingServiceCatalogSnapshot>(EbayEnvironment)> cachedShippingServiceCatalog;
    std::function<std::optional<EbayLegacyReturnPolicyCategoryPolicy>(EbayEnvironment, const std::string& marketplaceID,
                                                                      const std::string& categoryID)>
        cachedLegacyReturnPolicyCategoryPolicy;
    /// The reserved field's value trimmed, else the trimmed fallback.
    std::function<std::string(std::string_view key, const ListingEditorSnapshot& snapshot, std::string_view fallback)>
        resolvedDraftPublishFieldValue = DraftReadinessEvaluator::Dependencies::defaultResolvedDraftPublishFieldValue;
    std::function<std::string(const std::string& text)> resolvedDraftMarketplaceID;
    /// The key of the location the text names; empty for none.
    std::function<std::string(const std::string& requestedKey,
                              const std::vector<EbayInventoryLocationSummary>& inventoryLocations)>
        resolvedDraftInventoryLocationKey = defaultResolvedDraftInventoryLocationKey;
    std::function<std::string(const std::string& text)> resolvedDraftCurrencyCode;
    std::function<std::string(const std::string& text)> resolvedDraftListingDuration =
        defaultResolvedDraftListingDuration;
    std::function<std::optional<std::string>(const std::string& text)> resolvedDraftPackageType =
        defaultResolvedDraftPackageType;
    std::function<std::string(const std::string& text)> resolvedDraftPackageWeightUnit =
        defaultResolvedDraftPackageWeightUnit;
    std::function<std::string(const std::string& text)> resolvedDraftPackageDimensionUnit =
        defaultResolvedDraftPackageDimensionUnit;

    using PackageTexts = DraftUploadPackageTexts;
    /// May throw with a sentence for the seller.
    std::function<std::optional<PackageWeightAndSizePayload>(const PackageTexts& texts)>
        resolvedDraftPackageWeightAndSize = defaultResolvedDraftPackageWeightAndSize;
    std::function<std::int64_t(std::int64_t requestedQuantity, std::optional<std::int64_t> quantitySold)>
        normalizedSellerActiveListingUpdateQuantityToPublish =
            defaultNormalizedSellerActiveListingUpdateQuantityToPublish;
    /// The id of the policy the text names; empty for none.
    std::function<std::string(const std::string& text, const std::vector<EbayPolicySummary>& policies)>
        resolvedDraftPolicyID = defaultResolvedDraftPolicyID;
    /// The price as "%.2f"; nothing when missing, unreadable or below 0.99.
    std::function<std::optional<std::string>(const std::string& listPrice)> normalizedDraftUploadPrice =
        defaultNormalizedDraftUploadPrice;
    /// Never fails.
    std::function<DraftCategoryEditMetadata(const std::string& categoryID, const std::string& categoryPath,
                                            const std::string& marketplaceID)>
        refreshedDraftCategoryEditMetadata;
    /// May throw with a sentence for the seller.
    std::function<ConditionSelection(const ListingEditorSnapshot&, const DraftCategoryEditMetadata&)>
        resolvedDraftUploadConditionSelection = defaultResolvedDraftUploadConditionSelection;
    std::function<std::string(const ListingEditorSnapshot&, const DraftCategoryEditMetadata&)>
        resolvedDraftUploadConditionID = defaultResolvedDraftUploadConditionID;
    /// May throw with a sentence for the seller.
    std::function<std::map<std::string, std::vector<std::string>>(
        const ListingEditorSnapshot&, const DraftCategoryEditMetadata&,
        const std::set<std::string>& excludedNormalizedFieldNames)>
        draftUploadAspectValues = defaultDraftUploadAspectValues;
    std::function<std::string(const ListingEditorSnapshot&, const Uuid& draftID)> resolvedDraftUploadSKU =
        defaultResolvedDraftUploadSKU;
    /// The photo's file inside the draft image folder; nothing for a stored
    /// name that is not one plain file name (storedImageFilePath refuses it).
    std::function<std::optional<std::filesystem::path>(const SavedDraftImage& image)> draftImagePath;
    std::function<bool(const std::filesystem::path&)> fileExists;

    static std::string defaultResolvedDraftInventoryLocationKey(
        const std::string& requestedKey, const std::vector<EbayInventoryLocationSummary>& inventoryLocations);
    static std::string defaultResolvedDraftListingDuration(const std::string& text);
    /// eBay's package code the text names.
    static std::optional<std::string> defaultResolvedDraftPackageType(const std::string& text);
    static std::string defaultResolvedDraftPackageWeightUnit(const std::string& text);
    static std::string defaultResolvedDraftPackageDimensionUnit(const std::string& text);
    static std::optional<PackageWeightAndSizePayload> defaultResolvedDraftPackageWeightAndSize(
        const PackageTexts& texts);
    /// The available quantity, a negative one raised to 0; sales play no part.
    static std::int64_t defaultNormalizedSellerActiveListingUpdateQuantityToPublish(
        std::int64_t requestedQuantity, std::optional<std::int64_t> quantitySold);
    static std::string defaultResolvedDraftPolicyID(const std::string& text,
                                                    const std::vector<EbayPolicySummary>& policies);
    static std::optional<std::string> defaultNormalizedDraftUploadPrice(const std::string& listPrice);
    static ConditionSelection defaultResolvedDraftUploadConditionSelection(const ListingEditorSnapshot& snapshot,
                                                                           const DraftCategoryEditMetadata& metadata);
    static std::string defaultResolvedDraftUploadConditionID(const ListingEditorSnapshot& snapshot,
                                                             const DraftCategoryEditMetadata& metadata);
    static std::map<std::string, std::vector<std::string>> defaultDraftUploadAspectValues(
        const ListingEditorSnapshot& snapshot, const DraftCategoryEditMetadata& metadata,
        const std::set<std::string>& excludedNormalizedFieldNames);
    /// The draft's own SKU; the draft's id plays no part.
    static std::string defaultResolvedDraftUploadSKU(const ListingEditorSnapshot& snapshot, const Uuid& draftID);
};

/// What the publish request of a new listing and the revise request of a live
/// one both send, so the request builders and the shared field rules read one
/// set of fields. Never stored.
struct ListingPayloadFields {
    EbayDraftPublishStructureMode publishStructureMode = EbayDraftPublishStructureMode::businessPolicies;
    std::string marketplaceID;
    std::string sku;
    std::string title;
    std::string description;
    std::string categoryID;
    std::string mappingReferenceID;
    std::string conditionEnum;
    std::string conditionID;
    std::string conditionDescription;
    std::vector<EbayDraftUploadConditionDescriptor> conditionDescriptors;
    std::optional<PackageWeightAndSizePayload> packageWeightAndSize;
    std::string priceText;
    std::string currency;
    std::string merchantLocationKey;
    std::string locationName;
    std::string postalCode;
    std::string country;
    std::string listingDuration;
    std::string format;
    std::string fulfillmentPolicyID;
    std::string paymentPolicyID;
    std::string returnPolicyID;
    std::optional<std::int64_t> dispatchTimeMax;
    std::string shippingRateType = "flat";
    std::string shippingServiceCode;
    std::string shippingCostText;
    bool freeShipping = false;
    bool returnsAccepted = false;
    std::string returnWindow;
    std::string returnShippingCostPayer;
    std::optional<bool> bestOfferEnabled;
    std::string minimumBestOfferPriceText;
    std::string bestOfferAutoAcceptPriceText;
    std::optional<TradingShippingDetailsSnapshot> legacyShippingDetails;
    std::string storeCategoryID;
    std::string identifierType;
    std::string identifierValue;
    std::map<std::string, std::vector<std::string>> aspectsByFieldName;
    /// The photos to upload.
    std::vector<std::filesystem::path> imageFilePaths;

    friend bool operator==(const ListingPayloadFields&, const ListingPayloadFields&) = default;
};

/// Everything the publish request sends for a new listing. Never stored.
struct DraftUploadPayload : ListingPayloadFields {
    std::int64_t availableQuantity = 1;
    /// Sent as Item.UUID (listingUUID of the draft id): a repeated create of
    /// the draft is refused by eBay instead of listing it twice. Empty sends none.
    std::string listingUUID;
    /// The draft changed since a create eBay never confirmed: when eBay
    /// refuses this create as a repeat of that one, the listing that create
    /// made is revised to this payload at once.
    bool reviseListingMadeEarlier = false;

    friend bool operator==(const DraftUploadPayload&, const DraftUploadPayload&) = default;
};

/// Everything the revise request sends for a live listing. Never stored.
struct ActiveListingUpdatePayload : ListingPayloadFields {
    /// What the seller asked for, 0 or more.
    std::int64_t requestedQuantity = 0;
    /// What is sent to eBay.
    std::int64_t publishedQuantity = 0;
    std::optional<TradingReturnPolicySnapshot> legacyReturnPolicy;
    /// Pictures eBay already hosts.
    std::vector<std::string> existingImageURLs;

    friend bool operator==(const ActiveListingUpdatePayload&, const ActiveListingUpdatePayload&) = default;
};

struct DraftUploadRequest {
    Uuid draftID;
    const ListingEditorSnapshot& snapshot;
    const std::vector<SavedDraftImage>& images;
    const std::optional<TradingShippingDetailsSnapshot>& legacyShippingDetails;
    EbayEnvironment environment = EbayEnvironment::production;
    /// The cached account data of the environment; null when nothing is synced.
    const EbayAccountDataSnapshot* accountSnapshot = nullptr;
};

/// Checks the draft in a fixed order and resolves it, or throws
/// checkRefused(...) with the first problem; the dependencies' own
/// failures pass through unchanged.
DraftUploadPayload resolveDraftUploadPayload(const DraftUploadRequest& request, const Dependencies& dependencies);

/// A live listing's edits, as the live-listing editor hands them over.
struct ActiveListingUpdatePayloadRequest {
    /// The id the readiness check reports under.
    Uuid readinessDraftID;
    /// The cached row; its currency and quantities stand in for blank fields.
    EbaySellerActiveListing listing;
    /// The listing as loaded from eBay; without it every description counts as edited.
    std::optional<ListingEditorSnapshot> originalSnapshot;
    /// The listing as edited.
    ListingEditorSnapshot snapshot;
    std::optional<TradingShippingDetailsSnapshot> originalLegacyShippingDetails;
    std::optional<TradingShippingDetailsSnapshot> workingLegacyShippingDetails;
    std::optional<TradingReturnPolicySnapshot> originalLegacyReturnPolicy;
    std::optional<TradingReturnPolicySnapshot> workingLegacyReturnPolicy;
    /// The photos staged for the edit, files in `imageDirectory`.
    std::vector<SavedDraftImage> images;
    std::filesystem::path imageDirectory;
    /// The listing's picture addresses on eBay.
    std::vector<Url> sourcePictureURLs;
    EbayEnvironment environment = EbayEnvironment::production;
    /// The cached account data of the environment; absent when nothing is synced.
    std::optional<EbayAccountDataSnapshot> accountSnapshot;
};

/// Checks the edits in a fixed order and resolves them, or throws
/// checkRefused(...) with the first problem; the dependencies' and the
/// shared rules' own failures pass through unchanged. Edits of legacy
/// shipping and returns must pass the live listing's compatibility check.
ActiveListingUpdatePayload resolveActiveListingUpdatePayload(const ActiveListingUpdatePayloadRequest& request,
                                                             const Dependencies& dependencies);

/// The description a revision sends: the edited text, or, while it is
/// unchanged from the loaded listing, the listing's own source HTML.
std::string resolvedActiveListingDescription(const std::optional<ListingEditorSnapshot>& originalSnapshot,
                                             const ListingEditorSnapshot& snapshot);

// ---------------------------------------------------------------------------
// Field rules shared with the live listing revision

/// The prefix, a blank, the first four issues joined by blanks and, from five
/// issues on, " (+N more issue(s))."
std::string readinessFailureMessage(std::string_view prefix, const SavedDraftListingReadiness& readiness);
/// "1", "true" or "yes" (trimmed, any case).
bool resolvedBooleanFieldValue(std::string_view text);
/// The canonical decimal text of an amount 0 or more as a seller types it
/// (read by SellerTypedAmount, as readiness reads it); nothing otherwise.
std::optional<std::string> normalizedNonNegativeAmount(std::string_view text);
/// The same for an amount above 0.
std::optional<std::string> normalizedPositiveAmount(std::string_view text);
/// An untrimmed whole number with one optional sign, 1 or more (0 or more
/// with `allowsZero`); otherwise throws checkRefused(message).
std::int64_t resolvedAvailableQuantity(std::string_view text, bool allowsZero, std::string_view message);
/// The trimmed description, or "Please see photos for condition details.".
std::string resolvedDescription(std::string_view description);

struct BestOfferSettings {
    bool enabled = false;
    std::string minimumPriceText;
    std::string autoAcceptPriceText;

    friend bool operator==(const BestOfferSettings&, const BestOfferSettings&) = default;
};
BestOfferSettings resolvedBestOfferSettings(const ListingEditorSnapshot& snapshot, const Dependencies& dependencies);

/// A required field named "condition", "itemcondition" or "conditiontype"
/// (letters only, any case).
bool isStructuredConditionRequired(const DraftCategoryEditMetadata& metadata);

struct ResolvedListingLocation {
    std::string merchantLocationKey;
    std::string locationName;
    std::string postalCode;
    std::string country;

    friend bool operator==(const ResolvedListingLocation&, const ResolvedListingLocation&) = default;
};
struct ListingLocationRequest {
    const ListingEditorSnapshot& snapshot;
    const std::vector<EbayInventoryLocationSummary>& inventoryLocations;
    std::string defaultInventoryLocationKey;
    std::string defaultCountryCode;
    std::string missingLocationMessage;
    std::string missingCountryMessage;
};
ResolvedListingLocation resolvedListingLocation(const ListingLocationRequest& request,
                                                const Dependencies& dependencies);
/// Copies the location into either payload.
inline void applyListingLocation(ListingPayloadFields& payload, const ResolvedListingLocation& location)
{
    payload.merchantLocationKey = location.merchantLocationKey;
    payload.locationName = location.locationName;
    payload.postalCode = location.postalCode;
    payload.country = location.country;
}

struct BusinessPolicyIDsRequest {
    const ListingEditorSnapshot& snapshot;
    /// The cached account data; null when nothing is synced, and then no kind has policies.
    const EbayAccountDataSnapshot* account = nullptr;
    /// Whether a blank field stands for the account's first policy of its
    /// kind (a new listing) or for none (a live edit keeps what it names).
    bool blankMeansFirstPolicy = false;
    std::string missingPolicyMessage;
};
/// The fulfillment, payment and return policy ids the fields name, in that
/// order, each resolved against the account's policies of its kind, into
/// `payload`; refuses with `missingPolicyMessage` when any is blank.
void resolveBusinessPolicyIDs(ListingPayloadFields& payload, const BusinessPolicyIDsRequest& request,
                              const Dependencies& dependencies);

/// A legacy Trading listing's own location, handling time, shipping and returns.
struct LegacyTradingTerms {
    ResolvedListingLocation location;
    std::int64_t dispatchTimeMax = 0;
    /// "flat" (free shipping included) or "calculated".
    std::string shippingRateType = "flat";
    std::string shippingServiceCode;
    /// "0" when free; empty for calculated shipping.
    std::string shippingCostText;
    bool freeShipping = false;
    bool returnsAccepted = false;
    /// Both empty when returns are not accepted.
    std::string returnWindow;
    std::string returnShippingCostPayer;

    friend bool operator==(const LegacyTradingTerms&, const LegacyTradingTerms&) = default;
};
struct LegacyTradingTermsRequest {
    const ListingEditorSnapshot& snapshot;
    std::string defaultCountryCode;
    /// Opens every refusal: "Legacy Trading drafts" or "Legacy Trading live edits".
    std::string subject;
};
/// Reads the reserved legacy fields in a fixed order (location, handling
/// time, shipping service, cost, returns) and refuses the first that is
/// missing or invalid with the subject, " require " and what is required.
LegacyTradingTerms resolvedLegacyTradingTerms(const LegacyTradingTermsRequest& request,
                                              const Dependencies& dependencies);

/// Copies the terms into either payload.
inline void applyLegacyTradingTerms(ListingPayloadFields& payload, const LegacyTradingTerms& terms)
{
    payload.locationName = terms.location.locationName;
    payload.postalCode = terms.location.postalCode;
    payload.country = terms.location.country;
    payload.dispatchTimeMax = terms.dispatchTimeMax;
    payload.shippingRateType = terms.shippingRateType;
    payload.shippingServiceCode = terms.shippingServiceCode;
    payload.shippingCostText = terms.shippingCostText;
    payload.freeShipping = terms.freeShipping;
    payload.returnsAccepted = terms.returnsAccepted;
    payload.returnWindow = terms.returnWindow;
    payload.returnShippingCostPayer = terms.returnShippingCostPayer;
}

/// The price, Best Offer and condition of a listing, as both payloads carry them.
struct OfferAndCondition {
    std::string priceText;
    BestOfferSettings bestOffer;
    ConditionSelection selection;
    std::string conditionID;
    /// The notes, cut to 1000 characters; empty when condition descriptors say it.
    std::string conditionDescription;
};
/// In this order: the price ("List price is required and must be at least
/// 0.99."), Best Offer, the condition selection, then the condition id a
/// category that requires a structured condition must have
/// (`missingConditionMessage`).
OfferAndCondition resolvedOfferAndCondition(const ListingEditorSnapshot& snapshot,
                                            const DraftCategoryEditMetadata& metadata, const Dependencies& dependencies,
                                            const std::string& missingConditionMessage);

inline void applyOfferAndCondition(ListingPayloadFields& payload, const OfferAndCondition& resolved)
{
    payload.priceText = resolved.priceText;
    payload.bestOfferEnabled = resolved.bestOffer.enabled;
    payload.minimumBestOfferPriceText = resolved.bestOffer.minimumPriceText;
    payload.bestOfferAutoAcceptPriceText = resolved.bestOffer.autoAcceptPriceText;
    payload.conditionEnum = resolved.selection.conditionEnum;
    payload.conditionDescriptors = resolved.selection.conditionDescriptors;
    payload.conditionID = resolved.conditionID;
    payload.conditionDescription = resolved.conditionDescription;
}

struct LegacyShippingDetailsRequest {
    const std::optional<TradingShippingDetailsSnapshot>& source;
    std::string shippingRateType;
    std::string shippingServiceCode;
    std::string shippingCostText;
    bool freeShipping = false;
};
/// The stored details rebuilt to agree with the draft's own shipping fields;
/// absent without a source.
std::optional<TradingShippingDetailsSnapshot> resolvedDraftLegacyShippingDetails(
    const LegacyShippingDetailsRequest& request);

bool calculatedShippingIsEnabled(std::string_view shippingRateType,
                                 const std::optional<TradingShippingDetailsSnapshot>& legacyShippingDetails);
/// Trimmed marketplace ids equal ignoring case.
bool catalog(const EbayShippingServiceCatalogSnapshot& catalog, std::string_view matchesMarketplaceID);

struct CalculatedServicesRequest {
    std::string shippingRateType;
    std::string shippingServiceCode;
    const std::optional<TradingShippingDetailsSnapshot>& legacyShippingDetails;
    const std::optional<EbayShippingServiceCatalogSnapshot>& catalog;
    std::string marketplaceID;
};
std::vector<EbayShippingServiceSummary> calculatedShippingServices(const CalculatedServicesRequest& request);

struct CalculatedPackageCheck {
    EbayDraftPublishStructureMode publishStructureMode = EbayDraftPublishStructureMode::businessPolicies;
    std::string shippingRateType;
    const std::optional<TradingShippingDetailsSnapshot>& legacyShippingDetails;
    const std::optional<PackageWeightAndSizePayload>& packageWeightAndSize;
};
void validateCalculatedShippingPackageIfNeeded(const CalculatedPackageCheck& check);

} // namespace quendral::EbayListingPayloadResolver
