#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"

#include <set>
#include <utility>

#include "BuildSettings.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/Url.h"

namespace quendral {

namespace {

/// Whitespace-separated pieces, distinct ignoring letter case, first form and
/// first-seen order kept. Only whitespace separates: commas stay inside a piece.
std::vector<std::string> orderedUniqueScopes(std::string_view scopeText)
{
    std::vector<std::string> pieces;
    std::u32string current;
    const auto flush = [&] {
        if (!current.empty()) pieces.push_back(text::trimmed(text::fromCodePoints(current)));
        current.clear();
    };
    for (char32_t c : text::codePoints(scopeText)) {
        if (text::isWhitespace(c))
            flush();
        else
            current.push_back(c);
    }
    flush();

    std::vector<std::string> result;
    std::set<std::string> seen;
    for (auto& piece : pieces) {
        if (piece.empty()) continue;
        if (seen.insert(text::lowercased(piece)).second) result.push_back(std::move(piece));
    }
    return result;
}

/// Appends each scope whose lower-cased form is not yet in the list, one by
/// one, so later entries are compared with earlier appended ones too.
void appendMissingScopes(const std::vector<std::string>& scopes, std::vector<std::string>& list)
{
    std::set<std::string> present;
    for (const auto& scope : list) present.insert(text::lowercased(scope));
    for (const auto& scope : scopes) {
        if (present.insert(text::lowercased(scope)).second) list.push_back(scope);
    }
}

std::vector<std::string> scopeIdentifiers(std::initializer_list<std::string_view> paths)
{
    // The sandbox asks for, and is checked against, the production identifiers.
    const std::string origin = apiBaseURL(EbayEnvironment::production).string();
    std::vector<std::string> identifiers;
    for (auto path : paths) identifiers.push_back(origin + std::string(path));
    return identifiers;
}

} // namespace

// ---------------------------------------------------------------------------
// EbayOAuthDefaults

namespace EbayOAuthDefaults {

const std::vector<std::string>& recommendedScopeList()
{
    static const std::vector<std::string> list = scopeIdentifiers({
        "/oauth/api_scope",
        "/oauth/api_scope/sell.inventory",
        "/oauth/api_scope/sell.inventory.mapping",
        "/oauth/api_scope/sell.account",
        "/oauth/api_scope/sell.stores",
        "/oauth/api_scope/sell.marketing",
        "/oauth/api_scope/sell.analytics.readonly",
        "/oauth/api_scope/sell.payment.dispute",
        "/oauth/api_scope/commerce.identity.readonly",
    });
    return list;
}

const std::vector<std::string>& recommendedScopeList(EbayEnvironment) { return recommendedScopeList(); }

const std::vector<std::string>& requiredScopeList()
{
    static const std::vector<std::string> list = scopeIdentifiers({
        "/oauth/api_scope",
        "/oauth/api_scope/sell.inventory",
        "/oauth/api_scope/sell.inventory.mapping",
        "/oauth/api_scope/sell.account",
        "/oauth/api_scope/sell.stores",
        "/oauth/api_scope/commerce.identity.readonly",
    });
    return list;
}

const std::vector<std::string>& requiredScopeList(EbayEnvironment) { return requiredScopeList(); }

const std::string& inventoryMappingScope()
{
    static const std::string scope = recommendedScopeList()[2];
    return scope;
}

const std::string& recommendedScopes()
{
    static const std::string scopes = text::join(recommendedScopeList(), " ");
    return scopes;
}

const std::string& recommendedScopes(EbayEnvironment) { return recommendedScopes(); }

const std::string& callbackApprovedURL()
{
    static const std::string url = std::string(build_settings::productSiteUrl) + "/ebay/callback/";
    return url;
}

const std::string& callbackDeclinedURL()
{
    static const std::string url = std::string(build_settings::productSiteUrl) + "/ebay/callback/declined/";
    return url;
}

std::string normalizedScopes(std::string_view scopeText) { return text::join(orderedUniqueScopes(scopeText), " "); }

std::string normalizedGrantedScopes(std::string_view scopeText) { return normalizedScopes(scopeText); }

std::string normalizedRequestedScopes(std::string_view scopeText, EbayEnvironment)
{
    std::vector<std::string> result = recommendedScopeList();
    appendMissingScopes(orderedUniqueScopes(scopeText), result);
    return text::join(result, " ");
}

std::vector<std::string> missingRequiredScopes(std::string_view scopeText, EbayEnvironment)
{
    std::set<std::string> granted;
    for (const auto& scope : orderedUniqueScopes(scopeText)) granted.insert(text::lowercased(scope));
    std::vector<std::string> missing;
    for (const auto& required : requiredScopeList()) {
        if (!granted.contains(text::lowercased(required))) missing.push_back(required);
    }
    return missing;
}

bool hasRequiredScopes(std::string_view scopeText, EbayEnvironment environment)
{
    return missingRequiredScopes(scopeText, environment).empty();
}

bool hasKnownMissingRequiredScopes(std::string_view scopeText, EbayEnvironment environment)
{
    const std::string normalized = normalizedScopes(scopeText);
    if (normalized.empty()) return false;
    return !missingRequiredScopes(normalized, environment).empty();
}

} // namespace EbayOAuthDefaults

// ---------------------------------------------------------------------------
// Pasted consent callback

bool EbayOAuthCallbackPayload::isApproved() const { return !authorizationCode.empty() && errorCode.empty(); }

bool EbayOAuthCallbackPayload::isDeclined() const
{
    return authorizationCode.empty() && (!errorCode.empty() || !errorDescription.empty());
}

void to_json(Json& json, const EbayOAuthCallbackPayload& value)
{
    json = JsonWriter()
               .set("authorizationCode", value.authorizationCode)
               .set("state", value.state)
               .set("errorCode", value.errorCode)
               .set("errorDescription", value.errorDescription)
               .set("rawValue", value.rawValue)
               .take();
}

void from_json(const Json& json, EbayOAuthCallbackPayload& value)
{
    JsonReader r(json);
    value.authorizationCode = r.required<std::string>("authorizationCode");
    value.state = r.required<std::string>("state");
    value.errorCode = r.required<std::string>("errorCode");
    value.errorDescription = r.required<std::string>("errorDescription");
    value.rawValue = r.required<std::string>("rawValue");
}

namespace EbayOAuthCallbackParser {

namespace {

/// The first query value with that name (ignoring case), percent-decoded,
/// with "+" read as a space (also an encoded one) and trimmed.
std::string decodedQueryValue(std::string_view name, const std::vector<UrlQueryItem>& items)
{
    for (const auto& item : items) {
        if (!text::equalsCaseInsensitive(item.name, name)) continue;
        return text::trimmed(text::replacingAll(item.value.value_or(std::string()), "+", " "));
    }
    return {};
}

std::optional<EbayOAuthCallbackPayload> payload(const Url& url, const std::string& rawValue)
{
    const auto items = url.queryItems();
    std::string code = decodedQueryValue("code", items);
    std::string state = decodedQueryValue("state", items);
    std::string error = decodedQueryValue("error", items);
    std::string description = decodedQueryValue("error_description", items);
    const std::string path = text::lowercased(text::trimmed(url.path()));

    if (!code.empty()) {
        return EbayOAuthCallbackPayload{std::move(code), std::move(state), std::move(error), std::move(description),
                                        rawValue};
    }
    // The declined page carries no query of its own: its address is the answer.
    if (error.empty() && text::contains(path, "declined")) error = "access_denied";
    if (!error.empty() && description.empty()) description = "eBay authorization was declined.";
    if (state.empty() && error.empty() && description.empty()) return std::nullopt;
    return EbayOAuthCallbackPayload{"", std::move(state), std::move(error), std::move(description), rawValue};
}

bool isAbsoluteAddress(const std::optional<Url>& url) { return url && !url->scheme().empty() && !url->host().empty(); }

} // namespace

std::optional<EbayOAuthCallbackPayload> parse(std::string_view input)
{
    const std::string trimmedText = text::trimmed(input);
    if (trimmedText.empty()) return std::nullopt;

    const auto strict = Url::parse(trimmedText);
    if (strict) {
        if (auto result = payload(*strict, trimmedText)) return result;
    }
    const auto lenient = Url::parse(percentEncodeLeniently(trimmedText));
    if (lenient) {
        if (auto result = payload(*lenient, trimmedText)) return result;
    }
    // A bare query such as "code=...&state=..." reads as a path, not a query.
    if (!text::contains(trimmedText, "?") && !text::contains(trimmedText, "://")) {
        if (auto asQuery = Url::parse("?" + percentEncodeLeniently(trimmedText))) {
            if (auto result = payload(*asQuery, trimmedText)) return result;
        }
    }

    // A web address without a code (the approved page itself, say) is not a
    // code, even one that no address reader takes.
    if (isAbsoluteAddress(strict) || isAbsoluteAddress(lenient) || text::contains(trimmedText, "://")) {
        return std::nullopt;
    }

    if (text::graphemeCount(trimmedText) < 20) return std::nullopt;
    for (char32_t c : text::codePoints(trimmedText)) {
        if (text::isWhitespace(c)) return std::nullopt;
    }
    return EbayOAuthCallbackPayload{trimmedText, "", "", "", trimmedText};
}

} // namespace EbayOAuthCallbackParser

// ---------------------------------------------------------------------------
// EbayOAuthSessionState

const EbayOAuthSessionState& EbayOAuthSessionState::empty()
{
    static const EbayOAuthSessionState value{};
    return value;
}

EbayOAuthSessionState EbayOAuthSessionState::normalized() const
{
    return EbayOAuthSessionState{
        EbayOAuthDefaults::normalizedGrantedScopes(grantedScopes),
        text::trimmed(accessToken),
        text::trimmed(refreshToken),
        accessTokenExpiresAt,
        refreshTokenExpiresAt,
        text::trimmed(authorizationCode),
        text::trimmed(state),
        text::trimmed(codeVerifier),
    };
}

bool EbayOAuthSessionState::isEmpty() const
{
    return text::isBlank(accessToken) && text::isBlank(refreshToken) && !accessTokenExpiresAt &&
           !refreshTokenExpiresAt && text::isBlank(authorizationCode) && text::isBlank(state) &&
           text::isBlank(codeVerifier);
}

void to_json(Json& json, const EbayOAuthSessionState& value)
{
    json = JsonWriter()
               .set("grantedScopes", value.grantedScopes)
               .set("accessToken", value.accessToken)
               .set("refreshToken", value.refreshToken)
               .setOptionalDate("accessTokenExpiresAt", value.accessTokenExpiresAt)
               .setOptionalDate("refreshTokenExpiresAt", value.refreshTokenExpiresAt)
               .set("authorizationCode", value.authorizationCode)
               .set("state", value.state)
               .set("codeVerifier", value.codeVerifier)
               .take();
}

void from_json(const Json& json, EbayOAuthSessionState& value)
{
    JsonReader r(json);
    const auto text = [&r](std::string_view key) { return r.value<std::string>(key, std::string()); };
    value.grantedScopes = text("grantedScopes");
    value.accessToken = text("accessToken");
    value.refreshToken = text("refreshToken");
    value.accessTokenExpiresAt = r.optionalDate("accessTokenExpiresAt");
    value.refreshTokenExpiresAt = r.optionalDate("refreshTokenExpiresAt");
    value.authorizationCode = text("authorizationCode");
    value.state = text("state");
    value.codeVerifier = text("codeVerifier");
}

// ---------------------------------------------------------------------------
// EbayOAuthEnvironmentCredentials

const EbayOAuthEnvironmentCredentials& EbayOAuthEnvironmentCredentials::empty()
{
    static const EbayOAuthEnvironmentCredentials value{};
    return value;
}

EbayOAuthEnvironmentCredentials EbayOAuthEnvironmentCredentials::normalized() const
{
    EbayOAuthEnvironmentCredentials result = *this;
    result.clientID = text::trimmed(clientID);
    result.clientSecret = text::trimmed(clientSecret);
    result.ruName = text::trimmed(ruName);
    result.scopes = EbayOAuthDefaults::normalizedGrantedScopes(scopes);
    result.accessToken = text::trimmed(accessToken);
    result.refreshToken = text::trimmed(refreshToken);
    result.authorizationCode = text::trimmed(authorizationCode);
    result.state = text::trimmed(state);
    result.codeVerifier = text::trimmed(codeVerifier);
    return result;
}

EbayOAuthEnvironmentCredentials EbayOAuthEnvironmentCredentials::developerCredentialsOnly() const
{
    const auto source = normalized();
    EbayOAuthEnvironmentCredentials result;
    result.clientID = source.clientID;
    result.clientSecret = source.clientSecret;
    result.ruName = source.ruName;
    result.scopes = EbayOAuthDefaults::recommendedScopes();
    return result;
}

EbayOAuthSessionState EbayOAuthEnvironmentCredentials::sessionState() const
{
    return EbayOAuthSessionState{
        scopes, accessToken,  refreshToken, accessTokenExpiresAt, refreshTokenExpiresAt, authorizationCode,
        state,  codeVerifier,
    }
        .normalized();
}

EbayOAuthEnvironmentCredentials EbayOAuthEnvironmentCredentials::merged(
    const std::optional<EbayOAuthSessionState>& session) const
{
    EbayOAuthEnvironmentCredentials result = developerCredentialsOnly();
    const EbayOAuthSessionState source = session ? session->normalized() : EbayOAuthSessionState::empty();
    // A stored session that holds nothing keeps the recommended scopes.
    if (session && !session->isEmpty()) result.scopes = source.grantedScopes;
    result.accessToken = source.accessToken;
    result.refreshToken = source.refreshToken;
    result.accessTokenExpiresAt = source.accessTokenExpiresAt;
    result.refreshTokenExpiresAt = source.refreshTokenExpiresAt;
    result.authorizationCode = source.authorizationCode;
    result.state = source.state;
    result.codeVerifier = source.codeVerifier;
    return result;
}

bool EbayOAuthEnvironmentCredentials::holdsSession() const
{
    return !accessToken.empty() || !refreshToken.empty() || accessTokenExpiresAt.has_value() ||
           refreshTokenExpiresAt.has_value();
}

void to_json(Json& json, const EbayOAuthEnvironmentCredentials& value)
{
    json = JsonWriter()
               .set("clientID", value.clientID)
               .set("clientSecret", value.clientSecret)
               .set("ruName", value.ruName)
               .set("scopes", value.scopes)
               .set("accessToken", value.accessToken)
               .set("refreshToken", value.refreshToken)
               .setOptionalDate("accessTokenExpiresAt", value.accessTokenExpiresAt)
               .setOptionalDate("refreshTokenExpiresAt", value.refreshTokenExpiresAt)
               .set("authorizationCode", value.authorizationCode)
               .set("state", value.state)
               .set("codeVerifier", value.codeVerifier)
               .take();
}

void from_json(const Json& json, EbayOAuthEnvironmentCredentials& value)
{
    JsonReader r(json);
    value.clientID = r.required<std::string>("clientID");
    value.clientSecret = r.required<std::string>("clientSecret");
    value.ruName = r.required<std::string>("ruName");
    value.scopes = r.required<std::string>("scopes");
    value.accessToken = r.required<std::string>("accessToken");
    value.refreshToken = r.required<std::string>("refreshToken");
    value.accessTokenExpiresAt = r.optionalDate("accessTokenExpiresAt");
    value.refreshTokenExpiresAt = r.optionalDate("refreshTokenExpiresAt");
    value.authorizationCode = r.required<std::string>("authorizationCode");
    value.state = r.required<std::string>("state");
    value.codeVerifier = r.required<std::string>("codeVerifier");
}

EbayCredentials EbayCredentials::from(EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& credentials)
{
    return {.environment = environment,
            .appID = credentials.clientID,
            .clientSecret = credentials.clientSecret,
            .accessToken = credentials.accessToken,
            .refreshToken = credentials.refreshToken,
            .scopes = credentials.scopes};
}

EbayOAuthEnvironmentCredentials EbayCredentials::oauthCredentials() const
{
    EbayOAuthEnvironmentCredentials credentials;
    credentials.clientID = appID;
    credentials.clientSecret = clientSecret;
    credentials.accessToken = accessToken;
    credentials.refreshToken = refreshToken;
    credentials.scopes = scopes;
    return credentials;
}

} // namespace quendral
