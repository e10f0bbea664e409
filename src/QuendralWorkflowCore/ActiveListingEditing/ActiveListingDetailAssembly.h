#pragma once
// Turns what GetItem returned for one live eBay listing into the editable,
// draft-shaped detail the listing editor, the readiness rules and the revise
// path work on: the item specifics and condition descriptors as field values,
// the product identifier, policies, store category, condition and location
// resolved against the synced account data, the package and description in a
// saved draft's forms, and the publish settings as reserved fields. Pure: the
// store hands in its published drafts, the seller's marketplace and the time;
// nothing here reads a file, the network or the clock, and nothing fails.
//
//   dependencies.makeDetail = [&](const auto& context) {
//       return ActiveListingDetailAssembly::makeEbaySellerActiveListingDetail(
//           context, {.publishedDrafts = publishedDrafts, .activeSellerMarketplace = marketplace,
//                     .fetchedAt = clock()});
//   };
//
// One header; the rules live by theme in ActiveListingDetailAssembly.cpp (the
// detail itself), ActiveListingReferenceRules.cpp (identifier, policies, store
// category, mode, condition, mapping reference),
// ActiveListingNormalisationRules.cpp (location, package, description) and
// ActiveListingSpecificsRules.cpp (item specifics, condition descriptors).

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/EbayDraftPublishStructureModeDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralDomain/SellerListings/EbaySellerListingsDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralWorkflowCore/ListingPublish/EbayActiveListingDetailCoordinator.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingActiveListingDetailSeed.h"

namespace quendral::ActiveListingDetailAssembly {

using FieldValues = std::map<std::string, std::string>;

// ---------------------------------------------------------------------------
// The detail

/// What the assembly reads of the store.
struct StoreContext {
    /// The workspace's published drafts in stored order: a listing published
    /// from one of them keeps that draft's mapping reference.
    std::span<const PublishedDraftRecord> publishedDrafts;
    /// The marketplace the seller's workspace of the listing's environment is
    /// registered on; used when the synced policies name none.
    std::optional<EbayMarketplace> activeSellerMarketplace;
    /// Stamped into the detail's `fetchedAt`.
    Date fetchedAt{};
};

/// The editable detail of the listing. Blank GetItem values fall back to the
/// cached row; without account data, ids stay as eBay sent them and names
/// fall back to GetItem's; failed photos become "Photo warning: " sentences
/// of the status message.
EbaySellerActiveListingDetail makeEbaySellerActiveListingDetail(
    const EbayActiveListingDetailCoordinator::DetailBuildContext& context, const StoreContext& store);

/// "Hydrated active listing detail for Live." followed by the photo count
/// ("No listing photos were attached." or "Downloaded 10 of 12 listing
/// photos.") and one "Photo warning: " per failure, joined by spaces.
std::string activeListingDetailStatusMessage(EbayEnvironment environment, std::size_t pictureURLCount,
                                             std::size_t downloadedImageCount,
                                             const std::vector<std::string>& imageDownloadFailures);

// ---------------------------------------------------------------------------
// References: product identifier, policies, store category, mode, condition

/// The kinds of product identifier a live listing's item specific can carry,
/// in priority order.
enum class ActiveListingIdentifierKind { upc, isbn, ean, gtin, mpn, epid, productIdentifier };

/// The first kind whose rule fits the name's field key: it contains "upc",
/// "isbn", "ean", "gtin" or "mpn"; it is "epid" or contains "ebayproductid";
/// it contains "identifier" or "barcode". A plain containment test, so
/// "Ocean Blue" is an EAN field. Nothing when no rule fits.
std::optional<ActiveListingIdentifierKind> activeListingIdentifierKind(std::string_view fieldName);

/// "UPC", "ISBN", "EAN", "GTIN", "MPN", "EPID"; for a general product
/// identifier the trimmed field name, "Item Identifier" when blank.
std::string activeListingIdentifierLabel(std::string_view fieldName, ActiveListingIdentifierKind kind);

/// The trimmed value; for the numeric kinds (UPC, ISBN, EAN, GTIN, EPID) its
/// numeric characters alone when it has any.
std::string normalizedActiveListingIdentifierValue(std::string_view value, ActiveListingIdentifierKind kind);

struct ActiveListingIdentifier {
    /// A label such as "UPC"; empty without an identifier.
    std::string type;
    std::string value;

    friend bool operator==(const ActiveListingIdentifier&, const ActiveListingIdentifier&) = default;
};

/// The identifier of the earliest kind some non-blank field has, whatever
/// the order of the fields; both texts empty when none has one.
ActiveListingIdentifier resolvedActiveListingIdentifier(const FieldValues& fieldValuesByName);

/// The trimmed id; else the id of the first policy whose trimmed name equals
/// the trimmed name ignoring case; else empty.
std::string resolvedActiveListingPolicyID(std::string_view id, std::string_view name,
                                          const std::vector<EbayPolicySummary>& policies);

/// The synced name of the policy with that id (a blank synced name ends the
/// search), else the trimmed fallback name, else the trimmed id.
std::string resolvedActiveListingPolicyName(std::string_view id, std::string_view fallbackName,
                                            const std::vector<EbayPolicySummary>& policies);

/// The trimmed id; else the synced store category the name names by id,
/// name or path label; else empty.
std::string resolvedActiveListingStoreCategoryID(std::string_view id, std::string_view name,
                                                 const std::vector<EbayStoreCategorySummary>& categories);

/// The synced category's path label ("Cards > Baseball") for the id, else
/// the trimmed fallback name.
std::string resolvedActiveListingStoreCategoryName(std::string_view categoryID, std::string_view fallbackName,
                                                   const std::vector<EbayStoreCategorySummary>& categories);

/// Business policies when GetItem names any policy by id or name, else
/// legacy Trading; the account data has no say.
EbayDraftPublishStructureMode resolvedActiveListingPublishStructureMode(
    const EbayTradingActiveListingDetailSeed& detailSeed,
    const std::optional<EbayAccountDataSnapshot>& accountSnapshot);

/// Empty for a category that takes no condition (not required and no
/// conditions listed); else GetItem's display name; else the category's
/// description of the condition id, or the trimmed id itself.
std::string resolvedActiveListingCondition(const EbayTradingActiveListingDetailSeed& detailSeed,
                                           const DraftCategoryEditMetadata& categoryEditMetadata,
                                           std::optional<bool> itemConditionRequired);

/// The mapping reference (trimmed, at most 25 characters) of the published
/// draft whose publish event in this environment carries the listing id;
/// empty when none does.
std::string publishedDraftMappingReferenceID(std::string_view listingID, EbayEnvironment environment,
                                             std::span<const PublishedDraftRecord> publishedDrafts);

// ---------------------------------------------------------------------------
// Location, package and description

/// The first synced location with GetItem's postal code (and country, when
/// GetItem names one); else the one location whose name, city, or city with
/// its state (and postal code or country) GetItem's location text names by
/// the seller's rule (sellerSpelledEntryIndex); none when two locations share
/// the text, or when it is only a part of one's name or address.
std::optional<EbayInventoryLocationSummary> resolvedActiveListingInventoryLocation(
    const EbayTradingActiveListingDetailSeed& detailSeed, const std::vector<EbayInventoryLocationSummary>& locations);

/// The legacy location name, postal code and country fields, and in
/// business-policy mode the key of the matching synced location.
FieldValues activeListingLocationFieldValues(const EbayTradingActiveListingDetailSeed& detailSeed,
                                             EbayDraftPublishStructureMode publishStructureMode,
                                             const std::vector<EbayInventoryLocationSummary>& inventoryLocations);

/// "Springfield, IL 62701 US": location, postal code and country, the blank
/// ones left out.
std::string fallbackActiveListingLocationDisplay(const EbayTradingActiveListingDetailSeed& detailSeed);

/// The number at the start of the text, read as a seller's typed amount,
/// with at most 4 fraction digits (half to even) and no trailing zeros;
/// empty when there is none or it is not above zero.
std::string normalizedActiveListingMeasurement(std::string_view text);

/// GetItem's major and minor weight as one number of the major unit: pounds
/// and ounces, or kilograms and grams, as `normalizedActiveListingPackageWeightUnit`
/// of the seed tells them (a weight of unknown system counts as pounds and
/// ounces, the default site's and the upload's default); empty for no weight.
std::string normalizedActiveListingPackageWeightValue(const EbayTradingActiveListingDetailSeed& detailSeed);

/// The live package's weight unit: "POUND" for English (lbs and oz),
/// "KILOGRAM" for Metric (kg and gr), read from the units and systems GetItem
/// writes (WeightMajor's, then WeightMinor's, then MeasurementUnit, then the
/// dimensions'); empty when the answer names none.
std::string normalizedActiveListingPackageWeightUnit(const EbayTradingActiveListingDetailSeed& detailSeed);
/// The live package's dimension unit ("INCH", "FEET", "CENTIMETER", "METER"),
/// from MeasurementUnit or the dimensions' own unit, else the weight's system;
/// empty when the answer names none.
std::string normalizedActiveListingPackageDimensionUnit(const EbayTradingActiveListingDetailSeed& detailSeed);

/// The weight unit code the text names ("pounds" gives "POUND"), else the
/// text upper-cased with spaces as "_"; empty for a blank text.
std::string normalizedActiveListingPackageWeightUnit(std::string_view unit);
/// The same for dimension units ("INCH", "FEET", "CENTIMETER", "METER").
std::string normalizedActiveListingPackageDimensionUnit(std::string_view unit);

/// The description's text: line-break tags as a line break, a closing
/// paragraph as a blank line, other tags removed, the common entities
/// decoded, at most one blank line in a row, trimmed.
std::string plainTextFromActiveListingHTML(std::string_view html);

// ---------------------------------------------------------------------------
// Item specifics and condition descriptors

/// The listing's item specifics under the category's spelling of each name,
/// values joined with "; " and shaped for submission, then the condition
/// descriptors' values on top.
FieldValues makeActiveListingSpecificFieldValues(const EbayTradingActiveListingDetailSeed& detailSeed,
                                                 const DraftCategoryEditMetadata& categoryEditMetadata);

/// Each condition descriptor as a field: named and valued by the category's
/// descriptor metadata, else by the trading-card fallback.
FieldValues resolvedActiveListingConditionDescriptorFieldValues(const EbayTradingActiveListingDetailSeed& detailSeed,
                                                                const DraftCategoryEditMetadata& categoryEditMetadata);

/// The display names of the descriptor's value ids in the metadata, joined
/// with ", "; else its trimmed additional info; else nothing.
std::optional<std::string> resolvedActiveListingConditionDescriptorValue(
    const EbayTradingActiveListingDetailSeed::ConditionDescriptor& descriptor,
    const EbayCategoryConditionDescriptorMetadata& metadata);

/// "Professional Grader", "Certification Number", "Card Condition",
/// "Condition Type" for the known descriptor names (a Grader or Graded in
/// any case included); any other its trimmed name.
std::string resolvedActiveListingConditionDescriptorFieldName(const EbayCategoryConditionDescriptorMetadata& metadata);

struct ConditionDescriptorField {
    std::string fieldName;
    std::string value;

    friend bool operator==(const ConditionDescriptorField&, const ConditionDescriptorField&) = default;
};

/// For a trading-card category: card condition (40001), grader (27501) and
/// grade (27502) by the built-in options, certification number (27503) by
/// the additional info. Nothing elsewhere or when nothing matches.
std::optional<ConditionDescriptorField> resolvedTradingCardConditionDescriptorFallbackField(
    const EbayTradingActiveListingDetailSeed::ConditionDescriptor& descriptor, std::string_view categoryID);

} // namespace quendral::ActiveListingDetailAssembly
