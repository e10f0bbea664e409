#pragma once
// eBay OAuth: the scopes the application asks for and the rules of scope
// texts, the pasted-callback reader, the per-environment credentials and the
// per-workspace session state.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralFoundation/Date.h"

namespace quendral {

// ---------------------------------------------------------------------------
// EbayOAuthDefaults
//
// A scope text is one text of scope identifiers separated by whitespace.
// Identifiers compare as whole texts ignoring letter case only; no address
// normalisation. Both environments ask for, and are checked against, the
// identifiers built on the production API origin.

namespace EbayOAuthDefaults {

/// The nine scopes always requested, in request order.
const std::vector<std::string>& recommendedScopeList();
const std::vector<std::string>& recommendedScopeList(EbayEnvironment environment);
/// The six of them the application cannot work without, in the same order.
const std::vector<std::string>& requiredScopeList();
const std::vector<std::string>& requiredScopeList(EbayEnvironment environment);
/// The inventory mapping scope on its own.
const std::string& inventoryMappingScope();
/// The recommended identifiers joined by single spaces.
const std::string& recommendedScopes();
const std::string& recommendedScopes(EbayEnvironment environment);

/// The shared pages eBay sends the browser to after consent.
const std::string& callbackApprovedURL();
const std::string& callbackDeclinedURL();

/// Distinct identifiers (first letter case kept, first-seen order) joined by
/// single spaces; blank gives the empty text.
std::string normalizedScopes(std::string_view scopeText);
/// The same rule, under the name the token folding uses.
std::string normalizedGrantedScopes(std::string_view scopeText);
/// The recommended nine, followed by the text's own further identifiers.
std::string normalizedRequestedScopes(std::string_view scopeText, EbayEnvironment environment);
/// The required identifiers (in table form and order) the text lacks.
std::vector<std::string> missingRequiredScopes(std::string_view scopeText, EbayEnvironment environment);
/// True when nothing required is missing; false for an empty text.
bool hasRequiredScopes(std::string_view scopeText, EbayEnvironment environment);
/// True only for a non-blank text that lacks a required scope: an empty
/// granted text tells nothing.
bool hasKnownMissingRequiredScopes(std::string_view scopeText, EbayEnvironment environment);

} // namespace EbayOAuthDefaults

// ---------------------------------------------------------------------------
// Pasted consent callback

struct EbayOAuthCallbackPayload {
    std::string authorizationCode;
    std::string state;
    std::string errorCode;
    std::string errorDescription;
    /// The trimmed text the payload was read from.
    std::string rawValue;

    /// A code and no error.
    bool isApproved() const;
    /// No code, and an error code or description.
    bool isDeclined() const;

    friend bool operator==(const EbayOAuthCallbackPayload&, const EbayOAuthCallbackPayload&) = default;
};

/// All five keys written and required.
void to_json(nlohmann::json& json, const EbayOAuthCallbackPayload& value);
void from_json(const nlohmann::json& json, EbayOAuthCallbackPayload& value);

namespace EbayOAuthCallbackParser {

/// Reads a pasted callback address, bare query or bare authorization code;
/// nothing when the text carries no callback information. An address is
/// never taken for a bare code.
std::optional<EbayOAuthCallbackPayload> parse(std::string_view text);

} // namespace EbayOAuthCallbackParser

// ---------------------------------------------------------------------------
// EbayOAuthSessionState: the user half of a sign-in, one per seller workspace
// (and one pending per environment). A secret: kept only in the secure store.

struct EbayOAuthSessionState {
    std::string grantedScopes;
    std::string accessToken;
    std::string refreshToken;
    std::optional<Date> accessTokenExpiresAt;
    std::optional<Date> refreshTokenExpiresAt;
    std::string authorizationCode;
    std::string state;
    std::string codeVerifier;

    /// All texts empty, both dates absent.
    static const EbayOAuthSessionState& empty();

    /// Scopes de-duplicated as scope texts are; the other texts trimmed; dates kept.
    EbayOAuthSessionState normalized() const;
    /// Nothing worth storing: no token, no expiry, no sign-in under way.
    /// Granted scopes alone count as nothing.
    bool isEmpty() const;

    friend bool operator==(const EbayOAuthSessionState&, const EbayOAuthSessionState&) = default;
};

/// Every key optional on reading (missing or null gives the empty value; a
/// wrong type fails). Writing always writes the six texts, dates only when set.
void to_json(nlohmann::json& json, const EbayOAuthSessionState& value);
void from_json(const nlohmann::json& json, EbayOAuthSessionState& value);

// ---------------------------------------------------------------------------
// EbayOAuthEnvironmentCredentials: everything kept about OAuth access in one
// environment; the developer half belongs to the profile, the session half to
// a seller workspace.

struct EbayOAuthEnvironmentCredentials {
    std::string clientID;
    std::string clientSecret;
    std::string ruName;
    /// Scope identifiers separated by single spaces; starts as the recommended text.
    std::string scopes = EbayOAuthDefaults::recommendedScopes();
    std::string accessToken;
    std::string refreshToken;
    std::optional<Date> accessTokenExpiresAt;
    std::optional<Date> refreshTokenExpiresAt;
    std::string authorizationCode;
    std::string state;
    std::string codeVerifier;

    /// Empty texts except `scopes`, which holds the recommended scope text.
    static const EbayOAuthEnvironmentCredentials& empty();

    /// Texts trimmed, scopes de-duplicated (nothing added), dates kept.
    EbayOAuthEnvironmentCredentials normalized() const;
    /// Client ID, secret and RuName (trimmed) with the recommended scopes; no session.
    EbayOAuthEnvironmentCredentials developerCredentialsOnly() const;
    /// The session half, normalised.
    EbayOAuthSessionState sessionState() const;
    /// The developer half joined with a stored session; self's own session
    /// fields never reach the result.
    EbayOAuthEnvironmentCredentials merged(const std::optional<EbayOAuthSessionState>& session) const;
    /// Whether any trace of a sign-in is held: a token, or even an expiry date
    /// without its token (so that the authorization step can say what is
    /// missing); blanks count as text.
    bool holdsSession() const;

    friend bool operator==(const EbayOAuthEnvironmentCredentials&, const EbayOAuthEnvironmentCredentials&) = default;
};

/// The nine text keys are required; the two dates are optional and written only when set.
void to_json(nlohmann::json& json, const EbayOAuthEnvironmentCredentials& value);
void from_json(const nlohmann::json& json, EbayOAuthEnvironmentCredentials& value);

/// The token endpoint's answer, as the OAuth runtime decodes it. Not persisted.
struct EbayOAuthTokenResult {
    std::string accessToken;
    /// Empty when none was returned.
    std::string refreshToken;
    long long expiresInSeconds = 0;
    std::optional<long long> refreshTokenExpiresInSeconds;
    /// The granted scope text as returned.
    std::string scope;

    friend bool operator==(const EbayOAuthTokenResult&, const EbayOAuthTokenResult&) = default;
};

// ---------------------------------------------------------------------------
// EbayCredentials: the eBay access one stage of a run calls with. Every stage
// configuration carries it whole, so the stage's eBay closures read one value
// instead of credentials taken apart and built again. Memory only: never
// logged or stored.

struct EbayCredentials {
    /// Whose keys and endpoints the calls use.
    EbayEnvironment environment = EbayEnvironment::production;
    std::string appID{};
    std::string clientSecret{};
    /// Possibly empty or expired.
    std::string accessToken{};
    std::string refreshToken{};
    /// The granted scopes, white-space separated; empty when not recorded.
    std::string scopes{};

    /// The client ID, secret, tokens and scopes of `credentials`, as they stand.
    static EbayCredentials from(EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& credentials);
    /// The OAuth credentials the token and request runtimes take: the same
    /// six values, every other field empty (no RuName, no session dates).
    EbayOAuthEnvironmentCredentials oauthCredentials() const;

    EbayCredentials& ebayCredentials() { return *this; }
    const EbayCredentials& ebayCredentials() const { return *this; }

    friend bool operator==(const EbayCredentials&, const EbayCredentials&) = default;
};

} // namespace quendral
