#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "QuendralMornex/Store/EbaySyncStoreFixture.h"
#include "support/FakeEbayTaxonomy.h"

namespace quendral {
namespace {

/// eBay's tree answer: `leaves` leaf categories under one top level (none: the top level is the only node).
std::string sellerCatalogTree(int leaves, const std::string& version)
{
    std::string children;
    for (int i = 0; i < leaves; ++i) {
        if (!children.empty()) children += ",";
        children += R"({"category":{"categoryId":")" + std::to_string(9000 + i) + R"(","categoryName":"Kind )" +
                    std::to_string(i) + R"("},"leafCategoryTreeNode":true})";
    }
    const std::string top = leaves == 0 ? R"({"category":{"categoryId":"220","categoryName":"Toys & Hobbies"},)"
                                          R"("leafCategoryTreeNode":false})"
                                        : R"({"category":{"categoryId":"220","categoryName":"Toys & Hobbies"},)"
                                          R"("childCategoryTreeNodes":[)" +
                                              children + "]}";
    return R"({"categoryTreeId":"0","categoryTreeVersion":")" + version +
           R"(","rootCategoryNode":{"category":{"categoryId":"0","categoryName":"Root"},)"
           R"("leafCategoryTreeNode":false,"childCategoryTreeNodes":[)" +
           top + "]}}";
}

struct AppStoreSellerCategoryCatalogTest : ::testing::Test, test_support::EbaySyncStoreFixture {
    FakeEbayTaxonomy taxonomy{ebay};
    const std::string us = EbayMarketplace::resolve("EBAY_US").displayName;

    AppStoreSellerCategoryCatalogTest()
    {
        taxonomy.setDefaultTree("EBAY_US", "0", "131");
        taxonomy.setTree("0", sellerCatalogTree(3, "131"));
    }
    std::string refresh(std::optional<std::string> marketplaceID = std::nullopt, bool cancelled = false)
    {
        return run([this, marketplaceID, cancelled](const AsyncJobs::Context& context) {
            if (cancelled) context.token().cancel();
            return store().refreshSellerEbayCategoryCatalog(context, EbayEnvironment::sandbox, marketplaceID);
        });
    }
    std::size_t treeDownloads() { return ebay.requests(FakeEbayTaxonomy::treePath("0")).size(); }
    AppStore::EbayCategoryStorageURLs catalogFiles() { return store().ebayCategoryStorageURLs("EBAY_US"); }
};

TEST_F(AppStoreSellerCategoryCatalogTest, TheTreeIsDownloadedOnceADayForTheSellersMarketplace)
{
    signIn();
    EXPECT_EQ(refresh(" ebay_us "), "SUCCESS for " + us +
                                        " (missing local category file): 3 leaf category paths and 3 generated "
                                        "category policies in tree version 131.");
    EXPECT_TRUE(std::filesystem::exists(catalogFiles().hierarchy));
    EXPECT_TRUE(std::filesystem::exists(catalogFiles().policyCatalog));

    now += std::chrono::hours(3);
    EXPECT_EQ(refresh(), "SKIPPED for " + us + " (already updated today).");
    EXPECT_EQ(treeDownloads(), 1u);

    EXPECT_EQ(messageOf([&] { refresh("EBAY_GB"); }),
              "The connected seller marketplace is EBAY_US, but taxonomy refresh was "
              "requested for EBAY_GB.");
    EXPECT_EQ(treeDownloads(), 1u);
}

TEST_F(AppStoreSellerCategoryCatalogTest, MissingKeysOrACancelledJobReachNoTreeAndWriteNothing)
{
    signIn();
    UserProfile profile = store().profile();
    profile.ebayProductionCredentials.clientSecret.clear();
    store().setProfile(profile);
    EXPECT_EQ(messageOf([&] { refresh(); }), "Missing eBay Client ID or Client Secret for Live.");

    profile.ebayProductionCredentials.clientSecret = clientSecret;
    store().setProfile(profile);
    EXPECT_EQ(messageOf([&] { refresh(std::nullopt, true); }), "<canceled>");

    EXPECT_EQ(treeDownloads(), 0u);
    EXPECT_FALSE(std::filesystem::exists(catalogFiles().hierarchy));
    EXPECT_FALSE(std::filesystem::exists(catalogFiles().policyCatalog));
}

TEST_F(AppStoreSellerCategoryCatalogTest, ATreeWithoutLeafCategoriesFailsTheRefreshAndKeepsTheFiles)
{
    signIn();
    refresh();
    const std::string leafText = files::readTextFile(catalogFiles().hierarchy);
    const std::string policyText = files::readTextFile(catalogFiles().policyCatalog);

    now += std::chrono::hours(24);
    taxonomy.setTree("0", sellerCatalogTree(0, "132"));
    EXPECT_EQ(messageOf([&] { refresh(); }),
              "eBay returned a category tree without leaf categories for EBAY_US. The local category files were "
              "kept.");
    EXPECT_EQ(treeDownloads(), 2u);
    EXPECT_EQ(files::readTextFile(catalogFiles().hierarchy), leafText);
    EXPECT_EQ(files::readTextFile(catalogFiles().policyCatalog), policyText);
}

} // namespace
} // namespace quendral
