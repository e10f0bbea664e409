#include "QuendralWorkflowCore/RunSetup/RunSetupLegacyShippingRules.h"

#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingLocationCatalog.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingServiceOptions.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingWorkingDetails.h"
#include "QuendralWorkflowCore/LegacyShippingEditing/LegacyShippingServiceRowRules.h"

namespace quendral::RunSetupLegacyShippingRules {

namespace {

/// Location lists come back from the picker or a paste with any kind of line
/// break; the draft editors' edits split at line feeds only.
std::string runSetupLocationLines(std::string_view text) { return text::join(text::lines(text), "\n"); }

} // namespace

std::string_view scopeText(Scope scope) { return scope == Scope::domestic ? "domestic" : "international"; }

std::string serviceDropdownKey(Scope scope, int index)
{
    return "selection|legacy-shipping-service|" + std::string(scopeText(scope)) + "|" + std::to_string(index);
}

std::vector<SearchableSelectionOption> serviceSelectionOptions(const std::vector<EbayShippingServiceSummary>& services,
                                                               const EbayShippingServiceDisplayLookup& lookup)
{
    std::vector<SearchableSelectionOption> options;
    for (const EbayShippingServiceSummary& service : services) {
        const std::string code = text::trimmed(service.serviceCode);
        if (code.empty()) continue;
        options.push_back({.value = code, .label = lookup.displayLabel(code)});
    }
    return options;
}

std::optional<Details> storedDetails(const Details& edited) { return edited.normalizedLegacyShippingDetails(); }

std::string locationsText(const std::optional<Details>& stored, const std::optional<Details>& initial,
                          LocationList list)
{
    return LegacyShippingFieldEdits::locationsText(stored ? stored : initial, list);
}

Details withLocationsText(const std::optional<Details>& stored, const std::optional<Details>& initial,
                          LocationList list, std::string_view text)
{
    return LegacyShippingFieldEdits::withLocationsText(stored.value_or(initial.value_or(Details{})), list,
                                                       runSetupLocationLines(text));
}

Details withAddedService(Details details, Scope scope)
{
    auto& list = LegacyShippingWorkingDetails::services(details, scope);
    TradingShippingServiceEntry entry = LegacyShippingWorkingDetails::blankServiceEntry(static_cast<int>(list.size()) +
                                                                                        1);
    if (scope == Scope::international) {
        const std::vector<std::string> coverage = details.shipToLocations.empty()
                                                      ? std::vector<std::string>{"Worldwide"}
                                                      : details.shipToLocations;
        entry.shipToLocations = EbayLegacyShippingLocationCatalog::normalizedValues(
            coverage, EbayLegacyShippingLocationCatalog::Purpose::shipTo);
    }
    list.push_back(std::move(entry));
    return details;
}

Details withInternationalServiceLocationsText(Details details, int index, std::string_view text)
{
    return LegacyShippingFieldEdits::withServiceLocationsText(std::move(details), Scope::international, index,
                                                              runSetupLocationLines(text));
}

ServiceRow serviceRow(const Details& details, Scope scope, int index, EbayLegacyShippingRateType rateType,
                      const EbayShippingServiceDisplayLookup& lookup)
{
    const TradingShippingServiceEntry entry = LegacyShippingServiceRowRules::currentServiceEntry(details, scope, index);
    const int count = static_cast<int>(LegacyShippingWorkingDetails::services(details, scope).size());
    const bool flat = rateType == EbayLegacyShippingRateType::flat;
    const bool international = scope == Scope::international;

    ServiceRow row;
    row.title = LegacyShippingServiceRowRules::serviceRowTitle(scope, index);
    row.dropdownKey = serviceDropdownKey(scope, index);
    row.serviceLabel = lookup.displayLabel(entry.serviceCode);
    row.serviceCode = entry.serviceCode;
    row.showsFreeShipping = !international && flat;
    row.freeShippingText = entry.freeShipping.value_or(false) ? "true" : "false";
    row.costTitle = flat ? "Shipping Cost" : "Shipping Cost (optional)";
    row.cost = DraftFieldInputRules::sanitizedDraftMoneyFieldInput(entry.cost);
    row.additionalCost = DraftFieldInputRules::sanitizedDraftMoneyFieldInput(entry.additionalCost);
    row.costLocked = LegacyShippingServiceRowRules::freeShippingLocksCost(scope, rateType, entry);
    row.showsDestinations = international;
    row.destinationsText = text::join(entry.shipToLocations, "\n");
    row.messages = LegacyShippingWorkingDetails::legacyShippingServiceDestinationValidationMessages(
        entry, details.shipToLocations, scope);
    row.canMoveUp = index > 0;
    row.canMoveDown = index < count - 1;
    return row;
}

std::vector<ServiceRow> serviceRows(const Details& details, Scope scope, EbayLegacyShippingRateType rateType,
                                    const EbayShippingServiceDisplayLookup& lookup)
{
    std::vector<ServiceRow> rows;
    const int count = static_cast<int>(LegacyShippingWorkingDetails::services(details, scope).size());
    for (int index = 0; index < count; ++index) rows.push_back(serviceRow(details, scope, index, rateType, lookup));
    return rows;
}

} // namespace quendral::RunSetupLegacyShippingRules
