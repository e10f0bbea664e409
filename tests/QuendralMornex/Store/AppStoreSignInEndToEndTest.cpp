#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/FakeEbayService.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

struct AppStoreSignInEndToEndTest : ::testing::Test, test_support::AppStoreFixture {
    FakeEbayService ebay;

    AppStoreSignInEndToEndTest()
    {
        ebay.setDeveloperKeys({"app-id", "cert-id", "Seller-RuName"});
        ebay.setUser({.userId = "t8xq2b9tkmn", .username = "vintage_finds_co", .registrationMarketplaceId = "EBAY_GB"});
        ebay.issueAuthorizationCode("v^1.1#i^1#code", "verifier-verifier-verifier-verifier-verifier-0123",
                                    "https://api.ebay.com/oauth/api_scope");
        addresses = AppServiceAddresses::allAt(ebay.origin());
    }
};

TEST_F(AppStoreSignInEndToEndTest, TheFirstLookupAfterTheCodeExchangeActivatesTheSellerAndNoTokenReachesAFile)
{
    AppStore& appStore = store();
    EbayOAuthEnvironmentCredentials signIn;
    signIn.clientID = "app-id";
    signIn.clientSecret = "cert-id";
    signIn.ruName = "Seller-RuName";
    signIn.authorizationCode = "v^1.1#i^1#code";
    signIn.codeVerifier = "verifier-verifier-verifier-verifier-verifier-0123";
    signIn.state = "sent-state";

    // The profile sheet's exchange, then its save of the signed-in credentials.
    const EbayOAuthTokenResult tokens = EbayAuthorizationCoordinator::exchangeAuthorizationCode(
        {.environment = EbayEnvironment::production, .credentials = signIn, .returnedState = "sent-state"},
        appStore.ebayAuthorizationDependencies({}));
    appStore.saveEbayOAuthEditingCredentials(EbayAuthorizationCoordinator::updatedCredentials(signIn, tokens, now),
                                             EbayEnvironment::production);
    ASSERT_FALSE(appStore.lastErrorMessage()) << *appStore.lastErrorMessage();
    EXPECT_FALSE(appStore.profile().activeProductionSellerWorkspaceID);

    bool done = false;
    std::exception_ptr error;
    appStore.jobs().start(
        [&appStore](const AsyncJobs::Context& context) {
            appStore.resolvePendingSellerWorkspace(context, EbayEnvironment::production, std::nullopt);
        },
        [&] { done = true; }, [&](std::exception_ptr failure) { error = failure, done = true; });
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return done; }));
    if (error) std::rethrow_exception(error);

    ASSERT_TRUE(appStore.profile().activeProductionSellerWorkspaceID);
    EXPECT_EQ(appStore.profile().activeProductionSellerWorkspaceID->userID, "t8xq2b9tkmn");
    EXPECT_EQ(appStore.requiredSellerMarketplace(EbayEnvironment::production).id, "EBAY_GB");
    EXPECT_EQ(appStore.ebayCategoryStorageURLs(std::nullopt).hierarchy,
              appDirectoryURL / "metadata" / "ebay-gb-category-paths.txt");
    const EbayOAuthEnvironmentCredentials seller = appStore.activeWorkspaceEbayCredentials(EbayEnvironment::production);
    EXPECT_EQ(seller.accessToken, tokens.accessToken);

    std::vector<std::string> secrets = ebay.issuedTokens();
    secrets.push_back("v^1.1#i^1#code");
    secrets.push_back("cert-id");
    for (const auto& entry : fs::recursive_directory_iterator(appDirectoryURL)) {
        if (!entry.is_regular_file()) continue;
        const std::string contents = files::readTextFile(entry.path());
        for (const std::string& secret : secrets) {
            EXPECT_EQ(contents.find(secret), std::string::npos) << entry.path() << " holds " << secret;
        }
    }
}

} // namespace
} // namespace quendral
