/*
 * Assembles the editable detail of a live eBay listing from the fetched detail seed, the listing's
 * summary, the category's field requirements and the cached account data. The field values start
 * as the listing's item specifics; the identifier is read from them, and unlisted ones join the
 * optional names. Only then are the publish settings written into the same map, so the order of
 * these steps matters. Policies, store category, location and publish mode are resolved once and
 * serve both the field values and the names on display. The status message sums up the photo
 * download.
 */
#include "QuendralWorkflowCore/ActiveListingEditing/ActiveListingDetailAssembly.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <utility>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingPackageCodeCatalog.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldNameLookups.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadValueRules.h"

namespace quendral::ActiveListingDetailAssembly {

namespace {

namespace ActiveListingPublishKey = EbayDraftPublishFieldKey;

std::string activeListingFlagText(bool flag) { return flag ? "true" : "false"; }

// A blank value writes nothing, so an entry already under the key stays as it was instead of being
// emptied.
void writeActiveListingFieldWhenNotBlank(FieldValues& fieldValues, std::string_view key, std::string value)
{
    if (!text::isBlank(value)) fieldValues.insert_or_assign(std::string(key), std::move(value));
}

// An unknown flag leaves the key out, which keeps "not known" apart from a known "false".
void writeActiveListingFlagWhenKnown(FieldValues& fieldValues, std::string_view key, std::optional<bool> flag)
{
    if (flag) fieldValues.insert_or_assign(std::string(key), activeListingFlagText(*flag));
}

// The synced marketplace of the policies, else the seller's workspace's.
std::string activeListingMarketplaceID(const std::optional<EbayAccountDataSnapshot>& accountSnapshot,
                                       const std::optional<EbayMarketplace>& activeSellerMarketplace)
{
    // An account snapshot alone is not enough: when its marketplace is empty after trimming, the
    // seller's marketplace is still used.
    if (accountSnapshot) {
        std::string synced = text::trimmed(accountSnapshot->policies.marketplaceID);
        if (!synced.empty()) return synced;
    }
    // With neither source the result is an empty string, which the caller writes as it is.
    return activeSellerMarketplace ? activeSellerMarketplace->id : std::string();
}

// The detail seed's quantity wins over the summary's, and 1 is used only when both are unknown. A
// known 0 stays "0".
std::string activeListingAvailableQuantityText(const EbayTradingActiveListingDetailSeed& detailSeed,
                                               const EbaySellerActiveListing& summary)
{
    std::int64_t quantity = 1;
    if (const auto resolved = detailSeed.resolvedQuantityAvailable()) {
        quantity = *resolved;
    } else if (summary.quantityAvailable) {
        quantity = *summary.quantityAvailable;
    }
    // Negative quantities are raised to 0, so -2 becomes "0".
    return std::to_string(std::max<std::int64_t>(quantity, 0));
}

// The item specifics no category list names join the optional names, in the
// listing's sorted order, each key once.
void appendUnlistedSpecificsToOptionalNames(const FieldValues& fieldValues, const std::vector<std::string>& required,
                                            const std::vector<std::string>& recommended,
                                            std::vector<std::string>& optionalNames)
{
    // Holds the normalized keys of all three lists, so a specific whose name differs from a listed
    // one only in ways the normalization removes is not added again.
    std::set<std::string> listedKeys;
    for (const std::vector<std::string>* names :
         std::initializer_list<const std::vector<std::string>*>{&required, &recommended, &optionalNames}) {
        for (const std::string& name : *names) listedKeys.insert(normalizedListingFieldKey(name));
    }
    // The names are copied out because the order wanted is the localized, case-insensitive one and
    // not the map's own. Names that compare as equal keep the map's order.
    std::vector<std::string> names;
    names.reserve(fieldValues.size());
    for (const auto& entry : fieldValues) names.push_back(entry.first);
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return text::localizedCaseInsensitiveCompare(a, b) < 0;
    });
    for (const std::string& name : names) {
        // The insert does two jobs: it fails for a name the category already lists, and also for a
        // second specific with the same normalized key. Of two such specifics only the first in
        // sorted order joins the optional names; both keep their values in the map.
        if (listedKeys.insert(normalizedListingFieldKey(name)).second) optionalNames.push_back(name);
    }
}

// Writes the shipping and returns that the listing carries itself. It is called only in the legacy
// mode, where no policy ids are written.
void writeActiveListingLegacyFields(FieldValues& fieldValues, const EbayTradingActiveListingDetailSeed& detailSeed)
{
    writeActiveListingFieldWhenNotBlank(fieldValues, ActiveListingPublishKey::legacyDispatchTimeMax,
                                        detailSeed.dispatchTimeMax);
    // The seed's text is resolved to a rate type first, and anything that does not resolve to
    // calculated is written as "flat".
    const bool calculated = resolvedEbayLegacyShippingRateType(detailSeed.shippingRateType,
                                                               EbayLegacyShippingRateType::flat) ==
                            EbayLegacyShippingRateType::calculated;
    // Unlike the other fields here, the rate type is written in any case, so a legacy listing has
    // one even when the seed names none.
    fieldValues.insert_or_assign(std::string(ActiveListingPublishKey::legacyShippingRateType),
                                 calculated ? "calculated" : "flat");
    writeActiveListingFieldWhenNotBlank(fieldValues, ActiveListingPublishKey::legacyShippingServiceCode,
                                        detailSeed.shippingServiceCode);
    writeActiveListingFieldWhenNotBlank(fieldValues, ActiveListingPublishKey::legacyShippingCost,
                                        detailSeed.shippingServiceCost);
    // Both flags may be unknown in the seed; a missing key then tells the reader so, where "false"
    // would claim that shipping costs money or returns are refused.
    writeActiveListingFlagWhenKnown(fieldValues, ActiveListingPublishKey::legacyFreeShipping, detailSeed.freeShipping);
    writeActiveListingFlagWhenKnown(fieldValues, ActiveListingPublishKey::legacyReturnsAccepted,
                                    detailSeed.returnsAccepted);
    writeActiveListingFieldWhenNotBlank(fieldValues, ActiveListingPublishKey::legacyReturnWindow,
                                        detailSeed.returnWindow);
    writeActiveListingFieldWhenNotBlank(fieldValues, ActiveListingPublishKey::legacyReturnShippingCostPayer,
                                        detailSeed.returnShippingCostPayer);
}

// Writes weight, size and package type after normalization. Each field stands on its own: a length
// can be present without a width, since every blank result is skipped separately.
void writeActiveListingPackageFields(FieldValues& fieldValues, const EbayTradingActiveListingDetailSeed& detailSeed)
{
    // Only a code the catalog resolves is written. When it resolves none, the seed's own package
    // text is not stored in its place.
    if (auto packageType = EbayTradingPackageCodeCatalog::resolvedCode(detailSeed.packageType))
        fieldValues.insert_or_assign(std::string(ActiveListingPublishKey::packageType), std::move(*packageType));
    writeActiveListingFieldWhenNotBlank(fieldValues, ActiveListingPublishKey::packageWeightValue,
                                        normalizedActiveListingPackageWeightValue(detailSeed));
    writeActiveListingFieldWhenNotBlank(fieldValues, ActiveListingPublishKey::packageWeightUnit,
                                        normalizedActiveListingPackageWeightUnit(detailSeed));
    writeActiveListingFieldWhenNotBlank(fieldValues, ActiveListingPublishKey::packageDimensionUnit,
                                        normalizedActiveListingPackageDimensionUnit(detailSeed));
    writeActiveListingFieldWhenNotBlank(fieldValues, ActiveListingPublishKey::packageDimensionLength,
                                        normalizedActiveListingMeasurement(detailSeed.packageLength));
    writeActiveListingFieldWhenNotBlank(fieldValues, ActiveListingPublishKey::packageDimensionWidth,
                                        normalizedActiveListingMeasurement(detailSeed.packageWidth));
    writeActiveListingFieldWhenNotBlank(fieldValues, ActiveListingPublishKey::packageDimensionHeight,
                                        normalizedActiveListingMeasurement(detailSeed.packageHeight));
    writeActiveListingFlagWhenKnown(fieldValues, ActiveListingPublishKey::irregularPackage,
                                    detailSeed.packageIrregular);
}

} // namespace

namespace {

using ActiveListingBuildContext = EbayActiveListingDetailCoordinator::DetailBuildContext;

/// The account's records a live listing resolves its settings against (none
/// without account data), and the settings resolved.
struct ActiveListingSettings {
    // The first three members are references, into the build context's account snapshot or to
    // empty statics. The struct must therefore not outlive the context it was resolved from; the
    // ids below are its own strings.
    const EbayBusinessPoliciesSnapshot& policies;
    const std::vector<EbayStoreCategorySummary>& storeCategories;
    const std::vector<EbayInventoryLocationSummary>& inventoryLocations;
    std::string fulfillmentPolicyID;
    std::string paymentPolicyID;
    std::string returnPolicyID;
    EbayDraftPublishStructureMode mode;
    std::string storeCategoryID;
};

// Resolves everything that depends on the account in one place, so the field values and the
// displayed names are based on the same ids and the same mode.
ActiveListingSettings resolvedActiveListingSettings(const ActiveListingBuildContext& context)
{
    const EbayTradingActiveListingDetailSeed& seed = context.detailSeed;
    const auto& account = context.accountSnapshot;
    // Static because the returned struct refers to them when there is no account data; plain
    // locals would leave its references dangling after the return.
    static const EbayBusinessPoliciesSnapshot noPolicies;
    static const std::vector<EbayStoreCategorySummary> noStoreCategories;
    static const std::vector<EbayInventoryLocationSummary> noLocations;
    // Both branches are existing const objects of the same type, so the reference binds to one of
    // them without a copy. A temporary in either branch would make the result refer to an object
    // local to this call.
    const EbayBusinessPoliciesSnapshot& policies = account ? account->policies : noPolicies;
    const auto& storeCategories = account ? account->storeCategories : noStoreCategories;
    return {.policies = policies,
            .storeCategories = storeCategories,
            .inventoryLocations = account ? account->inventoryLocations : noLocations,
            .fulfillmentPolicyID = resolvedActiveListingPolicyID(seed.fulfillmentPolicyID, seed.fulfillmentPolicyName,
                                                                 policies.fulfillmentPolicies),
            .paymentPolicyID = resolvedActiveListingPolicyID(seed.paymentPolicyID, seed.paymentPolicyName,
                                                             policies.paymentPolicies),
            .returnPolicyID = resolvedActiveListingPolicyID(seed.returnPolicyID, seed.returnPolicyName,
                                                            policies.returnPolicies),
            .mode = resolvedActiveListingPublishStructureMode(seed, account),
            .storeCategoryID = resolvedActiveListingStoreCategoryID(seed.storeCategoryID, seed.storeCategoryName,
                                                                    storeCategories)};
}

/// The publish settings, in order; a later write to a key replaces an earlier one.
void writeActiveListingPublishSettings(FieldValues& fieldValues, const ActiveListingBuildContext& context,
                                       const StoreContext& store, const ActiveListingSettings& settings)
{
    // The map already holds the item specifics here, so a setting also replaces a specific stored
    // under the very same key.
    const EbayTradingActiveListingDetailSeed& seed = context.detailSeed;
    const auto write = [&fieldValues](std::string_view key, std::string value) {
        fieldValues.insert_or_assign(std::string(key), std::move(value));
    };
    // Written without a blank test, so the key exists even when no marketplace is known and its
    // value is empty.
    write(ActiveListingPublishKey::marketplaceID,
          activeListingMarketplaceID(context.accountSnapshot, store.activeSellerMarketplace));
    // Trimmed once, because the text is used for the test, for the format and for the source type.
    const std::string listingType = text::trimmed(seed.listingType);
    // An empty type and the supported fixed-price types all become the default format. Any other
    // type is kept as its trimmed text, so it is not passed off as fixed price.
    write(ActiveListingPublishKey::format,
          listingType.empty() || ActiveListingPublishKey::isSupportedFixedPriceListingType(listingType)
              ? std::string(ActiveListingPublishKey::defaultFormat)
              : listingType);
    // Keeps the listing's real type beside the format, since the line above can replace several
    // types by the one default.
    writeActiveListingFieldWhenNotBlank(fieldValues, ActiveListingPublishKey::sourceListingType, listingType);
    writeActiveListingFieldWhenNotBlank(fieldValues, ActiveListingPublishKey::listingDuration,
                                        text::trimmed(seed.listingDuration));
    // The summary's currency is used only when the seed has none.
    write(ActiveListingPublishKey::currency,
          text::isBlank(seed.currentPriceCurrency) ? context.summary.currency : seed.currentPriceCurrency);
    write(ActiveListingPublishKey::availableQuantity, activeListingAvailableQuantityText(seed, context.summary));
    // Which location fields exist depends on the publish mode, so the mode must be resolved before
    // this. Their values are written as they come, blank ones included.
    for (auto& [key, value] : activeListingLocationFieldValues(seed, settings.mode, settings.inventoryLocations)) {
        write(key, value);
    }
    // The two modes exclude each other: a legacy listing gets its own shipping and return fields,
    // any other gets policy ids. Writing both would leave two competing sources for the same
    // terms.
    if (settings.mode == EbayDraftPublishStructureMode::legacyTrading) {
        writeActiveListingLegacyFields(fieldValues, seed);
    } else {
        writeActiveListingFieldWhenNotBlank(fieldValues, ActiveListingPublishKey::fulfillmentPolicyID,
                                            settings.fulfillmentPolicyID);
        writeActiveListingFieldWhenNotBlank(fieldValues, ActiveListingPublishKey::paymentPolicyID,
                                            settings.paymentPolicyID);
        writeActiveListingFieldWhenNotBlank(fieldValues, ActiveListingPublishKey::returnPolicyID,
                                            settings.returnPolicyID);
    }
    writeActiveListingFieldWhenNotBlank(fieldValues, ActiveListingPublishKey::storeCategoryID,
                                        settings.storeCategoryID);
    // The offer switch and the two amounts below are written independently, so an amount can be
    // present while the switch is unknown or "false".
    writeActiveListingFlagWhenKnown(fieldValues, ActiveListingPublishKey::allowOffers, seed.bestOfferEnabled);
    // Only an amount that normalizes to a price is stored; otherwise the key stays absent.
    if (auto amount = DraftCategoryFieldValueRules::normalizedDraftUploadPrice(seed.minimumBestOfferPrice))
        write(ActiveListingPublishKey::offerMinimumAmount, std::move(*amount));
    if (auto amount = DraftCategoryFieldValueRules::normalizedDraftUploadPrice(seed.autoAcceptPrice))
        write(ActiveListingPublishKey::offerAutoAcceptAmount, std::move(*amount));
    // Package data and the source description are written in both modes.
    writeActiveListingPackageFields(fieldValues, seed);
    // Keeps the description's markup, which the snapshot's plain-text description no longer has.
    writeActiveListingFieldWhenNotBlank(fieldValues, ActiveListingPublishKey::sourceDescriptionHTML,
                                        text::trimmed(seed.descriptionHTML));
}

/// What the detail shows beside its snapshot: photos, location, the
/// settings' names, the listing's own shipping and returns, and its status.
void fillActiveListingDetailDisplay(EbaySellerActiveListingDetail& detail, const ActiveListingBuildContext& context,
                                    const StoreContext& store, const ActiveListingSettings& settings)
{
    const EbayTradingActiveListingDetailSeed& seed = context.detailSeed;
    const EbayBusinessPoliciesSnapshot& policies = settings.policies;
    detail.images = context.downloadedImages;
    detail.sourcePictureURLs = seed.pictureURLs;
    detail.imageDirectoryURL = Url::fromFilePath(context.imageDirectory);
    detail.locationDisplay = fallbackActiveListingLocationDisplay(seed);
    // The lookup starts from the id resolved earlier, not the seed's raw id, so the name shown
    // belongs to the policy id the field values use. The seed's own name is passed along as well.
    detail.fulfillmentPolicyName = resolvedActiveListingPolicyName(
        settings.fulfillmentPolicyID, seed.fulfillmentPolicyName, policies.fulfillmentPolicies);
    detail.paymentPolicyName = resolvedActiveListingPolicyName(settings.paymentPolicyID, seed.paymentPolicyName,
                                                               policies.paymentPolicies);
    detail.returnPolicyName = resolvedActiveListingPolicyName(settings.returnPolicyID, seed.returnPolicyName,
                                                              policies.returnPolicies);
    detail.storeCategoryName = resolvedActiveListingStoreCategoryName(settings.storeCategoryID, seed.storeCategoryName,
                                                                      settings.storeCategories);
    // Copied whatever the publish mode is, so the detail carries the listing's existing terms even
    // when it uses policies.
    detail.legacyShippingDetails = seed.existingShippingDetails;
    detail.legacyReturnPolicy = seed.existingReturnPolicy;
    detail.fetchedAt = store.fetchedAt;
    // Compares the number of picture addresses the listing has with the number of images that were
    // actually downloaded.
    detail.statusMessage = activeListingDetailStatusMessage(
        context.environment, seed.pictureURLs.size(), context.downloadedImages.size(), context.imageDownloadFailures);
}

} // namespace

EbaySellerActiveListingDetail makeEbaySellerActiveListingDetail(
    const EbayActiveListingDetailCoordinator::DetailBuildContext& context, const StoreContext& store)
{
    const EbayTradingActiveListingDetailSeed& seed = context.detailSeed;
    const EbaySellerActiveListing& summary = context.summary;
    const auto& resolution = context.categoryFieldResolution;

    using DraftCategoryFieldValueRules::deduplicatedTrimmedStrings;
    // Made from the lists as the category gave them, before the copies below are cleaned and
    // extended, so later additions to the optional names do not reach this metadata.
    const DraftCategoryEditMetadata categoryEditMetadata = DraftCategoryFieldValueRules::makeDraftCategoryEditMetadata(
        resolution.requirements.requiredFieldNames, resolution.requirements.recommendedFieldNames,
        resolution.requirements.optionalFieldNames, resolution.requirements.fieldMetadata,
        resolution.conditionMetadata);
    // These are working copies: the optional one grows below, while the resolution in the context
    // stays unchanged.
    std::vector<std::string> requiredFieldNames = deduplicatedTrimmedStrings(
        resolution.requirements.requiredFieldNames);
    std::vector<std::string> recommendedFieldNames = deduplicatedTrimmedStrings(
        resolution.requirements.recommendedFieldNames);
    std::vector<std::string> optionalFieldNames = deduplicatedTrimmedStrings(
        resolution.requirements.optionalFieldNames);

    // At this point the map holds item specifics only. The next two steps rely on that.
    FieldValues fieldValues = makeActiveListingSpecificFieldValues(seed, categoryEditMetadata);
    // Read before the publish settings go in, so that only item specifics can supply the
    // identifier.
    const ActiveListingIdentifier identifier = resolvedActiveListingIdentifier(fieldValues);
    // Must run before the publish settings are written: every key in the map that no list names
    // becomes an optional field, and the settings' internal keys would otherwise appear among the
    // listing's item specifics.
    appendUnlistedSpecificsToOptionalNames(fieldValues, requiredFieldNames, recommendedFieldNames, optionalFieldNames);

    const ActiveListingSettings settings = resolvedActiveListingSettings(context);
    const std::string condition = resolvedActiveListingCondition(seed, categoryEditMetadata,
                                                                 resolution.itemConditionRequired);
    writeActiveListingPublishSettings(fieldValues, context, store, settings);

    // An identifier needs both a type and a value. It is added as a field only when the check
    // finds no field with a matching key, so a specific that already holds it does not appear
    // twice.
    if (!identifier.type.empty() && !identifier.value.empty()) {
        if (!DraftFieldNameLookups::containsFieldKeyLike(fieldValues, normalizedListingFieldKey(identifier.type))) {
            // The name has to join the optional names by hand, because the step that collects
            // unlisted specifics has already run.
            fieldValues.emplace(identifier.type, identifier.value);
            optionalFieldNames.push_back(identifier.type);
        }
    }

    EbaySellerActiveListingDetail detail;
    // A reference into the detail, so filling the snapshot fills the object that is returned.
    ListingEditorSnapshot& snapshot = detail.snapshot;
    snapshot.publishStructureMode = settings.mode;
    // The freshly fetched title and SKU win; the summary's values fill in when they are blank.
    snapshot.title = text::isBlank(seed.title) ? summary.title : seed.title;
    snapshot.sku = text::isBlank(seed.sku) ? summary.sku : seed.sku;
    // The summary's price is used when the seed's price does not normalize, not only when it is
    // missing.
    snapshot.listPrice =
        DraftCategoryFieldValueRules::normalizedDraftUploadPrice(seed.currentPrice).value_or(summary.currentPrice);
    snapshot.categoryPath = text::trimmed(context.resolvedCategory.categoryPath);
    snapshot.categoryID = text::trimmed(context.resolvedCategory.categoryID);
    // Looks for a published draft by listing id and environment, so the same listing id in another
    // environment is not meant.
    snapshot.ebayMappingReferenceID = publishedDraftMappingReferenceID(summary.listingID, context.environment,
                                                                       store.publishedDrafts);
    snapshot.condition = condition;
    snapshot.conditionDescription = seed.conditionDescription;
    snapshot.identifierType = identifier.type;
    snapshot.identifierValue = identifier.value;
    // The editor gets plain text; the trimmed HTML stays available among the field values.
    snapshot.description = plainTextFromActiveListingHTML(seed.descriptionHTML);
    // Cleaned a second time because the optional names have grown since the first pass. Each list
    // is treated by itself, so this does not remove a name that stands in two lists.
    snapshot.requiredFieldNames = deduplicatedTrimmedStrings(requiredFieldNames);
    snapshot.recommendedFieldNames = deduplicatedTrimmedStrings(recommendedFieldNames);
    snapshot.optionalFieldNames = deduplicatedTrimmedStrings(optionalFieldNames);
    // The map is moved, not copied, so it must not be read after this line; steps that add fields
    // belong above it.
    snapshot.fieldValuesByName = std::move(fieldValues);
    // Fills only the members beside the snapshot, so nothing set above is overwritten.
    fillActiveListingDetailDisplay(detail, context, store, settings);
    return detail;
}

// Joins one sentence on the environment, one on the photos and one per failed download. With 5
// addresses, 4 images and the failure "timeout" the text ends in "Downloaded 4 of 5 listing
// photos. Photo warning: timeout".
std::string activeListingDetailStatusMessage(EbayEnvironment environment, std::size_t pictureURLCount,
                                             std::size_t downloadedImageCount,
                                             const std::vector<std::string>& imageDownloadFailures)
{
    std::vector<std::string> lines;
    lines.push_back("Hydrated active listing detail for " + std::string(displayName(environment)) + ".");
    // Without any picture address the message says so, instead of reporting "0 of 0".
    lines.push_back(pictureURLCount == 0 ? std::string("No listing photos were attached.")
                                         : "Downloaded " + std::to_string(downloadedImageCount) + " of " +
                                               std::to_string(pictureURLCount) + " listing photos.");
    for (const std::string& failure : imageDownloadFailures) lines.push_back("Photo warning: " + failure);

    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        // Trimming before the join drops line breaks at the end of a failure text, so the parts
        // are separated by a single space.
        if (std::string trimmed = text::trimmed(line); !trimmed.empty()) kept.push_back(std::move(trimmed));
    }
    return text::join(kept, " ");
}

} // namespace quendral::ActiveListingDetailAssembly
