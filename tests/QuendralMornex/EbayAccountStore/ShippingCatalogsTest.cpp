#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/Store/EbaySyncStoreFixture.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "support/FakeEbayTaxonomy.h"

namespace quendral {
namespace {

const char* const oneFlatRateService = R"({"shippingServices":[
    {"description":"USPS Ground Advantage","internationalService":false,"shippingCarrier":"USPS",
     "shippingCategory":"STANDARD","shippingCostTypes":["FLAT"],"shippingService":"USPSGroundAdvantage",
     "packageLimits":{},"validForSellingFlow":true}]})";

/// A stored catalog of `marketplaceID` with `flatRateServices` sellable domestic flat-rate services.
EbayShippingServiceCatalogSnapshot storedCatalog(const std::string& marketplaceID, int flatRateServices, Date syncedAt)
{
    EbayShippingServiceCatalogSnapshot catalog;
    catalog.marketplaceID = marketplaceID;
    catalog.siteID = "0";
    catalog.syncedAt = syncedAt;
    for (int i = 0; i < flatRateServices; ++i) {
        EbayShippingServiceSummary service;
        service.serviceCode = "Service" + std::to_string(i);
        service.serviceTypes = {"Flat"};
        service.isValidForSellingFlow = true;
        catalog.services.push_back(service);
    }
    return catalog;
}

struct ShippingCatalogsTest : ::testing::Test, test_support::EbaySyncStoreFixture {
    FakeEbayTaxonomy taxonomy{ebay};
    std::vector<std::string> lines;

    EbayOAuthEnvironmentCredentials credentials()
    {
        return store().activeWorkspaceEbayCredentials(EbayEnvironment::production);
    }
    void refreshCatalog(const std::string& marketplaceID)
    {
        lines.clear();
        const auto seller = credentials();
        run([&](const AsyncJobs::Context& context) {
            store().ebayAccount()->refreshEbayShippingServiceCatalogIfNeeded(
                context, EbayEnvironment::production, marketplaceID, seller,
                [this](const std::string& line) { lines.push_back(line); });
            return 0;
        });
    }
    void refreshReturnPolicy(const std::string& marketplaceID, const std::string& categoryID)
    {
        lines.clear();
        const auto seller = credentials();
        run([&](const AsyncJobs::Context& context) {
            store().ebayAccount()->refreshEbayLegacyReturnPolicyCategoryPolicyIfNeeded(
                context, EbayEnvironment::production, marketplaceID, categoryID, seller,
                [this](const std::string& line) { lines.push_back(line); });
            return 0;
        });
    }
    bool logged(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    std::size_t catalogDownloads() { return ebay.requests(FakeEbayAccount::shippingServicesPath("EBAY_US")).size(); }
    void publishCatalog(const EbayShippingServiceCatalogSnapshot& catalog)
    {
        store().ebayAccount()->setEbayShippingServiceCatalogByEnvironment({{EbayEnvironment::production, catalog}});
    }
};

TEST_F(ShippingCatalogsTest, OnlyACatalogOfTheSellersMarketplaceIsOffered)
{
    struct Case {
        std::string cachedMarketplace;
        bool offered;
    };
    const Case cases[] = {{"EBAY_GB", false}, {" ebay_us ", true}, {"EBAY_US", true}};
    signIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cachedMarketplace);
        publishCatalog(storedCatalog(c.cachedMarketplace, 2, now));
        EXPECT_EQ(store().ebayAccount()->cachedEbayShippingServiceCatalog(EbayEnvironment::sandbox).has_value(),
                  c.offered);
    }
    store().commitSellerWorkspaceChange({});
    EXPECT_FALSE(store().ebayAccount()->cachedEbayShippingServiceCatalog(EbayEnvironment::production)) << "no seller";
}

TEST_F(ShippingCatalogsTest, TheCatalogIsDownloadedAtMostOnceADayAndSavedBeforeItIsShown)
{
    signIn();
    account.setShippingServices("EBAY_US", oneFlatRateService);

    refreshCatalog("  ");
    EXPECT_EQ(lines, std::vector<std::string>{
                         "Skipping shipping service catalog refresh because the marketplace ID is missing."});

    refreshCatalog(" EBAY_US ");
    EXPECT_EQ(lines.front(), "Refreshing shipping service catalog (missing cached shipping catalog).");
    EXPECT_EQ(lines.back(), "Shipping service catalog refresh succeeded: 1 domestic flat-rate services cached.");
    const auto saved = store().ebaySnapshotStore().loadShippingServiceCatalog(EbayEnvironment::production);
    ASSERT_TRUE(saved);
    EXPECT_EQ(store().ebayAccount()->ebayShippingServiceCatalogByEnvironment().at(EbayEnvironment::production), *saved);

    now += std::chrono::hours(1);
    refreshCatalog("EBAY_US");
    EXPECT_EQ(lines, std::vector<std::string>{"Shipping service catalog refresh skipped (already updated today)."});
    EXPECT_EQ(catalogDownloads(), 1u);
}

TEST_F(ShippingCatalogsTest, AFailedRefreshWarnsAndKeepsTheCachedCatalog)
{
    signIn();
    // No shipping services at the fake: the Metadata call and its Trading fallback both fail.
    struct Case {
        const char* name;
        std::optional<EbayShippingServiceCatalogSnapshot> stored;
        std::string continuing;
    };
    const Case cases[] = {
        {"a stored catalog of the same marketplace", storedCatalog("ebay_us", 12, now - std::chrono::hours(30)),
         ". Continuing with 12 cached services."},
        {"a stored catalog of another marketplace", storedCatalog("EBAY_GB", 12, now - std::chrono::hours(30)), ""},
        {"no stored catalog", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = store().ebaySnapshotStore().paths(EbayEnvironment::production).shippingServiceCatalogFilePath;
        std::filesystem::remove(file);
        if (c.stored) store().ebaySnapshotStore().saveShippingServiceCatalog(*c.stored, EbayEnvironment::production);
        const auto published = storedCatalog("EBAY_US", 3, now - std::chrono::hours(30));
        publishCatalog(published);

        refreshCatalog("EBAY_US");

        const std::string& warning = lines.back();
        EXPECT_EQ(warning.rfind("WARNING: Shipping service catalog refresh failed: ", 0), 0u) << warning;
        EXPECT_EQ(warning.size() >= c.continuing.size() &&
                      warning.compare(warning.size() - c.continuing.size(), c.continuing.size(), c.continuing) == 0,
                  true)
            << warning;
        if (c.continuing.empty()) {
            EXPECT_EQ(warning.find("Continuing"), std::string::npos) << warning;
        }
        EXPECT_EQ(store().ebayAccount()->ebayShippingServiceCatalogByEnvironment().at(EbayEnvironment::production),
                  published);
    }
}

TEST_F(ShippingCatalogsTest, AFailedSaveAfterTheDownloadKeepsThePublishedCatalog)
{
    signIn();
    account.setShippingServices("EBAY_US", oneFlatRateService);
    const auto published = storedCatalog("EBAY_US", 3, now - std::chrono::hours(30));
    publishCatalog(published);
    const auto file = store().ebaySnapshotStore().paths(EbayEnvironment::production).shippingServiceCatalogFilePath;
    std::filesystem::create_directories(file / "in-the-way");

    refreshCatalog("EBAY_US");

    EXPECT_EQ(catalogDownloads(), 1u);
    EXPECT_EQ(lines.back().rfind("WARNING: Shipping service catalog refresh failed: ", 0), 0u) << lines.back();
    EXPECT_EQ(store().ebayAccount()->ebayShippingServiceCatalogByEnvironment().at(EbayEnvironment::production),
              published);
}

TEST_F(ShippingCatalogsTest, TheEnsureStepNeedsKeysAndASessionAndOtherwiseRefreshes)
{
    account.setShippingServices("EBAY_US", oneFlatRateService);
    const auto ensure = [this] {
        lines.clear();
        run([this](const AsyncJobs::Context& context) {
            store().ebayAccount()->ensureEbayShippingServiceCatalogLoadedIfNeeded(
                context, EbayEnvironment::production, "EBAY_US",
                [this](const std::string& line) { lines.push_back(line); });
            return 0;
        });
    };
    ensure();
    EXPECT_TRUE(lines.empty()) << "no keys, no session: silent";
    signIn();
    ensure();
    EXPECT_EQ(lines.back(), "Shipping service catalog refresh succeeded: 1 domestic flat-rate services cached.");
}

TEST_F(ShippingCatalogsTest, ReturnPolicyRulesAreFetchedAgainAfter24Hours)
{
    signIn();
    taxonomy.setReturnPolicy("EBAY_US", "9355", R"({"categoryId":"9355","categoryTreeId":"0","required":true,
      "domestic":{"returnsAcceptanceEnabled":true,"returnPeriods":[{"unit":"DAY","value":30}],
                  "returnShippingCostPayers":["BUYER"]}})");
    const auto fetches = [this] { return ebay.requests(FakeEbayTaxonomy::returnPoliciesPath("EBAY_US")).size(); };

    refreshReturnPolicy("EBAY_US", "   ");
    EXPECT_EQ(lines, std::vector<std::string>{"Skipping legacy return policy metadata refresh because the "
                                              "marketplace or category is missing."});

    refreshReturnPolicy("EBAY_US", "9355");
    EXPECT_EQ(lines, (std::vector<std::string>{"Refreshing legacy return policy metadata for EBAY_US category 9355.",
                                               "Legacy return policy metadata refresh succeeded."}));
    const auto& cached = store().ebayAccount()->ebayLegacyReturnPolicyMetadataByEnvironment();
    ASSERT_TRUE(cached.at(EbayEnvironment::production).count("ebay_us::9355"));
    EXPECT_EQ(fetches(), 1u);

    struct Case {
        std::chrono::hours age;
        std::size_t fetchesAfter;
    };
    const Case cases[] = {{std::chrono::hours(23), 1}, {std::chrono::hours(-2), 1}, {std::chrono::hours(24), 2}};
    const Date fetchedAt = now;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age.count());
        now = fetchedAt + c.age;
        refreshReturnPolicy("EBAY_US", "9355");
        EXPECT_EQ(fetches(), c.fetchesAfter);
        if (c.fetchesAfter == 1) {
            EXPECT_EQ(lines, std::vector<std::string>{
                                 "Legacy return policy metadata refresh skipped (cached less than 24 hours ago)."});
        }
    }
    EXPECT_EQ(lines.back(), "Legacy return policy metadata refresh succeeded.");

    // A failure warns and keeps the entry.
    now += std::chrono::hours(25);
    refreshReturnPolicy("EBAY_US", "1234");
    EXPECT_EQ(lines.back().rfind("WARNING: Legacy return policy metadata refresh failed: ", 0), 0u) << lines.back();
    EXPECT_TRUE(cached.at(EbayEnvironment::production).count("ebay_us::9355"));
}

} // namespace
} // namespace quendral
