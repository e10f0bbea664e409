#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"

#include <string_view>

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

namespace {

bool supportsRateType(const std::vector<std::string>& serviceTypes, std::string_view rateType)
{
    for (const auto& entry : serviceTypes) {
        if (text::equalsCaseInsensitive(text::trimmed(entry), rateType)) return true;
    }
    return false;
}

enum class Side { any, domestic, international };
enum class Rate { any, flat, calculated };

std::vector<EbayShippingServiceSummary> sellable(const std::vector<EbayShippingServiceSummary>& services, Side side,
                                                 Rate rate)
{
    std::vector<EbayShippingServiceSummary> kept;
    for (const auto& service : services) {
        if (!service.isValidForSellingFlow) continue;
        if (side == Side::domestic && service.isInternational) continue;
        if (side == Side::international && !service.isInternational) continue;
        if (rate == Rate::flat && !service.supportsFlatRate()) continue;
        if (rate == Rate::calculated && !service.supportsCalculatedRate()) continue;
        kept.push_back(service);
    }
    return kept;
}

} // namespace

std::string EbayShippingCarrierSummary::displayName() const
{
    std::string name = text::trimmed(description);
    return name.empty() ? text::trimmed(carrierCode) : name;
}

void to_json(nlohmann::json& json, const EbayShippingCarrierSummary& value)
{
    json = JsonWriter().set("carrierCode", value.carrierCode).set("description", value.description).take();
}

void from_json(const nlohmann::json& json, EbayShippingCarrierSummary& value)
{
    JsonReader r(json);
    value.carrierCode = r.required<std::string>("carrierCode");
    value.description = r.required<std::string>("description");
}

std::string EbayShippingServiceSummary::displayName() const
{
    std::string name = text::trimmed(description);
    return name.empty() ? text::trimmed(serviceCode) : name;
}

std::string EbayShippingServiceSummary::displayLabel() const
{
    std::string name = displayName();
    const std::string carrier = text::trimmed(carrierDescription);
    if (carrier.empty() || text::localizedCaseInsensitiveContains(name, carrier)) return name;
    return carrier + " " + name;
}

bool EbayShippingServiceSummary::supportsFlatRate() const { return supportsRateType(serviceTypes, "Flat"); }

bool EbayShippingServiceSummary::supportsCalculatedRate() const { return supportsRateType(serviceTypes, "Calculated"); }

void to_json(nlohmann::json& json, const EbayShippingServiceSummary& value)
{
    json = JsonWriter()
               .set("serviceCode", value.serviceCode)
               .set("description", value.description)
               .set("carrierCode", value.carrierCode)
               .set("carrierDescription", value.carrierDescription)
               .set("shippingCategory", value.shippingCategory)
               .set("serviceTypes", value.serviceTypes)
               .set("packageTypes", value.packageTypes)
               .set("isInternational", value.isInternational)
               .set("isValidForSellingFlow", value.isValidForSellingFlow)
               .setOptional("shippingTimeMin", value.shippingTimeMin)
               .setOptional("shippingTimeMax", value.shippingTimeMax)
               .take();
}

void from_json(const nlohmann::json& json, EbayShippingServiceSummary& value)
{
    JsonReader r(json);
    value.serviceCode = r.value<std::string>("serviceCode", "");
    value.description = r.value<std::string>("description", "");
    value.carrierCode = r.value<std::string>("carrierCode", "");
    value.carrierDescription = r.value<std::string>("carrierDescription", "");
    value.shippingCategory = r.value<std::string>("shippingCategory", "");
    value.serviceTypes = r.value<std::vector<std::string>>("serviceTypes", {});
    value.packageTypes = r.value<std::vector<std::string>>("packageTypes", {});
    value.isInternational = r.value<bool>("isInternational", false);
    value.isValidForSellingFlow = r.value<bool>("isValidForSellingFlow", false);
    value.shippingTimeMin = r.optional<int>("shippingTimeMin");
    value.shippingTimeMax = r.optional<int>("shippingTimeMax");
}

std::vector<EbayShippingServiceSummary> EbayShippingServiceCatalogSnapshot::allSellableServices() const
{
    return sellable(services, Side::any, Rate::any);
}

std::vector<EbayShippingServiceSummary> EbayShippingServiceCatalogSnapshot::domesticSellableServices() const
{
    return sellable(services, Side::domestic, Rate::any);
}

std::vector<EbayShippingServiceSummary> EbayShippingServiceCatalogSnapshot::internationalSellableServices() const
{
    return sellable(services, Side::international, Rate::any);
}

std::vector<EbayShippingServiceSummary> EbayShippingServiceCatalogSnapshot::domesticFlatRateSellableServices() const
{
    return sellable(services, Side::domestic, Rate::flat);
}

std::vector<EbayShippingServiceSummary> EbayShippingServiceCatalogSnapshot::domesticCalculatedRateSellableServices()
    const
{
    return sellable(services, Side::domestic, Rate::calculated);
}

std::vector<EbayShippingServiceSummary> EbayShippingServiceCatalogSnapshot::internationalFlatRateSellableServices()
    const
{
    return sellable(services, Side::international, Rate::flat);
}

std::vector<EbayShippingServiceSummary>
EbayShippingServiceCatalogSnapshot::internationalCalculatedRateSellableServices() const
{
    return sellable(services, Side::international, Rate::calculated);
}

void to_json(nlohmann::json& json, const EbayShippingServiceCatalogSnapshot& value)
{
    json = JsonWriter()
               .set("marketplaceID", value.marketplaceID)
               .set("siteID", value.siteID)
               .setDate("syncedAt", value.syncedAt)
               .set("carriers", value.carriers)
               .set("services", value.services)
               .take();
}

void from_json(const nlohmann::json& json, EbayShippingServiceCatalogSnapshot& value)
{
    JsonReader r(json);
    value.marketplaceID = r.required<std::string>("marketplaceID");
    value.siteID = r.required<std::string>("siteID");
    value.syncedAt = r.requiredDate("syncedAt");
    value.carriers = r.required<std::vector<EbayShippingCarrierSummary>>("carriers");
    value.services = r.required<std::vector<EbayShippingServiceSummary>>("services");
}

} // namespace quendral
