// A signed-in seller's account data refresh and listings syncs through the
// store's own jobs, the real clients and the fake eBay.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Store/EbaySyncStoreFixture.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "support/FakeEbaySellerListings.h"
#include "support/SmallDisk.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

struct AppStoreEbaySyncEndToEndTest : ::testing::Test, test_support::EbaySyncStoreFixture {
    FakeEbaySellerListings seller{trading};

    AppStoreEbaySyncEndToEndTest()
    {
        account.setPolicies("fulfillment", R"({"total":1,"fulfillmentPolicies":[{"fulfillmentPolicyId":"6196932000",
            "name":"Ground 1 day","marketplaceId":"EBAY_US","categoryTypes":[{"name":"ALL_EXCLUDING_MOTORS_VEHICLES",
            "default":true}],"handlingTime":{"value":1,"unit":"DAY"},"shippingOptions":[{"optionType":"DOMESTIC",
            "costType":"FLAT_RATE","shippingServices":[{"shippingCarrierCode":"USPS",
            "shippingServiceCode":"USPSPriority","freeShipping":true}]}],"globalShipping":false}]})");
        account.setPolicies("payment", R"({"total":1,"paymentPolicies":[{"paymentPolicyId":"6196940000",
            "name":"Immediate pay","marketplaceId":"EBAY_US","immediatePay":true}]})");
        account.setPolicies("return", R"({"total":1,"returnPolicies":[{"returnPolicyId":"6196950000",
            "name":"30 days","marketplaceId":"EBAY_US","returnsAccepted":true,"returnPeriod":{"value":30,"unit":"DAY"},
            "returnShippingCostPayer":"BUYER","refundMethod":"MONEY_BACK"}]})");
        account.setStoreCategories(R"({"storeCategories":[{"categoryId":"1","categoryName":"Lamps"}]})");
        account.setLocations(R"([{"merchantLocationKey":"ff-us-12345","name":"Garage",
            "location":{"address":{"postalCode":"12345","country":"US"}},"merchantLocationStatus":"ENABLED",
            "locationTypes":["WAREHOUSE"]}])");
        account.setShippingServices("EBAY_US", R"({"shippingServices":[
            {"description":"USPS Ground Advantage","internationalService":false,"shippingCarrier":"USPS",
             "shippingCategory":"STANDARD","shippingCostTypes":["FLAT"],"shippingService":"USPSGroundAdvantage",
             "packageLimits":{},"validForSellingFlow":true}]})");
    }

    /// Starts the sync the way a screen does and waits for its outcome.
    template <class Snapshot, class Start>
    Snapshot outcomeOf(Start start)
    {
        bool done = false;
        std::optional<Snapshot> snapshot;
        std::exception_ptr error;
        start([&](std::optional<Snapshot> result, std::exception_ptr failure) {
            snapshot = std::move(result), error = failure, done = true;
        });
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return done; }, std::chrono::seconds(60)));
        if (error) std::rethrow_exception(error);
        return *snapshot;
    }
    const AppOperationLock& newestLock(AppOperationKind kind)
    {
        for (const AppOperationLock& lock : store().operationLocks()) {
            if (lock.kind == kind) return lock;
        }
        throw std::runtime_error("no lock");
    }
};

// What eBay sent cannot be kept on a full disk: the refresh's entry tells
// the save that failed and the system's reason, not the file's path.
TEST_F(AppStoreEbaySyncEndToEndTest, AnAccountRefreshAFullDiskRefusesIsToldByItsReasonWithoutAPath)
{
    signIn();
    const fs::path folder =
        store().ebaySnapshotStore().paths(EbayEnvironment::production).accountDataFilePath.parent_path();
    fs::create_directories(folder);
    const test_support::SmallDisk disk(folder, "size=64k");
    if (!disk.mounted) GTEST_SKIP() << "this machine does not let the test mount a small disk";
    disk.fill();

    EXPECT_ANY_THROW(outcomeOf<EbayAccountDataSnapshot>([this](auto finished) {
        store().ebayAccount()->startEbayAccountDataSync(EbayEnvironment::production, std::nullopt, finished);
    }));
    const AppOperationLock& lock = newestLock(AppOperationKind::syncEbayAccountData);
    EXPECT_EQ(lock.status, AppOperationStatus::failed("The account data could not be saved: No space left on device"));
    EXPECT_EQ(lock.detail, "eBay account refresh failed for Live: The account data could not be saved: No space "
                           "left on device");
}

TEST_F(AppStoreEbaySyncEndToEndTest, ASellerRefreshesAccountDataThenSyncsListingsFullyAndThenByDelta)
{
    signIn();
    // The stored access token has run out: the first sync refreshes it and files the new session.
    saveSession("v^1.1#i^1#expired-access", now - std::chrono::minutes(5));
    for (int i = 0; i < 3; ++i) {
        ebay.enqueue("GET", FakeEbayAccount::policyPath("payment"),
                     FakeEbayService::restErrors(503, {{2003, "Internal error. Please try again later."}}));
    }
    const Date listedAt = now - std::chrono::hours(24 * 10);
    for (int i = 1; i <= 450; ++i) {
        seller.add({.itemID = std::to_string(110000 + i),
                    .title = "Listing " + std::to_string(i),
                    .sku = "QM-" + std::to_string(i),
                    .quantity = 3,
                    .quantitySold = 1,
                    .startTime = listedAt,
                    .endTime = listedAt + std::chrono::hours(24 * 30) + std::chrono::minutes(i),
                    .modifiedAt = listedAt});
    }

    // 1. Account data: one 503, a 20-second cool-down, then success.
    const auto account = outcomeOf<EbayAccountDataSnapshot>([this](auto finished) {
        store().ebayAccount()->startEbayAccountDataSync(EbayEnvironment::production, std::nullopt, finished);
    });
    EXPECT_EQ(account.identity.userID, sellerID);
    EXPECT_TRUE(account.sellerProfileOptedIn);
    EXPECT_EQ(account.inventoryLocations.at(0).merchantLocationKey, "ff-us-12345");
    EXPECT_EQ(store().ebaySnapshotStore().loadAccountData(EbayEnvironment::production), account);
    EXPECT_EQ(store().cachedEbayAccountData(EbayEnvironment::production), account);
    ASSERT_TRUE(store().ebayAccount()->cachedEbayShippingServiceCatalog(EbayEnvironment::production));
    EXPECT_TRUE(store().ebaySnapshotStore().loadShippingServiceCatalog(EbayEnvironment::production));
    const auto waits = sleeps();
    EXPECT_EQ(std::count(waits.begin(), waits.end(), 1.0), 19);
    const std::string refreshedToken = store().activeWorkspaceEbayCredentials(EbayEnvironment::production).accessToken;
    EXPECT_NE(refreshedToken, "v^1.1#i^1#expired-access");
    const AppOperationLock& accountLock = newestLock(AppOperationKind::syncEbayAccountData);
    EXPECT_EQ(accountLock.status, AppOperationStatus::succeeded());
    ASSERT_TRUE(accountLock.logPath);

    // 2. The seller's manual sync: a full refresh over three pages of 200.
    QSignalSpy resets(store().sellerListings()->activeListings(), &QAbstractItemModel::modelReset);
    const auto full = outcomeOf<EbaySellerListingsSnapshot>([this](auto finished) {
        store().sellerListings()->startEbaySellerListingsSync(EbayEnvironment::production, true, finished);
    });
    EXPECT_EQ(full.activeListings.size(), 450u);
    EXPECT_EQ(trading.requests("GetMyeBaySelling").size(), 3u);
    for (const auto& page : trading.requests("GetMyeBaySelling")) {
        EXPECT_EQ(FakeEbayTrading::requestToken(page), refreshedToken);
    }
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(store().sellerListings()->activeListings()->rowCount(), 450);
    EXPECT_EQ(store().ebaySnapshotStore().loadSellerListings(EbayEnvironment::production), full);

    // 3. An hour later, one price changed: the next sync reads only the seller events.
    seller.revisePrice("110007", "12.75", now + std::chrono::minutes(30));
    now += std::chrono::hours(1);
    const auto delta = outcomeOf<EbaySellerListingsSnapshot>([this](auto finished) {
        store().sellerListings()->startEbaySellerListingsSync(EbayEnvironment::production, false, finished);
    });
    EXPECT_EQ(trading.requests("GetMyeBaySelling").size(), 3u);
    EXPECT_EQ(trading.requests("GetSellerEvents").size(), 1u);
    EXPECT_EQ(delta.activeListings.size(), 450u);
    EXPECT_EQ(delta.lastDiffSummary, (EbaySellerListingsDiffSummary{0, 1, 0}));
    EXPECT_EQ(delta.lastActiveFullRefreshAt, full.lastActiveFullRefreshAt);
    bool found = false;
    for (const auto& listing : delta.activeListings) {
        if (listing.listingID != "110007") continue;
        found = true;
        EXPECT_EQ(listing.currentPrice, "12.75");
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(store().sellerListings()->ebaySellerListingsByEnvironment().at(EbayEnvironment::production), delta);
    EXPECT_EQ(store().ebaySnapshotStore().loadSellerListings(EbayEnvironment::production), delta);
    EXPECT_EQ(store().sellerListings()->ebaySellerListingsSyncStatusMessage(),
              "Listings sync complete. 450 active records are cached.");

    // Three finished locks, each with its own log; nothing left running.
    EXPECT_EQ(store().firstActiveOperationLock(), nullptr);
    const AppOperationLock& listingsLock = newestLock(AppOperationKind::syncEbaySellerListings);
    EXPECT_EQ(listingsLock.status, AppOperationStatus::succeeded());
    EXPECT_EQ(listingsLock.detail, "Synced 450 active eBay records for Live.");
    EXPECT_EQ(logs("ebay-account-refresh-").size(), 1u);
    const auto listingLogs = logs("ebay-listings-sync-");
    ASSERT_EQ(listingLogs.size(), 2u);
    EXPECT_EQ(listingsLock.logPath, listingLogs.back().string());
    const auto deltaLines = unstampedLines(listingLogs.back());
    EXPECT_EQ(std::count(deltaLines.begin(), deltaLines.end(),
                         "Manual listings sync requested. Forcing full active listings refresh."),
              0);
    EXPECT_EQ(deltaLines.back(), "=== eBay Seller Listings Sync Finished ===");
    EXPECT_FALSE(store().lastErrorMessage());
    expectNoSecretInAnyFile();
}

} // namespace
} // namespace quendral
