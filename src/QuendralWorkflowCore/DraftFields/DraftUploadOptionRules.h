#pragma once
// The eBay codes a draft's publish settings stand for. A setting may have been
// typed, picked from a menu of labels or carried over from an older draft, so
// a value may be a code ("DAYS_7"), its label ("7 Days"), a label with the
// code in brackets, a loose spelling of either, or something no table lists;
// these rules turn it into the code eBay expects. They never fail: a value no
// table knows is passed on (as typed, or upper-cased) for eBay to judge, and
// an unknown location gives "". The seller's marketplace, when there is one,
// is passed in and wins over the draft's currency. Pure.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"

namespace quendral::DraftCategoryFieldValueRules {

using DraftUploadOptionLabel = std::function<std::string(std::string_view code)>;

/// One of `allowedValues`, exactly as listed, that the value names: the code
/// the one matcher reads in it (sellerSpelledEntryIndex: "days 7" is DAYS_7),
/// then the code of the label it reads so, then through the text in its last
/// brackets, then the one label it partly names by whole words with no other
/// number beside (wholeWordPartialEntryIndex: "30" for "30 Days", never "1"
/// for "10 Days"). Nothing for a blank value, no match or a value two labels fit.
std::optional<std::string> resolvedMappedDraftPublishOption(std::optional<std::string_view> value,
                                                            const std::vector<std::string>& allowedValues,
                                                            const DraftUploadOptionLabel& labelForValue);

/// GTC, DAYS_3, DAYS_5, DAYS_7, DAYS_10, DAYS_30: the order the matcher tries.
const std::vector<std::string>& draftUploadListingDurationOptions();
/// POUND, OUNCE, KILOGRAM, GRAM: the unit table's weights.
const std::vector<std::string>& draftUploadPackageWeightUnitOptions();
/// INCH, FEET, CENTIMETER, METER: the unit table's dimensions.
const std::vector<std::string>& draftUploadPackageDimensionUnitOptions();

/// "Good 'Til Canceled", "7 Days", ...; a code outside the table gets its
/// readable option label.
std::string draftUploadListingDurationDisplayLabel(std::string_view value);
/// The unit table's label of a weight code ("Pounds"); otherwise the readable label.
std::string draftUploadPackageWeightUnitDisplayLabel(std::string_view value);
/// The unit table's label of a dimension code ("Inches"); otherwise the readable label.
std::string draftUploadPackageDimensionUnitDisplayLabel(std::string_view value);

/// "GTC" for a blank value; the matched code; else the trimmed value as typed.
std::string resolvedDraftListingDuration(std::string_view value);
/// The sentence naming a stored listing duration that names none of the
/// table's ("30 days? No.", "forever"), for readiness to show and the upload
/// to refuse with; none for a blank value (the default) or one that names a
/// duration.
std::optional<std::string> unlistedListingDurationRefusal(std::string_view value);
/// "POUND" for a blank value; the weight unit the value spells (its code,
/// label or another of its spellings in the unit table: "lbs", "kg", "gr",
/// "Kilograms [KILOGRAM]"); else the trimmed value upper case with "_" for
/// spaces ("metric ton" gives "METRIC_TON", "milligrams" "MILLIGRAMS"), which
/// the package rules refuse by name. No word is read as a unit it only holds.
std::string resolvedDraftPackageWeightUnit(std::string_view value);
/// "INCH" for a blank value; otherwise as the weight unit, over the dimension
/// units ("in", "cm", "m"; "millimeters" gives "MILLIMETERS").
std::string resolvedDraftPackageDimensionUnit(std::string_view value);

/// The seller's marketplace id, whatever the draft's field says; "" without one.
std::string resolvedDraftMarketplaceID(const std::optional<EbayMarketplace>& activeSellerMarketplace);

/// The seller's marketplace currency when there is one, whatever the draft
/// says; else "" for a blank value, the currency the value names, or the
/// trimmed value upper-cased.
std::string resolvedDraftCurrencyCode(std::string_view value,
                                      const std::optional<EbayMarketplace>& activeSellerMarketplace);

/// The key, exactly as stored, of the location the value names: by key, by
/// display label or by name (ignoring case), through the text in its last
/// brackets, then the one key the value holds as whole tokens, the longest
/// standing there ("ship from WH-12" is WH-12, never WH-1). "" when none or
/// two match. Unlike the profile's defaults rule (which looks for a
/// location's name inside a longer text), an upload looks for the key.
std::string resolvedDraftInventoryLocationKey(std::string_view value,
                                              const std::vector<EbayInventoryLocationSummary>& locations);

} // namespace quendral::DraftCategoryFieldValueRules
