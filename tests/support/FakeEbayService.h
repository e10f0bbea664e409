#pragma once
// A small eBay on the loopback server, answering in eBay's published formats.
// It serves the OAuth token endpoint and the Identity user out of the box;
// later clients add their own routes (taxonomy, Browse, Inventory, Trading),
// preferably from helper files of their own:
//
//   FakeEbayService ebay;
//   ebay.setDeveloperKeys({"app-id", "cert-id", "Seller-RuName"});
//   ebay.addRoute("GET", "/commerce/taxonomy/v1/get_default_category_tree_id",
//                 [](const RecordedRequest&) { return ScriptedResponse::json(R"({"categoryTreeId":"0"})"); });
//   ebay.enqueue("GET", "/sell/inventory/v1/offer", FakeEbayService::restErrors(503, {{2003, "Internal error"}}));
//   ... a client whose base addresses are EbayServiceAddresses::allAt(ebay.origin()) ...
//
// A route answers its scripted answers first, one per request, then its
// handler. A path without a route gets eBay's 404 error body.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "LoopbackHttpServer.h"
#include "QuendralFoundation/Url.h"

namespace quendral {

class FakeEbayService {
public:
    using Handler = std::function<ScriptedResponse(const RecordedRequest&)>;

    static constexpr std::string_view tokenPath = "/identity/v1/oauth2/token";
    static constexpr std::string_view identityUserPath = "/commerce/identity/v1/user/";

    /// The developer key set the token endpoint accepts.
    struct DeveloperKeys {
        std::string clientID;
        std::string clientSecret;
        std::string ruName;
    };
    /// The signed-in seller the Identity interface describes.
    struct User {
        std::string userId = "t8xq2b9tkmn";
        std::string username = "vintage_finds_co";
        std::string accountType = "INDIVIDUAL";
        std::string registrationMarketplaceId = "EBAY_US";
    };
    /// One item of eBay's REST error body.
    struct RestError {
        RestError(long long errorId, std::string message, std::string longMessage = {}, std::string domain = "API_FAKE",
                  std::string category = "REQUEST")
            : errorId(errorId),
              message(std::move(message)),
              longMessage(std::move(longMessage)),
              domain(std::move(domain)),
              category(std::move(category))
        {
        }
        long long errorId;
        std::string message;
        std::string longMessage; ///< left out when empty
        std::string domain;
        std::string category;
    };

    FakeEbayService();
    FakeEbayService(const FakeEbayService&) = delete;
    FakeEbayService& operator=(const FakeEbayService&) = delete;

    LoopbackHttpServer& server() { return *server_; }
    /// "http://127.0.0.1:<port>": the origin of every service.
    Url origin() const;
    /// The origin followed by `pathAndQuery`.
    std::string url(std::string_view pathAndQuery) const;

    /// Answers `method` on `path` (percent-encoded, without the query) with the handler.
    void addRoute(std::string method, std::string path, Handler handler);
    /// One scripted answer for the next request on that route, before its handler.
    void enqueue(std::string method, std::string path, ScriptedResponse response);
    /// The requests received on `path` (on every path when empty), in arrival order.
    std::vector<RecordedRequest> requests(std::string_view path = {}) const;

    void setDeveloperKeys(DeveloperKeys keys);
    /// A code the consent page handed out for this PKCE verifier, granting `scopes`.
    void issueAuthorizationCode(std::string code, std::string codeVerifier, std::string scopes);
    /// A refresh token the service knows, granting `scopes`.
    void issueRefreshToken(std::string refreshToken, std::string scopes);
    void setUser(User user);
    /// An access token the Identity interface accepts for the user.
    void acceptUserAccessToken(std::string accessToken);
    /// Whether a bearer token (trimmed) is a user access token the service accepts.
    bool acceptsUserAccessToken(std::string_view accessToken) const;
    /// Runs on the server's thread before each Identity answer, outside the
    /// fake's lock: a test's gate that holds a caller at its identity request.
    void setBeforeIdentityAnswer(std::function<void()> hook);
    /// Every token the service minted, for checks that none leaked.
    std::vector<std::string> issuedTokens() const;

    /// {"errors":[{"errorId":…,"domain":…,"category":…,"message":…,"longMessage":…}]}
    static ScriptedResponse restErrors(int status, std::vector<RestError> errors);
    /// {"error":…,"error_description":…}
    static ScriptedResponse oauthError(int status, std::string error, std::string description);

    /// The secret values a request carried: the credential of its
    /// Authorization header ("Bearer"/"Basic" taken off), the Basic
    /// credential's client secret, and the values of the credential pairs
    /// (code, code_verifier, refresh_token, client_secret, access_token) of its
    /// query and form body, decoded.
    static std::vector<std::string> sentSecrets(const RecordedRequest& request);
    /// A hostile answer that quotes every one of sentSecrets back, typed and
    /// percent-encoded, in words no redaction pattern knows ("Invalid access
    /// token <token>"): in the OAuth error description, in every REST error
    /// message, in a text field for a 2xx body that fails to decode, and in
    /// the request-id header.
    static ScriptedResponse echoingSecrets(const RecordedRequest& request, int status);
    /// The first of `secrets`, typed or percent-encoded, that `text` holds; none when it holds none.
    static std::optional<std::string> leakedSecret(std::string_view text, const std::vector<std::string>& secrets);

private:
    struct State;
    ScriptedResponse answer(const RecordedRequest& request);
    ScriptedResponse tokenEndpoint(const RecordedRequest& request);
    ScriptedResponse identityUser(const RecordedRequest& request);

    std::shared_ptr<State> state_;
    std::unique_ptr<LoopbackHttpServer> server_;
};

} // namespace quendral
