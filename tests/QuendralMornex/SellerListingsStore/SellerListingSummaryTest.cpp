/*
 * Checks how one listing's summary, taken from editor content, reaches the seller listings held in
 * memory and the snapshot kept on disk. Each test seeds or updates through the store's listings
 * object, then reads the result back along two paths, the in-memory map and the snapshot store,
 * and expects them to agree. The last test makes the disk write fail and expects memory to stay as
 * empty as it was.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Store/EbaySyncStoreFixture.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"

namespace quendral {
namespace {

// The constructor signs in before any test body runs, so every test starts with an account in
// place. Tests move or read the fixture's clock, now, to predict the timestamps.
struct SellerListingSummaryTest : ::testing::Test, test_support::EbaySyncStoreFixture {
    SellerListingSummaryTest() { signIn(); }

    // Gives a copy, so a result taken earlier can be compared with the store after later calls. An
    // absent production entry comes back as nullopt, distinct from a snapshot with no listings.
    std::optional<EbaySellerListingsSnapshot> cachedListings()
    {
        const auto& cached = store().sellerListings()->ebaySellerListingsByEnvironment();
        const auto found = cached.find(EbayEnvironment::production);
        if (found == cached.end()) return std::nullopt;
        return found->second;
    }
    // Loads through the snapshot store instead of the in-memory map, which is what lets a test
    // notice the two drifting apart.
    std::optional<EbaySellerListingsSnapshot> storedListings()
    {
        return store().ebaySnapshotStore().loadSellerListings(EbayEnvironment::production);
    }
    // Price and quantity are texts here, as an editor holds them: "24.5" must come out as "24.50"
    // and "2" as the number 2. Only the currency varies between callers.
    static ListingEditorSnapshot publishedContent(std::string currency)
    {
        ListingEditorSnapshot snapshot;
        snapshot.title = "Brass desk lamp";
        snapshot.sku = "QM-7";
        snapshot.listPrice = "24.5";
        snapshot.fieldValuesByName[std::string(EbayDraftPublishFieldKey::currency)] = std::move(currency);
        snapshot.fieldValuesByName[std::string(EbayDraftPublishFieldKey::availableQuantity)] = "2";
        return snapshot;
    }
};

TEST_F(SellerListingSummaryTest, SeedWritesTheFileAndThenTheListingsOfTheEnvironmentTheProfileWorksIn)
{
    // Sandbox resolves to production; the seller's marketplace currency wins over the draft's.
    store().sellerListings()->seedCachedEbaySellerActiveListingSummary(
        {.listingID = "220022",
         .environment = EbayEnvironment::sandbox,
         .snapshot = publishedContent("EUR"),
         .listingURL = Url::parse("https://www.ebay.com/itm/220022"),
         .observedAt = now});
    const auto cached = cachedListings();
    ASSERT_TRUE(cached);
    ASSERT_EQ(cached->activeListings.size(), 1U);
    const EbaySellerActiveListing& row = cached->activeListings.at(0);
    EXPECT_EQ(row.listingID, "220022");
    EXPECT_EQ(row.currency, "USD");
    EXPECT_EQ(row.currentPrice, "24.50");
    EXPECT_EQ(row.quantityAvailable, 2);
    EXPECT_EQ(cached->environment, EbayEnvironment::production);
    EXPECT_EQ(cached->syncedAt, now);
    EXPECT_EQ(cached->activeListingsStatusMessage, "");
    EXPECT_EQ(store().sellerListings()->activeListings()->rowCount(), 1);
    // Compares whole snapshots. Since cached is known to hold a value, a file that was not written
    // fails here too.
    EXPECT_EQ(storedListings(), cached);
    EXPECT_FALSE(store().sellerListings()->ebaySellerListingsByEnvironment().contains(EbayEnvironment::sandbox));

    // A blank listing id stores nothing and does not throw.
    now += std::chrono::minutes(5);
    // The clock has moved five minutes since the first seed, so a snapshot stamped with the new
    // time would no longer equal the earlier copy.
    store().sellerListings()->seedCachedEbaySellerActiveListingSummary(
        {.listingID = "  ", .environment = EbayEnvironment::production, .snapshot = publishedContent("USD")});
    EXPECT_EQ(cachedListings(), cached);
}

TEST_F(SellerListingSummaryTest, UpdateReplacesItsListingAndLeavesTheOthers)
{
    EbaySellerListingsSnapshot synced;
    synced.environment = EbayEnvironment::production;
    synced.syncedAt = now - std::chrono::hours(2);
    // Two hours old on purpose: updating one listing is not a full refresh, so this time must
    // survive while the edited row's lastSeenAt moves to now.
    synced.lastActiveFullRefreshAt = synced.syncedAt;
    synced.activeListingsStatusMessage = "Listings sync complete. 2 active records are cached.";
    for (const char* id : {"110001", "110002"}) {
        EbaySellerActiveListing listing;
        listing.listingID = id;
        listing.title = std::string("Listing ") + id;
        listing.listingStatus = "Active";
        listing.currentPrice = "10.00";
        listing.currency = "USD";
        listing.quantityAvailable = 3;
        listing.lastSeenAt = synced.syncedAt;
        synced.activeListings.push_back(listing);
    }
    // File and memory are filled separately with the same snapshot, so both start out equal before
    // the update.
    store().ebaySnapshotStore().saveSellerListings(synced, EbayEnvironment::production);
    store().sellerListings()->setEbaySellerListingsByEnvironment({{EbayEnvironment::production, synced}});

    ListingEditorSnapshot edited = publishedContent("USD");
    edited.title = "Listing 110001 edited";
    store().sellerListings()->updateCachedEbaySellerActiveListingSummary(
        {.listingID = "110001",
         .environment = EbayEnvironment::production,
         .snapshot = edited,
         .currentListing = synced.activeListings.at(0)});
    const auto cached = cachedListings();
    ASSERT_TRUE(cached);
    ASSERT_EQ(cached->activeListings.size(), 2U);
    EXPECT_EQ(cached->activeListings.at(0).title, "Listing 110001 edited");
    EXPECT_EQ(cached->activeListings.at(0).currentPrice, "24.50");
    EXPECT_EQ(cached->activeListings.at(0).lastSeenAt, now);
    // The untouched listing must match in every compared field and keep its position, old
    // lastSeenAt included.
    EXPECT_EQ(cached->activeListings.at(1), synced.activeListings.at(1));
    EXPECT_EQ(cached->lastActiveFullRefreshAt, synced.lastActiveFullRefreshAt);
    EXPECT_EQ(cached->activeListingsStatusMessage, synced.activeListingsStatusMessage);
    EXPECT_EQ(storedListings(), cached);
}

TEST_F(SellerListingSummaryTest, AFailedWriteChangesNeitherTheFileNorTheListings)
{
    // A folder where the listings file belongs: the atomic replace cannot land.
    const std::filesystem::path file = store().backings().ebaySellerListingsProductionPath;
    std::filesystem::create_directories(file);
    // Any message other than "<no error>" passes, so the test requires that the failure reaches
    // the caller without fixing its wording.
    EXPECT_NE(messageOf([&] {
                  store().sellerListings()->seedCachedEbaySellerActiveListingSummary(
                      {.listingID = "220022",
                       .environment = EbayEnvironment::production,
                       .snapshot = publishedContent("USD"),
                       .observedAt = now});
              }),
              "<no error>");
    // Nothing was seeded before, so an entry here would mean memory was changed ahead of the
    // failed write.
    EXPECT_FALSE(cachedListings());
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

} // namespace
} // namespace quendral
