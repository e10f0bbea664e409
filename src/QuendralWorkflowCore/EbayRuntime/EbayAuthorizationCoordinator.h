#pragma once
// The rules of the seller's eBay sign-in and of the stored user tokens: the
// consent address with PKCE, the check that an authorization code comes back
// from the sign-in that was started, the code exchange and refresh through
// the caller's token operations, readiness of credentials for a run, merging
// token results, and which environment and credentials an operation uses.
// Every failure raised here is requestFailed with status -1: a check that
// refuses before eBay is asked (a missing client ID, another sign-in's state,
// an expired refresh token) reads as its own sentence (checkRefused), a
// refused token refresh as the request failure it is.

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayServiceAddresses.h"

namespace quendral {

struct UserProfile;

namespace EbayAuthorizationCoordinator {

inline constexpr std::string_view permissionUpgradeMessage =
    "eBay permissions need updating. Open Profile, expand eBay OAuth 2.0, and choose Reauthorize Current Account. "
    "Your drafts and settings will not be removed.";
inline constexpr std::string_view authorizationStateMismatchMessage =
    "This eBay sign-in answer does not belong to the sign-in started here, so its code was not used. Start the eBay "
    "sign-in again.";
/// An access token with this much time left or less is refreshed before a run.
inline constexpr int accessTokenRefreshMarginSeconds = 120;
/// A refresh token that expires within this time counts as expired.
inline constexpr int refreshTokenExpiryMarginSeconds = 60;

/// A token-endpoint operation over normalised credentials.
using TokenOperation = std::function<EbayOAuthTokenResult(EbayEnvironment, const EbayOAuthEnvironmentCredentials&)>;

struct Dependencies {
    /// Passes the client ID, secret, RuName, authorization code and code verifier on.
    TokenOperation exchangeAuthorizationCode;
    /// Passes the client ID, secret, refresh token and scopes on.
    TokenOperation refreshAccessToken;
    std::function<Date()> now;
};

struct PreparedAuthorization {
    Url authorizationURL;
    /// Kept in the credentials' `state` until the code comes back.
    std::string state;
    /// Kept in the credentials' `codeVerifier` for the exchange.
    std::string codeVerifier;
};

/// Texts trimmed, scopes reduced to their ordered unique list, dates kept.
EbayOAuthEnvironmentCredentials normalizedCredentials(const EbayOAuthEnvironmentCredentials& credentials);

/// The consent address (client ID, RuName, the recommended scopes then the
/// seller's others, a 43-character state and an S256 challenge of a
/// 64-character verifier). Throws without a client ID or RuName.
PreparedAuthorization prepareAuthorization(EbayEnvironment environment,
                                           const EbayOAuthEnvironmentCredentials& credentials,
                                           const EbayServiceAddresses& addresses = {});

/// Whether the state that came back with a code is the one sent with the
/// consent page. Compared in constant time; a blank sent state matches nothing.
bool authorizationStateMatches(std::string_view returnedState, std::string_view sentState);
/// Throws checkRefused(authorizationStateMismatchMessage) unless the states match.
void verifyAuthorizationState(std::string_view returnedState, std::string_view sentState);

struct CodeExchangeRequest {
    EbayEnvironment environment = EbayEnvironment::production;
    /// Holding the code, the code verifier and the state sent with the consent page.
    EbayOAuthEnvironmentCredentials credentials;
    /// The state that came back with the code; absent for a bare code the
    /// seller pasted, which carries none.
    std::optional<std::string> returnedState;
};

/// Refuses a code whose state does not match, then exchanges it through the
/// dependencies with normalised credentials. Their failures pass unchanged.
EbayOAuthTokenResult exchangeAuthorizationCode(const CodeExchangeRequest& request, const Dependencies& dependencies);
/// Refreshes through the dependencies with normalised credentials. Failures pass unchanged.
EbayOAuthTokenResult refreshAccessToken(EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& credentials,
                                        const Dependencies& dependencies);

struct ReadinessRequest {
    EbayEnvironment environment = EbayEnvironment::production;
    EbayOAuthEnvironmentCredentials credentials;
    /// Called at most once, with refreshed credentials, before they are returned.
    std::function<void(const EbayOAuthEnvironmentCredentials&)> persistCredentials;
};

/// Normalised credentials whose access token has more than 120 seconds left
/// (or no expiry date) as they are; otherwise refreshed, stored through
/// `persistCredentials` and returned. A failure stores nothing.
EbayOAuthEnvironmentCredentials ensureAuthorizationReadyForRun(const ReadinessRequest& request,
                                                               const Dependencies& dependencies);

/// The token result merged into the credentials, lifetimes turned into dates
/// from `issuedAt`; normalised. The sign-in fields are not touched.
EbayOAuthEnvironmentCredentials updatedCredentials(const EbayOAuthEnvironmentCredentials& credentials,
                                                   const EbayOAuthTokenResult& result, Date issuedAt);

/// A 400 or status -1 failure (any other error counts as -1) whose text names a scope problem.
bool isScopeUpgradeRequiredError(const std::exception& error);
/// A 401 that names an invalid access token, with a refresh token and both
/// client credentials stored.
bool shouldRetryCredentialTestWithTokenRefresh(const std::exception& error,
                                               const EbayOAuthEnvironmentCredentials& credentials);

/// Production, whatever is asked.
EbayEnvironment resolvedEnvironmentForDeveloperMode(EbayEnvironment environment, const UserProfile& profile);
/// The normalised production credentials, for either environment.
EbayOAuthEnvironmentCredentials profileCredentials(EbayEnvironment environment, const UserProfile& profile);

struct ProfileCredentials {
    EbayEnvironment environment = EbayEnvironment::production;
    EbayOAuthEnvironmentCredentials credentials;
};
ProfileCredentials activeProfileCredentials(const UserProfile& profile);

struct PricingProfileCredentials {
    EbayEnvironment environment = EbayEnvironment::production;
    EbayOAuthEnvironmentCredentials credentials;
    /// The pricing environment differs from the one asked for.
    bool usesProductionBrowseOverride = false;
};
PricingProfileCredentials pricingProfileCredentials(
    EbayEnvironment environment, const UserProfile& profile,
    const std::function<EbayEnvironment(EbayEnvironment)>& resolvePricingEnvironment);

/// Client ID and secret, trimmed, both present.
bool hasRunnableApplicationCredentials(const EbayOAuthEnvironmentCredentials& credentials);
/// An access token, or a refresh token with runnable application credentials.
bool hasRunnableUserOAuthCredentials(const EbayOAuthEnvironmentCredentials& credentials);

/// `length` clamped to 43…96 characters drawn uniformly (unbiased) from the
/// 66 unreserved characters with the secure random source.
std::string makePKCEParameter(int length);
/// The base64url SHA-256 of the verifier, without padding (RFC 7636 S256).
std::string pkceCodeChallenge(std::string_view codeVerifier);

} // namespace EbayAuthorizationCoordinator
} // namespace quendral
