/*
 * Checks the steps that run before drafts are built: settle the seller marketplace, make the eBay
 * authorization ready, test the pricing keys, refresh and load category data, and preload the
 * fields of a fixed category. PreparationFixture supplies the outside calls as lambdas and records
 * what is logged, so a test changes a field, calls prepare and reads the response or the recorded
 * lines. An unsupported marketplace, missing pricing keys or rejected keys end the run with a
 * Failure, while trouble with category data is only reported.
 */
#include "QuendralWorkflowCore/RunLifecycle/DraftBuilderRunPreparationCoordinator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "QuendralFoundation/Text.h"

namespace quendral {
namespace {

using namespace DraftBuilderRunPreparationCoordinator;
using Lines = std::vector<std::string>;

// The refresh token is filled in here, so the key test in the fixture can prove that it was
// removed before the call.
EbayOAuthEnvironmentCredentials credentialsWith(std::string clientID, std::string secret, std::string accessToken)
{
    EbayOAuthEnvironmentCredentials credentials;
    credentials.clientID = std::move(clientID);
    credentials.clientSecret = std::move(secret);
    credentials.accessToken = std::move(accessToken);
    credentials.refreshToken = "refresh";
    return credentials;
}

// Both dependencies() and callbacks() hand out lambdas that hold this, so the fixture must outlive
// them and stay where it is. In return, a field changed after dependencies() was called still
// takes effect, because the lambdas read it when they run.
struct PreparationFixture {
    Lines log;
    Lines warnings;
    Lines endpoints;
    Lines testedEnvironments;
    // Blanks and lower case are part of the input; the run must turn it into EBAY_GB.
    std::optional<std::string> sellerMarketplace = std::string(" ebay_gb ");
    // An empty access token here means the run still has to fetch one, even though the active
    // profile below already has a token.
    EbayOAuthEnvironmentCredentials ready = credentialsWith("app", "secret", "");
    PricingEbayConfiguration pricing{EbayEnvironment::production, credentialsWith("app", "secret", ""), false};
    std::function<void(EbayEnvironment)> keyTest = [](EbayEnvironment) {};
    bool refreshDue = false;
    std::function<std::string()> sync = [] {
        return std::string("SKIPPED for United States (already updated today).");
    };
    std::vector<EbayCategoryOption> categories{{"261068", "Toys \\ Building Toys \\ LEGO Sets"}};
    // Equal to the tree ID of the stored field catalog, which keeps the stale cache message away
    // unless a test changes it.
    std::string treeID = "0";
    std::optional<EbayCategoryOption> fixedOption{};
    DraftCategoryFieldResolution presetResolution{};
    int resolutionCalls = 0;

    Dependencies dependencies()
    {
        Dependencies deps;
        deps.activeEbayProfileCredentials = [] {
            return ActiveEbayConfiguration{EbayEnvironment::production, credentialsWith("app", "secret", "token")};
        };
        deps.hasRunnableEbayUserOAuthCredentials = [](const EbayOAuthEnvironmentCredentials& credentials) {
            return !credentials.clientID.empty();
        };
        deps.ensureEbayAuthorizationReadyForRun = [this](EbayEnvironment, const EbayOAuthEnvironmentCredentials&) {
            return ready;
        };
        deps.pricingEbayProfileCredentials = [this](EbayEnvironment) { return pricing; };
        // Both values must hold more than blanks, so a secret of two spaces counts as missing.
        deps.hasRunnableEbayApplicationCredentials = [](const EbayOAuthEnvironmentCredentials& credentials) {
            return !text::isBlank(credentials.clientID) && !text::isBlank(credentials.clientSecret);
        };
        deps.testEbayCredentials = [this](EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& used) {
            EXPECT_TRUE(used.accessToken.empty());
            EXPECT_TRUE(used.refreshToken.empty());
            // Recorded before keyTest runs, so an environment whose test throws is listed too.
            testedEnvironments.push_back(std::string(rawValue(environment)));
            keyTest(environment);
            return std::string("ok");
        };
        deps.now = [] { return date::fromUnixSeconds(1.8e9); };
        deps.ebayCategoryHierarchyRefreshDecision = [this](Date) {
            return CategoryHierarchyRefreshDecision{refreshDue, "due"};
        };
        deps.ensureEbayCategoryHierarchyIsCurrent = [this](const CategoryHierarchyRefreshRequest&) { return sync(); };
        deps.loadStoredEbayCategories = [this] {
            return std::make_shared<const std::vector<EbayCategoryOption>>(categories);
        };
        deps.loadStoredEbayCategoryTreeID = [this] { return treeID; };
        deps.loadStoredEbayCategoryFieldCatalog = [] {
            EbayCategoryFieldCatalogSnapshot catalog;
            catalog.categoryTreeID = "0";
            return catalog;
        };
        deps.loadEbayCategoryFieldCatalogMetadata = [] { return std::optional<EbayCategoryFieldCatalogMetadata>{}; };
        deps.resolvedFixedRunCategoryOption = [this](const RunSessionConfiguration&,
                                                     const std::vector<EbayCategoryOption>&) { return fixedOption; };
        deps.resolvedDraftCategoryFieldResolution = [this](const std::string&, const std::string&,
                                                           const std::string& marketplaceID) {
            ++resolutionCalls;
            // The lookup has to receive the cleaned marketplace ID rather than the raw seller
            // value.
            EXPECT_EQ(marketplaceID, "EBAY_GB");
            return presetResolution;
        };
        deps.sellerMarketplaceID = [this](EbayEnvironment) { return sellerMarketplace; };
        return deps;
    }

    // Endpoint events become strings in one shared list, so tests can compare the order of starts,
    // successes, skips and failures. The first argument, the success value and the exception are
    // not recorded.
    RunLogCallbacks callbacks()
    {
        return {
            .appendLog = [this](const std::string& line) { log.push_back(line); },
            .appendWarning = [this](const std::string& line) { warnings.push_back(line); },
            .logEndpointStart =
                [this](const std::string&, const std::string& method, const std::string& path) {
                    endpoints.push_back("start " + method + " " + path);
                },
            .logEndpointSuccess = [this](const std::string&, const std::string& method, const std::string& path,
                                         std::optional<int>) { endpoints.push_back("success " + method + " " + path); },
            .logEndpointSkipped =
                [this](const std::string&, const std::string& method, const std::string& path,
                       const std::string& reason) {
                    endpoints.push_back("skipped " + method + " " + path + " " + reason);
                },
            .logEndpointFailure =
                [this](const std::string&, const std::string& method, const std::string& path, const std::exception&) {
                    endpoints.push_back("failed " + method + " " + path);
                }};
    }

    // The qualified name is needed: inside the fixture a plain prepare would find this member and
    // not the free function.
    Response prepare() { return DraftBuilderRunPreparationCoordinator::prepare({}, dependencies(), callbacks()); }

    bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
};

TEST(DraftBuilderRunPreparationCoordinatorTest, PreparedRunCarriesMarketplaceTokensAndCategoryData)
{
    PreparationFixture fixture;
    const Response response = fixture.prepare();
    EXPECT_EQ(response.marketplaceID, "EBAY_GB");
    EXPECT_TRUE(response.shouldFetchEbayAccessToken);
    // This reason is filled in even though a token is going to be fetched.
    EXPECT_EQ(response.ebayTokenCallSkipReason, "OAuth token source not configured");
    EXPECT_TRUE(response.hasPricingEbayCredentials);
    EXPECT_TRUE(response.canUseEbayPricing);
    EXPECT_TRUE(response.shouldFetchPricingApplicationToken);
    EXPECT_EQ(response.availableEbayCategories->size(), 1u);
    EXPECT_EQ(response.storedEbayCategoryTreeID, "0");
    EXPECT_FALSE(response.fixedRunCategoryOption.has_value());
    EXPECT_EQ(fixture.log.front(), "eBay Environment: Live");
    EXPECT_TRUE(fixture.logged("eBay Key Validation: SUCCESS"));
    EXPECT_TRUE(fixture.logged("eBay Category Options Loaded: 1"));
    EXPECT_TRUE(fixture.logged("eBay Category Field Cache Entries Loaded: 0"));
    // Not due, token to fetch: all three category endpoints are skipped up front.
    EXPECT_EQ(
        std::count(fixture.endpoints.begin(), fixture.endpoints.end(),
                   "skipped GET /commerce/taxonomy/v1/get_default_category_tree_id category cache is already current"),
        1);
    EXPECT_EQ(fixture.endpoints.back(),
              "skipped GET /commerce/taxonomy/v1/category_tree/{categoryTreeId} category cache is already current");

    PreparationFixture withToken;
    withToken.ready = credentialsWith("app", "secret", "token");
    const Response tokenResponse = withToken.prepare();
    EXPECT_FALSE(tokenResponse.shouldFetchEbayAccessToken);
    EXPECT_EQ(tokenResponse.ebayTokenCallSkipReason, "access token provided");

    PreparationFixture silent;
    // The callbacks are left unset, so preparation must get through without calling them and still
    // reach the same marketplace.
    const Response silentResponse = DraftBuilderRunPreparationCoordinator::prepare({}, silent.dependencies(),
                                                                                   RunLogCallbacks{});
    EXPECT_EQ(silentResponse.marketplaceID, response.marketplaceID);
}

TEST(DraftBuilderRunPreparationCoordinatorTest, FailuresStopTheRunWithTheirThreeTexts)
{
    PreparationFixture noMarketplace;
    noMarketplace.sellerMarketplace = "EBAY_XX";
    try {
        noMarketplace.prepare();
        // FAIL returns from the test and does not throw, so the catch below sees only what prepare
        // threw.
        FAIL();
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.operationSummary, "The connected eBay seller marketplace is missing or unsupported.");
        EXPECT_TRUE(noMarketplace.logged("ABORT: The connected seller marketplace is missing or unsupported."));
    }

    PreparationFixture noPricing;
    noPricing.pricing.credentials.clientSecret = "  ";
    try {
        noPricing.prepare();
        FAIL();
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.operationDetail, "eBay pricing credentials are required before building drafts can start.");
        EXPECT_TRUE(noPricing.logged("eBay Pricing Credentials Configured: NO"));
        // The run stops before the key test, so no test is made with incomplete keys.
        EXPECT_TRUE(noPricing.testedEnvironments.empty());
    }

    PreparationFixture rejected;
    rejected.keyTest = [](EbayEnvironment) { throw std::runtime_error("Application Token Request Failed (401)"); };
    try {
        rejected.prepare();
        FAIL();
    } catch (const Failure& failure) {
        // The thrown text becomes the summary unchanged, and the detail says at which stage the
        // run stopped.
        EXPECT_EQ(failure.operationSummary, "Application Token Request Failed (401)");
        EXPECT_EQ(failure.operationDetail, "eBay key validation failed before draft building started.");
        // Both requests are announced before the test. The token request comes first, so when it
        // fails the search cannot run and is closed as skipped; no start is left without an
        // outcome.
        EXPECT_EQ(rejected.endpoints,
                  (Lines{"start POST /identity/v1/oauth2/token", "start GET /buy/browse/v1/item_summary/search",
                         "failed POST /identity/v1/oauth2/token",
                         "skipped GET /buy/browse/v1/item_summary/search blocked by token request failure"}));
    }
}

TEST(DraftBuilderRunPreparationCoordinatorTest, LiveBrowseOverrideFallsBackToTheDraftEnvironment)
{
    PreparationFixture fixture;
    // Pricing uses production while the draft environment below is sandbox, so there is a second
    // environment to fall back to.
    fixture.pricing = {EbayEnvironment::production, credentialsWith("live", "secret", ""), true};
    Dependencies deps = fixture.dependencies();
    deps.activeEbayProfileCredentials = [] {
        return ActiveEbayConfiguration{EbayEnvironment::sandbox, credentialsWith("sbx", "secret", "token")};
    };
    // Set after deps was built, which works because the stored lambda reads keyTest through the
    // fixture.
    fixture.keyTest = [](EbayEnvironment environment) {
        if (environment == EbayEnvironment::production) throw std::runtime_error("HTTP 500");
    };
    const Response response = DraftBuilderRunPreparationCoordinator::prepare({}, deps, fixture.callbacks());
    // Production is tried first and throws, then sandbox passes, and the run goes on with the
    // draft credentials for pricing too.
    EXPECT_EQ(fixture.testedEnvironments, (Lines{"production", "sandbox"}));
    EXPECT_EQ(response.pricingEbayEnvironment, EbayEnvironment::sandbox);
    EXPECT_EQ(response.pricingEbayCredentials, response.ebayCredentials);
    EXPECT_TRUE(fixture.logged(
        "eBay Pricing Source Fallback: Live Browse validation failed; retrying with Sandbox (Dev) Browse."));
}

TEST(DraftBuilderRunPreparationCoordinatorTest, CategorySyncFailureIsAWarningWithEndpointRecordsByItsPhrase)
{
    PreparationFixture fixture;
    fixture.ready = credentialsWith("app", "secret", "token"); // no token to fetch
    fixture.refreshDue = true;
    // The wording matters: its phrase names the default tree request, which decides which endpoint
    // is recorded as failed.
    fixture.sync = []() -> std::string { throw std::runtime_error("Default Category Tree Request Failed (503)"); };
    fixture.prepare();
    EXPECT_EQ(fixture.warnings.front(),
              "Failed to refresh eBay categories file. Existing category cache (if any) will be used.");
    EXPECT_TRUE(fixture.logged("eBay Category Sync Error: Default Category Tree Request Failed (503)"));
    const auto syncStart = std::find(fixture.endpoints.begin(), fixture.endpoints.end(),
                                     "start GET /commerce/taxonomy/v1/get_default_category_tree_id");
    ASSERT_NE(syncStart, fixture.endpoints.end());
    // The comparison starts two records after the start of the default tree request. The token
    // request is skipped because a token is present, and the category tree request is skipped
    // because the default tree request before it failed.
    EXPECT_EQ(Lines(syncStart + 2, fixture.endpoints.end()),
              (Lines{"skipped POST /identity/v1/oauth2/token access token provided",
                     "failed GET /commerce/taxonomy/v1/get_default_category_tree_id",
                     "skipped GET /commerce/taxonomy/v1/category_tree/{categoryTreeId} blocked by default tree "
                     "request failure"}));

    PreparationFixture quiet;
    // This error names no request and no refresh is due, so the last endpoint record is still the
    // skip for a current cache.
    quiet.sync = []() -> std::string { throw std::runtime_error("disk full"); };
    quiet.prepare();
    EXPECT_EQ(quiet.endpoints.back(),
              "skipped GET /commerce/taxonomy/v1/category_tree/{categoryTreeId} category cache is already current");
}

TEST(DraftBuilderRunPreparationCoordinatorTest, MissingCategoryDataOnlyWarns)
{
    PreparationFixture fixture;
    fixture.categories.clear();
    fixture.treeID = "";
    fixture.prepare();
    EXPECT_EQ(fixture.warnings,
              (Lines{"No local eBay category list is available; category selection will be skipped."}));
    // An empty category list gives a warning instead of a count of 0, while the field cache does
    // report its 0.
    EXPECT_FALSE(fixture.logged("eBay Category Options Loaded: 0"));
    EXPECT_TRUE(fixture.logged("eBay Category Field Cache Entries Loaded: 0"));

    PreparationFixture stale;
    stale.treeID = "3";
    // The catalog says 0 and the category list says 3. The message goes through appendLog, which
    // is why warnings stays empty despite its WARNING prefix.
    stale.prepare();
    EXPECT_TRUE(stale.logged("WARNING: eBay category field cache tree ID (0) differs from local category tree ID (3). "
                             "Existing field cache entries may be stale."));
    EXPECT_TRUE(stale.warnings.empty());
}

TEST(DraftBuilderRunPreparationCoordinatorTest, FixedCategoryPreloadBuildsTheCombinedFieldList)
{
    PreparationFixture fixture;
    fixture.fixedOption = EbayCategoryOption{"261068", "Toys \\ LEGO Sets"};
    // Five names go in and four come out: the blanks around Type are trimmed, and brand is dropped
    // because its key equals that of Brand, whose earlier spelling stays.
    fixture.presetResolution.requirements.requiredFieldNames = {"Brand", " Type "};
    fixture.presetResolution.requirements.recommendedFieldNames = {"brand", "Model"};
    fixture.presetResolution.requirements.optionalFieldNames = {"Description"};
    const Response response = fixture.prepare();
    EXPECT_EQ(response.presetCategoryCombinedTargetFieldNames, (Lines{"Brand", "Type", "Model", "Description"}));
    EXPECT_TRUE(response.presetCategoryFieldResolution.has_value());
    EXPECT_TRUE(fixture.logged("Preset Category Combined Vision Eligible: YES"));
    EXPECT_TRUE(fixture.logged("Preset Category Required Fields Count: 2"));

    PreparationFixture pathOnly;
    // A blank category ID leaves nothing to look fields up by, so the resolution is not called.
    // The option itself still reaches the response.
    pathOnly.fixedOption = EbayCategoryOption{" ", "Toys \\ LEGO Sets"};
    const Response pathResponse = pathOnly.prepare();
    EXPECT_EQ(pathOnly.resolutionCalls, 0);
    EXPECT_TRUE(pathResponse.fixedRunCategoryOption.has_value());
    EXPECT_TRUE(pathResponse.presetCategoryCombinedTargetFieldNames.empty());
    EXPECT_TRUE(pathOnly.logged("Preset Category Combined Vision Eligible: NO"));

    std::vector<std::string> names{"description:"};
    // Names are compared by a key that ignores case, spaces and punctuation. Here both spellings
    // give the key description, so nothing is added.
    appendFieldNameIfMissing("Description", names);
    EXPECT_EQ(names, (Lines{"description:"}));
    EXPECT_EQ(normalizedEbayFieldKey("Item Length (in)"), "itemlengthin");
}

} // namespace
} // namespace quendral
