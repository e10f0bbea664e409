#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Store/EbaySyncStoreFixture.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "QuendralWorkflowCore/ListingPublish/CachedSellerListingSummaryRules.h"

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
    using Listings = SellerListingsStore::EbaySellerListingsByEnvironment;
    using Summary = SellerListingsStore::CachedListingsSummary;
    /// Two production listings and one sandbox listing, synced at whole seconds as the file keeps them.
    Listings cachedOnDisk() const
    {
        Listings cached{
            {EbayEnvironment::production, listings(EbayEnvironment::production, {"Brass lamp", "Oak shelf"})},
            {EbayEnvironment::sandbox, listings(EbayEnvironment::sandbox, {"Test item"})}};
        cached[EbayEnvironment::production].syncedAt = now - std::chrono::hours(2);
        cached[EbayEnvironment::sandbox].syncedAt = now - std::chrono::hours(5);
        return cached;
    }
    /// The store launched again over `listings` in its files.
    AppStore& launchOver(const Listings& cached)
    {
        for (const auto& [environment, snapshot] : cached)
            store().ebaySnapshotStore().saveSellerListings(snapshot, environment);
        return reopenStore();
    }
    std::filesystem::path listingsFile(EbayEnvironment environment)
    {
        return store().ebaySnapshotStore().paths(environment).sellerListingsFilePath;
    }
    static std::map<EbayEnvironment, Summary> summaryOf(const Listings& cached)
    {
        std::map<EbayEnvironment, Summary> summary;
        for (const auto& [environment, snapshot] : cached)
            summary[environment] = {.activeListingCount = snapshot.activeListings.size(),
                                    .syncedAt = snapshot.syncedAt};
        return summary;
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

// A worker makes the listings' index over them while the UI thread may
// replace them: what it holds stays as it was, and is the store's own.
TEST_F(SellerListingsStoreTest, SharedListingsAreTheStoresOwnAndOutliveTheirReplacement)
{
    SellerListingsStore& listingsStore = *store().sellerListings();
    listingsStore.setEbaySellerListingsByEnvironment(
        {{EbayEnvironment::production, listings(EbayEnvironment::production, {"Brass lamp", "Oak shelf"})}});
    const auto shared = listingsStore.sharedActiveListings(EbayEnvironment::production);
    EXPECT_EQ(shared.get(),
              &listingsStore.ebaySellerListingsByEnvironment().at(EbayEnvironment::production).activeListings);
    EXPECT_TRUE(listingsStore.sharedActiveListings(EbayEnvironment::sandbox)->empty());

    listingsStore.setEbaySellerListingsByEnvironment(
        {{EbayEnvironment::production, listings(EbayEnvironment::production, {"Cast iron pan"})}});
    ASSERT_EQ(shared->size(), 2u);
    EXPECT_EQ(shared->at(1).title, "Oak shelf");
    EXPECT_EQ(shownTitles(), QStringList{"Cast iron pan"});
}

TEST_F(SellerListingsStoreTest, TheListingsOnDiskReadWhenFirstNeededAreWhatEveryReaderSawWhenStartUpHeldThem)
{
    const Listings cached = cachedOnDisk();
    const std::function<void(SellerListingsStore&)> firstReaders[] = {
        [](SellerListingsStore& s) { s.ebaySellerListingsByEnvironment(); },
        [](SellerListingsStore& s) { s.activeListings()->rowCount(); },
        [](SellerListingsStore& s) { s.activeListings()->listings(); },
    };
    for (std::size_t reader = 0; reader < std::size(firstReaders); ++reader) {
        SCOPED_TRACE(reader);
        SellerListingsStore& listingsStore = *launchOver(cached).sellerListings();
        // The counts the hero bar and navigation show are known without the rows.
        EXPECT_EQ(listingsStore.ebaySellerListingsSummaryByEnvironment(), summaryOf(cached));
        QSignalSpy changes(&listingsStore, &SellerListingsStore::ebaySellerListingsByEnvironmentChanged);
        QSignalSpy resets(listingsStore.activeListings(), &QAbstractItemModel::modelReset);
        firstReaders[reader](listingsStore);
        EXPECT_EQ(listingsStore.ebaySellerListingsByEnvironment(), cached);
        EXPECT_EQ(shownTitles(), (QStringList{"Brass lamp", "Oak shelf"}));
        EXPECT_EQ(&listingsStore.activeListings()->listings(),
                  &listingsStore.ebaySellerListingsByEnvironment().at(EbayEnvironment::production).activeListings);
        EXPECT_EQ(listingsStore.ebaySellerListingsSummaryByEnvironment(), summaryOf(cached));
        QCoreApplication::processEvents();
        EXPECT_EQ(changes.count(), 0) << "nothing changed for anyone who read before";
        EXPECT_EQ(resets.count(), 0);
    }
}

// Read ahead on a worker, the listings are held before anything needs them:
// the file gone since changes nothing, and no reader sees a change. Listings
// set while the worker reads stand; its read is dropped.
TEST_F(SellerListingsStoreTest, ListingsReadAheadAreHeldBeforeTheirFirstNeedUnlessSetMeanwhile)
{
    const Listings cached = cachedOnDisk();
    {
        SellerListingsStore& listingsStore = *launchOver(cached).sellerListings();
        QSignalSpy changes(&listingsStore, &SellerListingsStore::ebaySellerListingsByEnvironmentChanged);
        QSignalSpy resets(listingsStore.activeListings(), &QAbstractItemModel::modelReset);
        QSignalSpy held(&listingsStore, &SellerListingsStore::ebaySellerListingsHeld);
        EXPECT_FALSE(listingsStore.holdsEbaySellerListings());
        listingsStore.readEbaySellerListingsAhead();
        ASSERT_TRUE(held.wait(10'000));
        EXPECT_TRUE(listingsStore.holdsEbaySellerListings());
        std::filesystem::remove(listingsFile(EbayEnvironment::production));
        EXPECT_EQ(listingsStore.ebaySellerListingsByEnvironment(), cached);
        EXPECT_EQ(shownTitles(), (QStringList{"Brass lamp", "Oak shelf"}));
        QCoreApplication::processEvents();
        EXPECT_EQ(changes.count(), 0);
        EXPECT_EQ(resets.count(), 0);
    }
    {
        SellerListingsStore& listingsStore = *launchOver(cached).sellerListings();
        listingsStore.readEbaySellerListingsAhead();
        const Listings synced{{EbayEnvironment::production, listings(EbayEnvironment::production, {"Cast iron pan"})}};
        listingsStore.setEbaySellerListingsByEnvironment(synced);
        store().jobs().waitForWorkers();
        QCoreApplication::processEvents();
        EXPECT_EQ(listingsStore.ebaySellerListingsByEnvironment(), synced);
        EXPECT_EQ(shownTitles(), QStringList{"Cast iron pan"});
    }
}

TEST_F(SellerListingsStoreTest, AListingsFileThatChangedOrBrokeSinceStartUpReadsAsTodayWhenFirstNeeded)
{
    const Listings cached = cachedOnDisk();
    Listings changed = cached;
    changed[EbayEnvironment::production].activeListings.pop_back();
    struct Case {
        const char* name;
        std::string fileText;
        Listings read;
    };
    const Case cases[] = {
        {"changed", prettySorted(Json(changed.at(EbayEnvironment::production))), changed},
        // A cache eBay can give again: an unreadable file reads as none, is
        // left where it is for the next sync to replace, and nothing is told.
        {"damaged", "{\"activeListings\": [", {{EbayEnvironment::sandbox, cached.at(EbayEnvironment::sandbox)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SellerListingsStore& listingsStore = *launchOver(cached).sellerListings();
        const std::filesystem::path file = listingsFile(EbayEnvironment::production);
        files::writeAtomically(file, c.fileText);
        QSignalSpy changes(&listingsStore, &SellerListingsStore::ebaySellerListingsByEnvironmentChanged);
        EXPECT_EQ(listingsStore.ebaySellerListingsSummaryByEnvironment(), summaryOf(cached)) << "as start-up read it";

        EXPECT_EQ(listingsStore.ebaySellerListingsByEnvironment(), c.read);
        EXPECT_EQ(changes.count(), 0) << "told after the read, not inside it";
        QCoreApplication::processEvents();
        EXPECT_EQ(changes.count(), 1);
        EXPECT_EQ(listingsStore.ebaySellerListingsSummaryByEnvironment(), summaryOf(c.read));
        EXPECT_EQ(files::readTextFile(file), c.fileText);
        for (const auto& entry : files::listFolder(file.parent_path()))
            EXPECT_EQ(entry.path.filename().string().find(".damaged-"), std::string::npos) << entry.path;
        EXPECT_FALSE(store().lastErrorMessage());
    }
}

TEST_F(SellerListingsStoreTest, WhatChangesTheListingsBeforeTheyAreFirstReadStandsOverTheFile)
{
    const Listings cached = cachedOnDisk();
    EbaySellerActiveListing published;
    published.listingID = "119";
    published.title = "Cast iron pan";
    published.listingStatus = "Active";
    struct Case {
        const char* name;
        std::function<void(AppStore&)> change;
        std::function<Listings()> expected;
    };
    const Case cases[] = {
        {"the listings set, as a sync stores them",
         [&](AppStore& s) {
             s.sellerListings()->setEbaySellerListingsByEnvironment(
                 {{EbayEnvironment::sandbox, listings(EbayEnvironment::sandbox, {"Synced item"})}});
         },
         [&] {
             return Listings{{EbayEnvironment::sandbox, listings(EbayEnvironment::sandbox, {"Synced item"})}};
         }},
        {"the production cache cleared",
         [](AppStore& s) { s.clearCachedEbaySellerListings(EbayEnvironment::production); },
         [&] {
             return Listings{{EbayEnvironment::sandbox, cached.at(EbayEnvironment::sandbox)}};
         }},
        {"a listing just published",
         [&](AppStore& s) {
             s.sellerListings()->persistCachedEbaySellerActiveListingSummary(published, EbayEnvironment::production);
         },
         [&] {
             Listings expected = cached;
             expected[EbayEnvironment::production] = CachedSellerListingSummaryRules::snapshotMergingSummary(
                 cached.at(EbayEnvironment::production), EbayEnvironment::production, published);
             return expected;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppStore& launched = launchOver(cached);
        c.change(launched);
        const Listings expected = c.expected();
        EXPECT_EQ(launched.sellerListings()->ebaySellerListingsByEnvironment(), expected);
        EXPECT_EQ(launched.sellerListings()->ebaySellerListingsSummaryByEnvironment(), summaryOf(expected));
        const auto& production = expected.find(EbayEnvironment::production);
        EXPECT_EQ(launched.sellerListings()->activeListings()->rowCount(),
                  production == expected.end() ? 0 : static_cast<int>(production->second.activeListings.size()));
    }
}

} // namespace
} // namespace quendral
