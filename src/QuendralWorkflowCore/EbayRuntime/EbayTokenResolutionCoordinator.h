#pragma once
// Gives an eBay REST call its bearer token: the stored user access token, or
// one refreshed for this call only; or an application token fetched anew.
// Nothing is cached and nothing is stored here.

#include <functional>
#include <string>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"

namespace quendral::EbayTokenResolutionCoordinator {

struct Dependencies {
    /// Receives the trimmed client ID and secret.
    std::function<std::string(EbayEnvironment, const EbayOAuthEnvironmentCredentials&)> fetchApplicationAccessToken;
    /// Receives the trimmed client ID, secret and refresh token and the normalised scopes.
    std::function<EbayOAuthTokenResult(EbayEnvironment, const EbayOAuthEnvironmentCredentials&)> refreshUserAccessToken;
};

/// The trimmed access token when there is one, without looking at its expiry;
/// otherwise a token refreshed for this one call. Without client ID or secret
/// throws missingEbayApplicationCredentials, then without a refresh token
/// missingEbayUserOAuthCredentials, before any request.
std::string resolvedUserAccessToken(EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& credentials,
                                    const Dependencies& dependencies);
/// An application token fetched with the trimmed client ID and secret, every call.
std::string resolvedApplicationAccessToken(EbayEnvironment environment,
                                           const EbayOAuthEnvironmentCredentials& credentials,
                                           const Dependencies& dependencies);

} // namespace quendral::EbayTokenResolutionCoordinator
