/*
 * Drives one seller through sign-in against a fake eBay service: a code exchange, a save of the
 * credentials, a job that activates the seller, and a job that resolves a category into that
 * seller's catalog. The steps share one store and depend on their order, since activation uses
 * what the save left behind and the category lookup follows the activation. Jobs report back
 * through callbacks, so the test pumps events until a callback has set a local variable. The last
 * step reads back the regular files under the app folder and looks for secrets in them.
 */
#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/FakeEbayService.h"
#include "support/FakeEbayTaxonomy.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

// A British lamp category as eBay's Taxonomy and Sell Metadata describe it.
const char* const lampCategoryAspects = R"({"aspects":[
  {"localizedAspectName":"Brand","aspectConstraint":{"aspectRequired":true,"aspectMode":"FREE_TEXT"}},
  {"localizedAspectName":"Colour","aspectConstraint":{"aspectUsage":"RECOMMENDED","aspectMode":"SELECTION_ONLY"},
   "aspectValues":[{"localizedValue":"Green"},{"localizedValue":"Brass"}]}]})";
const char* const lampCategoryConditions = R"({"categoryTreeId":"3","categoryId":"112581",
  "itemConditionRequired":true,"itemConditions":[{"conditionId":"1000","conditionDescription":"New"},
  {"conditionId":"3000","conditionDescription":"Used"}]})";

// The order of the two fakes matters: members are built in declaration order, and the taxonomy is
// constructed from the eBay fake, so that one has to come first.
struct AppStoreSignInEndToEndTest : ::testing::Test, test_support::AppStoreFixture {
    FakeEbayService ebay;
    FakeEbayTaxonomy taxonomy{ebay};

    AppStoreSignInEndToEndTest()
    {
        ebay.setDeveloperKeys({"app-id", "cert-id", "Seller-RuName"});
        ebay.setUser({.userId = "t8xq2b9tkmn", .username = "vintage_finds_co", .registrationMarketplaceId = "EBAY_GB"});
        // The code and the verifier are repeated word for word in the credentials the test builds.
        // Change them in both places, or the exchange no longer matches what was issued here.
        ebay.issueAuthorizationCode("v^1.1#i^1#code", "verifier-verifier-verifier-verifier-verifier-0123",
                                    "https://api.ebay.com/oauth/api_scope");
        taxonomy.setDefaultTree("EBAY_GB", "3", "118");
        taxonomy.setItemAspects("3", "112581", lampCategoryAspects);
        taxonomy.setConditionPolicy("EBAY_GB", "112581", lampCategoryConditions);
        // Set in the constructor so that the addresses already point at the fake when the test
        // body first asks for the store.
        addresses = AppServiceAddresses::allAt(ebay.origin());
    }
};

TEST_F(AppStoreSignInEndToEndTest,
       AfterTheCodeExchangeTheSellerIsActivatedACategoryResolvesIntoTheCatalogAndNoTokenReachesAFile)
{
    AppStore& appStore = store();
    EbayOAuthEnvironmentCredentials signIn;
    signIn.clientID = "app-id";
    signIn.clientSecret = "cert-id";
    signIn.ruName = "Seller-RuName";
    signIn.authorizationCode = "v^1.1#i^1#code";
    signIn.codeVerifier = "verifier-verifier-verifier-verifier-verifier-0123";
    // This has to equal the returnedState passed to the exchange below, which stands for the value
    // the browser brings back.
    signIn.state = "sent-state";

    // The profile sheet's exchange, then its save of the signed-in credentials.
    const EbayOAuthTokenResult tokens = EbayAuthorizationCoordinator::exchangeAuthorizationCode(
        {.environment = EbayEnvironment::production, .credentials = signIn, .returnedState = "sent-state"},
        appStore.ebayAuthorizationDependencies({}));
    appStore.saveEbayOAuthEditingCredentials(EbayAuthorizationCoordinator::updatedCredentials(signIn, tokens, now),
                                             EbayEnvironment::production);
    ASSERT_FALSE(appStore.lastErrorMessage()) << *appStore.lastErrorMessage();
    // Saving credentials does not pick a seller by itself. The workspace is still unset here and
    // is filled by the job that follows.
    EXPECT_FALSE(appStore.profile().activeProductionSellerWorkspaceID);

    // Both callbacks set this flag, so a failed job ends the wait at once. Its exception is then
    // rethrown on the test's own thread, where GoogleTest reports it.
    bool done = false;
    std::exception_ptr error;
    appStore.jobs().start(
        [&appStore](const AsyncJobs::Context& context) {
            appStore.resolvePendingSellerWorkspace(context, EbayEnvironment::production, std::nullopt);
        },
        [&] { done = true; }, [&](std::exception_ptr failure) { error = failure, done = true; });
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return done; }));
    if (error) std::rethrow_exception(error);

    // An ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(appStore.profile().activeProductionSellerWorkspaceID);
    EXPECT_EQ(appStore.profile().activeProductionSellerWorkspaceID->userID, "t8xq2b9tkmn");
    EXPECT_EQ(appStore.requiredSellerMarketplace(EbayEnvironment::production).id, "EBAY_GB");
    EXPECT_EQ(appStore.ebayCategoryStorageURLs(std::nullopt).hierarchy,
              appFolder / "metadata" / "ebay-gb-category-paths.txt");
    const EbayOAuthEnvironmentCredentials seller = appStore.activeWorkspaceEbayCredentials(EbayEnvironment::production);
    EXPECT_EQ(seller.accessToken, tokens.accessToken);

    // The signed-in seller's first category: its fields and conditions come
    // from eBay's taxonomy into the seller's marketplace catalog.
    std::optional<DraftCategoryFieldResolution> resolution;
    // The error variable can be reused: it is still null here, as a failure of the first job would
    // have left the test by the rethrow above.
    appStore.jobs().start(
        [&appStore](const AsyncJobs::Context& context) {
            return appStore.resolvedDraftCategoryFieldResolution(context, "112581",
                                                                 "Home, Furniture & DIY > Lighting > Lamps", "EBAY_GB");
        },
        [&](DraftCategoryFieldResolution value) { resolution = std::move(value); },
        [&](std::exception_ptr failure) { error = failure; });
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return resolution || error; }));
    if (error) std::rethrow_exception(error);
    // Brand is required by its aspect, while Condition comes from itemConditionRequired in the
    // condition policy. Colour carries only a RECOMMENDED usage, so it lands in the other list.
    EXPECT_EQ(resolution->requirements.requiredFieldNames, (std::vector<std::string>{"Brand", "Condition"}));
    EXPECT_EQ(resolution->requirements.recommendedFieldNames, std::vector<std::string>{"Colour"});
    const AppStore::EbayCategoryStorageURLs catalogFiles = appStore.ebayCategoryStorageURLs(std::nullopt);
    // Loads the catalog from its files instead of asking the store, which shows that the
    // resolution was written to disk and not just returned.
    const EbayCategoryFieldCatalogSnapshot catalog = EbayCategoryFieldCatalogStorageCoordinator::loadCatalog(
        catalogFiles.fieldCatalog, catalogFiles.fieldCatalogMetadata, "EBAY_GB");
    EXPECT_EQ(catalogFiles.fieldCatalog, appFolder / "metadata" / "ebay-gb-category-fields.json");
    EXPECT_EQ(catalog.marketplaceID, "EBAY_GB");
    EXPECT_EQ(catalog.categoryTreeID, "3");
    ASSERT_TRUE(catalog.categoriesByCategoryID.count("112581"));
    EXPECT_EQ(catalog.categoriesByCategoryID.at("112581").conditionMetadata.size(), 2u);
    EXPECT_TRUE(fs::exists(catalogFiles.fieldCatalogMetadata));
    EXPECT_EQ(appStore.draftCategoryEditMetadata("112581").allowedConditionValues,
              (std::vector<std::string>{"New", "Used"}));

    // The search comes last so that it covers what the sign-in, the activation and the category
    // lookup wrote. The one-time code and the client secret are added by hand to the tokens the
    // fake handed out.
    std::vector<std::string> secrets = ebay.issuedTokens();
    secrets.push_back("v^1.1#i^1#code");
    secrets.push_back("cert-id");
    for (const auto& entry : fs::recursive_directory_iterator(appFolder)) {
        if (!entry.is_regular_file()) continue;
        const std::string contents = files::readTextFile(entry.path());
        for (const std::string& secret : secrets) {
            EXPECT_EQ(contents.find(secret), std::string::npos) << entry.path() << " holds " << secret;
        }
    }
}

} // namespace
} // namespace quendral
