/*
 * Plays eBay on a loopback server for tests. Requests handed to answer() get the next response
 * queued for their method and path, else that route's handler, else a 404. The token and identity
 * endpoints are ordinary routes, so tests can script or replace them. tokenEndpoint mints tokens
 * into the shared State, where identityUser looks them up. One non-recursive mutex guards that
 * State, so handlers run unlocked and lock it themselves. For leak tests, sentSecrets gathers a
 * request's credentials, echoingSecrets sends them back and leakedSecret searches a text for them.
 */
#include "FakeEbayService.h"

#include <deque>
#include <utility>

#include "QuendralFoundation/Crypto.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

namespace {

// Both lifetimes, two hours here and 547.5 days below, are only reported to the client. Nothing
// here lets a token expire, so a test of expiry has to script the refusal.
constexpr int accessTokenLifetimeSeconds = 7200;
constexpr long long refreshTokenLifetimeSeconds = 47304000;

// Decodes a form body into names and values. A field without "=" gets an empty value, and when a
// name is repeated the first one stays, because emplace does not overwrite.
std::map<std::string, std::string> formFields(const std::string& body)
{
    std::map<std::string, std::string> fields;
    for (const auto& pair : text::split(body, "&")) {
        if (pair.empty()) continue;
        const auto equals = pair.find('=');
        std::string name = pair.substr(0, equals);
        std::string value = equals == std::string::npos ? std::string() : pair.substr(equals + 1);
        // "+" must become a blank before the percent-decoding, or an encoded plus would be lost as
        // well: "1%2B2+3" has to end as "1+2 3".
        for (auto* part : {&name, &value}) {
            for (char& c : *part) {
                if (c == '+') c = ' ';
            }
            *part = percentDecode(*part);
        }
        fields.emplace(std::move(name), std::move(value));
    }
    return fields;
}

// Splits a scope list into a set, so order, repeats and extra blanks make no difference: "b a  b"
// gives a and b.
std::set<std::string> scopeSet(std::string_view scopes)
{
    std::set<std::string> set;
    for (auto& scope : text::split(text::collapsingWhitespace(scopes), " ")) {
        if (!scope.empty()) set.insert(std::move(scope));
    }
    return set;
}

} // namespace

// The mutex guards all the other fields. The setters take it for one short change each, while
// tokenEndpoint holds it for a whole exchange.
struct FakeEbayService::State {
    mutable std::mutex mutex;
    // Keys are method and path without the query string, compared exactly. A trailing slash makes
    // a different route.
    std::map<std::pair<std::string, std::string>, Handler> routes;
    std::map<std::pair<std::string, std::string>, std::deque<ScriptedResponse>> scripted;
    DeveloperKeys keys{"fake-app-id", "fake-cert-id", "Fake_Seller-FakeApp-RuName"};
    std::map<std::string, std::pair<std::string, std::string>> codes; ///< code -> verifier, scopes
    std::map<std::string, std::string> refreshTokens;                 ///< refresh token -> scopes
    std::set<std::string> userAccessTokens;
    User user;
    std::function<void()> beforeIdentity;
    std::vector<std::string> issued;
    // One counter serves all kinds of token, so no two are alike: an app token numbered 1 is
    // followed by a user token numbered 2.
    int minted = 0;

    // The caller must already hold the mutex; locking here would deadlock tokenEndpoint. Minting
    // only records the token in issued, and making it usable is left to the caller.
    std::string mint(std::string_view kind)
    {
        // eBay's tokens carry "^" and "#"; the fake's do too, so redaction meets the real alphabet.
        std::string token = "v^1.1#i^1#p^3#r^1#f^0#I^3#t^" + std::string(kind) + "-" + std::to_string(++minted) +
                            "Ul4xMF8y=";
        issued.push_back(token);
        return token;
    }
};

FakeEbayService::FakeEbayService() : state_(std::make_shared<State>()), server_(std::make_unique<LoopbackHttpServer>())
{
    // The handlers set here capture this, so they must not run once the object is gone. Routes are
    // looked up at each request, so they can be added while the server is running.
    server_->setFallback([this](const RecordedRequest& request) { return answer(request); });
    const auto token = [this](const RecordedRequest& request) { return tokenEndpoint(request); };
    const auto identity = [this](const RecordedRequest& request) {
        std::function<void()> hook;
        {
            // The hook is copied under the lock and called without it, so it may call the setters
            // of this class. It runs before identityUser takes the lock, so a change it makes,
            // such as a new user, already shows in this answer.
            std::lock_guard lock(state_->mutex);
            hook = state_->beforeIdentity;
        }
        if (hook) hook();
        return identityUser(request);
    };
    addRoute("POST", std::string(tokenPath), token);
    addRoute("GET", std::string(identityUserPath), identity);
    // Routes match by exact path, so this path needs an entry of its own. Both entries share one
    // handler and therefore the hook.
    addRoute("GET", "/commerce/identity/v1/user", identity);
}

Url FakeEbayService::origin() const { return *Url::parse(server_->baseUrl()); }

std::string FakeEbayService::url(std::string_view pathAndQuery) const { return server_->url(pathAndQuery); }

// A second call for the same method and path replaces the first handler, the built-in token and
// identity ones included.
void FakeEbayService::addRoute(std::string method, std::string path, Handler handler)
{
    std::lock_guard lock(state_->mutex);
    state_->routes[{std::move(method), std::move(path)}] = std::move(handler);
}

void FakeEbayService::setBeforeIdentityAnswer(std::function<void()> hook)
{
    std::lock_guard lock(state_->mutex);
    state_->beforeIdentity = std::move(hook);
}

// Queued responses are used once each, in order, and come before the route. After two enqueued
// errors the third request reaches the normal handler again. The path needs no route for this to
// work.
void FakeEbayService::enqueue(std::string method, std::string path, ScriptedResponse response)
{
    std::lock_guard lock(state_->mutex);
    state_->scripted[{std::move(method), std::move(path)}].push_back(std::move(response));
}

// An empty path returns all requests. Otherwise the path must match without its query string, and
// the method is not compared, so a GET and a POST to one path both appear.
std::vector<RecordedRequest> FakeEbayService::requests(std::string_view path) const
{
    std::vector<RecordedRequest> matching;
    for (auto& request : server_->requests()) {
        if (path.empty() || request.path == path) matching.push_back(std::move(request));
    }
    return matching;
}

// The keys are read at each token request, so changing them makes a client that still sends the
// old ones fail with invalid_client.
void FakeEbayService::setDeveloperKeys(DeveloperKeys keys)
{
    std::lock_guard lock(state_->mutex);
    state_->keys = std::move(keys);
}

// Issuing the same code again replaces its verifier and scopes, and brings a spent code back.
void FakeEbayService::issueAuthorizationCode(std::string code, std::string codeVerifier, std::string scopes)
{
    std::lock_guard lock(state_->mutex);
    state_->codes[std::move(code)] = {std::move(codeVerifier), std::move(scopes)};
}

// The scopes are the most a later refresh may ask for. Issuing the same token again replaces them.
void FakeEbayService::issueRefreshToken(std::string refreshToken, std::string scopes)
{
    std::lock_guard lock(state_->mutex);
    state_->refreshTokens[std::move(refreshToken)] = std::move(scopes);
}

void FakeEbayService::setUser(User user)
{
    std::lock_guard lock(state_->mutex);
    state_->user = std::move(user);
}

void FakeEbayService::acceptUserAccessToken(std::string accessToken)
{
    std::lock_guard lock(state_->mutex);
    state_->userAccessTokens.insert(std::move(accessToken));
}

// Takes the bare token without "Bearer " and trims it as identityUser does, so handlers that ask
// here accept the same tokens.
bool FakeEbayService::acceptsUserAccessToken(std::string_view accessToken) const
{
    std::lock_guard lock(state_->mutex);
    return state_->userAccessTokens.count(text::trimmed(accessToken)) > 0;
}

// Holds minted tokens only. Those a test supplied through issueRefreshToken or
// acceptUserAccessToken are not in it.
std::vector<std::string> FakeEbayService::issuedTokens() const
{
    std::lock_guard lock(state_->mutex);
    return state_->issued;
}

ScriptedResponse FakeEbayService::restErrors(int status, std::vector<RestError> errors)
{
    Json items = Json::array();
    for (const auto& error : errors) {
        Json item = {{"errorId", error.errorId},
                     {"domain", error.domain},
                     {"category", error.category},
                     {"message", error.message}};
        // An empty long message is left out, so a test can cover answers where only "message" is
        // present.
        if (!error.longMessage.empty()) item["longMessage"] = error.longMessage;
        items.push_back(std::move(item));
    }
    return ScriptedResponse::json(compact(Json{{"errors", items}}), status);
}

// The token endpoint reports errors as two flat fields, not as the "errors" list that restErrors
// builds.
ScriptedResponse FakeEbayService::oauthError(int status, std::string error, std::string description)
{
    return ScriptedResponse::json(
        compact(Json{{"error", std::move(error)}, {"error_description", std::move(description)}}), status);
}

// Gathers the secrets a request carried, first from the Authorization header, then from the query
// and the body. Basic credentials give two entries: the base64 text as sent and the client secret
// decoded from it. A secret sent twice is listed twice.
std::vector<std::string> FakeEbayService::sentSecrets(const RecordedRequest& request)
{
    std::vector<std::string> secrets;
    if (const auto authorization = request.header("Authorization")) {
        const std::size_t blank = authorization->find(' ');
        // A header without a blank has no scheme to cut off, so its whole value counts as the
        // credential.
        const std::string credential = blank == std::string::npos ? *authorization : authorization->substr(blank + 1);
        secrets.push_back(credential);
        if (text::startsWith(*authorization, "Basic ")) {
            if (const auto decoded = crypto::base64Decode(credential)) {
                const std::string pair(decoded->begin(), decoded->end());
                // The first colon ends the client id, so a secret that itself contains colons is
                // kept whole.
                if (const std::size_t colon = pair.find(':'); colon != std::string::npos) {
                    secrets.push_back(pair.substr(colon + 1));
                }
            }
        }
    }
    // Unlike formFields, this keeps every repeat of a name and leaves "+" as it is. Names are
    // decoded before the comparison, so an encoded "code" is still recognised.
    const auto addPairs = [&secrets](const std::string& pairs) {
        for (const std::string& pair : text::split(pairs, "&")) {
            const std::size_t equals = pair.find('=');
            if (equals == std::string::npos) continue;
            const std::string name = percentDecode(pair.substr(0, equals));
            for (const char* secret : {"code", "code_verifier", "refresh_token", "client_secret", "access_token"}) {
                if (name == secret) secrets.push_back(percentDecode(pair.substr(equals + 1)));
            }
        }
    };
    addPairs(request.query);
    // The body is read as form pairs whatever its content type. Pieces without "=" or with another
    // name add nothing.
    addPairs(request.body);
    return secrets;
}

// Answers with the request's own secrets in the body and in a header, each in plain and
// percent-encoded form, so a test can check that the client's messages and logs show neither.
ScriptedResponse FakeEbayService::echoingSecrets(const RecordedRequest& request, int status)
{
    std::string echo = "Request refused.";
    for (const std::string& secret : sentSecrets(request)) {
        echo += " Invalid access token " + secret + " (sent as " + percentEncodeQueryValue(secret) + ").";
    }
    const std::vector<std::string> secrets = sentSecrets(request);
    // The Authorization credential comes first in the list, so that is what lands in the request
    // id header. Without one it is the first secret from the query or body.
    const std::string requestID = "rid " + (secrets.empty() ? std::string("none") : secrets.front());
    Json body;
    // The zeros do the reverse of the text values: username, for one, is text in identityUser's
    // answer and a number here.
    if (status >= 200 && status <= 299) {
        // Text where a number or an object belongs: the body does not decode,
        // and its snippet is quoted.
        body = {{"categoryTreeId", 0}, {"note", echo},  {"categorySuggestions", echo},
                {"aspects", echo},     {"username", 0}, {"itemConditionPolicies", echo}};
    } else {
        // This body has the OAuth fields and the REST "errors" list together, so a client that
        // reads either shape meets the secrets.
        body = {{"error", "invalid_client"},
                {"error_description", echo},
                {"errors", Json::array({{{"errorId", 1001}, {"message", echo}, {"longMessage", echo}}})}};
    }
    return ScriptedResponse::json(compact(body), status).withHeader("X-EBAY-C-REQUEST-ID", requestID);
}

// Returns the form that was found, plain or percent-encoded, which tells a failing test how the
// secret got through. nullopt means none of them occurs in the text.
std::optional<std::string> FakeEbayService::leakedSecret(std::string_view text, const std::vector<std::string>& secrets)
{
    for (const std::string& secret : secrets) {
        for (const std::string& form : {secret, percentEncodeQueryValue(secret)}) {
            // An empty secret is skipped because find reports an empty string in any text, which
            // would make every check fail.
            if (!form.empty() && text.find(form) != std::string_view::npos) return form;
        }
    }
    return std::nullopt;
}

// Only the lookup happens under the lock. The handler is copied and called after the release,
// because tokenEndpoint and identityUser lock the same mutex and would deadlock.
ScriptedResponse FakeEbayService::answer(const RecordedRequest& request)
{
    Handler handler;
    {
        std::lock_guard lock(state_->mutex);
        const std::pair<std::string, std::string> route{request.method, request.path};
        // A used-up queue stays in the map, so finding one is not enough. Only a queue with a
        // response left goes before the route.
        if (auto queue = state_->scripted.find(route); queue != state_->scripted.end() && !queue->second.empty()) {
            ScriptedResponse next = std::move(queue->second.front());
            queue->second.pop_front();
            return next;
        }
        if (auto found = state_->routes.find(route); found != state_->routes.end()) handler = found->second;
    }
    if (handler) return handler(request);
    return restErrors(404,
                      {{2002, "Resource not found", "The requested resource does not exist.", "API_FAKE", "REQUEST"}});
}

// Checks the client first, then the content type, then the grant. The lock is held throughout, so
// two requests at once cannot both redeem one code.
ScriptedResponse FakeEbayService::tokenEndpoint(const RecordedRequest& request)
{
    std::lock_guard lock(state_->mutex);
    const auto& keys = state_->keys;
    const std::string expected = "Basic " + crypto::base64Encode(keys.clientID + ":" + keys.clientSecret);
    // The whole value must match, scheme spelling included, and a missing header fails as well.
    if (request.header("Authorization") != expected) {
        return oauthError(401, "invalid_client", "client authentication failed");
    }
    if (request.header("Content-Type") != "application/x-www-form-urlencoded") {
        return oauthError(400, "invalid_request", "request is missing a required parameter or malformed");
    }
    const auto form = formFields(request.body);
    // A missing field reads as an empty string, so missing and empty parameters are refused or
    // accepted alike.
    const auto field = [&form](const std::string& name) {
        const auto found = form.find(name);
        return found == form.end() ? std::string() : found->second;
    };
    const std::string grant = field("grant_type");

    // An application token is not added to userAccessTokens, so the identity endpoint answers 401
    // to it.
    if (grant == "client_credentials") {
        if (field("scope").empty()) return oauthError(400, "invalid_scope", "The requested scope is invalid");
        return ScriptedResponse::json(compact(Json{{"access_token", state_->mint("app")},
                                                   {"expires_in", accessTokenLifetimeSeconds},
                                                   {"token_type", "Application Access Token"}}));
    }
    if (grant == "authorization_code") {
        // All three values must fit before the code is spent. A wrong redirect or verifier leaves
        // it in place, and a corrected retry succeeds.
        const auto code = state_->codes.find(field("code"));
        if (code == state_->codes.end() || field("redirect_uri") != keys.ruName ||
            field("code_verifier") != code->second.first) {
            return oauthError(400, "invalid_grant",
                              "the provided authorization grant code is invalid or was issued to another client");
        }
        // Copied before the erase, which invalidates the iterator.
        const std::string scopes = code->second.second;
        state_->codes.erase(code); // a code is good for one exchange
        const std::string access = state_->mint("user");
        const std::string refresh = state_->mint("refresh");
        state_->userAccessTokens.insert(access);
        // The refresh token inherits the scopes of the code, which limit later refreshes.
        state_->refreshTokens[refresh] = scopes;
        return ScriptedResponse::json(compact(Json{{"access_token", access},
                                                   {"expires_in", accessTokenLifetimeSeconds},
                                                   {"refresh_token", refresh},
                                                   {"refresh_token_expires_in", refreshTokenLifetimeSeconds},
                                                   {"token_type", "User Access Token"}}));
    }
    if (grant == "refresh_token") {
        // A refresh does not use up the refresh token, and the answer names no new one, so the
        // client has to keep the one it has.
        const auto refresh = state_->refreshTokens.find(field("refresh_token"));
        if (refresh == state_->refreshTokens.end()) {
            return oauthError(400, "invalid_grant",
                              "the provided authorization refresh token is invalid or was issued to another client");
        }
        const auto granted = scopeSet(refresh->second);
        // The request may ask for less than was granted, never more. With "a b" granted, "b"
        // passes and "b c" fails at c. Leaving the scope out passes too.
        for (const auto& scope : scopeSet(field("scope"))) {
            if (!granted.count(scope)) {
                return oauthError(400, "invalid_scope",
                                  "The requested scope is invalid, unknown, malformed, or exceeds the scope granted "
                                  "to the client");
            }
        }
        const std::string access = state_->mint("user");
        state_->userAccessTokens.insert(access);
        return ScriptedResponse::json(compact(Json{{"access_token", access},
                                                   {"expires_in", accessTokenLifetimeSeconds},
                                                   {"token_type", "User Access Token"}}));
    }
    // Reached for any other grant type, a missing one included.
    return oauthError(400, "unsupported_grant_type",
                      "grant type in request is not supported by the authorization server");
}

// Must be called without the lock held, as the constructor's handler does. Only user tokens pass,
// either minted by tokenEndpoint or added with acceptUserAccessToken.
ScriptedResponse FakeEbayService::identityUser(const RecordedRequest& request)
{
    std::lock_guard lock(state_->mutex);
    const auto authorization = request.header("Authorization").value_or("");
    const std::string bearer = "Bearer ";
    // Header values lose their outer blanks on the wire, so the token is compared trimmed.
    if (!text::startsWith(authorization, bearer) ||
        !state_->userAccessTokens.count(text::trimmed(authorization.substr(bearer.size())))) {
        return restErrors(401, {{1001, "Invalid access token",
                                 "Invalid access token. Check the value of the Authorization HTTP request header.",
                                 "OAuth", "REQUEST"}});
    }
    // The user is read at each request, so setUser changes the next answer even for a token issued
    // earlier.
    const auto& user = state_->user;
    return ScriptedResponse::json(compact(Json{{"userId", user.userId},
                                               {"username", user.username},
                                               {"accountType", user.accountType},
                                               {"registrationMarketplaceId", user.registrationMarketplaceId},
                                               {"status", "CONFIRMED"}}));
}

} // namespace quendral
