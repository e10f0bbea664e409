#pragma once
// eBay's Inventory Mapping service proposes a category for a US item from its
// title, photo addresses, product code and item specifics: a GraphQL task is
// started and polled (at most 10 queries over 17 seconds). Whenever the
// service does not apply or no usable answer arrives in time, there is simply
// no recommendation; only unusable input, token, transport, decoding and
// eBay-reported errors and cancellation fail.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Http.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategoryRecommendationModels.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeCoordinator.h"

namespace quendral::EbayInventoryMappingCoordinator {

/// The OAuth scope of the inventory-mapping permission (on the production
/// REST host in both environments).
std::string requiredScope();

/// The GraphQL origin of the environment (a build setting).
Url graphQLBaseURL(EbayEnvironment environment);

/// The item to map.
struct Request {
    /// Only "EBAY_US" is mapped (trimmed, any case).
    std::string marketplaceID{};
    std::string title{};
    /// "UPC", "EAN-13", "ISBN", ... as the caller knows it.
    std::string identifierType{};
    std::string identifierValue{};
    /// Uploaded photo addresses; only those that read as https URLs with a host are sent.
    std::vector<std::string> imageURLs{};
    std::map<std::string, std::string> aspectValuesByName{};
    /// The eBay category name the item is believed to belong to; the item
    /// specifics are sent only with one, as eBay makes no preview of aspects
    /// without a category name.
    std::string categoryName{};

    friend bool operator==(const Request&, const Request&) = default;
};

/// What resolving the seller's user token takes.
struct UserTokenRequest {
    EbayEnvironment environment = EbayEnvironment::production;
    std::string appID;
    std::string clientSecret;
    std::string accessToken;
    std::string refreshToken;
    std::string scopes;
};

/// The effects the application fills in.
struct Dependencies {
    std::function<std::string(const UserTokenRequest& request)> resolveUserAccessToken;
    /// The request runner (EbayRequestRuntimeCoordinator::makePerformRequest).
    EbayPerformRequest performRequest;
    /// Waits between polls. Empty: a real wait that ends with
    /// CancellationError when the request's cancellation token fires.
    SleepFunction sleep{};
};

struct FetchRequest {
    Request item{};
    EbayEnvironment environment = EbayEnvironment::production;
    std::string appID{};
    std::string clientSecret{};
    std::string accessToken{};
    std::string refreshToken{};
    /// The granted scopes, separated by white space; empty when not recorded.
    std::string scopes{};
    EbayRequestLogger requestLogger{};
    /// Tested before every wait; a cancelled token ends the call with CancellationError.
    std::optional<CancellationToken> cancellation{};
    /// The GraphQL origin; empty: the environment's.
    Url graphQLBaseURL{};
};

/// eBay's category for the item, or none when the marketplace is not the US,
/// the scopes lack the permission, or no usable preview arrives. Throws
/// OpenAIItemIdentifierError::requestFailed(-1, ...) for an item without
/// title, https photo or product code, for errors eBay reports and for an
/// answer without a task id; token, transport, decoding and cancellation
/// errors pass through.
std::optional<EbayInventoryMappingRecommendation> fetchRecommendation(const FetchRequest& request,
                                                                      const Dependencies& dependencies);

/// Whether a request is worth making: the scopes are not recorded (blank), or
/// they hold the required scope.
bool shouldAttemptRequest(std::string_view scopes);
/// Whether the white-space separated scopes hold the required scope (ignoring case).
bool hasRequiredScope(std::string_view scopes);

// ---------------------------------------------------------------------------
// The GraphQL exchanges, exactly as sent

/// The start mutation: 218 bytes, eight lines, no final line feed.
extern const std::string_view startMutationDocument;
/// The task query: 379 bytes, 21 lines, no final line feed.
extern const std::string_view taskQueryDocument;

/// Where and as whom a GraphQL request goes.
struct GraphQLTarget {
    Url baseURL;
    std::string marketplaceID;
    std::string accessToken;
};

/// The product object of the start mutation: a product code alone, as eBay
/// takes one ("externalProductIdentifierInput"); else "title", "images",
/// "aspects" and "categoryName", each only with content, the aspects only
/// beside a category name.
/// Throws requestFailed(-1, "eBay Inventory Mapping requires a title, image, or
/// GTIN.") when none of the first three has any.
nlohmann::json externalProductInput(const Request& request);

/// POST <origin>/graphql with {"query": start document, "variables": {"input": {"externalProducts": [product]}}}.
HttpRequest startRequest(const nlohmann::json& product, const GraphQLTarget& target);
/// POST <origin>/graphql with {"query": task document, "variables": {"input": {"id": taskID}}}.
HttpRequest taskRequest(const std::string& taskID, const GraphQLTarget& target);

} // namespace quendral::EbayInventoryMappingCoordinator
