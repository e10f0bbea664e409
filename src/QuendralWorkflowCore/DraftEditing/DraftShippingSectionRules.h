#pragma once
// The draft editor's "Shipping" card before either of its contents is drawn:
// the texts of its business-policy rows, the country list its country rows
// offer, the closing note on where the location comes from, and the identity
// of the task that keeps the shipping-service catalog loaded while the card
// works by legacy Trading terms. Which mode the card works in is
// LegacyShippingWorkingDetails::resolvedDraftPublishStructureMode. Pure.

#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"

namespace quendral::DraftShippingSectionRules {

inline constexpr std::string_view title = "Shipping";
inline constexpr std::string_view shippingPolicyEmptyListText = "No shipping policies synced";
inline constexpr std::string_view returnPolicyEmptyListText = "No return policies synced";
inline constexpr std::string_view postalCodePlaceholder = "ZIP or postal code";
inline constexpr std::string_view countryPlaceholder = "Country";

/// "legacy-draft-EBAY_US-flat-none": the marketplace as given, the domestic
/// rate type, the international one or "none". A new identity starts the
/// catalog load again; the same identity never does.
std::string catalogTaskIdentity(std::string_view marketplaceID, const EbayLegacyShippingTypeConfiguration& rates);

/// Calculated rates on either side: the package rows are then required.
bool calculatedRatesInUse(const EbayLegacyShippingTypeConfiguration& rates);

/// The note under the return policy: where the postal code and country come
/// from, or the live listing's current location (as given, untrimmed) when
/// there is one.
std::string locationNote(std::string_view currentLocationDisplay);

/// The supported countries' codes and, index for index, their names, in the
/// resolver's order (built once by the resolver).
std::vector<std::string> countryCodes();
std::vector<std::string> countryNames();

} // namespace quendral::DraftShippingSectionRules
