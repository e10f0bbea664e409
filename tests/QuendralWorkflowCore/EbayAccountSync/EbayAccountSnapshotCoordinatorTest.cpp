/*
 * Runs the account refresh from start to end and checks the snapshot it returns, the requests it
 * sends and the lines it logs. The harness begins with a working answer for each step, and a test
 * then overrides single ones: the token, the opt-in, a queue in the script or the hook before each
 * request. The steps run in a fixed order: token, opt-in, identity, policies, store categories,
 * locations. The tests separate failures that end the refresh from those covered by data of a
 * previous snapshot.
 */
#include "QuendralWorkflowCore/EbayAccountSync/EbayAccountSnapshotCoordinator.h"

#include <gtest/gtest.h>

#include "AccountSyncTestSupport.h"
#include "QuendralFoundation/Http.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingAckParser.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

using namespace account_sync_test;
namespace Snapshot = EbayAccountSnapshotCoordinator;

// Logged before the token is resolved, so it is the only line left when the token or opt-in step
// ends the fetch.
const std::string startLine = "eBay account refresh started for Live marketplace EBAY_US.";
const std::string optInWarning =
    "WARNING: Seller profile opt-in refresh failed transiently. Using last-synced seller-profile capability.";

// The lambdas built in fetch() read these members through `this` at the time of the call, so a
// test can replace the token, the opt-in or the hook at any point before it fetches.
struct FetchHarness {
    std::shared_ptr<ScriptedRequests> script = std::make_shared<ScriptedRequests>();
    std::vector<std::string> lines;
    std::function<bool()> optIn = [] { return true; };
    /// Runs before each scripted request; may throw what the runner would pass on.
    std::function<void(const std::string& path)> beforeRequest = [](const std::string&) {};
    std::function<std::string()> token = [] { return std::string("user-token"); };

    FetchHarness()
    {
        // One answer is queued per path, enough for a single fetch. A second fetch on the same
        // harness would find the identity queue empty and fail with the scripted 404.
        script->answer(identityPath, R"({"userId":" seller-1 ","accountType":"INDIVIDUAL"})");
        // The three policy lists have different lengths, 2, 1 and 3, so a mix-up between them
        // would show in the "F2/P1/R3" of the log line.
        script->answer(fulfillmentPath, R"({"fulfillmentPolicies":[{"fulfillmentPolicyId":"F1"},{}]})");
        script->answer(paymentPath, R"({"paymentPolicies":[{"paymentPolicyId":"P1"}]})");
        script->answer(returnPath, R"({"returnPolicies":[{},{},{}]})");
        script->answer(storeCategoriesPath, R"({"storeCategories":["Lamps","Clocks"]})");
        script->answer(locationsPath,
                       R"({"locations":[{"merchantLocationKey":"WH","merchantLocationStatus":"ENABLED"}]})");
    }
    // The default marketplace has outer spaces while the opt-in lambda expects exactly "EBAY_US",
    // so each fetch that reaches that step also checks the trimming.
    EbayAccountDataSnapshot fetch(std::optional<EbayAccountDataSnapshot> previous = std::nullopt,
                                  std::string marketplace = " EBAY_US ")
    {
        auto dependencies = scriptedDependencies(script);
        dependencies.resolveUserAccessToken = [this](EbayEnvironment, const EbayOAuthEnvironmentCredentials&) {
            return token();
        };
        // The init capture copies the scripted function before the member is overwritten. Calling
        // it through `dependencies` instead would make the wrapper call itself.
        dependencies.performRequest = [this, scripted = dependencies.performRequest](const HttpRequest& request,
                                                                                     const std::string& prefix,
                                                                                     const EbayRequestLogger& logger) {
            // Runs before the script sees the request, so a throw here leaves nothing in `sent`
            // and the queued answer unused.
            beforeRequest(Url::parse(request.url)->percentEncodedPath());
            return scripted(request, prefix, logger);
        };
        dependencies.fetchSellerProfileOptIn = [this](EbayEnvironment, const std::string& token,
                                                      const std::string& marketplaceID, const EbayRequestLogger&) {
            EXPECT_EQ(token, "user-token");
            EXPECT_EQ(marketplaceID, "EBAY_US");
            return optIn();
        };
        return Snapshot::fetchAccountDataSnapshot({EbayEnvironment::production,
                                                   {},
                                                   std::move(marketplace),
                                                   std::move(previous),
                                                   [this](const std::string& line) { lines.push_back(line); }},
                                                  dependencies);
    }
};

// Holds three store categories where the harness answers two, so the count tells which source was
// used. Both have one location, so there the status message has to tell them apart.
EbayAccountDataSnapshot previousSnapshot(bool optedIn)
{
    EbayAccountDataSnapshot previous;
    previous.sellerProfileOptedIn = optedIn;
    previous.storeCategories = {
        {"S1", "Old", 1, 1, std::nullopt}, {"S2", "Old 2", 1, 2, std::nullopt}, {"S3", "Old 3", 1, 3, std::nullopt}};
    previous.inventoryLocations = {{"OLD", "Old", "", "", "", "", "", "US", {}, "ENABLED"}};
    return previous;
}

TEST(EbayAccountSnapshotCoordinatorTest, AWholeFetchFillsEveryFieldInOrder)
{
    FetchHarness h;
    const auto snapshot = h.fetch();
    EXPECT_EQ(snapshot.syncedAt, *date::parseIso8601("2026-05-01T12:00:00Z"));
    EXPECT_EQ(snapshot.identity, (EbaySellerIdentitySnapshot{"seller-1", "", "INDIVIDUAL", ""}));
    EXPECT_TRUE(snapshot.sellerProfileOptedIn);
    EXPECT_EQ(snapshot.policies.marketplaceID, "EBAY_US");
    // The second policy was answered as an empty object, and its id is made from its place in the
    // list, counted from one.
    EXPECT_EQ(snapshot.policies.fulfillmentPolicies.at(1).policyID, "fulfillment-policy-2");
    EXPECT_EQ(snapshot.storeCategories.size(), 2u);
    EXPECT_EQ(snapshot.inventoryLocations.size(), 1u);
    // The opt-in goes through its own dependency and not through performRequest, so it has no path
    // here.
    EXPECT_EQ(h.script->sentPaths(), (std::vector<std::string>{identityPath, fulfillmentPath, paymentPath, returnPath,
                                                               storeCategoriesPath, locationsPath}));
    EXPECT_EQ(h.lines, (std::vector<std::string>{
                           startLine, "eBay account refresh completed. Seller profiles opted in: yes. Policies: "
                                      "F2/P1/R3; Store categories: 2; Inventory locations: 1."}));
}

TEST(EbayAccountSnapshotCoordinatorTest, ABlankMarketplaceFailsBeforeAnything)
{
    FetchHarness h;
    const auto error = test::thrownBy<OpenAIItemIdentifierError>([&] { h.fetch(std::nullopt, "  "); });
    EXPECT_EQ(error.statusCode(), -1);
    EXPECT_EQ(error.message(), "eBay marketplace ID is missing.");
    // With no start line either, the marketplace check must come before the first log call.
    EXPECT_TRUE(h.lines.empty());
    EXPECT_TRUE(h.script->sent.empty());
}

TEST(EbayAccountSnapshotCoordinatorTest, OptInAndIdentityFailures)
{
    struct Case {
        const char* name;
        int optInStatus;    ///< 0: the opt-in answers true
        int identityStatus; ///< 0: the identity answers
        std::optional<bool> previousOptIn;
        // Empty when the fetch has to return a snapshot. `optedIn` is compared only in that case,
        // so its value in the throwing rows has no effect.
        std::optional<int> thrown;
        bool warned;
        bool optedIn;
    };
    // A previous snapshot helps only with some failures: 503 and -1 take over its opt-in, true or
    // false, and log the warning, while 400 is thrown in spite of it. Without a previous snapshot
    // there is nothing to take over, so 503 is thrown as well. An identity failure has no
    // fallback.
    const std::vector<Case> cases = {
        {"503 with previous opted in", 503, 0, true, std::nullopt, true, true},
        {"503 with previous not opted in", 503, 0, false, std::nullopt, true, false},
        {"503 without previous", 503, 0, std::nullopt, 503, false, false},
        {"400 with previous", 400, 0, true, 400, false, false},
        {"acknowledged failure (-1) with previous", -1, 0, true, std::nullopt, true, true},
        {"identity 401", 0, 401, true, 401, false, false},
    };
    for (const auto& c : cases) {
        FetchHarness h;
        if (c.optInStatus != 0) {
            h.optIn = [status = c.optInStatus]() -> bool {
                throw OpenAIItemIdentifierError::requestFailed(status, "GetUserPreferences failed");
            };
        }
        if (c.identityStatus != 0) {
            // The constructor has already queued a good identity answer. Left in place, it would
            // be taken first and the failure would not be reached.
            h.script->byPath[identityPath].clear();
            h.script->fail(identityPath, c.identityStatus, "Invalid access token");
        }
        std::optional<EbayAccountDataSnapshot> previous;
        if (c.previousOptIn) previous = previousSnapshot(*c.previousOptIn);
        if (c.thrown) {
            EXPECT_EQ(test::thrownBy<OpenAIItemIdentifierError>([&] { h.fetch(previous); }).statusCode(), *c.thrown)
                << c.name;
            if (c.identityStatus != 0) {
                // Identity is the first request sent, so its failure leaves no others behind it.
                EXPECT_EQ(h.script->sentPaths(), std::vector<std::string>{identityPath}) << c.name;
            }
        } else {
            const auto snapshot = h.fetch(previous);
            EXPECT_EQ(snapshot.sellerProfileOptedIn, c.optedIn) << c.name;
            if (!c.optedIn) {
                // Without the opt-in the three policy requests are left out, so store categories
                // come right after identity, at index 1.
                EXPECT_EQ(h.script->sentPaths().at(1), storeCategoriesPath) << c.name;
            }
        }
        EXPECT_EQ(std::find(h.lines.begin(), h.lines.end(), optInWarning) != h.lines.end(), c.warned) << c.name;
        // back() needs at least one line; the start line provides it, since it is logged before
        // any of these failures. The completion line is last exactly when nothing was thrown.
        EXPECT_EQ(h.lines.back().starts_with("eBay account refresh completed."), !c.thrown) << c.name;
    }
}

TEST(EbayAccountSnapshotCoordinatorTest, FailuresOutsideTheRequestErrorsEndTheFetchExceptInStoreCategories)
{
    {
        FetchHarness h;
        // This is the same error class that the opt-in step can recover from, but raised while
        // resolving the token it ends the fetch even with a previous snapshot.
        h.token = []() -> std::string { throw OpenAIItemIdentifierError::missingEbayUserOAuthCredentials(); };
        EXPECT_EQ(test::thrownBy<OpenAIItemIdentifierError>([&] { h.fetch(previousSnapshot(true)); }).kind(),
                  OpenAIItemIdentifierError::Kind::missingEbayUserOAuthCredentials);
        EXPECT_TRUE(h.script->sent.empty());
        EXPECT_EQ(h.lines, std::vector<std::string>{startLine});
    }
    {
        // An unreadable GetUserPreferences answer is no passing failure, even with a previous snapshot.
        FetchHarness h;
        h.optIn = []() -> bool { throw EbayTradingAckParserError::failedToParse("not XML"); };
        test::thrownBy<EbayTradingAckParserError>([&] { h.fetch(previousSnapshot(true)); });
        EXPECT_TRUE(h.script->sent.empty());
        EXPECT_EQ(h.lines, std::vector<std::string>{startLine});
    }
    {
        // A network failure the runner passes on unchanged ends the fetch at the identity step ...
        FetchHarness h;
        h.beforeRequest = [](const std::string& path) {
            if (path == identityPath) throw HttpError(HttpErrorKind::other, "TLS handshake failed.");
        };
        EXPECT_EQ(test::thrownBy<HttpError>([&] { h.fetch(previousSnapshot(true)); }).kind(), HttpErrorKind::other);
    }
    {
        // ... but only marks the store categories, which fall back on the previous ones.
        FetchHarness h;
        h.beforeRequest = [](const std::string& path) {
            if (path == storeCategoriesPath) throw HttpError(HttpErrorKind::other, "TLS handshake failed.");
        };
        const auto snapshot = h.fetch(previousSnapshot(true));
        EXPECT_EQ(snapshot.storeCategories.size(), 3u);
        // A network failure is joined with a full stop after "categories", while the request
        // errors in the cases below are joined with a colon.
        EXPECT_EQ(snapshot.storeCategoriesStatusMessage,
                  "Unable to load store categories. TLS handshake failed. Using last synced store categories.");
        // The single location shows that the refresh went on to the next step after the failure.
        EXPECT_EQ(snapshot.inventoryLocations.size(), 1u);
    }
    {
        // A previous snapshot without store categories has nothing to give.
        FetchHarness h;
        h.script->byPath[storeCategoriesPath].clear();
        h.script->fail(storeCategoriesPath, 500, "");
        auto previous = previousSnapshot(true);
        // An empty previous list is not treated as a fallback, so the message lacks the "Using
        // last synced" ending.
        previous.storeCategories.clear();
        const auto snapshot = h.fetch(previous);
        EXPECT_TRUE(snapshot.storeCategories.empty());
        EXPECT_EQ(snapshot.storeCategoriesStatusMessage,
                  "Unable to load store categories: eBay is having trouble right now. Try again in a few minutes.");
    }
}

TEST(EbayAccountSnapshotCoordinatorTest, NotOptedInSkipsThePolicies)
{
    FetchHarness h;
    // The policy answers stay queued in the harness, so the zeros in the log line come from the
    // skipped step and not from empty answers.
    h.optIn = [] { return false; };
    const auto snapshot = h.fetch();
    EXPECT_FALSE(snapshot.sellerProfileOptedIn);
    EXPECT_TRUE(snapshot.policies.fulfillmentPolicies.empty());
    EXPECT_EQ(h.lines.back(), "eBay account refresh completed. Seller profiles opted in: no. Policies: F0/P0/R0; "
                              "Store categories: 2; Inventory locations: 1.");
}

TEST(EbayAccountSnapshotCoordinatorTest, StoreCategoriesAndLocationsFallBackOnlyOnFailure)
{
    struct Case {
        const char* name;
        // Applied after the constructor has filled the queues, so a case clears a path before
        // queueing its own outcome; otherwise the good answer would be served first.
        std::function<void(ScriptedRequests&)> script;
        bool withPrevious;
        std::size_t categories;
        std::string categoriesStatus;
        std::size_t locations;
        std::string locationsStatus;
    };
    const auto failStores = [](ScriptedRequests& s) {
        s.byPath[storeCategoriesPath].clear();
        s.fail(storeCategoriesPath, 500, "");
    };
    const auto failLocations = [](ScriptedRequests& s) {
        s.byPath[locationsPath].clear();
        // Up to three attempts get the same 500. With a shorter queue, a repeated request would
        // meet the script's 404 and could change the status text.
        for (int i = 0; i < 3; ++i) s.fail(locationsPath, 500, "");
    };
    // An answer of "{}" is a success with no categories: the count is 0 and the status empty,
    // although the previous snapshot has three. Old data comes back only after a failure, and the
    // status then says so. A failure in one list leaves the other as answered, so failed locations
    // still go with two fresh categories.
    const std::vector<Case> cases = {
        {"categories fail, previous has 3", failStores, true, 3,
         "Unable to load store categories: eBay is having trouble right now. Try again in a few minutes. Using last synced store categories.",
         1, ""},
        {"categories fail, no previous", failStores, false, 0,
         "Unable to load store categories: eBay is having trouble right now. Try again in a few minutes.", 1, ""},
        {"categories answer none",
         [](ScriptedRequests& s) {
             s.byPath[storeCategoriesPath].clear();
             s.answer(storeCategoriesPath, "{}");
         },
         true, 0, "", 1, ""},
        {"locations fail, previous has one", failLocations, true, 2, "", 1,
         "Unable to load inventory locations: eBay is having trouble right now. Try again in a few minutes. Using last synced inventory locations."},
    };
    for (const auto& c : cases) {
        FetchHarness h;
        c.script(*h.script);
        // The explicit std::optional gives the conditional a common type, as a plain snapshot and
        // std::nullopt have none.
        const auto snapshot = h.fetch(c.withPrevious ? std::optional(previousSnapshot(true)) : std::nullopt);
        EXPECT_EQ(snapshot.storeCategories.size(), c.categories) << c.name;
        EXPECT_EQ(snapshot.storeCategoriesStatusMessage, c.categoriesStatus) << c.name;
        EXPECT_EQ(snapshot.inventoryLocations.size(), c.locations) << c.name;
        EXPECT_EQ(snapshot.inventoryLocationsStatusMessage, c.locationsStatus) << c.name;
    }
}

} // namespace
} // namespace quendral
