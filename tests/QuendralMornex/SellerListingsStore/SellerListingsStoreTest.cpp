#include <gtest/gtest.h>

#include <QSignalSpy>

#include <map>
#include <string>
#include <vector>

#include "QuendralMornex/Store/EbaySyncStoreFixture.h"

namespace quendral {
namespace {

struct SellerListingsStoreTest : ::testing::Test, test_support::EbaySyncStoreFixture {
    static EbaySellerListingsSnapshot listings(EbayEnvironment environment, const std::vector<std::string>& titles)
    {
        EbaySellerListingsSnapshot snapshot;
        snapshot.environment = environment;
        for (const std::string& title : titles) {
            EbaySellerActiveListing listing;
            listing.listingID = "11" + std::to_string(snapshot.activeListings.size());
            listing.title = title;
            snapshot.activeListings.push_back(listing);
        }
        return snapshot;
    }
    QStringList shownTitles()
    {
        SellerActiveListingsModel& rows = *store().sellerListings()->activeListings();
        QStringList titles;
        for (int row = 0; row < rows.rowCount(); ++row) {
            titles << rows.data(rows.index(row), SellerActiveListingsModel::titleRole).toString();
        }
        return titles;
    }
};

TEST_F(SellerListingsStoreTest, TheActiveListingsRowsAreTheCachedProductionListingsThemselves)
{
    SellerListingsStore& listingsStore = *store().sellerListings();
    QSignalSpy resets(listingsStore.activeListings(), &QAbstractItemModel::modelReset);
    listingsStore.setEbaySellerListingsByEnvironment(
        {{EbayEnvironment::production, listings(EbayEnvironment::production, {"Brass lamp", "Oak shelf"})},
         {EbayEnvironment::sandbox, listings(EbayEnvironment::sandbox, {"Test item"})}});
    EXPECT_EQ(shownTitles(), (QStringList{"Brass lamp", "Oak shelf"}));
    // Held once: the rows read the store's own cache, not a copy of it.
    EXPECT_EQ(&listingsStore.activeListings()->listings(),
              &listingsStore.ebaySellerListingsByEnvironment().at(EbayEnvironment::production).activeListings);

    // A cache without production listings shows none, and adds no production entry.
    listingsStore.setEbaySellerListingsByEnvironment(
        {{EbayEnvironment::sandbox, listings(EbayEnvironment::sandbox, {"Test item"})}});
    EXPECT_EQ(shownTitles(), QStringList());
    EXPECT_FALSE(listingsStore.ebaySellerListingsByEnvironment().contains(EbayEnvironment::production));

    listingsStore.setEbaySellerListingsByEnvironment(
        {{EbayEnvironment::production, listings(EbayEnvironment::production, {"Cast iron pan"})}});
    EXPECT_EQ(shownTitles(), QStringList{"Cast iron pan"});
    EXPECT_EQ(resets.count(), 3);
}

} // namespace
} // namespace quendral
