#pragma once
// The run setup's default legacy shipping services: what each edit of the
// coverage, the exclusions and the service rows makes of the details under
// edit, and what one service row shows (its title, dropdown key, service
// label, the free-shipping switch and cost lock, cost titles, destinations
// and their messages, move buttons). The row edits themselves are the draft
// editors' (DraftFields' LegacyShippingFieldEdits); what differs here is
// that adding an international service leaves the coverage as the seller set
// it, and location lists split at every kind of line break. The caller
// stores each result normalised (`storedDetails`) and mirrors its first
// domestic service into the flat draft-default fields. Pure.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingShippingDetailsDomain.h"
#include "QuendralWorkflowCore/DraftEditing/SearchableSelectionOption.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingFieldEdits.h"

namespace quendral {

class EbayShippingServiceDisplayLookup;

namespace RunSetupLegacyShippingRules {

using Details = TradingShippingDetailsSnapshot;
using Scope = ActiveLegacyShippingServiceScope;
using LocationList = LegacyShippingFieldEdits::LocationList;

/// "domestic" or "international".
std::string_view scopeText(Scope scope);
/// "selection|legacy-shipping-service|<scope>|<index>": the row's service
/// dropdown in the form's one-open-dropdown state.
std::string serviceDropdownKey(Scope scope, int index);

/// The offered services as dropdown options: each code under its label
/// (shared labels carry their code); services without a code are left out.
std::vector<SearchableSelectionOption> serviceSelectionOptions(const std::vector<EbayShippingServiceSummary>& services,
                                                               const EbayShippingServiceDisplayLookup& lookup);

/// What an edit leaves in the form: the details normalised, none when nothing is left.
std::optional<Details> storedDetails(const Details& edited);

/// The coverage or exclusions, one code per line: the stored details, else
/// the initial ones; "" with neither.
std::string locationsText(const std::optional<Details>& stored, const std::optional<Details>& initial,
                          LocationList list);
/// Starts from the stored details (else the initial ones, else empty
/// details), not from the editable ones; each line a location normalised for
/// the list; a new coverage prunes the international destinations outside it
/// (a service left with none takes the whole coverage).
Details withLocationsText(const std::optional<Details>& stored, const std::optional<Details>& initial,
                          LocationList list, std::string_view text);

/// A blank row at the end, its priority its position; an international one
/// covers the coverage, or "Worldwide" while the coverage is empty.
Details withAddedService(Details details, Scope scope);
/// An international row's destinations, one per line, kept only inside the
/// coverage (all of them while it is empty or "Worldwide"); blank rows are
/// appended up to it first.
Details withInternationalServiceLocationsText(Details details, int index, std::string_view text);

/// Everything one service card draws.
struct ServiceRow {
    /// "Domestic Service 1".
    std::string title;
    std::string dropdownKey;
    /// The stored code under its label ("" for none), and the code.
    std::string serviceLabel;
    std::string serviceCode;
    /// A domestic row at a flat rate.
    bool showsFreeShipping = false;
    /// "true" or "false": the yes-or-no field's text.
    std::string freeShippingText;
    /// "Shipping Cost", or "Shipping Cost (optional)" at a calculated rate.
    std::string costTitle;
    /// The stored amounts as the money field shows them.
    std::string cost;
    std::string additionalCost;
    /// Free shipping on a flat-rate domestic row fixes the cost.
    bool costLocked = false;
    bool showsDestinations = false;
    std::string destinationsText;
    /// An international row's destination problems, in order.
    std::vector<std::string> messages;
    bool canMoveUp = false;
    bool canMoveDown = false;

    friend bool operator==(const ServiceRow&, const ServiceRow&) = default;
};

/// The row at `index` of the scope's list (a blank one past its end).
ServiceRow serviceRow(const Details& details, Scope scope, int index, EbayLegacyShippingRateType rateType,
                      const EbayShippingServiceDisplayLookup& lookup);
/// Every row of the scope's list, in order.
std::vector<ServiceRow> serviceRows(const Details& details, Scope scope, EbayLegacyShippingRateType rateType,
                                    const EbayShippingServiceDisplayLookup& lookup);

} // namespace RunSetupLegacyShippingRules
} // namespace quendral
