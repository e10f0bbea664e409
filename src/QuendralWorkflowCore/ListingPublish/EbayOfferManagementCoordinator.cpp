#include "QuendralWorkflowCore/ListingPublish/EbayOfferManagementCoordinator.h"

#include <array>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/Url.h"

namespace quendral {

namespace EbayOfferManagementCoordinator {
namespace {

constexpr std::string_view lookupErrorPrefix = "eBay offer lookup request failed";
constexpr std::string_view updateErrorPrefix = "eBay update offer request failed";

Url offerAddress(const Dependencies& dependencies, EbayEnvironment environment,
                 const std::vector<std::string>& extraSegments, const std::vector<UrlQueryItem>& queryItems)
{
    std::vector<std::string> segments{"sell", "inventory", "v1", "offer"};
    segments.insert(segments.end(), extraSegments.begin(), extraSegments.end());
    return Url::compose(dependencies.addresses.apiBaseURL(environment), segments, queryItems);
}

EbayGetOffersResponse fetchOffersBySKU(const OfferLookupRequest& request, const std::string& sku,
                                       const std::string& marketplace, const std::string& format,
                                       const Dependencies& dependencies)
{
    const std::array<std::vector<UrlQueryItem>, 3> variants{{
        {{"sku", sku}, {"marketplace_id", marketplace}, {"format", format}},
        {{"sku", sku}, {"marketplace_id", marketplace}},
        {{"sku", sku}},
    }};
    std::optional<OpenAIItemIdentifierError> lastError;
    for (const auto& query : variants) {
        HttpRequest http;
        http.method = "GET";
        http.url = offerAddress(dependencies, request.environment, {}, query).string();
        http.timeout = std::chrono::seconds(60);
        http.headers = {{"Authorization", "Bearer " + request.accessToken}, {"Accept", "application/json"}};
        try {
            const auto body = dependencies.performRequest(http, std::string(lookupErrorPrefix), request.requestLogger);
            return EbayRequestRuntimeCoordinator::decodeResponse<EbayGetOffersResponse>(body, "eBay offer lookup",
                                                                                        http);
        } catch (const OpenAIItemIdentifierError& error) {
            lastError = error;
            const bool tryLessSpecific = error.kind() == OpenAIItemIdentifierError::Kind::requestFailed &&
                                         (error.statusCode() == 400 || error.statusCode() == 404);
            if (!tryLessSpecific) throw;
        }
    }
    throw *lastError;
}

/// Compared trimmed and, for marketplace and format, upper-cased; absent is empty.
std::string offerField(const std::optional<std::string>& value, bool uppercase)
{
    const std::string trimmed = text::trimmed(value.value_or(""));
    return uppercase ? text::uppercased(trimmed) : trimmed;
}

std::optional<EbayGetOffersResponse::EbayOfferSummary> chosenOffer(
    const std::vector<EbayGetOffersResponse::EbayOfferSummary>& offers, const std::string& sku,
    const std::string& marketplace, const std::string& format, const std::string& listing)
{
    using Offer = EbayGetOffersResponse::EbayOfferSummary;
    const auto skuMatches = [&](const Offer& o) { return text::equalsCaseInsensitive(offerField(o.sku, false), sku); };
    const auto marketplaceMatches = [&](const Offer& o) {
        return text::equalsCaseInsensitive(offerField(o.marketplaceId, true), marketplace);
    };
    const auto formatMatches = [&](const Offer& o) {
        return text::equalsCaseInsensitive(offerField(o.format, true), format);
    };
    const auto listingMatches = [&](const Offer& o) {
        const std::string id = offerField(o.listingId, false);
        return !listing.empty() && !id.empty() && text::equalsCaseInsensitive(id, listing);
    };
    const std::initializer_list<std::function<bool(const Offer&)>> tests{
        listingMatches,
        [&](const Offer& o) { return skuMatches(o) && marketplaceMatches(o) && formatMatches(o); },
        [&](const Offer& o) { return skuMatches(o) && marketplaceMatches(o); },
        skuMatches,
        [](const Offer&) { return true; },
    };
    for (const auto& test : tests) {
        for (const auto& offer : offers) {
            if (test(offer)) return offer;
        }
    }
    return std::nullopt;
}

bool isRequestFailureWithStatus(const OpenAIItemIdentifierError& error, std::initializer_list<int> statuses)
{
    if (error.kind() != OpenAIItemIdentifierError::Kind::requestFailed) return false;
    for (const int status : statuses) {
        if (error.statusCode() == status) return true;
    }
    return false;
}

bool offerErrorMessageContains(const OpenAIItemIdentifierError& error, std::initializer_list<std::string_view> parts)
{
    const std::string message = text::lowercased(text::trimmed(error.message()));
    for (const auto part : parts) {
        if (text::contains(message, part)) return true;
    }
    return false;
}

} // namespace

std::optional<std::string> findExistingOfferID(const OfferLookupRequest& request, const Dependencies& dependencies)
{
    const std::string sku = text::trimmed(request.sku);
    if (sku.empty()) return std::nullopt;
    const std::string marketplace = text::uppercased(text::trimmed(request.marketplaceID));
    const std::string format = text::uppercased(text::trimmed(request.format));
    const std::string listing = text::trimmed(request.listingID.value_or(""));

    const auto response = fetchOffersBySKU(request, sku, marketplace, format, dependencies);
    const auto offer = chosenOffer(response.offers, sku, marketplace, format, listing);
    if (!offer || !offer->offerId) return std::nullopt;
    std::string offerID = text::trimmed(*offer->offerId);
    if (offerID.empty()) return std::nullopt;
    return offerID;
}

void updateOffer(const OfferUpdateRequest& request, const Dependencies& dependencies)
{
    const std::string offerID = text::trimmed(request.offerID);
    if (offerID.empty()) {
        throw OpenAIItemIdentifierError::requestFailed(-1, "eBay offer update request failed: missing offer ID.");
    }
    // "." and ".." would address another resource than the offer.
    EbayRequestRuntimeCoordinator::requiredPathSegment(offerID, "The eBay offer ID");

    HttpRequest http;
    http.method = "PUT";
    http.url = offerAddress(dependencies, request.environment, {offerID}, {}).string();
    http.timeout = std::chrono::seconds(60);
    http.headers = {{"Authorization", "Bearer " + request.accessToken},
                    {"Content-Type", "application/json"},
                    {"Accept", "application/json"},
                    {"Content-Language", request.contentLanguageHeader}};
    http.body = request.offerBodyData;
    dependencies.performRequest(http, std::string(updateErrorPrefix), request.requestLogger);
}

bool isDuplicateOfferAlreadyExistsError(const OpenAIItemIdentifierError& error)
{
    return isRequestFailureWithStatus(error, {400}) &&
           offerErrorMessageContains(error, {"offer entity already exists", "errorid 25002"});
}

bool isInvalidOfferQuantityError(const OpenAIItemIdentifierError& error)
{
    return isRequestFailureWithStatus(error, {400}) &&
           offerErrorMessageContains(error, {"errorid 25004", "invalid quantity"});
}

bool isOfferLookupUnavailableError(const OpenAIItemIdentifierError& error)
{
    if (isRequestFailureWithStatus(error, {404})) return true;
    return isRequestFailureWithStatus(error, {400, -1}) &&
           offerErrorMessageContains(error, {"errorid 25713", "offer is not available", "offer unavailable"});
}

} // namespace EbayOfferManagementCoordinator
} // namespace quendral
