#pragma once
// Every call of eBay's Trading XML interface goes out here: a finished request
// body and a call name become a POST to "/ws/api.dll" with the fixed Trading
// headers, sent once through the shared eBay request runner. The seller's
// OAuth user access token travels in the X-EBAY-API-IAF-TOKEN header, where
// Trading reads an OAuth token; the body's RequesterCredentials element is for
// Auth'n'Auth tokens only, so no body carries a token (and no body written to
// a log can leak one).
//
//   const std::string body = EbayTradingRuntimeCoordinator::requestEnvelope(
//       "GetItem", {"  <ItemID>110554459381</ItemID>"});
//   const auto answer = EbayTradingRuntimeCoordinator::performXMLRequest(
//       {.environment = environment, .callName = "GetItem", .requestBody = body,
//        .siteID = EbayTradingRuntimeCoordinator::siteID("EBAY_US"), .userAccessToken = accessToken},
//       {.performRequest = runner});

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/XmlEvents.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayServiceAddresses.h"

namespace quendral {

struct EbayTradingAckResponse;
struct EbayTradingPagedSellerListingsResponse;

namespace EbayTradingRuntimeCoordinator {

inline constexpr std::string_view endpointPath = "/ws/api.dll";
inline constexpr std::string_view compatibilityLevel = "1451";
inline constexpr std::string_view tradingNamespace = "urn:ebay:apis:eBLBaseComponents";
inline constexpr std::string_view userAccessTokenHeader = "X-EBAY-API-IAF-TOKEN";

struct Dependencies {
    /// The shared eBay request runner (one attempt for a POST).
    EbayPerformRequest performRequest;
    /// Where each environment's API host lives; the Trading path is appended.
    EbayServiceAddresses addresses;
};

struct Request {
    EbayEnvironment environment = EbayEnvironment::production;
    /// The Trading call name, sent unchanged ("AddFixedPriceItem").
    std::string callName;
    /// The finished body, sent as its UTF-8 bytes unchanged.
    std::string requestBody;
    /// Normally siteID(marketplace); sent unchanged.
    std::string siteID;
    /// The seller's OAuth user access token, sent unchanged in X-EBAY-API-IAF-TOKEN.
    std::string userAccessToken;
    EbayRequestLogger requestLogger;
};

/// Sends the request and returns the answer bytes unread. Throws
/// requestFailed(-1, "Failed to build Trading API request URL.") when no
/// address can be formed; the runner's failures (whose messages begin
/// "eBay <call> request failed") pass through unchanged.
std::vector<std::uint8_t> performXMLRequest(const Request& request, const Dependencies& dependencies);

/// performXMLRequest, then the seller listings reader over the answer. A
/// failed acknowledgement throws requestFailed(-1, "<call> failed: " and
/// eBay's messages); Success, Warning and every other value return the page.
EbayTradingPagedSellerListingsResponse performParsedSellerListingsRequest(const Request& request,
                                                                          const Dependencies& dependencies);

/// The acknowledgement reader's record. A body it cannot read throws
/// requestFailed(-1, "Failed to parse Trading API response: " and the reader's
/// message). The acknowledgement is not judged here.
EbayTradingAckResponse parseAckResponse(const std::vector<std::uint8_t>& body);

/// The Trading site id of a marketplace id (trimmed, upper-cased): EBAY_AU 15,
/// EBAY_CA 2, EBAY_DE 77, EBAY_ES 186, EBAY_FR 71, EBAY_GB 3, EBAY_IT 101,
/// everything else "0".
std::string siteID(std::string_view marketplaceID);

/// The five XML escapes (&, <, >, ", '), ampersand first.
using quendral::xmlEscaped;

/// One "  <OutputSelector>path</OutputSelector>" line per path, joined by line
/// feeds; empty for no paths.
std::string outputSelectorsXML(const std::vector<std::string>& paths);

/// "2026-12-16T20:26:00.123Z": UTC with milliseconds, whatever the machine's zone.
std::string dateString(Date date);

/// The whole request body: the XML declaration, "<{call}Request" in the Trading
/// namespace, the call's own lines (already indented) and the closing tag,
/// joined by line feeds. No credentials: the token goes in the request's header.
std::string requestEnvelope(std::string_view callName, const std::vector<std::string>& callLines);

} // namespace EbayTradingRuntimeCoordinator
} // namespace quendral
