#include "QuendralWorkflowCore/DraftFields/LegacyShippingFieldEdits.h"

#include <cstddef>

#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingLocationCatalog.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadOptionRules.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingServiceOptions.h"

namespace quendral::LegacyShippingFieldEdits {

namespace {

using Entry = TradingShippingServiceEntry;
using EditedRate = EbayLegacyShippingRateType;
using EbayLegacyShippingLocationCatalog::Purpose;
namespace Working = LegacyShippingWorkingDetails;

const Entry* legacyServiceRow(const Details& details, Scope scope, int index)
{
    const auto& list = Working::services(details, scope);
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

// The row, appending blank rows until it exists. A negative index has no row.
Entry* extendedLegacyServiceRow(Details& details, Scope scope, int index)
{
    if (index < 0) return nullptr;
    auto& list = Working::services(details, scope);
    while (static_cast<std::size_t>(index) >= list.size()) {
        list.push_back(Working::blankServiceEntry(static_cast<int>(list.size()) + 1));
    }
    return &list[static_cast<std::size_t>(index)];
}

std::vector<std::string>& legacyLocationList(Details& details, LocationList list)
{
    return list == LocationList::exclude ? details.excludeShipToLocations : details.shipToLocations;
}

std::string& legacyServiceTextField(Entry& entry, ServiceTextField field)
{
    switch (field) {
    case ServiceTextField::serviceCode: return entry.serviceCode;
    case ServiceTextField::cost: return entry.cost;
    case ServiceTextField::additionalCost: return entry.additionalCost;
    case ServiceTextField::packageType: return entry.packageType;
    }
    return entry.serviceCode;
}

EbayLegacyShippingTypeConfiguration legacyShippingConfiguration(const Details& details)
{
    return EbayLegacyShippingTypeResolver::configuration(details.shippingType, details.hasInternationalShipping());
}

} // namespace

Details startingDetails(const std::optional<Details>& currentDetails,
                        const std::optional<Details>& synchronizedFromSnapshot)
{
    if (currentDetails) return *currentDetails;
    return synchronizedFromSnapshot.value_or(Details{});
}

bool internationalShippingEnabled(const std::optional<Details>& currentDetails)
{
    return currentDetails && currentDetails->hasInternationalShipping();
}

Details withInternationalShipping(Details details, bool enabled)
{
    const EbayLegacyShippingTypeConfiguration configuration = legacyShippingConfiguration(details);
    if (enabled) {
        Working::seedLegacyInternationalShippingDefaults(details);
        details.shippingType = EbayLegacyShippingTypeResolver::tradingValue(
            configuration.domesticRateType,
            configuration.internationalRateType.value_or(configuration.domesticRateType));
    } else {
        details.shipToLocations.clear();
        details.excludeShipToLocations.clear();
        details.internationalServices.clear();
        details.shippingType = std::string(tradingValue(configuration.domesticRateType));
    }
    return details;
}

std::string locationsText(const std::optional<Details>& currentDetails, LocationList list)
{
    if (!currentDetails) return {};
    Details copy = *currentDetails;
    return text::join(legacyLocationList(copy, list), "\n");
}

Details withLocationsText(Details details, LocationList list, std::string_view text)
{
    const Purpose purpose = list == LocationList::exclude ? Purpose::exclude : Purpose::shipTo;
    legacyLocationList(details, list) = EbayLegacyShippingLocationCatalog::normalizedValues(text::split(text, "\n"),
                                                                                            purpose);
    if (list == LocationList::shipTo) Working::pruneLegacyInternationalServiceDestinations(details, true);
    return details;
}

std::string rateTypeLabel(const Details& details, Scope scope)
{
    const EbayLegacyShippingTypeConfiguration configuration = legacyShippingConfiguration(details);
    const EditedRate rate = scope == Scope::domestic
                                ? configuration.domesticRateType
                                : configuration.internationalRateType.value_or(configuration.domesticRateType);
    return LegacyShippingServiceOptions::ebayLegacyOptionLabel(
        rawValue(rate), LegacyShippingServiceOptions::ebayLegacyShippingRateTypeOptionPairs());
}

EditedRate rateTypeFromText(std::string_view text)
{
    const auto& pairs = LegacyShippingServiceOptions::ebayLegacyShippingRateTypeOptionPairs();
    std::vector<std::string> values;
    for (const auto& pair : pairs) values.push_back(pair.value);
    const auto value = DraftCategoryFieldValueRules::resolvedMappedDraftPublishOption(
        text, values,
        [&pairs](std::string_view code) { return LegacyShippingServiceOptions::ebayLegacyOptionLabel(code, pairs); });
    return resolvedEbayLegacyShippingRateType(value ? std::string_view(*value) : text, EditedRate::flat);
}

Details withRateType(Details details, Scope scope, EditedRate rate,
                     const std::vector<EbayShippingServiceSummary>& serviceOptions)
{
    const EbayLegacyShippingTypeConfiguration configuration = legacyShippingConfiguration(details);
    const EditedRate domesticRate = scope == Scope::domestic ? rate : configuration.domesticRateType;
    if (details.hasInternationalShipping()) {
        const EditedRate internationalRate = scope == Scope::international
                                                 ? rate
                                                 : configuration.internationalRateType.value_or(domesticRate);
        details.shippingType = EbayLegacyShippingTypeResolver::tradingValue(domesticRate, internationalRate);
    } else {
        details.shippingType = std::string(tradingValue(domesticRate));
    }
    LegacyShippingServiceOptions::clearInvalidLegacyShippingServiceSelections(details, scope, serviceOptions);
    return details;
}

Details withAddedService(Details details, Scope scope)
{
    auto& list = Working::services(details, scope);
    Entry entry = Working::blankServiceEntry(static_cast<int>(list.size()) + 1);
    if (scope == Scope::international) {
        if (details.shipToLocations.empty()) details.shipToLocations = {"Worldwide"};
        entry.shipToLocations = EbayLegacyShippingLocationCatalog::normalizedValues(details.shipToLocations,
                                                                                    Purpose::shipTo);
    }
    list.push_back(std::move(entry));
    return details;
}

Details withRemovedService(Details details, Scope scope, int index)
{
    auto& list = Working::services(details, scope);
    if (index >= 0 && static_cast<std::size_t>(index) < list.size()) {
        list.erase(list.begin() + index);
        if (scope == Scope::domestic && list.empty()) list.push_back(Working::blankServiceEntry(1));
    }
    return details;
}

Details withMovedService(Details details, Scope scope, int index, int direction)
{
    auto& list = Working::services(details, scope);
    const long count = static_cast<long>(list.size());
    const long target = static_cast<long>(index) + direction;
    if (index < 0 || index >= count || target < 0 || target >= count) return details;
    Entry moving = std::move(list[static_cast<std::size_t>(index)]);
    list.erase(list.begin() + index);
    list.insert(list.begin() + target, std::move(moving));
    return details;
}

std::string serviceText(const Details& details, Scope scope, int index, ServiceTextField field)
{
    const Entry* row = legacyServiceRow(details, scope, index);
    if (!row) return {};
    Entry copy = *row;
    return legacyServiceTextField(copy, field);
}

Details withServiceText(Details details, Scope scope, int index, ServiceTextField field, std::string_view text,
                        bool sanitizeAsAmount)
{
    Entry* row = extendedLegacyServiceRow(details, scope, index);
    if (!row) return details;
    legacyServiceTextField(*row, field) = sanitizeAsAmount ? DraftFieldInputRules::sanitizedMeasurementInput(text, 2)
                                                           : text::trimmed(text);
    return details;
}

std::string serviceSelectionLabel(const Details& details, Scope scope, int index,
                                  const std::vector<EbayShippingServiceSummary>& serviceOptions)
{
    const Entry* row = legacyServiceRow(details, scope, index);
    if (!row) return {};
    return EbayShippingServiceDisplayLookup(serviceOptions).displayLabel(row->serviceCode);
}

Details withServiceSelection(Details details, Scope scope, int index, std::string_view text,
                             const std::vector<EbayShippingServiceSummary>& serviceOptions)
{
    Entry* row = extendedLegacyServiceRow(details, scope, index);
    if (!row) return details;
    const std::optional<std::string> code = EbayShippingServiceDisplayLookup(serviceOptions).resolvedCode(text);
    if (code) {
        row->serviceCode = text::trimmed(*code);
    } else {
        row->serviceCode = serviceOptions.empty() ? text::trimmed(text) : std::string();
    }
    row->shippingTimeMin.reset();
    row->shippingTimeMax.reset();
    return details;
}

bool serviceFreeShipping(const Details& details, Scope scope, int index)
{
    const Entry* row = legacyServiceRow(details, scope, index);
    return row && row->freeShipping.value_or(false);
}

Details withServiceFreeShipping(Details details, Scope scope, int index, bool freeShipping)
{
    Entry* row = extendedLegacyServiceRow(details, scope, index);
    if (!row) return details;
    row->freeShipping = freeShipping;
    if (freeShipping) row->cost = "0";
    return details;
}

std::string serviceLocationsText(const Details& details, Scope scope, int index)
{
    const Entry* row = legacyServiceRow(details, scope, index);
    return row ? text::join(row->shipToLocations, "\n") : std::string();
}

Details withServiceLocationsText(Details details, Scope scope, int index, std::string_view text)
{
    const std::vector<std::string> coverage = details.shipToLocations;
    Entry* row = extendedLegacyServiceRow(details, scope, index);
    if (!row) return details;
    const std::vector<std::string> parts = text::split(text, "\n");
    row->shipToLocations = scope == Scope::domestic
                               ? EbayLegacyShippingLocationCatalog::normalizedValues(parts, Purpose::shipTo)
                               : EbayLegacyShippingLocationCatalog::serviceShipToLocations(parts, coverage);
    return details;
}

} // namespace quendral::LegacyShippingFieldEdits
