#include <gtest/gtest.h>

#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/Url.h"

namespace quendral {
namespace {

const std::string origin = apiBaseURL(EbayEnvironment::production).string();
std::string scope(std::string_view path) { return origin + "/oauth/api_scope" + std::string(path); }

// ---------------------------------------------------------------------------
// Scope rules

TEST(EbayOAuthDefaultsTest, RecommendedAndRequiredLists)
{
    using namespace EbayOAuthDefaults;
    const std::vector<std::string> recommended = {
        scope(""),
        scope("/sell.inventory"),
        scope("/sell.inventory.mapping"),
        scope("/sell.account"),
        scope("/sell.stores"),
        scope("/sell.marketing"),
        scope("/sell.analytics.readonly"),
        scope("/sell.payment.dispute"),
        scope("/commerce.identity.readonly"),
    };
    const std::vector<std::string> required = {
        scope(""),
        scope("/sell.inventory"),
        scope("/sell.inventory.mapping"),
        scope("/sell.account"),
        scope("/sell.stores"),
        scope("/commerce.identity.readonly"),
    };
    EXPECT_EQ(recommendedScopeList(), recommended);
    EXPECT_EQ(requiredScopeList(), required);
    EXPECT_EQ(inventoryMappingScope(), scope("/sell.inventory.mapping"));
    for (auto environment : allEbayEnvironments) {
        EXPECT_EQ(recommendedScopeList(environment), recommended);
        EXPECT_EQ(requiredScopeList(environment), required);
        EXPECT_EQ(recommendedScopes(environment), recommendedScopes());
    }
    EXPECT_EQ(recommendedScopes(), text::join(recommended, " "));
    EXPECT_TRUE(text::endsWith(callbackApprovedURL(), "/ebay/callback/"));
    EXPECT_TRUE(text::endsWith(callbackDeclinedURL(), "/ebay/callback/declined/"));
    EXPECT_TRUE(text::startsWith(callbackApprovedURL(), "https://"));
}

TEST(EbayOAuthDefaultsTest, NormalisedScopesAreDistinctInFirstSeenOrderAndCase)
{
    using EbayOAuthDefaults::normalizedScopes;
    EXPECT_EQ(normalizedScopes("  b  a\tB \n a  "), "b a");
    EXPECT_EQ(normalizedScopes("X,Y x;y"), "X,Y x;y");
    EXPECT_EQ(normalizedScopes(" \n\t "), "");
    EXPECT_EQ(EbayOAuthDefaults::normalizedGrantedScopes("a\u2003A b"), "a b");
}

TEST(EbayOAuthDefaultsTest, RequestedScopesStartWithTheRecommendedNine)
{
    using EbayOAuthDefaults::normalizedRequestedScopes;
    const std::string& recommended = EbayOAuthDefaults::recommendedScopes();
    for (auto environment : allEbayEnvironments) {
        EXPECT_EQ(normalizedRequestedScopes("", environment), recommended);
        EXPECT_EQ(normalizedRequestedScopes(text::uppercased(scope("/sell.account")), environment), recommended);
        EXPECT_EQ(normalizedRequestedScopes("https://Extra/Scope", environment), recommended + " https://Extra/Scope");
        EXPECT_EQ(normalizedRequestedScopes("one,two ONE,TWO three", environment), recommended + " one,two three");
    }
}

TEST(EbayOAuthDefaultsTest, MissingRequiredScopes)
{
    using namespace EbayOAuthDefaults;
    const auto production = EbayEnvironment::production;
    const std::string allRequired = text::uppercased(scope("/commerce.identity.readonly")) + "\n" +
                                    scope("/sell.stores") + " " + scope("/sell.account") + " " +
                                    scope("/sell.inventory.mapping") + " " + scope("/sell.inventory") + " " + scope("");
    EXPECT_TRUE(missingRequiredScopes(allRequired, production).empty());
    EXPECT_TRUE(hasRequiredScopes(allRequired, EbayEnvironment::sandbox));
    EXPECT_FALSE(hasKnownMissingRequiredScopes(allRequired, production));

    const std::string withoutStores = text::replacingAll(allRequired, scope("/sell.stores"), "");
    EXPECT_EQ(missingRequiredScopes(withoutStores, production), std::vector<std::string>{scope("/sell.stores")});
    EXPECT_TRUE(hasKnownMissingRequiredScopes(withoutStores, production));

    // A trailing slash makes a different identifier.
    EXPECT_FALSE(
        hasRequiredScopes(text::replacingAll(allRequired, scope("/sell.stores"), scope("/sell.stores/")), production));

    for (const char* blank : {"", " \n "}) {
        EXPECT_FALSE(hasRequiredScopes(blank, production));
        EXPECT_EQ(missingRequiredScopes(blank, production), requiredScopeList());
        EXPECT_FALSE(hasKnownMissingRequiredScopes(blank, production));
    }
}

// ---------------------------------------------------------------------------
// Callback parser

using EbayOAuthCallbackParser::parse;

TEST(EbayOAuthCallbackParserTest, DeclinedPageWithoutQueryIsADecline)
{
    const std::string declined = EbayOAuthDefaults::callbackDeclinedURL();
    const auto payload = parse("  " + declined + "\n");
    ASSERT_TRUE(payload);
    EXPECT_EQ(*payload,
              (EbayOAuthCallbackPayload{"", "", "access_denied", "eBay authorization was declined.", declined}));
    EXPECT_TRUE(payload->isDeclined());
    EXPECT_FALSE(payload->isApproved());
}

TEST(EbayOAuthCallbackParserTest, ReadsCodeStateAndErrorsFromAnAddress)
{
    const auto approved = parse("https://example.com/ebay/callback/?CODE=v%5E1.1%23abc&STATE=xyz&expires_in=299");
    ASSERT_TRUE(approved);
    EXPECT_EQ(approved->authorizationCode, "v^1.1#abc");
    EXPECT_EQ(approved->state, "xyz");
    EXPECT_TRUE(approved->isApproved());

    const auto both = parse("https://example.com/cb?code=abc&error=invalid_scope");
    ASSERT_TRUE(both);
    EXPECT_EQ(both->errorCode, "invalid_scope");
    EXPECT_EQ(both->errorDescription, "");
    EXPECT_FALSE(both->isApproved());
    EXPECT_FALSE(both->isDeclined());

    const auto onlyState = parse("https://example.com/cb?state=s1");
    ASSERT_TRUE(onlyState);
    EXPECT_EQ(onlyState->state, "s1");
    EXPECT_FALSE(onlyState->isApproved());
    EXPECT_FALSE(onlyState->isDeclined());

    const auto error = parse("https://example.com/cb?error=access_denied&error_description=Seller+said+no");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorDescription, "Seller said no");
    EXPECT_TRUE(error->isDeclined());
}

TEST(EbayOAuthCallbackParserTest, PlusSignsBecomeSpacesAndValuesAreTrimmed)
{
    EXPECT_EQ(parse("https://example.com/cb?code=a+b%2Bc")->authorizationCode, "a b c");
    EXPECT_EQ(parse("https://example.com/cb?code=%20abc%20&state=+s+")->authorizationCode, "abc");
    EXPECT_EQ(parse("https://example.com/cb?code=%20abc%20&state=+s+")->state, "s");
}

TEST(EbayOAuthCallbackParserTest, BareQueriesAndAddressesWithCharactersAddressesDoNotAllow)
{
    const auto query = parse("?code=abc&state=s");
    ASSERT_TRUE(query);
    EXPECT_EQ(query->authorizationCode, "abc");
    EXPECT_EQ(query->rawValue, "?code=abc&state=s");

    const auto withoutMark = parse("code=v^1.1&state=s");
    ASSERT_TRUE(withoutMark);
    EXPECT_EQ(withoutMark->authorizationCode, "v^1.1");
    EXPECT_EQ(withoutMark->state, "s");

    // As a browser's address bar shows it: "^" is not allowed in an address.
    const auto shown = parse("https://example.com/ebay/callback/?code=v^1.1|abc&state=s");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->authorizationCode, "v^1.1|abc");
}

TEST(EbayOAuthCallbackParserTest, BareCodesNeedTwentyCharactersWithoutWhitespace)
{
    EXPECT_FALSE(parse(std::string(19, 'a')));
    const std::string code(20, 'a');
    const auto payload = parse("  " + code + "\n");
    ASSERT_TRUE(payload);
    EXPECT_EQ(*payload, (EbayOAuthCallbackPayload{code, "", "", "", code}));
    EXPECT_FALSE(parse("aaaaaaaaaa aaaaaaaaaaaa"));
    // Counted in user-perceived characters, not bytes.
    EXPECT_FALSE(parse("v^1.1#i^1#" + text::replacingAll(std::string(9, 'x'), "x", "\u00e9")));
    EXPECT_TRUE(parse("v^1.1#i^1#p^3#r^1#I^3#f^0#t^Ul41XzU6MA=="));
}

TEST(EbayOAuthCallbackParserTest, AnAddressWithoutCodeIsNotACode)
{
    EXPECT_FALSE(parse(EbayOAuthDefaults::callbackApprovedURL()));
    EXPECT_FALSE(parse("https://example.com/ebay/callback/?unrelated=1"));
    // Not even when no address reader takes it (a second "#", say).
    EXPECT_FALSE(parse(EbayOAuthDefaults::callbackApprovedURL() + "#top#again"));
}

TEST(EbayOAuthCallbackParserTest, BlankTextGivesNothing)
{
    EXPECT_FALSE(parse(""));
    EXPECT_FALSE(parse(" \n\t "));
}

TEST(EbayOAuthCallbackPayloadTest, JsonRequiresAllFiveKeys)
{
    const EbayOAuthCallbackPayload payload{"c", "s", "", "", "raw"};
    const Json json = payload;
    EXPECT_EQ(json.size(), 5u);
    EXPECT_EQ(json.get<EbayOAuthCallbackPayload>(), payload);
    Json broken = json;
    broken.erase("rawValue");
    EXPECT_THROW((void)broken.get<EbayOAuthCallbackPayload>(), JsonReadError);
}

// ---------------------------------------------------------------------------
// Session state

TEST(EbayOAuthSessionStateTest, EveryKeyIsOptionalOnReading)
{
    EXPECT_EQ(parseJson("{}").get<EbayOAuthSessionState>(), EbayOAuthSessionState::empty());
    const auto onlyToken = parseJson(R"({"accessToken": "tok", "state": null})").get<EbayOAuthSessionState>();
    EbayOAuthSessionState expected;
    expected.accessToken = "tok";
    EXPECT_EQ(onlyToken, expected);
    EXPECT_THROW((void)parseJson(R"({"accessToken": 5})").get<EbayOAuthSessionState>(), JsonReadError);
}

TEST(EbayOAuthSessionStateTest, WritesTheSixTextsAlwaysAndDatesWhenSet)
{
    const Json json = EbayOAuthSessionState::empty();
    EXPECT_EQ(json, parseJson(R"({"grantedScopes": "", "accessToken": "", "refreshToken": "",
                                  "authorizationCode": "", "state": "", "codeVerifier": ""})"));
    EbayOAuthSessionState withDate;
    withDate.accessTokenExpiresAt = date::fromUnixSeconds(1'800'000'000);
    const Json dated = withDate;
    EXPECT_TRUE(dated.contains("accessTokenExpiresAt"));
    EXPECT_FALSE(dated.contains("refreshTokenExpiresAt"));
    EXPECT_EQ(dated.get<EbayOAuthSessionState>(), withDate);
}

TEST(EbayOAuthSessionStateTest, NormalisedTrimsAndDeduplicatesScopes)
{
    EbayOAuthSessionState session;
    session.grantedScopes = "a  b\nA b\n";
    session.accessToken = "  AbC def\n";
    session.codeVerifier = "\tv ";
    const auto normalized = session.normalized();
    EXPECT_EQ(normalized.grantedScopes, "a b");
    EXPECT_EQ(normalized.accessToken, "AbC def");
    EXPECT_EQ(normalized.codeVerifier, "v");

    session.grantedScopes = " \n ";
    EXPECT_EQ(session.normalized().grantedScopes, "");
}

TEST(EbayOAuthSessionStateTest, IsEmptyIgnoresGrantedScopesAndBlankTexts)
{
    EbayOAuthSessionState blank;
    blank.accessToken = "  ";
    blank.refreshToken = "\n";
    blank.state = " \n";
    EXPECT_TRUE(blank.isEmpty());

    EbayOAuthSessionState scopesOnly;
    scopesOnly.grantedScopes = "a b";
    EXPECT_TRUE(scopesOnly.isEmpty());

    EbayOAuthSessionState expiryOnly;
    expiryOnly.refreshTokenExpiresAt = date::fromUnixSeconds(1);
    EXPECT_FALSE(expiryOnly.isEmpty());

    EbayOAuthSessionState verifierOnly;
    verifierOnly.codeVerifier = "v";
    EXPECT_FALSE(verifierOnly.isEmpty());
}

// ---------------------------------------------------------------------------
// Environment credentials

EbayOAuthEnvironmentCredentials filledCredentials()
{
    EbayOAuthEnvironmentCredentials credentials;
    credentials.clientID = " client\n";
    credentials.clientSecret = "secret ";
    credentials.ruName = " ru";
    credentials.scopes = "https://x/one https://x/two";
    credentials.accessToken = " access";
    credentials.refreshToken = "refresh ";
    credentials.accessTokenExpiresAt = date::fromUnixSeconds(1'800'000'000);
    credentials.refreshTokenExpiresAt = date::fromUnixSeconds(1'900'000'000);
    credentials.authorizationCode = "code";
    credentials.state = "state";
    credentials.codeVerifier = "verifier";
    return credentials;
}

TEST(EbayOAuthEnvironmentCredentialsTest, EmptyHoldsTheRecommendedScopes)
{
    const auto& empty = EbayOAuthEnvironmentCredentials::empty();
    EXPECT_EQ(empty.scopes, EbayOAuthDefaults::recommendedScopes());
    EXPECT_TRUE(empty.clientID.empty());
    EXPECT_FALSE(empty.accessTokenExpiresAt);
    EXPECT_EQ(EbayOAuthEnvironmentCredentials{}, empty);
}

TEST(EbayOAuthEnvironmentCredentialsTest, NormalisedTrimsAndDeduplicatesWithoutAddingScopes)
{
    auto credentials = filledCredentials();
    credentials.scopes = "  b   a\tB \n a ";
    const auto normalized = credentials.normalized();
    EXPECT_EQ(normalized.scopes, "b a");
    EXPECT_EQ(normalized.clientID, "client");
    EXPECT_EQ(normalized.accessToken, "access");
    EXPECT_EQ(normalized.accessTokenExpiresAt, credentials.accessTokenExpiresAt);

    credentials.scopes = "";
    EXPECT_EQ(credentials.normalized().scopes, "");

    // Equality compares the stored texts.
    auto untrimmed = EbayOAuthEnvironmentCredentials::empty();
    untrimmed.clientID = "client\n";
    auto trimmed = EbayOAuthEnvironmentCredentials::empty();
    trimmed.clientID = "client";
    EXPECT_NE(untrimmed, trimmed);
    EXPECT_EQ(untrimmed.normalized(), trimmed);
}

TEST(EbayOAuthEnvironmentCredentialsTest, DeveloperHalfDropsSessionAndOwnScopes)
{
    const auto developer = filledCredentials().developerCredentialsOnly();
    auto expected = EbayOAuthEnvironmentCredentials::empty();
    expected.clientID = "client";
    expected.clientSecret = "secret";
    expected.ruName = "ru";
    EXPECT_EQ(developer, expected);
}

TEST(EbayOAuthEnvironmentCredentialsTest, SessionHalfIsNormalised)
{
    auto credentials = filledCredentials();
    credentials.scopes = "A a b";
    const auto session = credentials.sessionState();
    EXPECT_EQ(session.grantedScopes, "A b");
    EXPECT_EQ(session.accessToken, "access");
    EXPECT_EQ(session.refreshToken, "refresh");
    EXPECT_EQ(session.refreshTokenExpiresAt, credentials.refreshTokenExpiresAt);
    EXPECT_EQ(session.codeVerifier, "verifier");
}

TEST(EbayOAuthEnvironmentCredentialsTest, MergedJoinsDeveloperHalfWithTheStoredSessionOnly)
{
    const auto credentials = filledCredentials();
    const auto developer = credentials.developerCredentialsOnly();

    EXPECT_EQ(credentials.merged(std::nullopt), developer);
    EXPECT_EQ(credentials.merged(EbayOAuthSessionState::empty()), developer);

    EbayOAuthSessionState tokensWithoutScopes;
    tokensWithoutScopes.accessToken = " stored ";
    tokensWithoutScopes.accessTokenExpiresAt = date::fromUnixSeconds(5);
    const auto merged = credentials.merged(tokensWithoutScopes);
    EXPECT_EQ(merged.scopes, "");
    EXPECT_EQ(merged.accessToken, "stored");
    EXPECT_EQ(merged.accessTokenExpiresAt, date::fromUnixSeconds(5));
    EXPECT_EQ(merged.refreshToken, "");
    EXPECT_EQ(merged.codeVerifier, "");
    EXPECT_EQ(merged.clientID, "client");

    EbayOAuthSessionState scopesOnly;
    scopesOnly.grantedScopes = "x y";
    EXPECT_EQ(credentials.merged(scopesOnly).scopes, EbayOAuthDefaults::recommendedScopes());
}

TEST(EbayOAuthEnvironmentCredentialsTest, AnyTokenOrExpiryHoldsASession)
{
    using Credentials = EbayOAuthEnvironmentCredentials;
    const struct {
        const char* name;
        void (*fill)(Credentials&);
        bool holds;
    } cases[] = {
        {"nothing", [](Credentials&) {}, false},
        {"developer half and sign-in state only",
         [](Credentials& c) {
             c.clientID = "client";
             c.clientSecret = "secret";
             c.authorizationCode = "code";
             c.state = "state";
             c.codeVerifier = "verifier";
         },
         false},
        {"access token", [](Credentials& c) { c.accessToken = "access"; }, true},
        {"blank refresh token", [](Credentials& c) { c.refreshToken = " "; }, true},
        {"access expiry alone", [](Credentials& c) { c.accessTokenExpiresAt = date::fromUnixSeconds(5); }, true},
        {"refresh expiry alone", [](Credentials& c) { c.refreshTokenExpiresAt = date::fromUnixSeconds(5); }, true},
    };
    for (const auto& item : cases) {
        Credentials credentials;
        item.fill(credentials);
        EXPECT_EQ(credentials.holdsSession(), item.holds) << item.name;
    }
}

TEST(EbayOAuthEnvironmentCredentialsTest, NineTextKeysAreRequiredAndDatesOptional)
{
    const auto credentials = filledCredentials();
    const Json json = credentials;
    EXPECT_EQ(json.size(), 11u);
    EXPECT_EQ(json.get<EbayOAuthEnvironmentCredentials>(), credentials);

    Json withoutState = json;
    withoutState.erase("state");
    EXPECT_THROW((void)withoutState.get<EbayOAuthEnvironmentCredentials>(), JsonReadError);

    Json withoutExpiry = json;
    withoutExpiry.erase("accessTokenExpiresAt");
    EXPECT_FALSE(withoutExpiry.get<EbayOAuthEnvironmentCredentials>().accessTokenExpiresAt);

    EXPECT_FALSE(Json(EbayOAuthEnvironmentCredentials::empty()).contains("refreshTokenExpiresAt"));
}

} // namespace
} // namespace quendral
