#pragma once
// The shipping carriers and services eBay offers on one marketplace, as one
// catalog snapshot: from the Metadata interface with an application token,
// or, when that fails in any way, from the Trading call GeteBayDetails with
// the seller's token. Both answers are trimmed, de-duplicated by code and
// sorted the same way.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayServiceAddresses.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingRuntimeCoordinator.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingShippingDetailsParser.h"

namespace quendral {

/// One service of the Metadata get_shipping_services answer. Strict: a
/// missing required key or a value of the wrong type fails the whole answer.
struct MetadataShippingService {
    std::string description;
    bool internationalService = false;
    std::optional<int> maxShippingTime;
    std::optional<int> minShippingTime;
    std::optional<std::string> shippingCarrier;
    std::optional<std::string> shippingCategory;
    std::vector<std::string> shippingCostTypes;
    std::string shippingService;
    bool validForSellingFlow = false;
};

struct MetadataShippingServicesResponse {
    std::vector<MetadataShippingService> shippingServices;
};

void from_json(const nlohmann::json& json, MetadataShippingService& value);
void from_json(const nlohmann::json& json, MetadataShippingServicesResponse& value);

namespace EbayShippingServiceCatalogCoordinator {

/// A GeteBayDetails answer as the Trading reader gives it.
using TradingShippingDetails = EbayTradingShippingDetailsResponse;

struct Dependencies {
    /// A client-credentials application token.
    std::function<std::string(EbayEnvironment, const EbayOAuthEnvironmentCredentials&)> resolveApplicationAccessToken;
    /// The seller's user token (EbayTokenResolutionCoordinator::resolvedUserAccessToken).
    std::function<std::string(EbayEnvironment, const EbayOAuthEnvironmentCredentials&)> resolveUserAccessToken;
    /// The request runner.
    EbayPerformRequest performRequest;
    /// The Trading site id of a marketplace id, stored in the catalog and sent with GeteBayDetails.
    std::function<std::string(std::string_view marketplaceID)> siteID = [](std::string_view marketplaceID) {
        return EbayTradingRuntimeCoordinator::siteID(marketplaceID);
    };
    /// Reads a GeteBayDetails answer; throws when it is no readable XML.
    std::function<TradingShippingDetails(const std::vector<std::uint8_t>& body)> parseShippingDetails =
        [](const std::vector<std::uint8_t>& body) { return EbayTradingShippingDetailsParser::parse(body); };
    /// The catalog's sync time.
    std::function<Date()> now;
    EbayServiceAddresses addresses{};
};

struct Request {
    /// Trimmed before use; a blank one fails both attempts.
    std::string marketplaceID{};
    EbayEnvironment environment = EbayEnvironment::production;
    EbayOAuthEnvironmentCredentials credentials{};
    EbayRequestLogger requestLogger{};
};

/// The Metadata catalog, else (after one "WARNING: " line) the GeteBayDetails
/// catalog. Failures of the fallback are thrown; nothing is written to disk.
EbayShippingServiceCatalogSnapshot fetchCatalog(const Request& request, const Dependencies& dependencies);

// The normalisations, public for their tests.

EbayShippingServiceCatalogSnapshot normalizedCatalogSnapshot(const MetadataShippingServicesResponse& response,
                                                             const std::string& marketplaceID,
                                                             const std::string& siteID, Date syncedAt);
EbayShippingServiceCatalogSnapshot normalizedTradingCatalogSnapshot(const TradingShippingDetails& response,
                                                                    const std::string& marketplaceID,
                                                                    const std::string& siteID, Date syncedAt);
/// "EBAY_SEND" "eBay Send", "DHL_GM" "DHL Global Mail", "FEDEX" "FedEx"
/// (trimmed, any case); any other code is its own trimmed description.
std::string normalizedMetadataCarrierDescription(std::string_view carrierCode);
/// FLAT and CALCULATED (trimmed, any case) as "Flat" and "Calculated"; others dropped; unique.
std::vector<std::string> normalizedMetadataServiceTypes(const std::vector<std::string>& costTypes);
/// Trimmed, blanks dropped, the first spelling of each (ignoring case) kept, in order.
std::vector<std::string> normalizedUniqueValues(const std::vector<std::string>& values);

} // namespace EbayShippingServiceCatalogCoordinator
} // namespace quendral
