#include "QuendralWorkflowCore/EbayAccountSync/EbayShippingServiceCatalogCoordinator.h"

#include <algorithm>
#include <map>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbayAccountSnapshotCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeRedaction.h"

namespace quendral {

void from_json(const Json& json, MetadataShippingService& value)
{
    const JsonReader r(json);
    value.description = r.required<std::string>("description");
    value.internationalService = r.required<bool>("internationalService");
    value.maxShippingTime = r.optional<int>("maxShippingTime");
    value.minShippingTime = r.optional<int>("minShippingTime");
    value.shippingCarrier = r.optional<std::string>("shippingCarrier");
    value.shippingCategory = r.optional<std::string>("shippingCategory");
    value.shippingCostTypes = r.required<std::vector<std::string>>("shippingCostTypes");
    value.shippingService = r.required<std::string>("shippingService");
    value.validForSellingFlow = r.required<bool>("validForSellingFlow");
}

void from_json(const Json& json, MetadataShippingServicesResponse& value)
{
    value.shippingServices = JsonReader(json).required<std::vector<MetadataShippingService>>("shippingServices");
}

namespace EbayShippingServiceCatalogCoordinator {
namespace {

void logCatalogLine(const EbayRequestLogger& logger, const std::string& line)
{
    if (logger) logger(line);
}

std::string requiredCatalogMarketplace(const std::string& marketplaceID)
{
    std::string trimmed = text::trimmed(marketplaceID);
    if (trimmed.empty()) throw OpenAIItemIdentifierError::requestFailed(-1, "eBay marketplace ID is missing.");
    return trimmed;
}

std::string catalogBaseAddress(const Request& request, const Dependencies& dependencies)
{
    std::string root = dependencies.addresses.apiBaseURL(request.environment).string();
    while (text::endsWith(root, "/")) root.pop_back();
    return root;
}

/// Stable, locale-aware and case-insensitive: by the first key, then the code.
template <class T, class FirstKey, class Code>
void sortCatalogEntries(std::vector<T>& entries, FirstKey firstKey, Code code)
{
    std::stable_sort(entries.begin(), entries.end(), [&](const T& a, const T& b) {
        const int first = text::localizedCaseInsensitiveCompare(firstKey(a), firstKey(b));
        if (first != 0) return first < 0;
        return text::localizedCaseInsensitiveCompare(code(a), code(b)) < 0;
    });
}

template <class T>
std::vector<T> catalogTableValues(const std::vector<std::string>& order, const std::map<std::string, T>& table)
{
    std::vector<T> values;
    values.reserve(order.size());
    for (const auto& key : order) values.push_back(table.at(key));
    return values;
}

void sortCarriers(std::vector<EbayShippingCarrierSummary>& carriers)
{
    sortCatalogEntries(
        carriers, [](const EbayShippingCarrierSummary& c) { return c.displayName(); },
        [](const EbayShippingCarrierSummary& c) { return c.carrierCode; });
}

EbayShippingServiceCatalogSnapshot metadataCatalog(const Request& request, const Dependencies& dependencies)
{
    const std::string marketplaceID = requiredCatalogMarketplace(request.marketplaceID);
    const std::string token = dependencies.resolveApplicationAccessToken(request.environment, request.credentials);
    const std::string siteID = dependencies.siteID(marketplaceID);
    logCatalogLine(request.requestLogger, "Fetching eBay shipping services via Metadata get_shipping_services for " +
                                              marketplaceID + " (site " + siteID + ").");
    // One escaped segment: a "/" or ".." in the id cannot reach another address.
    const std::string segment = EbayRequestRuntimeCoordinator::requiredPathSegment(marketplaceID,
                                                                                   "The eBay marketplace ID");
    const auto address = Url::parse(catalogBaseAddress(request, dependencies) +
                                    "/sell/metadata/v1/shipping/marketplace/" + segment + "/get_shipping_services");
    if (!address || address->scheme().empty() || address->host().empty()) {
        throw OpenAIItemIdentifierError::requestFailed(-1, "Invalid eBay Metadata shipping services URL.");
    }
    HttpRequest http;
    http.method = "GET";
    http.url = address->string();
    http.timeout = std::chrono::seconds(60);
    http.headers = {{"Authorization", "Bearer " + token}, {"Accept", "application/json"}};
    const auto body = dependencies.performRequest(http, "Metadata get_shipping_services failed", request.requestLogger);
    const auto response = EbayRequestRuntimeCoordinator::decodeResponse<MetadataShippingServicesResponse>(
        body, "eBay Metadata shipping services", http);
    return normalizedCatalogSnapshot(response, marketplaceID, siteID, dependencies.now());
}

EbayShippingServiceCatalogSnapshot tradingCatalog(const Request& request, const Dependencies& dependencies)
{
    const std::string marketplaceID = requiredCatalogMarketplace(request.marketplaceID);
    const std::string token = dependencies.resolveUserAccessToken(request.environment, request.credentials);
    const std::string siteID = dependencies.siteID(marketplaceID);
    logCatalogLine(request.requestLogger,
                   "Fetching eBay shipping carriers and services via Trading GeteBayDetails for " + marketplaceID +
                       " (site " + siteID + ").");
    const std::string body = EbayTradingRuntimeCoordinator::requestEnvelope(
        "GeteBayDetails",
        {"  <DetailName>ShippingCarrierDetails</DetailName>", "  <DetailName>ShippingServiceDetails</DetailName>"});
    const auto answer = dependencies.parseShippingDetails(EbayTradingRuntimeCoordinator::performXMLRequest(
        {.environment = request.environment,
         .callName = "GeteBayDetails",
         .requestBody = body,
         .siteID = siteID,
         .userAccessToken = token,
         .requestLogger = request.requestLogger},
        {.performRequest = dependencies.performRequest, .addresses = dependencies.addresses}));
    const std::string ack = text::lowercased(text::trimmed(answer.ack));
    if (ack == "failure" || ack == "partialfailure") {
        const std::string joined = text::join(answer.errorMessages, " ");
        throw OpenAIItemIdentifierError::requestFailed(
            -1, "GeteBayDetails failed: " + (text::trimmed(joined).empty() ? "Unknown Trading API failure." : joined));
    }
    return normalizedTradingCatalogSnapshot(answer, marketplaceID, siteID, dependencies.now());
}

} // namespace

EbayShippingServiceCatalogSnapshot fetchCatalog(const Request& request, const Dependencies& dependencies)
{
    try {
        return metadataCatalog(request, dependencies);
    } catch (const std::exception& error) {
        logCatalogLine(request.requestLogger, "WARNING: Metadata shipping service request failed: " +
                                                  EbayRequestRuntimeCoordinator::sanitizedDebugText(error.what()) +
                                                  ". Falling back to Trading GeteBayDetails.");
    }
    return tradingCatalog(request, dependencies);
}

EbayShippingServiceCatalogSnapshot normalizedCatalogSnapshot(const MetadataShippingServicesResponse& response,
                                                             const std::string& marketplaceID,
                                                             const std::string& siteID, Date syncedAt)
{
    std::vector<std::string> carrierOrder;
    std::map<std::string, EbayShippingCarrierSummary> carriers;
    std::vector<std::string> serviceOrder;
    std::map<std::string, EbayShippingServiceSummary> services;
    for (const auto& entry : response.shippingServices) {
        const std::string code = text::trimmed(entry.shippingService);
        if (code.empty()) continue;
        const std::string carrierCode = text::trimmed(entry.shippingCarrier.value_or(""));
        if (!carrierCode.empty()) {
            const std::string key = text::lowercased(carrierCode);
            if (!carriers.count(key)) carrierOrder.push_back(key);
            carriers.insert_or_assign(
                key, EbayShippingCarrierSummary{carrierCode, normalizedMetadataCarrierDescription(carrierCode)});
        }
        EbayShippingServiceSummary summary;
        summary.serviceCode = code;
        summary.description = text::trimmed(entry.description);
        summary.carrierCode = carrierCode;
        summary.shippingCategory = text::trimmed(entry.shippingCategory.value_or(""));
        summary.serviceTypes = normalizedMetadataServiceTypes(entry.shippingCostTypes);
        summary.isInternational = entry.internationalService;
        summary.isValidForSellingFlow = entry.validForSellingFlow;
        summary.shippingTimeMin = entry.minShippingTime;
        summary.shippingTimeMax = entry.maxShippingTime;
        const std::string key = text::lowercased(code);
        if (!services.count(key)) serviceOrder.push_back(key);
        services.insert_or_assign(key, std::move(summary));
    }
    EbayShippingServiceCatalogSnapshot snapshot{marketplaceID, siteID, syncedAt,
                                                catalogTableValues(carrierOrder, carriers),
                                                catalogTableValues(serviceOrder, services)};
    sortCarriers(snapshot.carriers);
    sortCatalogEntries(
        snapshot.services, [](const EbayShippingServiceSummary& s) { return s.displayName(); },
        [](const EbayShippingServiceSummary& s) { return s.serviceCode; });
    return snapshot;
}

EbayShippingServiceCatalogSnapshot normalizedTradingCatalogSnapshot(const TradingShippingDetails& response,
                                                                    const std::string& marketplaceID,
                                                                    const std::string& siteID, Date syncedAt)
{
    std::vector<std::string> carrierOrder;
    std::map<std::string, EbayShippingCarrierSummary> carrierTable;
    for (const auto& carrier : response.carriers) {
        const std::string code = text::trimmed(carrier.carrierCode);
        if (code.empty()) continue;
        const std::string key = text::lowercased(code);
        if (carrierTable.count(key)) continue;
        carrierOrder.push_back(key);
        carrierTable.emplace(key, EbayShippingCarrierSummary{code, text::trimmed(carrier.description)});
    }
    auto carriers = catalogTableValues(carrierOrder, carrierTable);
    sortCarriers(carriers);
    std::map<std::string, std::string> carrierNames;
    for (const auto& carrier : carriers)
        carrierNames.emplace(text::lowercased(carrier.carrierCode), carrier.displayName());

    std::vector<std::string> serviceOrder;
    std::map<std::string, EbayShippingServiceSummary> services;
    for (const auto& parsed : response.services) {
        const std::string code = text::trimmed(parsed.serviceCode);
        if (code.empty()) continue;
        EbayShippingServiceSummary summary = parsed;
        summary.serviceCode = code;
        summary.description = text::trimmed(parsed.description);
        summary.carrierCode = text::trimmed(parsed.carrierCode);
        summary.shippingCategory = text::trimmed(parsed.shippingCategory);
        summary.carrierDescription = text::trimmed(parsed.carrierDescription);
        if (summary.carrierDescription.empty() && !summary.carrierCode.empty()) {
            const auto found = carrierNames.find(text::lowercased(summary.carrierCode));
            if (found != carrierNames.end()) summary.carrierDescription = found->second;
        }
        summary.serviceTypes = normalizedUniqueValues(parsed.serviceTypes);
        summary.packageTypes = normalizedUniqueValues(parsed.packageTypes);
        const std::string key = text::lowercased(code);
        if (!services.count(key)) serviceOrder.push_back(key);
        services.insert_or_assign(key, std::move(summary));
    }
    EbayShippingServiceCatalogSnapshot snapshot{marketplaceID, siteID, syncedAt, std::move(carriers),
                                                catalogTableValues(serviceOrder, services)};
    sortCatalogEntries(
        snapshot.services, [](const EbayShippingServiceSummary& s) { return s.displayLabel(); },
        [](const EbayShippingServiceSummary& s) { return s.serviceCode; });
    return snapshot;
}

std::string normalizedMetadataCarrierDescription(std::string_view carrierCode)
{
    const std::string trimmed = text::trimmed(carrierCode);
    const std::string upper = text::uppercased(trimmed);
    if (upper == "EBAY_SEND") return "eBay Send";
    if (upper == "DHL_GM") return "DHL Global Mail";
    if (upper == "FEDEX") return "FedEx";
    return trimmed;
}

std::vector<std::string> normalizedMetadataServiceTypes(const std::vector<std::string>& costTypes)
{
    std::vector<std::string> mapped;
    for (const auto& type : costTypes) {
        const std::string upper = text::uppercased(text::trimmed(type));
        if (upper == "FLAT") mapped.push_back("Flat");
        if (upper == "CALCULATED") mapped.push_back("Calculated");
    }
    return normalizedUniqueValues(mapped);
}

std::vector<std::string> normalizedUniqueValues(const std::vector<std::string>& values)
{
    return EbayAccountSnapshotCoordinator::normalizedUniqueStrings(values);
}

} // namespace EbayShippingServiceCatalogCoordinator
} // namespace quendral
