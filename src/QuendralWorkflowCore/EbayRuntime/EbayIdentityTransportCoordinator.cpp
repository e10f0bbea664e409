#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"

#include <optional>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/Url.h"

namespace quendral {

void from_json(const Json& json, EbayIdentityUserResponse& value)
{
    const JsonReader r(json);
    value.userId = r.decodeFlexibleStringIfPresent({"userId", "ebayUserId", "userID", "user_id"});
    value.username = r.decodeFlexibleStringIfPresent("username");
    value.accountType = r.decodeFlexibleStringIfPresent("accountType");
    value.registrationMarketplaceId = r.decodeFlexibleStringIfPresent(
        {"registrationMarketplaceId", "registrationMarketplaceID"});
}

} // namespace quendral

namespace quendral::EbayIdentityTransportCoordinator {
namespace {

constexpr std::string_view identityErrorPrefix = "eBay user identity request failed";

std::vector<Url> identityCandidates(const Request& request, const Dependencies& dependencies)
{
    std::vector<Url> candidates;
    for (const Url& base : {dependencies.addresses.identityBaseURL(request.environment),
                            dependencies.addresses.apiBaseURL(request.environment)}) {
        std::string root = base.string();
        while (text::endsWith(root, "/")) root.pop_back();
        for (std::string_view path : {"/commerce/identity/v1/user", "/commerce/identity/v1/user/"}) {
            const auto url = Url::parse(root + std::string(path));
            if (url && !url->scheme().empty() && !url->host().empty()) candidates.push_back(*url);
        }
    }
    return candidates;
}

} // namespace

EbayIdentityUserResponse fetchIdentityUser(const Request& request, const Dependencies& dependencies)
{
    const auto candidates = identityCandidates(request, dependencies);
    if (candidates.empty()) {
        throw OpenAIItemIdentifierError::requestFailed(-1, std::string(identityErrorPrefix) +
                                                               ": no valid endpoint URL candidates.");
    }
    std::optional<OpenAIItemIdentifierError> lastNotFound;
    for (const auto& candidate : candidates) {
        HttpRequest http;
        http.method = "GET";
        http.url = candidate.string();
        http.timeout = std::chrono::seconds(60);
        http.headers = {{"Authorization", "Bearer " + request.accessToken}};
        try {
            const auto body = dependencies.performRequest(http, std::string(identityErrorPrefix),
                                                          request.requestLogger);
            return EbayRequestRuntimeCoordinator::decodeResponse<EbayIdentityUserResponse>(body, "eBay user identity",
                                                                                           http);
        } catch (const OpenAIItemIdentifierError& error) {
            if (error.kind() != OpenAIItemIdentifierError::Kind::requestFailed || error.statusCode() != 404) throw;
            lastNotFound = error;
        }
    }
    throw *lastNotFound;
}

} // namespace quendral::EbayIdentityTransportCoordinator
