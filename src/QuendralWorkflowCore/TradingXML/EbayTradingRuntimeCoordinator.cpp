#include "QuendralWorkflowCore/TradingXML/EbayTradingRuntimeCoordinator.h"

#include <array>
#include <chrono>
#include <utility>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Http.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingAckParser.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingSellerListingsParser.h"

namespace quendral::EbayTradingRuntimeCoordinator {

std::vector<std::uint8_t> performXMLRequest(const Request& request, const Dependencies& dependencies)
{
    std::string base = dependencies.addresses.apiBaseURL(request.environment).string();
    while (text::endsWith(base, "/")) base.pop_back();
    const auto url = Url::parse(base + std::string(endpointPath));
    if (!url || url->scheme().empty() || url->host().empty()) {
        throw OpenAIItemIdentifierError::requestFailed(-1, "Failed to build Trading API request URL.");
    }

    HttpRequest http;
    http.method = "POST";
    http.url = url->string();
    http.timeout = std::chrono::seconds(60);
    http.headers = {
        {"Content-Type", "text/xml"},
        {"X-EBAY-API-REQUEST-ENCODING", "xml"},
        {"X-EBAY-API-CALL-NAME", request.callName},
        {"X-EBAY-API-COMPATIBILITY-LEVEL", std::string(compatibilityLevel)},
        {"X-EBAY-API-SITEID", request.siteID},
        {std::string(userAccessTokenHeader), request.userAccessToken},
    };
    // Kept off another origin after a redirect, and taken out of every log line.
    http.secretHeaderNames = {std::string(userAccessTokenHeader)};
    http.setBody(request.requestBody);
    return dependencies.performRequest(http, "eBay " + request.callName + " request failed", request.requestLogger);
}

EbayTradingPagedSellerListingsResponse performParsedSellerListingsRequest(const Request& request,
                                                                          const Dependencies& dependencies)
{
    auto response = EbayTradingSellerListingsParser::parse(performXMLRequest(request, dependencies));
    if (EbayTradingAckParser::isFailureAck(response.ack)) {
        throw OpenAIItemIdentifierError::requestFailed(
            -1, EbayTradingAckParser::failureMessage(request.callName, response.errorMessages));
    }
    return response;
}

EbayTradingAckResponse parseAckResponse(const std::vector<std::uint8_t>& body)
{
    try {
        return EbayTradingAckParser::parse(body);
    } catch (const EbayTradingAckParserError& error) {
        throw OpenAIItemIdentifierError::transportFailed(HttpErrorKind::badServerResponse, error.what());
    }
}

std::string siteID(std::string_view marketplaceID)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> sites{{
        {"EBAY_AU", "15"},
        {"EBAY_CA", "2"},
        {"EBAY_DE", "77"},
        {"EBAY_ES", "186"},
        {"EBAY_FR", "71"},
        {"EBAY_GB", "3"},
        {"EBAY_IT", "101"},
    }};
    const std::string key = text::uppercased(text::trimmed(marketplaceID));
    for (const auto& [marketplace, site] : sites) {
        if (marketplace == key) return std::string(site);
    }
    return "0";
}

std::string outputSelectorsXML(const std::vector<std::string>& paths)
{
    std::vector<std::string> lines;
    lines.reserve(paths.size());
    for (const auto& path : paths) lines.push_back("  <OutputSelector>" + xmlEscaped(path) + "</OutputSelector>");
    return text::join(lines, "\n");
}

std::string dateString(Date date) { return date::iso8601Fractional(date); }

std::string requestEnvelope(std::string_view callName, const std::vector<std::string>& callLines)
{
    const std::string call(callName);
    std::vector<std::string> lines{
        R"(<?xml version="1.0" encoding="utf-8"?>)",
        "<" + call + "Request xmlns=\"" + std::string(tradingNamespace) + "\">",
    };
    lines.insert(lines.end(), callLines.begin(), callLines.end());
    lines.push_back("</" + call + "Request>");
    return text::join(lines, "\n");
}

} // namespace quendral::EbayTradingRuntimeCoordinator
