#include "QuendralWorkflowCore/EbayRuntime/EbayTokenResolutionCoordinator.h"

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Text.h"

namespace quendral::EbayTokenResolutionCoordinator {
namespace {

/// Only the developer keys, trimmed; the session fields stay out of token requests.
EbayOAuthEnvironmentCredentials trimmedApplicationKeys(const EbayOAuthEnvironmentCredentials& credentials)
{
    EbayOAuthEnvironmentCredentials keys;
    keys.clientID = text::trimmed(credentials.clientID);
    keys.clientSecret = text::trimmed(credentials.clientSecret);
    keys.scopes.clear();
    return keys;
}

} // namespace

std::string resolvedUserAccessToken(EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& credentials,
                                    const Dependencies& dependencies)
{
    std::string accessToken = text::trimmed(credentials.accessToken);
    if (!accessToken.empty()) return accessToken;

    auto request = trimmedApplicationKeys(credentials);
    request.refreshToken = text::trimmed(credentials.refreshToken);
    request.scopes = EbayOAuthDefaults::normalizedGrantedScopes(credentials.scopes);
    if (request.clientID.empty() || request.clientSecret.empty()) {
        throw OpenAIItemIdentifierError::missingEbayApplicationCredentials();
    }
    if (request.refreshToken.empty()) throw OpenAIItemIdentifierError::missingEbayUserOAuthCredentials();
    return dependencies.refreshUserAccessToken(environment, request).accessToken;
}

std::string resolvedApplicationAccessToken(EbayEnvironment environment,
                                           const EbayOAuthEnvironmentCredentials& credentials,
                                           const Dependencies& dependencies)
{
    return dependencies.fetchApplicationAccessToken(environment, trimmedApplicationKeys(credentials));
}

} // namespace quendral::EbayTokenResolutionCoordinator
