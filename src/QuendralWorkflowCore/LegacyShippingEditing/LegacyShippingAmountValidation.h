#pragma once
// The messages a legacy shipping service row shows under its cost fields.
// A flat-rate cost must be an amount of zero or more with at most two
// decimals (a domestic service with free shipping needs none; calculated
// rates never do); an additional-item cost may also be blank. Amounts are
// read with the point as decimal separator, whatever the seller's locale, by
// the same rule the revision's checks use. Pure.

#include <optional>
#include <string>
#include <string_view>

#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingShippingDetailsDomain.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingWorkingDetails.h"

namespace quendral::LegacyShippingAmountValidation {

/// At most two decimals, read whole as a number zero or greater; a blank text
/// is valid exactly when `allowBlank`.
bool legacyShippingAmountIsValid(std::string_view text, bool allowBlank);

/// "Shipping cost must be …" when the row's cost is needed and not valid.
std::optional<std::string> legacyShippingCostValidationMessage(const TradingShippingServiceEntry& entry,
                                                               EbayLegacyShippingRateType shippingRateType,
                                                               ActiveLegacyShippingServiceScope scope);
/// "Additional item shipping cost must be …" for a non-blank, invalid additional cost.
std::optional<std::string> legacyShippingAdditionalCostValidationMessage(const TradingShippingServiceEntry& entry);

} // namespace quendral::LegacyShippingAmountValidation
