#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthTransportCoordinator.h"

#include <optional>
#include <utility>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Crypto.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeRedaction.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayTransportResponseModels.h"

namespace quendral::EbayOAuthTransportCoordinator {
namespace {

using FormPairs = std::vector<std::pair<std::string, std::string>>;

std::string_view tokenBodyText(const std::vector<std::uint8_t>& body)
{
    return {reinterpret_cast<const char*>(body.data()), body.size()};
}

/// One name or value of the token form, written as a URL query item is: what a
/// query may hold stays literal, except "&", "=" and "+", which would change
/// the form's meaning; a space is %20, so scope lists travel as URIs joined by %20.
std::string oauthFormComponent(std::string_view value)
{
    static constexpr std::string_view literal = "!$'()*,;:@/?";
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved || literal.find(c) != std::string_view::npos) {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
    return out;
}

std::string oauthFormBody(const FormPairs& pairs)
{
    std::string body;
    for (const auto& [name, value] : pairs) {
        if (!body.empty()) body += '&';
        body += oauthFormComponent(name) + '=' + oauthFormComponent(value);
    }
    return body;
}

/// The success body, strictly: "access_token" a string, the lifetimes whole numbers.
EbayOAuthTokenResult decodedTokenResult(const std::vector<std::uint8_t>& body)
{
    const Json json = parseJson(tokenBodyText(body));
    const JsonReader r(json);
    EbayOAuthTokenResult result;
    result.accessToken = r.required<std::string>("access_token");
    result.refreshToken = r.optional<std::string>("refresh_token").value_or("");
    result.expiresInSeconds = r.optional<long long>("expires_in").value_or(0);
    result.refreshTokenExpiresInSeconds = r.optional<long long>("refresh_token_expires_in");
    result.scope = r.optional<std::string>("scope").value_or("");
    return result;
}

EbayOAuthTokenResult requestOAuthToken(EbayEnvironment environment, const std::string& appID,
                                       const std::string& clientSecret, const FormPairs& pairs,
                                       std::string_view errorPrefix, const Dependencies& dependencies)
{
    HttpRequest request;
    request.method = "POST";
    request.url =
        Url::compose(dependencies.addresses.apiBaseURL(environment), {"identity", "v1", "oauth2", "token"}).string();
    request.timeout = std::chrono::seconds(60);
    request.headers = {
        {"Content-Type", "application/x-www-form-urlencoded"},
        {"Authorization", "Basic " + crypto::base64Encode(appID + ":" + clientSecret)},
    };
    request.setBody(oauthFormBody(pairs));

    // The client secret, the code and the refresh token travel in this
    // request; an answer quoting any of them back quotes "[REDACTED]".
    const EbayRequestRuntimeCoordinator::EbayRequestSecrets secrets(request);
    HttpResponse response;
    try {
        response = dependencies.httpClient->send(request, &dependencies.cancellation);
    } catch (const HttpError& error) {
        // A stopped sign-in or test is no failed request.
        if (error.kind() == HttpErrorKind::cancelled) throw CancellationError();
        throw OpenAIItemIdentifierError::transportFailed(
            error.kind(),
            std::string(errorPrefix) + ": " + EbayRequestRuntimeCoordinator::sanitizedDebugText(error.what(), secrets));
    }
    if (response.statusCode < 100)
        throw OpenAIItemIdentifierError::transportFailed(HttpErrorKind::other, "No HTTP response");
    if (response.statusCode < 200 || response.statusCode > 299) {
        throw OpenAIItemIdentifierError::requestFailed(
            response.statusCode,
            std::string(errorPrefix) + ": " +
                EbayRequestRuntimeCoordinator::sanitizedQuotedAnswerText(oauthErrorMessage(response.body), secrets));
    }
    // A body that does not decode throws the read error itself, which names
    // the key and path but never the text: a cut-off token stays out of it.
    return decodedTokenResult(response.body);
}

} // namespace

std::string fetchApplicationAccessToken(EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& credentials,
                                        const Dependencies& dependencies)
{
    const std::string appID = text::trimmed(credentials.clientID);
    const std::string secret = text::trimmed(credentials.clientSecret);
    if (appID.empty() || secret.empty()) throw OpenAIItemIdentifierError::missingEbayApplicationCredentials();
    // The public scope is the production host's in both environments.
    const FormPairs pairs = {{"grant_type", "client_credentials"},
                             {"scope", EbayOAuthDefaults::recommendedScopeList().front()}};
    return requestOAuthToken(environment, appID, secret, pairs, "eBay client-credentials token request failed",
                             dependencies)
        .accessToken;
}

EbayOAuthTokenResult exchangeAuthorizationCode(EbayEnvironment environment,
                                               const EbayOAuthEnvironmentCredentials& credentials,
                                               const Dependencies& dependencies)
{
    const std::string appID = text::trimmed(credentials.clientID);
    const std::string secret = text::trimmed(credentials.clientSecret);
    const std::string ruName = text::trimmed(credentials.ruName);
    const std::string code = text::trimmed(credentials.authorizationCode);
    const std::string verifier = text::trimmed(credentials.codeVerifier);
    for (const auto* value : {&appID, &secret, &ruName, &code, &verifier}) {
        if (value->empty()) throw OpenAIItemIdentifierError::missingEbayCredentials();
    }
    const FormPairs pairs = {
        {"grant_type", "authorization_code"}, {"code", code}, {"redirect_uri", ruName}, {"code_verifier", verifier}};
    return requestOAuthToken(environment, appID, secret, pairs, "eBay authorization-code token request failed",
                             dependencies);
}

EbayOAuthTokenResult refreshUserAccessToken(EbayEnvironment environment,
                                            const EbayOAuthEnvironmentCredentials& credentials,
                                            const Dependencies& dependencies)
{
    const std::string appID = text::trimmed(credentials.clientID);
    const std::string secret = text::trimmed(credentials.clientSecret);
    const std::string refreshToken = text::trimmed(credentials.refreshToken);
    if (appID.empty() || secret.empty() || refreshToken.empty()) {
        throw OpenAIItemIdentifierError::missingEbayCredentials();
    }
    FormPairs pairs = {{"grant_type", "refresh_token"}, {"refresh_token", refreshToken}};
    if (std::string scopes = normalizedScopes(credentials.scopes); !scopes.empty()) {
        pairs.emplace_back("scope", std::move(scopes));
    }
    return requestOAuthToken(environment, appID, secret, pairs, "eBay refresh token request failed", dependencies);
}

std::string normalizedScopes(std::string_view scopes) { return EbayOAuthDefaults::normalizedGrantedScopes(scopes); }

std::string oauthErrorMessage(const std::vector<std::uint8_t>& body)
{
    const auto json = tryParseJson(tokenBodyText(body));
    if (json && json->is_object()) {
        const JsonReader r(*json);
        try {
            const auto error = r.required<std::string>("error");
            const auto description = r.optional<std::string>("error_description");
            if (description && !text::trimmed(*description).empty()) return text::trimmed(*description);
            if (!error.empty()) return error;
        } catch (const JsonReadError&) {
        }
        try {
            EbayAPIErrorResponse rest;
            from_json(*json, rest);
            if (!rest.errors.empty() && !rest.errors.front().message.empty()) return rest.errors.front().message;
        } catch (const JsonReadError&) {
        }
    }
    if (!text::isValidUtf8(tokenBodyText(body))) return "Unknown error";
    return std::string(tokenBodyText(body));
}

} // namespace quendral::EbayOAuthTransportCoordinator
