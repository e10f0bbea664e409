#pragma once
// The client of eBay's OAuth token endpoint: application tokens by the
// client-credentials grant, user tokens by the authorization-code grant with
// PKCE, and fresh user tokens by the refresh-token grant. One attempt each,
// no retry and no request log line; no token is kept here.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Http.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayServiceAddresses.h"

namespace quendral::EbayOAuthTransportCoordinator {

struct Dependencies {
    std::shared_ptr<HttpClient> httpClient = defaultHttpClient();
    CancellationToken cancellation;
    EbayServiceAddresses addresses;
};

/// The client-credentials grant with the credentials' client ID and secret
/// (trimmed); only the access token of the answer. Blank keys throw
/// missingEbayApplicationCredentials before any request.
std::string fetchApplicationAccessToken(EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& credentials,
                                        const Dependencies& dependencies);
/// The authorization-code grant with the client ID, secret, RuName (as
/// "redirect_uri"), authorization code and code verifier, all trimmed; any
/// blank throws missingEbayCredentials before any request.
EbayOAuthTokenResult exchangeAuthorizationCode(EbayEnvironment environment,
                                               const EbayOAuthEnvironmentCredentials& credentials,
                                               const Dependencies& dependencies);
/// The refresh-token grant with the client ID, secret and refresh token
/// (trimmed; a blank throws missingEbayCredentials) and the normalised scopes,
/// sent only when not empty.
EbayOAuthTokenResult refreshUserAccessToken(EbayEnvironment environment,
                                            const EbayOAuthEnvironmentCredentials& credentials,
                                            const Dependencies& dependencies);

/// Scope identifiers split at white space, later duplicates dropped without
/// regard to case, joined by one space.
std::string normalizedScopes(std::string_view scopes);
/// The reason of a refused token request: the OAuth error description or
/// error, else the first REST error message, else the body itself ("Unknown
/// error" when it is not UTF-8). Quoted as the answer gave it, before redaction.
std::string oauthErrorMessage(const std::vector<std::uint8_t>& body);

} // namespace quendral::EbayOAuthTransportCoordinator
