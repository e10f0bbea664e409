#pragma once
// Whether a listing can be published to eBay as it stands, and if not, why:
// one ordered list of whole sentences that every screen, the bulk publish and
// the publish path show word for word. Pure rules; everything the checks need
// of the rest of the system comes through `Dependencies`.
//
// The namespace is spread over several files: the evaluation and its field
// readers (DraftReadinessEvaluator.cpp), the legacy Trading shipping and
// return checks with the calculated shipping package checks
// (DraftLegacyTradingReadiness.cpp), the required field and item specific
// checks (DraftRequiredFieldReadiness.cpp) and the store category matching
// (DraftStoreCategoryMatching.cpp).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingLocationCatalog.h"
#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"
#include "QuendralFoundation/Decimal.h"

namespace quendral {

/// `fullDraft`: a draft that becomes a new listing, every rule applies.
/// `liveBase`: an active listing under revision: no photo or description
/// check, a fixed-price listing type, quantity zero allowed, no policy or
/// location taken from the first synced one, and the legacy Trading checks
/// stop after the item location and handling time.
enum class LegacyTradingValidationMode { fullDraft, liveBase };

namespace DraftReadinessEvaluator {

/// How the checks reach the store. The two pure rules default to the store's
/// own rules; the rest are the store's lookups. Snapshots and metadata come as
/// shared pointers to the store's cached values, so a check of thousands of
/// drafts copies none of them; a null pointer means nothing is synced.
struct Dependencies {
    /// A reserved field's value trimmed, else the trimmed fallback.
    std::function<std::string(std::string_view fieldKey, const ListingEditorSnapshot& snapshot,
                              std::string_view fallback)>
        resolvedDraftPublishFieldValue = defaultResolvedDraftPublishFieldValue;
    std::function<std::shared_ptr<const DraftCategoryEditMetadata>(const std::string& categoryID)>
        categoryMetadataForID;
    /// Throws, with a sentence for the seller, when the snapshot's condition
    /// cannot become an eBay condition of the category.
    std::function<void(const ListingEditorSnapshot& snapshot, const DraftCategoryEditMetadata& metadata)>
        validateConditionSelection;
    std::function<std::shared_ptr<const EbayAccountDataSnapshot>(EbayEnvironment environment)> cachedAccountData;
    std::function<std::shared_ptr<const EbayShippingServiceCatalogSnapshot>(EbayEnvironment environment)>
        cachedShippingServiceCatalog;
    /// The id of the policy the value names (by id or name); for none, a text equal to no id.
    std::function<std::string(const std::string& value, const std::vector<EbayPolicySummary>& policies)>
        resolvedPolicyID;
    /// The key of the location the value names (by key or label); for none, a text equal to no key.
    std::function<std::string(const std::string& value, const std::vector<EbayInventoryLocationSummary>& locations)>
        resolvedInventoryLocationKey;
    /// True when the aspect's values must come from its allowed values.
    std::function<bool(const EbayCategoryAspectMetadata* aspect)> aspectRequiresAllowedValue =
        defaultAspectRequiresAllowedValue;
    /// What the seller typed as it would be submitted for the aspect, or
    /// nothing when the aspect cannot take it.
    std::function<std::optional<std::string>(const std::string& value, const EbayCategoryAspectMetadata* aspect)>
        resolvedSellerTextAspectSubmissionValue = defaultResolvedSellerTextAspectSubmissionValue;

    static std::string defaultResolvedDraftPublishFieldValue(std::string_view fieldKey,
                                                             const ListingEditorSnapshot& snapshot,
                                                             std::string_view fallback);
    /// "SELECTION_ONLY" (trimmed, any case).
    static bool defaultAspectRequiresAllowedValue(const EbayCategoryAspectMetadata* aspect);
    static std::optional<std::string> defaultResolvedSellerTextAspectSubmissionValue(
        const std::string& value, const EbayCategoryAspectMetadata* aspect);
};

struct Request {
    const ListingEditorSnapshot& snapshot;
    /// Only their number counts.
    const std::vector<SavedDraftImage>& images;
    const std::optional<TradingShippingDetailsSnapshot>& legacyShippingDetails;
    LegacyTradingValidationMode legacyTradingValidationMode = LegacyTradingValidationMode::fullDraft;
    EbayEnvironment environment = EbayEnvironment::production;
};

/// The issues in their fixed order (the most basic first), trimmed, none
/// empty, none repeated ignoring case. Never fails.
SavedDraftListingReadiness evaluate(const Request& request, const Dependencies& dependencies);

// ---------------------------------------------------------------------------
// Field readers

/// A money amount the seller typed, read by SellerTypedAmount ("$1,250",
/// "12,50"); nothing unless strictly greater than zero.
std::optional<Decimal> decimalAmount(std::string_view text);
/// `decimalAmount`, and nothing below 0.99.
std::optional<Decimal> listPriceAmount(std::string_view text);

struct OptionalDecimalFieldValue {
    /// The field is missing or blank.
    bool isBlank = true;
    /// `decimalAmount` of the value; nothing when blank or unreadable.
    std::optional<Decimal> value;
};
OptionalDecimalFieldValue optionalDecimalFieldValue(std::string_view fieldKey, const ListingEditorSnapshot& snapshot);

/// The field's value lower-cased with only letters, marks and digits kept is
/// "true", "yes", "on", "enabled" or "1"; `defaultValue` when missing or blank.
bool isBooleanFieldEnabled(std::string_view fieldKey, const ListingEditorSnapshot& snapshot, bool defaultValue);

/// Trimmed, without empty texts or later repeats ignoring case; first forms kept.
std::vector<std::string> normalizedStoredFieldNames(const std::vector<std::string>& values);

struct DirectLocationRequest {
    const ListingEditorSnapshot& snapshot;
    std::string defaultCountryCode;
    const std::vector<EbayInventoryLocationSummary>& inventoryLocations;
    bool defaultToFirstInventoryLocation = false;
};
/// "Item location or postal code is required." and "Country is required.", as they apply.
std::vector<std::string> directLocationIssues(const DirectLocationRequest& request, const Dependencies& dependencies);

// ---------------------------------------------------------------------------
// Required fields and item specifics

/// The snapshot's required field names (normalised list) that have no value,
/// skipping names the evaluation checks with sentences of its own.
std::vector<std::string> missingRequiredFieldNames(const ListingEditorSnapshot& snapshot,
                                                   const Dependencies& dependencies);
bool hasRequiredFieldValue(std::string_view fieldName, const ListingEditorSnapshot& snapshot,
                           const Dependencies& dependencies);
/// The value a fixed field or reserved setting holds under one of its aliases
/// ("itemtitle", "handlingtime", ...); empty for any other normalised name.
std::string coreRequiredFieldValue(std::string_view normalizedFieldName, const ListingEditorSnapshot& snapshot,
                                   const Dependencies& dependencies);
/// The aspect whose allowed values refuse what the draft holds under
/// `fieldName` (an item specific of the category that takes only its listed
/// values, and a value the seller's rule finds none of them in), as
/// `invalidAspectValueIssues` names it and the editor marks the field; null
/// when the category takes the value, the field is none of its aspects, or
/// the value is blank.
const EbayCategoryAspectMetadata* aspectRefusingValue(std::string_view fieldName, std::string_view value,
                                                      const DraftCategoryEditMetadata& categoryMetadata,
                                                      const Dependencies& dependencies);
/// One sentence per item specific whose value the category does not accept.
std::vector<std::string> invalidAspectValueIssues(const ListingEditorSnapshot& snapshot,
                                                  const DraftCategoryEditMetadata& categoryMetadata,
                                                  const Dependencies& dependencies);
/// One sentence per name, value and count of the draft's item specifics that
/// eBay would refuse as they stand, which the upload refuses too.
std::vector<std::string> itemSpecificLimitIssues(const ListingEditorSnapshot& snapshot,
                                                 const DraftCategoryEditMetadata& categoryMetadata);

// ---------------------------------------------------------------------------
// Store categories

/// Store categories keyed by their trimmed, lower-cased id.
using StoreCategoriesByID = std::map<std::string, const EbayStoreCategorySummary*>;

/// The id of the synced store category a text names (id, name, path label, or
/// an id in square brackets), exactly as stored; empty when none matches, and
/// for a longer text that only holds a category's name.
std::string resolvedStoreCategoryID(std::string_view text, const std::vector<EbayStoreCategorySummary>& categories);
/// The names from the root category down to this one, joined with " > "
/// ("Untitled Store Category" for a blank name); nothing for an unknown id.
std::optional<std::string> storeCategoryPathLabel(std::string_view categoryID,
                                                  const StoreCategoriesByID& categoriesByID);

// ---------------------------------------------------------------------------
// Legacy Trading checks (used by `evaluate`)

struct LegacyTradingRequest {
    const ListingEditorSnapshot& snapshot;
    const std::optional<TradingShippingDetailsSnapshot>& legacyShippingDetails;
    LegacyTradingValidationMode validationMode = LegacyTradingValidationMode::fullDraft;
    EbayEnvironment environment = EbayEnvironment::production;
    std::string defaultCountryCode;
};
std::vector<std::string> legacyTradingIssues(const LegacyTradingRequest& request, const Dependencies& dependencies);

/// The draft's trimmed marketplace setting, else "EBAY_US".
std::string legacyShippingMarketplaceID(const ListingEditorSnapshot& snapshot);

/// "<prefix> contains unsupported location(s): a, b." for the values the
/// location catalog does not know for the purpose; nothing when it knows all.
std::vector<std::string> unsupportedShippingLocationIssues(std::string_view prefix,
                                                           const std::vector<std::string>& rawValues,
                                                           EbayLegacyShippingLocationCatalog::Purpose purpose);

/// A trimmed text of at most two fraction digits reading as zero or more.
bool isNonNegativeAmount(std::string_view text);
/// At most one "." and at most `maxFractionDigits` characters after it.
bool hasAtMostFractionDigits(std::string_view text, std::size_t maxFractionDigits);

struct CalculatedShippingRequest {
    EbayLegacyShippingRateType domesticRateType = EbayLegacyShippingRateType::flat;
    std::optional<EbayLegacyShippingRateType> internationalRateType;
    std::string shippingServiceCode;
    const std::optional<TradingShippingDetailsSnapshot>& legacyShippingDetails;
    const EbayShippingServiceCatalogSnapshot* shippingCatalog = nullptr;
    std::string marketplaceID;
};
/// The catalog services the draft's calculated shipping uses, in order of first mention.
std::vector<EbayShippingServiceSummary> calculatedShippingServices(const CalculatedShippingRequest& request);
/// Weight, dimensions and package type against those services.
std::vector<std::string> calculatedShippingPackageIssues(const ListingEditorSnapshot& snapshot,
                                                         const CalculatedShippingRequest& request);

} // namespace DraftReadinessEvaluator
} // namespace quendral
