#pragma once
// What the upload sends for a draft's price and currency, and the key of the
// per-category return-policy cache: a price in eBay's two-decimal form, the
// currencies a draft may use and their labels. Option labels of eBay's
// enumerations are DraftConditionValueLabels::humanReadableDraftOptionLabel;
// a reserved publish field is read with
// DraftReadinessEvaluator::Dependencies::defaultResolvedDraftPublishFieldValue.
// Pure; never fails.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendral::DraftCategoryFieldValueRules {

/// The price as "%.2f" ("$1,234.567" gives "1234.57"), read as a seller types
/// an amount; nothing when blank, unreadable or below 0.99.
std::optional<std::string> normalizedDraftUploadPrice(std::string_view price);

/// The currency of each supported marketplace, in the marketplaces' order.
std::vector<std::string> draftUploadCurrencyOptions();

/// "US Dollar", "British Pound", "Euro", "Australian Dollar", "Canadian
/// Dollar"; any other code gets its option label.
std::string draftUploadCurrencyDisplayLabel(std::string_view currencyCode);

/// "ebay_us::<category id>", both trimmed and lower-cased; empty (no cache
/// entry) when either is blank.
std::string legacyReturnPolicyMetadataCacheKey(std::string_view marketplaceID, std::string_view categoryID);

} // namespace quendral::DraftCategoryFieldValueRules
