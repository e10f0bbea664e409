#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/Store/EbaySyncStoreFixture.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"

namespace quendral {
namespace {

struct AppStoreActiveListingDetailTest : ::testing::Test, test_support::EbaySyncStoreFixture {
    /// One cached listing of the environment, its file written and one listing photo kept.
    EbaySellerListingsSnapshot cacheListings(EbayEnvironment environment = EbayEnvironment::production)
    {
        EbaySellerListingsSnapshot snapshot;
        snapshot.environment = environment;
        snapshot.syncedAt = now - std::chrono::minutes(5);
        EbaySellerActiveListing listing;
        listing.listingID = "110554459381";
        listing.title = "Vintage Pyrex Mixing Bowl Set";
        snapshot.activeListings = {listing};
        const EbaySnapshotStore snapshots = store().ebaySnapshotStore();
        snapshots.saveSellerListings(snapshot, environment);
        std::filesystem::create_directories(snapshots.sellerListingImagesDirectoryURL(environment));
        files::writeAtomically(snapshots.sellerListingImagesDirectoryURL(environment) / "photo.jpg", "JPEG");
        auto cached = store().sellerListings()->ebaySellerListingsByEnvironment();
        cached[environment] = snapshot;
        store().sellerListings()->setEbaySellerListingsByEnvironment(cached);
        return snapshot;
    }
};

TEST_F(AppStoreActiveListingDetailTest, ClearingIsRefusedWhileOtherListingWorkRunsAndKeepsTheCache)
{
    signIn();
    const auto cached = cacheListings();
    struct Case {
        std::function<void()> busy;
        std::function<void()> idle;
        std::string message;
    };
    const Case cases[] = {
        {[this] { store().sellerListings()->setIsSyncingEbaySellerListings(true); },
         [this] { store().sellerListings()->setIsSyncingEbaySellerListings(false); },
         "API request failed (-1): Wait for the active listings sync to finish before clearing the local cache."},
        // Another listing's load, and of another environment, still refuses.
        {[this] { store().sellerListings()->setRefreshingEbaySellerActiveListingDetailIDs({"999"}); },
         [this] { store().sellerListings()->setRefreshingEbaySellerActiveListingDetailIDs({}); },
         "API request failed (-1): Wait for the current listing detail refresh to finish before clearing the local "
         "cache."},
    };
    for (const Case& c : cases) {
        c.busy();
        EXPECT_EQ(messageOf([&] { store().clearCachedEbaySellerListings(EbayEnvironment::production); }), c.message);
        c.idle();
        EXPECT_EQ(store().sellerListings()->ebaySellerListingsByEnvironment().at(EbayEnvironment::production), cached);
        EXPECT_EQ(store().ebaySnapshotStore().loadSellerListings(EbayEnvironment::production), cached);
    }
}

TEST_F(AppStoreActiveListingDetailTest, ClearingDeletesTheFileAndPhotosOfTheEnvironmentAsPassedOnly)
{
    signIn();
    const auto production = cacheListings(EbayEnvironment::production);
    cacheListings(EbayEnvironment::sandbox);
    store().setLastErrorMessage("earlier failure");

    store().clearCachedEbaySellerListings(EbayEnvironment::sandbox);

    const EbaySnapshotStore snapshots = store().ebaySnapshotStore();
    EXPECT_FALSE(store().sellerListings()->ebaySellerListingsByEnvironment().count(EbayEnvironment::sandbox));
    EXPECT_FALSE(snapshots.loadSellerListings(EbayEnvironment::sandbox));
    EXPECT_TRUE(std::filesystem::is_empty(snapshots.sellerListingImagesDirectoryURL(EbayEnvironment::sandbox)));
    EXPECT_EQ(store().sellerListings()->ebaySellerListingsSyncStatusMessage(),
              "Cleared cached active listings for Sandbox (Dev).");
    EXPECT_FALSE(store().lastErrorMessage());
    EXPECT_EQ(store().sellerListings()->ebaySellerListingsByEnvironment().at(EbayEnvironment::production), production);
    EXPECT_EQ(snapshots.loadSellerListings(EbayEnvironment::production), production);
    EXPECT_EQ(store().sellerListings()->activeListings()->rowCount(), 1);
}

} // namespace
} // namespace quendral
