/*
 * Runs the store's run preparation against a local fake eBay service: the pricing setup for fast
 * identification, and the daily refresh of the category tree. The fixture points every service
 * address at the fake, and `inJob` turns the store's asynchronous jobs into blocking calls, so a
 * test can check a return value or an exception directly. The tree test also counts the requests
 * that the fake received, which shows whether a step went to the network or was skipped.
 */
#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "QuendralMornex/QtTestSupport.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"
#include "QuendralWorkflowCore/FastIdentification/FastIdentificationRowCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/DraftBuilderRunPreparationCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/FakeEbayService.h"
#include "support/FakeEbayTaxonomy.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

struct AppStoreRunWiringBundlesTest : ::testing::Test, test_support::AppStoreFixture {
    FakeEbayService ebay;

    // `ebay` is a member, so it is already constructed when this body asks for its origin, and the
    // addresses are set before a test body first calls `store()`.
    AppStoreRunWiringBundlesTest() { addresses = AppServiceAddresses::allAt(ebay.origin()); }

    // Replaces all three production credentials at once. Leaving out `accessToken` clears it, so
    // nothing from an earlier case carries over.
    void setProductionKeys(std::string clientID, std::string clientSecret, std::string accessToken = "")
    {
        UserProfile profile = store().profile();
        profile.ebayProductionCredentials.clientID = std::move(clientID);
        profile.ebayProductionCredentials.clientSecret = std::move(clientSecret);
        profile.ebayProductionCredentials.accessToken = std::move(accessToken);
        store().setProfile(profile);
    }

    /// Runs `work` as a job of the store and waits for it; rethrows its error.
    template <class Work>
    auto inJob(Work work)
    {
        using Value = std::invoke_result_t<Work, const AsyncJobs::Context&>;
        // Stays empty until the job succeeds, which also spares `Value` from needing a default
        // constructor.
        std::optional<Value> value;
        std::exception_ptr error;
        bool done = false;
        // The callbacks write to this function's locals by reference, so the function has to wait
        // for one of them before it returns. Either callback sets `done`, whether the job
        // succeeded or failed.
        store().jobs().start([work](const AsyncJobs::Context& context) { return work(context); },
                             [&](Value result) { value = std::move(result), done = true; },
                             [&](std::exception_ptr failure) { error = failure, done = true; });
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return done; }));
        // A failed job leaves `value` empty, so its error has to be rethrown before the
        // dereference below.
        if (error) std::rethrow_exception(error);
        return *value;
    }
};

// Client id and secret together decide whether pricing can run. A user access token is not
// required, and it does not make up for a blank secret: the second case has a token but still
// counts as missing credentials.
TEST_F(AppStoreRunWiringBundlesTest, FastIDPricingRunsOnProductionApplicationKeysAlone)
{
    struct Case {
        const char* name;
        std::string clientID;
        std::string clientSecret;
        std::string accessToken;
        bool runnable;
    };
    const Case cases[] = {
        {"id and secret, no tokens", "app-id", "cert-id", "", true},
        {"a secret of only spaces", "app-id", "   ", "v^1.1#token", false},
        {"no id", "", "cert-id", "", false},
    };
    for (const Case& c : cases) {
        setProductionKeys(c.clientID, c.clientSecret, c.accessToken);
        const FastIdentificationRowCoordinator::PricingConfiguration pricing =
            store().fastIdentificationPricingConfiguration();
        EXPECT_EQ(pricing.activeEnvironment, EbayEnvironment::production) << c.name;
        EXPECT_EQ(pricing.environment, EbayEnvironment::production) << c.name;
        EXPECT_EQ(pricing.hasPricingCredentials, c.runnable) << c.name;
        EXPECT_EQ(pricing.shouldFetchApplicationToken, c.runnable) << c.name;
        EXPECT_EQ(pricing.canUseEbayPricing, c.runnable) << c.name;
        // The reason is empty exactly when the token call is going to be made.
        EXPECT_EQ(pricing.tokenCallSkipReason, c.runnable ? "" : "missing pricing credentials") << c.name;
    }
}

// Goes through three states in order: without a seller the step throws, with one it downloads the
// tree, and a repeat on the same day is skipped.
TEST_F(AppStoreRunWiringBundlesTest, TheCategoryTreeStepDownloadsOnceADayAndSaysSo)
{
    // The keys and the token accepted here must match those in `request` below.
    ebay.setDeveloperKeys({"app-id", "cert-id", "Seller-RuName"});
    ebay.acceptUserAccessToken("v^1.1#i^1#tree-token");
    FakeEbayTaxonomy taxonomy(ebay);
    taxonomy.setDefaultTree("EBAY_US", "0", "130");
    // Builds one leaf node of the tree; the `leafCategoryTreeNode` flag marks it as a category
    // that is counted.
    const auto leaf = [](const std::string& id, const std::string& name) {
        return nlohmann::json{{"category", {{"categoryId", id}, {"categoryName", name}}},
                              {"leafCategoryTreeNode", true}};
    };
    // Two leaves hang under the root, which is where "2 leaf category paths" in the expected
    // message comes from.
    taxonomy.setTree(
        "0",
        nlohmann::json{{"categoryTreeId", "0"},
                       {"categoryTreeVersion", "130"},
                       {"rootCategoryNode",
                        {{"category", {{"categoryId", "0"}, {"categoryName", "Root"}}},
                         {"childCategoryTreeNodes",
                          nlohmann::json::array({leaf("19006", "LEGO Sets"), leaf("139971", "Video Game Consoles")})}}}}
            .dump());
    const DraftBuilderRunPreparationCoordinator::CategoryHierarchyRefreshRequest request{
        .environment = EbayEnvironment::production,
        .clientID = "app-id",
        .clientSecret = "cert-id",
        .accessToken = "v^1.1#i^1#tree-token"};

    // No seller marketplace yet: nothing is asked and no file is written.
    EXPECT_THROW(inJob([&](const AsyncJobs::Context& context) {
                     return store().ensureEbayCategoryHierarchyIsCurrent(context, request);
                 }),
                 std::exception);
    EXPECT_FALSE(fs::exists(store().ebayCategoryStorageURLs(std::nullopt).hierarchy));
    EXPECT_TRUE(ebay.requests(FakeEbayTaxonomy::treePath("0")).empty());

    store().activateSellerWorkspace(EbayIdentityUserResponse{.userId = "seller-1",
                                                             .username = "seller_one",
                                                             .accountType = "INDIVIDUAL",
                                                             .registrationMarketplaceId = "EBAY_US"},
                                    EbayEnvironment::production);
    // Read only after the activation, since there is no marketplace to dereference before it.
    const std::string marketplace = store().activeSellerMarketplace(EbayEnvironment::production)->displayName;
    const auto ensure = [&] {
        return inJob([&](const AsyncJobs::Context& context) {
            return store().ensureEbayCategoryHierarchyIsCurrent(context, request);
        });
    };
    // The message is checked by its start and its end, leaving open the number of policies that
    // stands between them.
    const std::string first = ensure();
    EXPECT_TRUE(first.starts_with("SUCCESS for " + marketplace +
                                  " (missing local category file): 2 leaf category "
                                  "paths and "))
        << first;
    EXPECT_TRUE(first.ends_with(" generated category policies in tree version 130.")) << first;
    EXPECT_TRUE(fs::exists(store().ebayCategoryStorageURLs(std::nullopt).hierarchy));

    EXPECT_EQ(ensure(), "SKIPPED for " + marketplace + " (already updated today).");
    // The one request belongs to the first `ensure()`; the skipped call added none, and neither
    // did the attempt without a seller.
    EXPECT_EQ(ebay.requests(FakeEbayTaxonomy::treePath("0")).size(), 1u);
}

} // namespace
} // namespace quendral
