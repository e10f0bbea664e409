/*
 * Looks up one catalog product through the live eBay service code against a local fake, then reads
 * the fake's request log to see how the call was made. The fake has to hold the developer keys,
 * the refresh token and the product before the lookup runs, because the credentials passed in
 * repeat those same values.
 */
#include "QuendralWorkflowCore/RunServices/RunEbayServices.h"

#include <gtest/gtest.h>

#include "support/FakeEbayBrowseCatalog.h"
#include "support/FakeEbayService.h"

namespace quendral {
namespace {

// A catalog product's values are asked for on the default marketplace, with
// the seller's user token refreshed for the call when none is stored.
TEST(LiveRunEbayServicesTest, CatalogValuesOfAnEPIDAreReadOnTheDefaultMarketplaceWithTheUserToken)
{
    FakeEbayService ebay;
    ebay.setDeveloperKeys({"app-id", "cert-id", "Seller-RuName"});
    ebay.issueRefreshToken("v^1.1#r^1#refresh", "https://api.ebay.com/oauth/api_scope");
    FakeEbayBrowseCatalog catalog(ebay);
    catalog.addProduct({.epid = "2254319447",
                        .title = "LEGO Classic 10696",
                        .brand = "LEGO",
                        .aspects = {{"LEGO Set Number", {"10696"}}}});
    // All addresses point at the fake, so even a production lookup stays local.
    LiveRunEbayServices services({.addresses = EbayServiceAddresses::allAt(ebay.origin()), .now = date::now});
    EbayOAuthEnvironmentCredentials credentials;
    credentials.clientID = "app-id";
    credentials.clientSecret = "cert-id";
    // Only a refresh token is given, so the bearer token checked below has to come from the fake.
    credentials.refreshToken = "v^1.1#r^1#refresh";
    credentials.scopes = "https://api.ebay.com/oauth/api_scope";

    const auto values = services.fetchCatalogFieldValuesForEPID("2254319447", EbayEnvironment::production, credentials);

    EXPECT_EQ(values.fieldValuesByFieldName.at("LEGO Set Number"), "10696");
    const auto lookups = ebay.requests(std::string(FakeEbayBrowseCatalog::productPathPrefix) + "2254319447");
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_EQ(lookups[0].header("X-EBAY-C-MARKETPLACE-ID"), "EBAY_US");
    EXPECT_EQ(lookups[0].header("Authorization"), "Bearer " + ebay.issuedTokens().back());
}

} // namespace
} // namespace quendral
