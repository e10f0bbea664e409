#include "QuendralWorkflowCore/MarketComparables/EbayBrowseTransportCoordinator.h"
#include "QuendralFoundation/ErrorDescription.h"

#include <chrono>
#include <exception>
#include <utility>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeRedaction.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayTransportResponseModels.h"
#include "QuendralWorkflowCore/MarketComparables/EbayListingMetadataCoordinator.h"

namespace quendral::EbayBrowseTransportCoordinator {
namespace {

constexpr std::string_view browseFailurePrefix = "eBay browse request failed: ";
constexpr std::string_view productSummaryFailurePrefix = "eBay product summary request failed: ";
constexpr std::string_view catalogProductFailurePrefix = "eBay catalog product request failed: ";

/// A query component as RFC 3986 allows it: braces, spaces and "&" escaped,
/// while the commas and colons of Browse filters stay readable.
std::string browseQueryComponent(std::string_view value)
{
    std::string encoded = percentEncodeQueryValue(value);
    encoded = text::replacingAll(encoded, "%2C", ",");
    return text::replacingAll(encoded, "%3A", ":");
}

HttpRequest browseTransportRequest(std::string_view path, const std::vector<std::pair<std::string, std::string>>& query,
                                   const RequestContext& context, const Dependencies& dependencies)
{
    std::string url = dependencies.addresses.apiBaseURL(context.environment).string();
    while (text::endsWith(url, "/")) url.pop_back();
    url += path;
    for (std::size_t index = 0; index < query.size(); ++index) {
        url += index == 0 ? "?" : "&";
        url += browseQueryComponent(query[index].first) + "=" + browseQueryComponent(query[index].second);
    }
    HttpRequest request;
    request.method = "GET";
    request.url = std::move(url);
    request.timeout = std::chrono::seconds(60);
    request.headers = {{"Authorization", "Bearer " + context.accessToken},
                       {"X-EBAY-C-MARKETPLACE-ID", EbayMarketplace::resolve(context.marketplaceID).id}};
    return request;
}

/// Sends once and returns a 2xx answer; every other outcome is
/// thrown with the call's wording. A stopped run stays a cancellation, so the
/// caller can tell Stop from a network failure.
HttpResponse sendBrowseTransportRequest(const HttpRequest& request, std::string_view failurePrefix,
                                        const Dependencies& dependencies)
{
    // The bearer token travels in this request; an answer quoting it back quotes "[REDACTED]".
    const EbayRequestRuntimeCoordinator::EbayRequestSecrets secrets(request);
    HttpResponse response;
    try {
        if (!dependencies.sendRequest) throw std::runtime_error("no way to send requests was given");
        response = dependencies.sendRequest(request);
    } catch (const HttpError& error) {
        if (error.kind() == HttpErrorKind::cancelled) throw CancellationError();
        throw OpenAIItemIdentifierError::transportFailed(
            error.kind(),
            std::string(failurePrefix) + EbayRequestRuntimeCoordinator::sanitizedDebugText(error.what(), secrets));
    } catch (const std::exception&) {
        rethrowIfCancelled();
        throw OpenAIItemIdentifierError::requestFailed(
            -1, std::string(failurePrefix) +
                    EbayRequestRuntimeCoordinator::sanitizedDebugText(errorReason(std::current_exception()), secrets));
    }
    if (response.statusCode < 100) throw OpenAIItemIdentifierError::requestFailed(-1, "No HTTP response");
    if (response.statusCode < 200 || response.statusCode > 299) {
        throw OpenAIItemIdentifierError::requestFailed(response.statusCode, std::string(failurePrefix) +
                                                                                errorMessage(response.body, secrets));
    }
    return response;
}

/// Parses a Catalog body; a top level other than an object is the call's decode failure.
Json catalogObjectBody(const HttpResponse& response, std::string_view decodeFailure)
{
    Json json = parseJson(std::string_view(reinterpret_cast<const char*>(response.body.data()), response.body.size()));
    if (!json.is_object())
        throw OpenAIItemIdentifierError::requestFailed(response.statusCode, std::string(decodeFailure));
    return json;
}

EbayCatalogProductSearchResponse::EbayCatalogProductSummary fetchCatalogProduct(const std::string& epid,
                                                                                const RequestContext& context,
                                                                                const Dependencies& dependencies)
{
    // One segment whatever the EPID holds, and never a dot segment, so it can never address another resource.
    const std::string path = std::string(catalogProductPath) +
                             EbayRequestRuntimeCoordinator::requiredPathSegment(epid, "The eBay EPID");
    const auto request = browseTransportRequest(path, {}, context, dependencies);
    const auto response = sendBrowseTransportRequest(request, catalogProductFailurePrefix, dependencies);
    Json product = catalogObjectBody(response, "eBay catalog product response decode failed.");
    if (!product.contains("epid") && !product.contains("ePID")) product["epid"] = epid;
    return EbayListingMetadataCoordinator::catalogProductSummary(product);
}

} // namespace

Dependencies Dependencies::live(CancellationToken cancellation)
{
    Dependencies dependencies;
    dependencies.sendRequest = [client = defaultHttpClient(), cancellation](const HttpRequest& request) {
        cancellation.throwIfCancelled();
        return client->send(request, &cancellation);
    };
    return dependencies;
}

std::string errorMessage(const std::vector<std::uint8_t>& body,
                         const EbayRequestRuntimeCoordinator::EbayRequestSecrets& secrets)
{
    const std::string_view bodyText(reinterpret_cast<const char*>(body.data()), body.size());
    if (const auto json = tryParseJson(bodyText)) {
        try {
            EbayAPIErrorResponse decoded;
            from_json(*json, decoded);
            if (!decoded.errors.empty()) {
                return EbayRequestRuntimeCoordinator::sanitizedQuotedAnswerText(decoded.errors.front().message,
                                                                                secrets);
            }
        } catch (const std::exception&) {
            rethrowIfCancelled();
            // Not an eBay error body: the text itself is the message.
        }
    }
    if (!text::isValidUtf8(bodyText)) return "Unknown error";
    return EbayRequestRuntimeCoordinator::sanitizedQuotedAnswerText(bodyText, secrets);
}

EbayBrowseSearchResponse fetchBrowseSearchResponse(const BrowseSearchRequest& request, const RequestContext& context,
                                                   const Dependencies& dependencies)
{
    const std::string query = text::trimmed(request.query);
    std::vector<std::string> extraFilters;
    for (const auto& filter : request.additionalFilters) {
        if (std::string trimmed = text::trimmed(filter); !trimmed.empty()) extraFilters.push_back(std::move(trimmed));
    }
    std::vector<std::string> categoryIDs;
    for (const auto& id : request.categoryIDs) {
        if (std::string trimmed = text::trimmed(id); !trimmed.empty()) categoryIDs.push_back(std::move(trimmed));
    }
    if (query.empty() && extraFilters.empty() && categoryIDs.empty()) {
        throw OpenAIItemIdentifierError::requestFailed(
            -1, "eBay browse search query, filters, and category IDs are empty.");
    }

    const EbayMarketplace marketplace = EbayMarketplace::resolve(context.marketplaceID);
    std::vector<std::string> filters = {"buyingOptions:{FIXED_PRICE}", "itemLocationCountry:" + marketplace.countryCode,
                                        "deliveryCountry:" + marketplace.countryCode};
    for (auto& filter : extraFilters) {
        bool repeated = false;
        for (const auto& kept : filters) repeated = repeated || text::equalsCaseInsensitive(kept, filter);
        if (!repeated) filters.push_back(std::move(filter));
    }

    std::vector<std::pair<std::string, std::string>> items;
    if (!query.empty()) items.emplace_back("q", query);
    if (!categoryIDs.empty()) items.emplace_back("category_ids", text::join(categoryIDs, ","));
    items.emplace_back("limit", "200");
    items.emplace_back("filter", text::join(filters, ","));

    const auto http = browseTransportRequest(browseSearchPath, items, context, dependencies);
    const auto answer = sendBrowseTransportRequest(http, browseFailurePrefix, dependencies);
    const Json json = parseJson(
        std::string_view(reinterpret_cast<const char*>(answer.body.data()), answer.body.size()));
    EbayBrowseSearchResponse response;
    from_json(json, response);
    return response;
}

void probeBrowseCredentials(const RequestContext& context, const Dependencies& dependencies)
{
    (void)fetchBrowseSearchResponse({.query = "test"}, context, dependencies);
}

EbayCatalogProductSearchResponse fetchProductSummarySearchResponse(std::string_view query,
                                                                   const RequestContext& context,
                                                                   const Dependencies& dependencies)
{
    const std::string trimmedQuery = text::trimmed(query);
    if (trimmedQuery.empty()) throw OpenAIItemIdentifierError::requestFailed(-1, "eBay product search query is empty.");
    const auto request = browseTransportRequest(productSummarySearchPath, {{"q", trimmedQuery}, {"limit", "30"}},
                                                context, dependencies);
    const auto answer = sendBrowseTransportRequest(request, productSummaryFailurePrefix, dependencies);
    const Json json = catalogObjectBody(answer, "eBay product summary response decode failed.");

    EbayCatalogProductSearchResponse response;
    const auto summaries = json.find("productSummaries");
    if (summaries == json.end() || !summaries->is_array()) return response;
    for (const Json& element : *summaries) {
        if (element.is_object()) {
            response.productSummaries.push_back(EbayListingMetadataCoordinator::catalogProductSummary(element));
        }
    }
    return response;
}

EbayCatalogFieldResolution fetchCatalogFieldValuesForEPID(std::string_view epid, const RequestContext& context,
                                                          const Dependencies& dependencies)
{
    const std::string trimmedEPID = text::trimmed(epid);
    if (trimmedEPID.empty()) throw OpenAIItemIdentifierError::requestFailed(-1, "eBay EPID is missing.");
    auto summary = fetchCatalogProduct(trimmedEPID, context, dependencies);
    return {std::move(summary.epid), std::move(summary.fieldValuesByFieldName), "catalog_product_epid"};
}

std::optional<EbayCatalogFieldResolution> resolveFirstCatalogEPID(std::string_view query, const RequestContext& context,
                                                                  const Dependencies& dependencies)
{
    if (text::isBlank(query)) return std::nullopt;
    EbayCatalogProductSearchResponse response;
    try {
        response = fetchProductSummarySearchResponse(query, context, dependencies);
    } catch (const std::exception&) {
        rethrowIfCancelled();
        return std::nullopt;
    }
    for (auto& summary : response.productSummaries) {
        if (text::isBlank(summary.epid)) continue;
        return EbayCatalogFieldResolution{std::move(summary.epid), std::move(summary.fieldValuesByFieldName),
                                          "catalog_search_query"};
    }
    return std::nullopt;
}

std::optional<BrowseEPIDResolution> resolveFirstBrowseEPID(std::string_view query, const RequestContext& context,
                                                           const Dependencies& dependencies)
{
    if (text::isBlank(query)) return std::nullopt;
    EbayBrowseSearchResponse response;
    try {
        response = fetchBrowseSearchResponse({.query = std::string(query)}, context, dependencies);
    } catch (const std::exception&) {
        rethrowIfCancelled();
        return std::nullopt;
    }
    BrowseEPIDResolution resolution;
    for (const auto& summary : response.itemSummaries) {
        if (std::string epid = text::trimmed(summary.epid); !epid.empty()) {
            resolution.resolvedEPID = std::move(epid);
            break;
        }
    }
    resolution.itemSummaries = std::move(response.itemSummaries);
    return resolution;
}

} // namespace quendral::EbayBrowseTransportCoordinator
