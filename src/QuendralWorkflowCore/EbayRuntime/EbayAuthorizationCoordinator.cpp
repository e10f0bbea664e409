/*
 * Carries a seller's eBay sign-in from the consent address to usable tokens. prepareAuthorization
 * draws a state and a code verifier that the caller has to keep in the credentials, because
 * exchangeAuthorizationCode reads both from there once eBay answers. Before a run,
 * ensureAuthorizationReadyForRun either returns the stored access token or refreshes it, and
 * updatedCredentials merges the answer. The functions hold no state of their own: network calls,
 * the clock and storage come in through Dependencies and the request callbacks. Credentials are
 * normalised before their fields are judged, so a field holding only spaces counts as missing.
 */
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"
#include "QuendralFoundation/ErrorDescription.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/Profile/UserProfileDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Crypto.h"
#include "QuendralFoundation/Text.h"

namespace quendral::EbayAuthorizationCoordinator {
namespace {

// The rejection threshold in makePKCEParameter is computed from this string's length, so the draw
// stays uniform if the set changes. Each character has to be usable in a PKCE verifier and must
// not repeat, or it would be drawn more often.
constexpr std::string_view pkceAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~";

/// A failed token refresh, worded for the seller; eBay was asked.
OpenAIItemIdentifierError authorizationFailure(std::string message)
{
    return OpenAIItemIdentifierError::requestFailed(-1, std::move(message));
}

/// A check of what the seller entered or stored, refused before eBay is asked: its own sentence.
OpenAIItemIdentifierError authorizationRefusal(std::string message)
{
    return OpenAIItemIdentifierError::checkRefused(std::move(message));
}

/// The status and message a rule reads from any error: requestFailed's own, else -1 and the description.
std::pair<int, std::string> statusAndMessage(const std::exception& error)
{
    // The cast yields null for any other exception type, which then falls through to status -1.
    // isScopeUpgradeRequiredError accepts -1, so such errors are still judged by their wording.
    const auto* shared = dynamic_cast<const OpenAIItemIdentifierError*>(&error);
    if (shared && shared->kind() == OpenAIItemIdentifierError::Kind::requestFailed) {
        return {shared->statusCode(), shared->message()};
    }
    return {-1, error.what()};
}

Date secondsAfter(Date issuedAt, long long seconds)
{
    return issuedAt + std::chrono::duration_cast<Date::duration>(std::chrono::seconds(seconds));
}

} // namespace

EbayOAuthEnvironmentCredentials normalizedCredentials(const EbayOAuthEnvironmentCredentials& credentials)
{
    return credentials.normalized();
}

// Each character takes 8 random bytes, multiplied by 66 as a 128-bit product. The high 64 bits are
// the index, 0 to 65, and the low 64 bits decide whether the draw is kept. Here the threshold is
// 16, so a draw whose low half is 0 to 15 is thrown away and another is taken.
std::string makePKCEParameter(int length)
{
    const auto count = static_cast<std::size_t>(std::clamp(length, 43, 96));
    // 2^64 mod 66: values whose low product bits fall below it would favour some characters.
    constexpr std::uint64_t alphabetSize = pkceAlphabet.size();
    constexpr std::uint64_t threshold = (0 - alphabetSize) % alphabetSize;
    std::string parameter;
    parameter.reserve(count);
    std::vector<std::uint8_t> pool;
    std::size_t used = 0;
    while (parameter.size() < count) {
        // The pool starts empty, so the first pass fills it with enough bytes for the whole
        // parameter. It is refilled only when rejected draws have used up the surplus.
        if (used + 8 > pool.size()) {
            pool = crypto::secureRandomBytes(8 * count);
            used = 0;
        }
        std::uint64_t random = 0;
        std::memcpy(&random, pool.data() + used, 8);
        used += 8;
        const unsigned __int128 product = static_cast<unsigned __int128>(random) * alphabetSize;
        if (static_cast<std::uint64_t>(product) < threshold) continue;
        parameter.push_back(pkceAlphabet[static_cast<std::size_t>(product >> 64)]);
    }
    return parameter;
}

// The hash runs over the verifier's characters as sent, not over decoded bytes. The 32-byte digest
// becomes 43 characters of base64url.
std::string pkceCodeChallenge(std::string_view codeVerifier)
{
    const auto digest = crypto::sha256(codeVerifier);
    return crypto::base64UrlEncode(digest.data(), digest.size());
}

// The credentials passed in are not changed. The returned state and verifier must be stored before
// the seller is sent to the address, or the later state check and code exchange have nothing to
// match.
PreparedAuthorization prepareAuthorization(EbayEnvironment environment,
                                           const EbayOAuthEnvironmentCredentials& credentials,
                                           const EbayServiceAddresses& addresses)
{
    auto normalized = credentials.normalized();
    normalized.scopes = EbayOAuthDefaults::normalizedRequestedScopes(normalized.scopes, environment);
    if (normalized.clientID.empty()) throw authorizationRefusal("Missing eBay Client ID.");
    if (normalized.ruName.empty()) throw authorizationRefusal("Missing eBay RuName.");

    PreparedAuthorization prepared;
    // The requested 40 is raised to the minimum of 43 by the clamp in makePKCEParameter.
    prepared.state = makePKCEParameter(40);
    prepared.codeVerifier = makePKCEParameter(64);
    const auto base = addresses.authBaseURL(environment);
    // The redirect_uri parameter carries the RuName, not a web address. Only the challenge goes
    // into the address; the verifier stays with the caller until the exchange.
    prepared.authorizationURL = Url::compose(base, {"oauth2", "authorize"},
                                             {
                                                 {"client_id", normalized.clientID},
                                                 {"redirect_uri", normalized.ruName},
                                                 {"response_type", "code"},
                                                 {"scope", normalized.scopes},
                                                 {"state", prepared.state},
                                                 {"code_challenge", pkceCodeChallenge(prepared.codeVerifier)},
                                                 {"code_challenge_method", "S256"},
                                             });
    if (prepared.authorizationURL.scheme().empty() || prepared.authorizationURL.host().empty()) {
        throw authorizationRefusal("Failed to build eBay authorization URL.");
    }
    return prepared;
}

bool authorizationStateMatches(std::string_view returnedState, std::string_view sentState)
{
    const std::string returned = text::trimmed(returnedState);
    const std::string sent = text::trimmed(sentState);
    // Without this check two blank states would compare as equal, and an answer would pass
    // although no sign-in was started.
    if (sent.empty()) return false;
    // Every byte of the sent state is looked at whatever the answer holds, so
    // the time taken tells nothing about how much of a guess was right.
    volatile unsigned difference = returned.size() == sent.size() ? 0u : 1u;
    // Differences are gathered with OR, so a later match cannot clear an earlier mismatch. A
    // shorter answer is padded with zeros; a longer one, such as "abcd" against "abc", fails
    // through the length difference set above.
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const auto theirs = i < returned.size() ? static_cast<unsigned char>(returned[i]) : 0u;
        difference = difference | (theirs ^ static_cast<unsigned char>(sent[i]));
    }
    return difference == 0;
}

void verifyAuthorizationState(std::string_view returnedState, std::string_view sentState)
{
    if (!authorizationStateMatches(returnedState, sentState)) {
        throw authorizationRefusal(std::string(authorizationStateMismatchMessage));
    }
}

EbayOAuthTokenResult exchangeAuthorizationCode(const CodeExchangeRequest& request, const Dependencies& dependencies)
{
    const auto normalized = request.credentials.normalized();
    // Only an absent state skips the check. A state that is present but blank is still compared
    // and refused, and this happens before the code is handed to the token operation.
    if (request.returnedState) verifyAuthorizationState(*request.returnedState, normalized.state);
    return dependencies.exchangeAuthorizationCode(request.environment, normalized);
}

EbayOAuthTokenResult refreshAccessToken(EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& credentials,
                                        const Dependencies& dependencies)
{
    return dependencies.refreshAccessToken(environment, credentials.normalized());
}

// The order is: reuse the access token, check that a refresh is possible, refresh, store, return.
// The checks come before the request so that missing or expired data gets its own sentence and
// eBay is not asked.
EbayOAuthEnvironmentCredentials ensureAuthorizationReadyForRun(const ReadinessRequest& request,
                                                               const Dependencies& dependencies)
{
    const auto normalized = request.credentials.normalized();
    const Date now = dependencies.now();
    if (!normalized.accessToken.empty()) {
        // With a token that ends at 14:00:00, a run at 13:57:59 reuses it and a run at 13:58:00
        // refreshes it, because exactly 120 seconds left is not enough. A token without an expiry
        // date is taken as still valid.
        if (!normalized.accessTokenExpiresAt ||
            *normalized.accessTokenExpiresAt > now + std::chrono::seconds(accessTokenRefreshMarginSeconds)) {
            return normalized;
        }
    }
    const std::string name(displayName(request.environment));
    if (normalized.clientID.empty() || normalized.clientSecret.empty()) {
        throw authorizationRefusal("Missing eBay Client ID or Client Secret in " + name + " credentials.");
    }
    if (normalized.refreshToken.empty())
        throw authorizationRefusal("Missing eBay refresh token in " + name + " credentials.");
    // An unknown expiry date does not block the refresh; eBay's answer then decides.
    if (normalized.refreshTokenExpiresAt &&
        *normalized.refreshTokenExpiresAt <= now + std::chrono::seconds(refreshTokenExpiryMarginSeconds)) {
        throw authorizationRefusal("Saved eBay refresh token has expired in " + name + ".");
    }

    EbayOAuthTokenResult result;
    try {
        result = dependencies.refreshAccessToken(request.environment, normalized);
    } catch (const std::exception& error) {
        // This comes before any rewording, so that a cancellation is not reported to the seller as
        // a failed refresh.
        rethrowIfCancelled();
        if (isScopeUpgradeRequiredError(error)) throw authorizationFailure(std::string(permissionUpgradeMessage));
        throw authorizationFailure(std::string("eBay refresh token request failed: ") +
                                   errorReason(std::current_exception()));
    }
    // The clock is read again because the request may have taken a while, and the new lifetimes
    // count from the answer.
    auto refreshed = updatedCredentials(normalized, result, dependencies.now());
    refreshed.authorizationCode.clear();
    // Storing happens outside the try block, so an exception from the callback passes on with its
    // own wording and the refreshed credentials are not returned. An empty callback skips storing.
    if (request.persistCredentials) request.persistCredentials(refreshed);
    return refreshed;
}

// For example, a lifetime of 7200 seconds issued at 12:00:00 gives an expiry of 14:00:00. An
// access token lifetime below 1 leaves no date, which ensureAuthorizationReadyForRun reads as no
// known expiry.
EbayOAuthEnvironmentCredentials updatedCredentials(const EbayOAuthEnvironmentCredentials& credentials,
                                                   const EbayOAuthTokenResult& result, Date issuedAt)
{
    auto updated = credentials;
    updated.accessToken = text::trimmed(result.accessToken);
    updated.accessTokenExpiresAt = result.expiresInSeconds >= 1
                                       ? std::optional(secondsAfter(issuedAt, result.expiresInSeconds))
                                       : std::nullopt;

    const std::string refreshToken = text::trimmed(result.refreshToken);
    const auto& lifetime = result.refreshTokenExpiresInSeconds;
    // A new refresh token without a lifetime drops the old date, which belonged to the replaced
    // token. When the answer brings no refresh token, the stored one is kept, and its date moves
    // only if a lifetime of at least 1 second is given.
    if (!refreshToken.empty()) {
        updated.refreshToken = refreshToken;
        if (!lifetime)
            updated.refreshTokenExpiresAt = std::nullopt;
        else if (*lifetime >= 1)
            updated.refreshTokenExpiresAt = secondsAfter(issuedAt, *lifetime);
    } else if (lifetime && *lifetime >= 1) {
        updated.refreshTokenExpiresAt = secondsAfter(issuedAt, *lifetime);
    }

    const std::string scope = text::trimmed(result.scope);
    if (!scope.empty()) updated.scopes = EbayOAuthDefaults::normalizedGrantedScopes(scope);
    return updated.normalized();
}

bool isScopeUpgradeRequiredError(const std::exception& error)
{
    const auto [status, message] = statusAndMessage(error);
    if (status != 400 && status != -1) return false;
    // Message and description are searched together, in lower case, so the phrases below must be
    // lower case too. "permissions need updating" also matches permissionUpgradeMessage, so an
    // error already reworded by ensureAuthorizationReadyForRun is still recognised.
    const std::string wording = text::lowercased(text::trimmed(message + " " + error.what()));
    return text::containsAny(wording, {"invalid_scope", "permissions need updating", "requested scope is invalid",
                                       "scope is invalid", "unknown, malformed, or exceeds",
                                       "exceeds the scope granted", "scope granted to the client"});
}

bool shouldRetryCredentialTestWithTokenRefresh(const std::exception& error,
                                               const EbayOAuthEnvironmentCredentials& credentials)
{
    const auto normalized = credentials.normalized();
    // A retry makes sense only if a refresh can be carried out, and that needs all three of these
    // values.
    if (normalized.clientID.empty() || normalized.clientSecret.empty() || normalized.refreshToken.empty()) return false;
    const auto* shared = dynamic_cast<const OpenAIItemIdentifierError*>(&error);
    if (!shared || shared->kind() != OpenAIItemIdentifierError::Kind::requestFailed || shared->statusCode() != 401) {
        return false;
    }
    const std::initializer_list<std::string_view> phrases = {"[errorid 1001]", "invalid access token",
                                                             "access token invalid", "invalid token"};
    return text::containsAny(text::lowercased(text::trimmed(shared->message())), phrases) ||
           text::containsAny(text::lowercased(text::trimmed(shared->description())), phrases);
}

EbayEnvironment resolvedEnvironmentForDeveloperMode(EbayEnvironment, const UserProfile&)
{
    return EbayEnvironment::production;
}

EbayOAuthEnvironmentCredentials profileCredentials(EbayEnvironment, const UserProfile& profile)
{
    return profile.ebayProductionCredentials.normalized();
}

ProfileCredentials activeProfileCredentials(const UserProfile& profile)
{
    return {EbayEnvironment::production, profile.ebayProductionCredentials.normalized()};
}

// The resolver chooses only the environment; the credentials are the production ones whatever it
// answers. The flag is true whenever that answer differs from the environment asked for. The
// resolver must be set, since calling an empty std::function throws.
PricingProfileCredentials pricingProfileCredentials(
    EbayEnvironment environment, const UserProfile& profile,
    const std::function<EbayEnvironment(EbayEnvironment)>& resolvePricingEnvironment)
{
    const EbayEnvironment pricing = resolvePricingEnvironment(environment);
    return {pricing, profile.ebayProductionCredentials.normalized(), pricing != environment};
}

bool hasRunnableApplicationCredentials(const EbayOAuthEnvironmentCredentials& credentials)
{
    return !text::isBlank(credentials.clientID) && !text::isBlank(credentials.clientSecret);
}

// Expiry dates are not looked at, so a true result can still end in a refusal from
// ensureAuthorizationReadyForRun, for example when the refresh token has expired.
bool hasRunnableUserOAuthCredentials(const EbayOAuthEnvironmentCredentials& credentials)
{
    if (!text::isBlank(credentials.accessToken)) return true;
    return !text::isBlank(credentials.refreshToken) && hasRunnableApplicationCredentials(credentials);
}

} // namespace quendral::EbayAuthorizationCoordinator
