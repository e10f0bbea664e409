#include "QuendralDomain/TradingCatalogs/EbayTradingShippingDetailsDomain.h"

#include <utility>

#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingLocationCatalog.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingPackageCodeCatalog.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

// ---------------------------------------------------------------------------
// Legacy Trading shipping terms

std::optional<TradingShippingServiceEntry> TradingShippingServiceEntry::normalizedLegacyShippingEntry() const
{
    using EbayLegacyShippingLocationCatalog::Purpose;

    TradingShippingServiceEntry result;
    result.serviceCode = text::trimmed(serviceCode);
    result.cost = text::trimmed(cost);
    result.additionalCost = text::trimmed(additionalCost);
    result.freeShipping = freeShipping;
    result.priority = priority;
    result.shippingTimeMin = shippingTimeMin;
    result.shippingTimeMax = shippingTimeMax;
    const std::string trimmedPackage = text::trimmed(packageType);
    result.packageType = EbayTradingPackageCodeCatalog::resolvedCode(trimmedPackage).value_or(trimmedPackage);
    result.shipToLocations = EbayLegacyShippingLocationCatalog::normalizedValues(shipToLocations, Purpose::shipTo);
    if (preservedNode) result.preservedNode = preservedNode->normalizedTradingXMLNode();

    const bool isEmpty = result.serviceCode.empty() && result.cost.empty() && result.additionalCost.empty() &&
                         !result.freeShipping && !result.priority && !result.shippingTimeMin &&
                         !result.shippingTimeMax && result.packageType.empty() && result.shipToLocations.empty();
    if (isEmpty && !result.preservedNode) return std::nullopt;
    return result;
}

TradingShippingServiceEntry TradingShippingServiceEntry::withPriority(std::optional<int> newPriority) const
{
    TradingShippingServiceEntry copy = *this;
    copy.priority = newPriority;
    return copy;
}

namespace {

std::vector<TradingShippingServiceEntry> normalizedEntries(const std::vector<TradingShippingServiceEntry>& entries)
{
    std::vector<TradingShippingServiceEntry> kept;
    for (const auto& entry : entries) {
        if (auto normalized = entry.normalizedLegacyShippingEntry()) kept.push_back(std::move(*normalized));
    }
    return kept;
}

} // namespace

std::optional<TradingShippingDetailsSnapshot> TradingShippingDetailsSnapshot::normalizedLegacyShippingDetails() const
{
    using EbayLegacyShippingLocationCatalog::Purpose;

    TradingShippingDetailsSnapshot result;
    result.shippingType = text::trimmed(shippingType);
    result.shipToLocations = EbayLegacyShippingLocationCatalog::normalizedValues(shipToLocations, Purpose::shipTo);
    result.excludeShipToLocations = EbayLegacyShippingLocationCatalog::normalizedValues(excludeShipToLocations,
                                                                                        Purpose::exclude);
    result.domesticServices = normalizedEntries(domesticServices);
    result.internationalServices = normalizedEntries(internationalServices);
    if (preservedNode) result.preservedNode = preservedNode->normalizedTradingXMLNode();

    if (result.shippingType.empty() && result.shipToLocations.empty() && result.excludeShipToLocations.empty() &&
        result.domesticServices.empty() && result.internationalServices.empty() && !result.preservedNode) {
        return std::nullopt;
    }
    return result;
}

bool TradingShippingDetailsSnapshot::hasInternationalShipping() const { return !internationalServices.empty(); }

std::optional<TradingShippingServiceEntry> TradingShippingDetailsSnapshot::primaryDomesticService() const
{
    if (domesticServices.empty()) return std::nullopt;
    return domesticServices.front();
}

void to_json(nlohmann::json& json, const TradingShippingServiceEntry& value)
{
    json = JsonWriter()
               .set("serviceCode", value.serviceCode)
               .set("cost", value.cost)
               .set("additionalCost", value.additionalCost)
               .setOptional("freeShipping", value.freeShipping)
               .setOptional("priority", value.priority)
               .setOptional("shippingTimeMin", value.shippingTimeMin)
               .setOptional("shippingTimeMax", value.shippingTimeMax)
               .set("packageType", value.packageType)
               .set("shipToLocations", value.shipToLocations)
               .setOptional("preservedNode", value.preservedNode)
               .take();
}

void from_json(const nlohmann::json& json, TradingShippingServiceEntry& value)
{
    JsonReader r(json);
    value.serviceCode = r.required<std::string>("serviceCode");
    value.cost = r.required<std::string>("cost");
    value.additionalCost = r.required<std::string>("additionalCost");
    value.freeShipping = r.optional<bool>("freeShipping");
    value.priority = r.optional<int>("priority");
    value.shippingTimeMin = r.optional<int>("shippingTimeMin");
    value.shippingTimeMax = r.optional<int>("shippingTimeMax");
    value.packageType = r.required<std::string>("packageType");
    value.shipToLocations = r.required<std::vector<std::string>>("shipToLocations");
    value.preservedNode = r.optional<TradingXMLNodeSnapshot>("preservedNode");
}

void to_json(nlohmann::json& json, const TradingShippingDetailsSnapshot& value)
{
    json = JsonWriter()
               .set("shippingType", value.shippingType)
               .set("shipToLocations", value.shipToLocations)
               .set("excludeShipToLocations", value.excludeShipToLocations)
               .set("domesticServices", value.domesticServices)
               .set("internationalServices", value.internationalServices)
               .setOptional("preservedNode", value.preservedNode)
               .take();
}

void from_json(const nlohmann::json& json, TradingShippingDetailsSnapshot& value)
{
    JsonReader r(json);
    value.shippingType = r.required<std::string>("shippingType");
    value.shipToLocations = r.required<std::vector<std::string>>("shipToLocations");
    value.excludeShipToLocations = r.required<std::vector<std::string>>("excludeShipToLocations");
    value.domesticServices = r.required<std::vector<TradingShippingServiceEntry>>("domesticServices");
    value.internationalServices = r.required<std::vector<TradingShippingServiceEntry>>("internationalServices");
    value.preservedNode = r.optional<TradingXMLNodeSnapshot>("preservedNode");
}

} // namespace quendral
