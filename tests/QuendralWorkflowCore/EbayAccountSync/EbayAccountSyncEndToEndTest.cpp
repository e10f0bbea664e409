// The account sync through the real request runner, OAuth refresh and token
// resolution against the fake eBay, with the snapshot store on a scratch folder.

#include <gtest/gtest.h>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbayAccountSnapshotCoordinator.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySellerListingsTradingBinding.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbayShippingServiceCatalogCoordinator.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySyncCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthTransportCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeRedaction.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayTokenResolutionCoordinator.h"
#include "support/FakeEbayAccount.h"
#include "support/FakeEbaySellerListings.h"
#include "support/FakeEbayService.h"
#include "support/FakeEbayTrading.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

namespace Runner = EbayRequestRuntimeCoordinator;
namespace Snapshot = EbayAccountSnapshotCoordinator;
namespace Sync = EbaySyncCoordinator;

// Dereferences the parse result without a check, so pass it only literals that are valid ISO 8601.
Date at(const char* iso) { return *date::parseIso8601(iso); }

// Used twice, for the grant the fake issues and for the stored credentials, so the refresh request
// and the refresh token agree on their scopes.
const std::string scopes = "https://api.ebay.com/oauth/api_scope https://api.ebay.com/oauth/api_scope/sell.account";

// One seller with an expired access token, a fake eBay to talk to, and records of what a sync
// logged, reported and saved. The account is built on the service, so `ebay` has to stay declared
// before `account`. The callbacks made here capture `this`, so a world must stay in place and
// outlive the syncs it starts.
struct AccountSyncWorld {
    FakeEbayService ebay;
    FakeEbayAccount account{ebay};
    test_support::ScratchFolder folder;
    // Log lines from the syncs and from the catalog fetches of the tests. They are kept as
    // received, so a token that slips past redaction shows up in expectNoSecretIn.
    std::vector<std::string> lines;
    std::vector<EbayAccountDataSyncProgress> events;
    // Grows by one entry for each refresh that authorization reports, so its size tells how often
    // the user token was renewed. Entry 0 holds the credentials that a later sync can go on with.
    std::vector<EbayOAuthEnvironmentCredentials> persisted;

    AccountSyncWorld()
    {
        // The keys, the refresh token and the scopes here must match storedCredentials(). Change
        // one side alone and the refresh no longer presents what the fake has issued.
        ebay.setDeveloperKeys({"app-id", "cert-secret-9f3", "Seller-RuName"});
        ebay.issueRefreshToken("v^1.1#refresh-token-77", scopes);
    }

    // The access token ran out at 11:00, an hour before the 12:00 clock of the syncs, while the
    // refresh token lasts another year. A sync therefore has to refresh before it can read
    // anything, and can do so without a new sign-in.
    EbayOAuthEnvironmentCredentials storedCredentials() const
    {
        EbayOAuthEnvironmentCredentials credentials;
        credentials.clientID = "app-id";
        credentials.clientSecret = "cert-secret-9f3";
        credentials.ruName = "Seller-RuName";
        credentials.scopes = scopes;
        credentials.accessToken = "v^1.1#expired-access-token";
        credentials.accessTokenExpiresAt = at("2026-05-01T11:00:00Z");
        credentials.refreshToken = "v^1.1#refresh-token-77";
        credentials.refreshTokenExpiresAt = at("2027-05-01T11:00:00Z");
        return credentials;
    }
    // Replaces just the addresses and leaves the other dependencies at their defaults, so the
    // production transport code runs but its requests end at the fake's origin.
    EbayOAuthTransportCoordinator::Dependencies oauth() const
    {
        EbayOAuthTransportCoordinator::Dependencies dependencies;
        dependencies.addresses = EbayServiceAddresses::allAt(ebay.origin());
        return dependencies;
    }
    // The two functions are matched by position: the application token fetch first, the user token
    // refresh second. Swapping them would still compile, since both take the same arguments. Each
    // lambda holds its own copy of the OAuth dependencies, so the result can be stored in other
    // callbacks after this method returns.
    EbayTokenResolutionCoordinator::Dependencies tokens() const
    {
        return {[oauth = oauth()](EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& keys) {
                    return EbayOAuthTransportCoordinator::fetchApplicationAccessToken(environment, keys, oauth);
                },
                [oauth = oauth()](EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& keys) {
                    return EbayOAuthTransportCoordinator::refreshUserAccessToken(environment, keys, oauth);
                }};
    }
    // Starts from the live dependencies, so requests really travel over HTTP to the fake, then
    // replaces what would make a run slow or variable. Retries follow their normal path but wait
    // for nothing, add no jitter and see a clock fixed at 12:00.
    EbayPerformRequest runner() const
    {
        auto runner = Runner::Dependencies::live(date::now);
        runner.sleep = [](std::chrono::duration<double>) {};
        runner.jitterMilliseconds = [] { return 0; };
        runner.now = [] { return at("2026-05-01T12:00:00Z"); };
        return Runner::makePerformRequest(runner);
    }
    // Builds a new store over the same files on each call. The environment name is a prefix, so
    // production writes "production-account.json" and sandbox "sandbox-account.json" side by side
    // in the scratch folder. EnvironmentPaths is filled by position: account, shipping, listings,
    // images, edit images.
    EbaySnapshotStore store() const
    {
        const auto paths = [this](const std::string& name) {
            return EbaySnapshotStore::EnvironmentPaths{
                folder / (name + "-account.json"), folder / (name + "-shipping.json"),
                folder / (name + "-listings.json"), folder / (name + "-images"), folder / (name + "-edit-images")};
        };
        return EbaySnapshotStore(paths("production"), paths("sandbox"));
    }

    /// The store's authorization step with the clock at `now`; a refresh is persisted into `persisted`.
    Sync::EnsureAuthorization authorizing(Date now)
    {
        EbayAuthorizationCoordinator::Dependencies authorization;
        // The same refresh function serves authorization and token resolution, so both paths renew
        // a token through the fake's OAuth endpoint.
        authorization.refreshAccessToken = tokens().refreshUserAccessToken;
        authorization.now = [now] { return now; };
        // Keeps `authorization` by value but reaches `persisted` through `this`, so the returned
        // function is valid only while the world exists.
        return [this, authorization](EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& stored) {
            return EbayAuthorizationCoordinator::ensureAuthorizationReadyForRun(
                {environment, stored,
                 [this](const EbayOAuthEnvironmentCredentials& refreshed) { persisted.push_back(refreshed); }},
                authorization);
        };
    }

    // Wires two layers. The inner one, `fetch`, reads a single snapshot from the fake. The outer
    // one, `sync`, authorizes first, then calls it once per attempt and handles cooldowns,
    // progress and logging. An error from the last attempt leaves this method as an exception.
    EbayAccountDataSnapshot syncAccountData()
    {
        Snapshot::Dependencies fetch;
        fetch.resolveUserAccessToken = [tokens = tokens()](EbayEnvironment environment,
                                                           const EbayOAuthEnvironmentCredentials& credentials) {
            return EbayTokenResolutionCoordinator::resolvedUserAccessToken(environment, credentials, tokens);
        };
        fetch.performRequest = runner();
        // Answers the opt-in directly, so these syncs need no Trading fake. Reading it over the
        // wire has a test of its own further down.
        fetch.fetchSellerProfileOptIn = [](EbayEnvironment, const std::string&, const std::string&,
                                           const EbayRequestLogger&) { return true; };
        // Seven seconds later than the authorization clock, which keeps the time of the fetch
        // distinguishable from the start of the run.
        fetch.now = [] { return at("2026-05-01T12:00:07Z"); };
        fetch.addresses = EbayServiceAddresses::allAt(ebay.origin());

        Sync::Dependencies sync;
        sync.fetchAccountDataSnapshot =
            [fetch](EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& credentials,
                    const std::string& marketplaceID, const std::optional<EbayAccountDataSnapshot>& previous,
                    const EbayRequestLogger& logger) {
                return Snapshot::fetchAccountDataSnapshot({environment, credentials, marketplaceID, previous, logger},
                                                          fetch);
            };
        // The cooldown still counts down and reports its ticks, but no real time passes.
        sync.sleep = [](std::chrono::duration<double>) {};

        Sync::AccountDataSyncRequest request;
        request.credentials = storedCredentials();
        request.marketplaceID = "EBAY_US";
        request.ensureAuthorization = authorizing(at("2026-05-01T12:00:00Z"));
        request.checkCancelled = [] {};
        request.progress = [this](const EbayAccountDataSyncProgress& event) { events.push_back(event); };
        request.logger = [this](const std::string& line) { lines.push_back(line); };
        // Runs messages through the same redaction the request runner offers, which is what lets
        // the tests demand that no token appears in `lines`.
        request.sanitizeLogMessage = [](const std::string& text) { return Runner::sanitizedDebugText(text); };
        return Sync::syncAccountData(request, sync);
    }

    /// A listings sync as the store runs it: the Trading reads bound for EBAY_US, the clock at `startedAt`.
    EbaySellerListingsSnapshot syncListings(Date startedAt, const EbayOAuthEnvironmentCredentials& credentials,
                                            std::optional<EbaySellerListingsSnapshot> previous, bool forceFullRefresh,
                                            std::vector<EbaySellerListingsSyncProgress>& progress)
    {
        Sync::Dependencies sync;
        // Fills the listing requests of `sync` with calls that go through the runner to the fake's
        // Trading endpoint. It has to come before syncSellerListings, which takes its requests
        // from these dependencies.
        Sync::bindSellerListingRequests(sync, "EBAY_US", {runner(), EbayServiceAddresses::allAt(ebay.origin())});

        Sync::SellerListingsSyncRequest request;
        request.credentials = credentials;
        request.startedAt = startedAt;
        // Without a previous snapshot there is nothing to apply a delta to. The tests pass nullopt
        // together with a forced full refresh, and a loaded snapshot when they want a delta.
        request.previousSnapshot = std::move(previous);
        request.forceFullRefresh = forceFullRefresh;
        // Authorization and the sync share one instant. Whether the token counts as expired and
        // which time window is read are thus judged by the same clock.
        request.ensureAuthorization = authorizing(startedAt);
        request.checkCancelled = [] {};
        request.progress = [&progress](const EbaySellerListingsSyncProgress& event) { progress.push_back(event); };
        request.logger = [this](const std::string& line) { lines.push_back(line); };
        return Sync::syncSellerListings(request, sync);
    }

    // Call it after the work under test: the list of issued tokens is read at this moment, so it
    // includes those handed out during the sync. To these it adds the three fixed secrets of
    // storedCredentials(). An empty list of texts passes without checking anything.
    void expectNoSecretIn(const std::vector<std::string>& texts) const
    {
        auto secrets = ebay.issuedTokens();
        secrets.insert(secrets.end(), {"v^1.1#refresh-token-77", "v^1.1#expired-access-token", "cert-secret-9f3"});
        for (const auto& text : texts) {
            for (const auto& secret : secrets) EXPECT_EQ(text.find(secret), std::string::npos) << text;
        }
    }
};

// Follows one sync from the expired token through a failed first attempt and a cooldown to a
// complete snapshot, then through a save and reload.
TEST(EbayAccountSyncEndToEndTest, AnExpiredTokenIsRefreshedAndA503CoolsDownOnceBeforeTheSecondAttemptSucceeds)
{
    AccountSyncWorld world;
    world.account.setPolicies("fulfillment", R"({"total":1,"fulfillmentPolicies":[{"fulfillmentPolicyId":"6196932000",
        "name":"Ground 1 day","marketplaceId":"EBAY_US","categoryTypes":[{"name":"ALL_EXCLUDING_MOTORS_VEHICLES",
        "default":true}],"handlingTime":{"value":1,"unit":"DAY"},"shippingOptions":[{"optionType":"DOMESTIC",
        "costType":"FLAT_RATE","shippingServices":[{"shippingCarrierCode":"USPS","shippingServiceCode":"USPSPriority",
        "freeShipping":true}]}],"globalShipping":false}]})");
    world.account.setPolicies("payment", R"({"total":1,"paymentPolicies":[{"paymentPolicyId":"6196940000",
        "name":"Immediate pay","marketplaceId":"EBAY_US","immediatePay":true}]})");
    world.account.setPolicies("return", R"({"total":1,"returnPolicies":[{"returnPolicyId":"6196950000",
        "name":"30 days","marketplaceId":"EBAY_US","returnsAccepted":true,"returnPeriod":{"value":30,"unit":"DAY"},
        "returnShippingCostPayer":"BUYER","refundMethod":"MONEY_BACK"}]})");
    world.account.setStoreCategories(R"({"storeCategories":[{"categoryId":"1","categoryName":"Lamps",
        "childrenCategories":[{"categoryId":"2","categoryName":"Desk lamps"}]}]})");
    world.account.setLocations(R"([{"merchantLocationKey":"ff-us-12345","name":"Garage",
        "location":{"address":{"postalCode":"12345","country":"US"}},"merchantLocationStatus":"ENABLED",
        "locationTypes":["WAREHOUSE"]}])");
    // The runner tries a GET three times; all three answer 503, so the sync's first attempt fails.
    for (int i = 0; i < 3; ++i) {
        // Queued answers are served ahead of the policies set above. The first attempt uses up all
        // three, so the second one finds the queue empty and gets the real payment policy.
        world.ebay.enqueue("GET", FakeEbayAccount::policyPath("payment"),
                           FakeEbayService::restErrors(503, {{2003, "Internal error. Please try again later."}}));
    }

    const auto snapshot = world.syncAccountData();

    // One refresh for two attempts: the token renewed at the start also serves the retry.
    ASSERT_EQ(world.persisted.size(), 1u);
    EXPECT_NE(world.persisted[0].accessToken, world.storedCredentials().accessToken);
    EXPECT_EQ(snapshot.identity.userID, "t8xq2b9tkmn");
    EXPECT_TRUE(snapshot.sellerProfileOptedIn);
    // The lines are built from nested fields: value 1 and unit DAY become "1 DAY", and the service
    // is named by its code. The carrier and the free shipping flag of the answer do not appear in
    // them.
    EXPECT_EQ(snapshot.policies.fulfillmentPolicies.at(0).detailLines,
              (std::vector<std::string>{"Handling time: 1 DAY", "Shipping options: DOMESTIC",
                                        "Shipping services: USPSPriority", "Global shipping: No"}));
    // The tree is flattened: "Lamps" and its child "Desk lamps" are separate entries, hence two
    // from one root.
    EXPECT_EQ(snapshot.storeCategories.size(), 2u);
    EXPECT_EQ(snapshot.inventoryLocations.at(0).postalCode, "12345");

    int attempts = 0;
    int cooldownTicks = 0;
    for (const auto& event : world.events) {
        // holds_alternative yields 0 or 1, so each event adds to the counter of its own kind and
        // other kinds of progress are ignored.
        attempts += std::holds_alternative<EbayAccountDataSyncAttemptStarted>(event);
        cooldownTicks += std::holds_alternative<EbayAccountDataSyncCooldown>(event);
    }
    EXPECT_EQ(attempts, 2);
    // The 20 second cooldown reports one event per second. The reason is logged just once, as the
    // next check shows, not with each tick.
    EXPECT_EQ(cooldownTicks, 20);
    EXPECT_EQ(
        std::count(world.lines.begin(), world.lines.end(), "Cooldown started: 20s. Reason: eBay returned HTTP 503."),
        1);
    EXPECT_EQ(world.lines.back(), "Attempt 2 of 4: SUCCESS");
    world.expectNoSecretIn(world.lines);

    const auto store = world.store();
    store.saveAccountData(snapshot, EbayEnvironment::production);
    // Compares the whole snapshot, so a field that is not written or not read back the same way
    // fails here.
    EXPECT_EQ(store.loadAccountData(EbayEnvironment::production), snapshot);
}

TEST(EbayAccountSyncEndToEndTest, AFailedSyncNamesNoSecret)
{
    AccountSyncWorld world;
    // An object stands where a list of policies belongs. The answer arrives with a good status but
    // cannot be decoded, so this failure comes from reading the body and not from HTTP.
    world.account.setPolicies("fulfillment", R"({"fulfillmentPolicies":{}})");
    // Runs at once and turns the outcome into text: the message if the sync threw, an empty string
    // if it returned. The check that `error` is not empty is therefore also the check that the
    // sync failed.
    const auto error = [&]() -> std::string {
        try {
            world.syncAccountData();
        } catch (const std::exception& failure) {
            return failure.what();
        }
        return {};
    }();
    EXPECT_FALSE(error.empty());
    world.expectNoSecretIn(world.lines);
    world.expectNoSecretIn({error});
}

// Covers the usual route to the catalog, where no user token can be had. The stored file is then
// read back and compared.
TEST(EbayAccountSyncEndToEndTest, TheMetadataCatalogIsFetchedWithAnApplicationTokenAndStored)
{
    AccountSyncWorld world;
    world.account.setShippingServices("EBAY_US", R"({"shippingServices":[
        {"description":"USPS Ground Advantage","internationalService":false,"maxShippingTime":5,"minShippingTime":2,
         "shippingCarrier":"USPS","shippingCategory":"STANDARD","shippingCostTypes":["FLAT","CALCULATED"],
         "shippingService":"USPSGroundAdvantage","packageLimits":{},"validForSellingFlow":true},
        {"description":"FedEx International Priority","internationalService":true,"shippingCarrier":"FEDEX",
         "shippingCategory":"EXPEDITED","shippingCostTypes":["CALCULATED"],"shippingService":"FedExIntlPriority",
         "packageLimits":{},"validForSellingFlow":true}]})");
    EbayShippingServiceCatalogCoordinator::Dependencies dependencies;
    dependencies.resolveApplicationAccessToken =
        [tokens = world.tokens()](EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& keys) {
            return EbayTokenResolutionCoordinator::resolvedApplicationAccessToken(environment, keys, tokens);
        };
    // A user token is out of reach here, so the catalog has to come from what the application
    // token can fetch.
    dependencies.resolveUserAccessToken = [](EbayEnvironment, const EbayOAuthEnvironmentCredentials&) -> std::string {
        throw OpenAIItemIdentifierError::missingEbayUserOAuthCredentials();
    };
    dependencies.performRequest = world.runner();
    dependencies.siteID = [](std::string_view) { return std::string("0"); };
    dependencies.now = [] { return at("2026-05-01T12:00:00Z"); };
    dependencies.addresses = EbayServiceAddresses::allAt(world.ebay.origin());
    const auto catalog = EbayShippingServiceCatalogCoordinator::fetchCatalog(
        {"EBAY_US", EbayEnvironment::production, world.storedCredentials(),
         [&world](const std::string& line) { world.lines.push_back(line); }},
        dependencies);
    ASSERT_EQ(catalog.services.size(), 2u);
    // Of the two services only USPS Ground Advantage qualifies. It is domestic and offers FLAT,
    // whereas the FedEx one is international and CALCULATED only.
    EXPECT_EQ(catalog.domesticFlatRateSellableServices().size(), 1u);
    // The answer names USPS first and gives the carrier as "FEDEX", so carriers neither keep the
    // answer's order nor show its raw code.
    EXPECT_EQ(catalog.carriers.at(0).description, "FedEx");
    world.expectNoSecretIn(world.lines);

    const auto store = world.store();
    // Fetched for production but saved as sandbox: the store goes by the environment it is given,
    // so load must name the same one.
    store.saveShippingServiceCatalog(catalog, EbayEnvironment::sandbox);
    EXPECT_EQ(store.loadShippingServiceCatalog(EbayEnvironment::sandbox), catalog);
}

// The metadata request fails and the same kind of catalog is built from Trading XML instead, so a
// caller gets services either way.
TEST(EbayAccountSyncEndToEndTest, WhenMetadataFailsGeteBayDetailsSuppliesTheCatalog)
{
    AccountSyncWorld world;
    FakeEbayTrading trading{world.ebay};
    // No shipping services are set on the account in this test, so this 500 is the one metadata
    // answer it prepares.
    world.ebay.enqueue("GET", FakeEbayAccount::shippingServicesPath("EBAY_US"),
                       FakeEbayService::restErrors(500, {{2003, "Internal error."}}));
    trading.setAnswer("GeteBayDetails",
                      FakeEbayTrading::answer("GeteBayDetails", "Success", R"(  <ShippingServiceDetails>
    <Description>USPS Ground Advantage</Description>
    <InternationalService>false</InternationalService>
    <ShippingService>USPSGroundAdvantage</ShippingService>
    <ServiceType>Flat</ServiceType>
    <ShippingCarrier>USPS</ShippingCarrier>
    <ValidForSellingFlow>true</ValidForSellingFlow>
    <ShippingCategory>STANDARD</ShippingCategory>
  </ShippingServiceDetails>)"));
    EbayShippingServiceCatalogCoordinator::Dependencies dependencies;
    dependencies.resolveApplicationAccessToken =
        [tokens = world.tokens()](EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& keys) {
            return EbayTokenResolutionCoordinator::resolvedApplicationAccessToken(environment, keys, tokens);
        };
    // Unlike the metadata request, the Trading call acts for a user, so this test resolves a real
    // user token where the previous one throws.
    dependencies.resolveUserAccessToken = [tokens = world.tokens()](EbayEnvironment environment,
                                                                    const EbayOAuthEnvironmentCredentials& keys) {
        return EbayTokenResolutionCoordinator::resolvedUserAccessToken(environment, keys, tokens);
    };
    dependencies.performRequest = world.runner();
    dependencies.now = [] { return at("2026-05-01T12:00:00Z"); };
    dependencies.addresses = EbayServiceAddresses::allAt(world.ebay.origin());
    auto credentials = world.storedCredentials();
    credentials.accessToken.clear(); // resolved with the refresh token
    const auto catalog = EbayShippingServiceCatalogCoordinator::fetchCatalog(
        {"EBAY_US", EbayEnvironment::production, credentials,
         [&world](const std::string& line) { world.lines.push_back(line); }},
        dependencies);
    ASSERT_EQ(catalog.services.size(), 1u);
    EXPECT_EQ(catalog.services.at(0).serviceCode, "USPSGroundAdvantage");
    // The single service could also be checked without this, but the count proves that it came
    // from the fallback and that the fallback was called once.
    EXPECT_EQ(trading.requests("GeteBayDetails").size(), 1u);
    world.expectNoSecretIn(world.lines);
}

// Calls the opt-in read by itself, without a sync or token resolution around it. The token in the
// request is the one given, so it can be any text as long as it arrives unchanged.
TEST(EbayAccountSyncEndToEndTest, TheOptInIsReadThroughGetUserPreferences)
{
    AccountSyncWorld world;
    FakeEbayTrading trading{world.ebay};
    trading.setAnswer("GetUserPreferences",
                      FakeEbayTrading::answer("GetUserPreferences", "Success",
                                              "  <SellerProfilePreferences>\n    <SellerProfileOptedIn>true"
                                              "</SellerProfileOptedIn>\n  </SellerProfilePreferences>"));
    Snapshot::Dependencies dependencies;
    dependencies.performRequest = world.runner();
    dependencies.addresses = EbayServiceAddresses::allAt(world.ebay.origin());
    EXPECT_TRUE(Snapshot::fetchSellerProfileOptIn(
        {.environment = EbayEnvironment::production, .accessToken = "v^1.1#user", .marketplaceID = "EBAY_US"},
        dependencies));
    // An assertion that stops the test, because the next line takes the first request with at(0).
    ASSERT_EQ(trading.requests("GetUserPreferences").size(), 1u);
    EXPECT_EQ(FakeEbayTrading::requestToken(trading.requests("GetUserPreferences").at(0)), "v^1.1#user");
}

// The location key is derived from the postal code: "12345-6789" loses its hyphen and becomes
// "ff-us-123456789". The same postal code thus leads to the same key, which is how a second call
// can recognise the location.
TEST(EbayAccountSyncEndToEndTest, AUSLocationIsCreatedOnceAndThenReused)
{
    AccountSyncWorld world;
    world.account.acceptLocationCreate("ff-us-123456789");
    auto credentials = world.storedCredentials();
    credentials.accessToken.clear(); // resolved with the refresh token, for this call only
    Snapshot::Dependencies dependencies;
    dependencies.resolveUserAccessToken = [tokens = world.tokens()](EbayEnvironment environment,
                                                                    const EbayOAuthEnvironmentCredentials& keys) {
        return EbayTokenResolutionCoordinator::resolvedUserAccessToken(environment, keys, tokens);
    };
    dependencies.performRequest = world.runner();
    // Sends the request straight through an HTTP client, without the runner's retries.
    dependencies.sendRequest = [client = defaultHttpClient()](const HttpRequest& request) {
        return client->send(request);
    };
    dependencies.addresses = EbayServiceAddresses::allAt(world.ebay.origin());
    // The name carries extra spaces at both ends and inside, and the key is expected to show no
    // trace of it.
    const Snapshot::CreateUSInventoryLocationRequest request{EbayEnvironment::production, credentials, "12345-6789",
                                                             " Back   room "};
    EXPECT_EQ(Snapshot::createUSInventoryLocation(request, dependencies), "ff-us-123456789");
    EXPECT_EQ(world.ebay.requests(FakeEbayAccount::locationsPath() + "/ff-us-123456789").size(), 1u);

    // The second time the list already holds it: no POST.
    EXPECT_EQ(Snapshot::createUSInventoryLocation(request, dependencies), "ff-us-123456789");
    // The fake counts requests from the start of the test, so a total that is still 1 means the
    // second call sent nothing to this path.
    EXPECT_EQ(world.ebay.requests(FakeEbayAccount::locationsPath() + "/ff-us-123456789").size(), 1u);
}

// The full refresh sets up the state that the delta builds on: its snapshot goes through the
// store, and its refreshed credentials are used again. The steps cannot be reordered or split
// without rebuilding that state.
TEST(EbayAccountSyncEndToEndTest, AFullRefreshReadsThreePagesThenADeltaChangesOnePriceAndEndsOneListing)
{
    AccountSyncWorld world;
    FakeEbayTrading trading{world.ebay};
    FakeEbaySellerListings seller{trading};
    const Date listedAt = at("2026-04-20T09:00:00Z");
    // Gives IDs 110001 to 110450. Each listing ends one minute after the one before it, so no two
    // share an end time.
    for (int i = 1; i <= 450; ++i) {
        seller.add({.itemID = std::to_string(110000 + i),
                    .title = "Listing " + std::to_string(i),
                    .sku = "QM-" + std::to_string(i),
                    .price = "10.00",
                    .quantity = 3,
                    .quantitySold = 1,
                    .startTime = listedAt,
                    .endTime = listedAt + std::chrono::hours(24 * 30) + std::chrono::minutes(i),
                    .modifiedAt = listedAt});
    }

    // The seller's manual sync: a full refresh with an expired token, 200 listings a page.
    std::vector<EbaySellerListingsSyncProgress> fullProgress;
    const Date fullAt = at("2026-05-01T12:00:00Z");
    const auto full = world.syncListings(fullAt, world.storedCredentials(), std::nullopt, true, fullProgress);

    ASSERT_EQ(world.persisted.size(), 1u);
    const auto pages = trading.requests("GetMyeBaySelling");
    // 450 listings at 200 a page fill two pages and leave 50 for a third.
    ASSERT_EQ(pages.size(), 3u);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(FakeEbayTrading::requestElementTexts(pages[i], "Pagination/PageNumber"),
                  std::vector<std::string>{std::to_string(i + 1)});
        EXPECT_EQ(FakeEbayTrading::requestElementTexts(pages[i], "Pagination/EntriesPerPage"),
                  std::vector<std::string>{"200"});
        EXPECT_EQ(FakeEbayTrading::requestToken(pages[i]), world.persisted[0].accessToken);
    }
    // Each event is sent before its page is read. The total is not known until the first answer,
    // so page 1 reports a total of 1 and the next two report 3.
    EXPECT_EQ(fullProgress, (std::vector<EbaySellerListingsSyncProgress>{EbaySellerListingsFullRefreshPage{1, 1},
                                                                         EbaySellerListingsFullRefreshPage{2, 3},
                                                                         EbaySellerListingsFullRefreshPage{3, 3}}));
    ASSERT_EQ(full.activeListings.size(), 450u);
    EXPECT_EQ(full.activeListings.front().listingID, "110001");
    EXPECT_EQ(full.activeListings.back().listingID, "110450");
    // Derived, not sent as such: quantity 3 less 1 sold leaves 2.
    EXPECT_EQ(full.activeListings.front().quantityAvailable, 2);
    EXPECT_EQ(full.activeListings.front().currency, "USD");
    EXPECT_EQ(full.activeListings.front().lastSeenAt, fullAt);
    EXPECT_EQ(full.activeListingsStatusMessage, "Active listings fully reconciled across 3 pages.");
    // The cursor is the start of the run, not its end, so a change made while the pages were being
    // read falls into the next delta.
    EXPECT_EQ(full.activeListingsCursor, fullAt);
    EXPECT_EQ(world.lines.back(), "Active listings full refresh collected 450 records.");

    const auto store = world.store();
    store.saveSellerListings(full, EbayEnvironment::production);
    // The delta below starts from the reloaded snapshot, so it also depends on the cursor and the
    // listings surviving the file.
    const auto stored = store.loadSellerListings(EbayEnvironment::production);
    ASSERT_EQ(stored, full);

    // Within the hour one price changes and one listing ends; a later change waits for the next window.
    seller.revisePrice("110007", "12.75", at("2026-05-01T12:30:00Z"));
    seller.end("110008", at("2026-05-01T12:40:00Z"));
    // The run starts at 13:00 but its window closes at 12:58, so this change at 12:59:30 lies
    // outside it.
    seller.revisePrice("110009", "99.00", at("2026-05-01T12:59:30Z"));

    std::vector<EbaySellerListingsSyncProgress> deltaProgress;
    const Date deltaAt = at("2026-05-01T13:00:00Z");
    // Uses the credentials saved by the first refresh. With storedCredentials() the token would be
    // expired again and `persisted` would grow.
    const auto delta = world.syncListings(deltaAt, world.persisted[0], stored, false, deltaProgress);

    EXPECT_EQ(world.persisted.size(), 1u); // the refreshed token is still good
    EXPECT_EQ(trading.requests("GetMyeBaySelling").size(), 3u);
    const auto events = trading.requests("GetSellerEvents");
    ASSERT_EQ(events.size(), 1u);
    // The window opens two minutes before the 12:00 cursor and closes two minutes before the 13:00
    // start. The overlap at the front catches changes that eBay shows late.
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(events[0], "ModTimeFrom"),
              std::vector<std::string>{"2026-05-01T11:58:00.000Z"});
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(events[0], "ModTimeTo"),
              std::vector<std::string>{"2026-05-01T12:58:00.000Z"});
    EXPECT_EQ(deltaProgress, (std::vector<EbaySellerListingsSyncProgress>{EbaySellerListingsDeltaWindow{
                                 at("2026-05-01T11:58:00Z"), at("2026-05-01T12:58:00Z")}}));

    ASSERT_EQ(delta.activeListings.size(), 449u);
    // Points into `delta.activeListings`, so the result is valid as long as that list is
    // unchanged. Null means the listing is no longer there, which is the expected outcome for the
    // ended one.
    const auto row = [&delta](const std::string& id) -> const EbaySellerActiveListing* {
        for (const auto& listing : delta.activeListings) {
            if (listing.listingID == id) return &listing;
        }
        return nullptr;
    };
    ASSERT_NE(row("110007"), nullptr);
    EXPECT_EQ(row("110007")->currentPrice, "12.75");
    EXPECT_EQ(row("110007")->lastSeenAt, deltaAt);
    EXPECT_EQ(row("110008"), nullptr);
    EXPECT_EQ(row("110009")->currentPrice, "10.00");
    // The revised price and the ended listing count once each, and nothing was added.
    EXPECT_EQ(delta.lastDiffSummary, (EbaySellerListingsDiffSummary{0, 1, 1}));
    EXPECT_EQ(delta.activeListingsStatusMessage, "Applied 2 active listing delta records.");
    // The cursor moves to the end of the window and not to the start of the run. The change at
    // 12:59:30 is later than that, so the next delta can still pick it up.
    EXPECT_EQ(delta.activeListingsCursor, at("2026-05-01T12:58:00Z"));
    // A delta leaves the time of the last full refresh alone, while syncedAt moves on.
    EXPECT_EQ(delta.lastActiveFullRefreshAt, fullAt);
    EXPECT_EQ(delta.syncedAt, deltaAt);

    store.saveSellerListings(delta, EbayEnvironment::production);
    EXPECT_EQ(store.loadSellerListings(EbayEnvironment::production), delta);
    world.expectNoSecretIn(world.lines);
}

TEST(EbayAccountSyncEndToEndTest, AListingsSyncThatEbayRefusesNamesNoSecret)
{
    AccountSyncWorld world;
    FakeEbayTrading trading{world.ebay};
    FakeEbaySellerListings seller{trading};
    // The fake now expects another seller's token. The refresh itself still succeeds, so the
    // refusal comes from the Trading call and a freshly issued token is at stake in the error
    // text.
    trading.acceptUserAccessToken("v^1.1#some-other-sellers-token");
    std::vector<EbaySellerListingsSyncProgress> progress;
    const auto error = [&]() -> std::string {
        try {
            world.syncListings(at("2026-05-01T12:00:00Z"), world.storedCredentials(), std::nullopt, true, progress);
        } catch (const OpenAIItemIdentifierError& failure) {
            // -1 stands in place of an HTTP status. The message names the refused call instead,
            // which is what a reader of the log has to go by.
            EXPECT_EQ(failure.statusCode(), -1);
            EXPECT_TRUE(text::startsWith(failure.message(), "GetMyeBaySelling failed: ")) << failure.message();
            return failure.what();
        }
        return {};
    }();
    EXPECT_FALSE(error.empty());
    // One request in total: a refused token is not tried again.
    ASSERT_EQ(trading.requests("GetMyeBaySelling").size(), 1u);
    world.expectNoSecretIn(world.lines);
    world.expectNoSecretIn({error});
}

} // namespace
} // namespace quendral
