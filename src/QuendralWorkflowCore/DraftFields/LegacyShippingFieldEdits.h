#pragma once
// What each control of a draft's legacy shipping section reads from the
// details and what a write makes of them: the international switch, the
// coverage and exclusion lists, the rate type per side, and the service rows
// (add, remove, move, texts, service picker, free shipping, destinations).
// The caller reads the working details first and stores the result: with
// the snapshot's flat fields for a domestic change, the details alone
// otherwise (`storesWithSnapshot`). Pure.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingWorkingDetails.h"

namespace quendral::LegacyShippingFieldEdits {

using Details = TradingShippingDetailsSnapshot;
using Scope = ActiveLegacyShippingServiceScope;

/// Coverage (`shipToLocations`) or exclusions (`excludeShipToLocations`).
enum class LocationList { shipTo, exclude };
/// The text fields of a service row.
enum class ServiceTextField { serviceCode, cost, additionalCost, packageType };

/// A domestic change also rewrites the snapshot's flat fields.
constexpr bool storesWithSnapshot(Scope scope) { return scope == Scope::domestic; }

/// The details the switch and the location lists start from: the current
/// details, else those the flat fields describe, else empty details.
Details startingDetails(const std::optional<Details>& currentDetails,
                        const std::optional<Details>& synchronizedFromSnapshot);

bool internationalShippingEnabled(const std::optional<Details>& currentDetails);
/// On: coverage and one international row seeded, the shipping type keeping
/// both rates. Off: coverage, exclusions and international rows cleared.
Details withInternationalShipping(Details details, bool enabled);

/// One location per line; "" without current details.
std::string locationsText(const std::optional<Details>& currentDetails, LocationList list);
/// Each line a location, normalised for the list's purpose; a new coverage
/// prunes the international destinations it no longer covers.
Details withLocationsText(Details details, LocationList list, std::string_view text);

/// "Flat rate" or "Calculated" for the side.
std::string rateTypeLabel(const Details& details, Scope scope);
/// The rate a picked label or typed value names; flat when none.
EbayLegacyShippingRateType rateTypeFromText(std::string_view text);
/// The side's new rate; the scope's codes the new rate's options do not
/// offer are blanked (none without options).
Details withRateType(Details details, Scope scope, EbayLegacyShippingRateType rate,
                     const std::vector<EbayShippingServiceSummary>& serviceOptions);

/// A blank row at the end; an international row covers the coverage
/// ("Worldwide" when there was none).
Details withAddedService(Details details, Scope scope);
/// The row removed; the domestic list never ends empty. An index outside the list removes nothing.
Details withRemovedService(Details details, Scope scope, int index);
/// The row moved by `direction` places when both ends lie inside the list.
Details withMovedService(Details details, Scope scope, int index, int direction);

/// The row's text; "" outside the list.
std::string serviceText(const Details& details, Scope scope, int index, ServiceTextField field);
/// Blank rows are appended up to the row first; an amount is sanitised to two
/// decimals, any other text trimmed.
Details withServiceText(Details details, Scope scope, int index, ServiceTextField field, std::string_view text,
                        bool sanitizeAsAmount);

/// The row's service under its picker label; "" outside the list.
std::string serviceSelectionLabel(const Details& details, Scope scope, int index,
                                  const std::vector<EbayShippingServiceSummary>& serviceOptions);
/// The code the text names; a text naming no offered service clears the code
/// (kept as typed while no options are loaded); handling times cleared.
Details withServiceSelection(Details details, Scope scope, int index, std::string_view text,
                             const std::vector<EbayShippingServiceSummary>& serviceOptions);

bool serviceFreeShipping(const Details& details, Scope scope, int index);
/// Free shipping on sets the cost to "0"; off leaves the cost.
Details withServiceFreeShipping(Details details, Scope scope, int index, bool freeShipping);

/// The row's destinations, one per line; "" outside the list.
std::string serviceLocationsText(const Details& details, Scope scope, int index);
/// Domestic rows take the normalised lines; international rows only those the coverage covers.
Details withServiceLocationsText(Details details, Scope scope, int index, std::string_view text);

} // namespace quendral::LegacyShippingFieldEdits
