#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"

#include <gtest/gtest.h>

#include <fstream>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

using test_support::ScratchFolder;

EbaySnapshotStore::EnvironmentPaths environmentPaths(const std::filesystem::path& root, const std::string& name)
{
    return {root / (name + "-ebay-account-data.json"), root / (name + "-ebay-shipping-services.json"),
            root / (name + "-ebay-seller-listings.json"), root / (name + "-ebay-seller-listing-images"),
            root / (name + "-ebay-active-listing-edit-images")};
}

EbaySnapshotStore storeIn(const ScratchFolder& folder)
{
    return EbaySnapshotStore(environmentPaths(folder.path(), "production"), environmentPaths(folder.path(), "sandbox"));
}

Date at(const char* iso) { return *date::parseIso8601(iso); }

EbaySellerListingsSnapshot listingsSnapshot()
{
    auto snapshot = EbaySellerListingsSnapshot::empty(EbayEnvironment::production);
    snapshot.syncedAt = at("2026-05-01T12:00:00.750Z");
    snapshot.lastActiveFullRefreshAt = at("2026-05-01T12:00:00Z");
    EbaySellerActiveListing listing;
    listing.listingID = "Item-1";
    listing.title = "Brass lamp";
    listing.currentPrice = "25.00";
    listing.currency = "USD";
    listing.lastSeenAt = at("2026-05-01T12:00:00Z");
    snapshot.activeListings = {listing};
    return snapshot;
}

void writeText(const std::filesystem::path& path, const std::string& text) { files::writeAtomically(path, text); }

TEST(EbaySnapshotStoreTest, AccountDataRoundTripsPerEnvironmentAndAMissingFileIsLeftOut)
{
    ScratchFolder folder;
    const auto store = storeIn(folder);
    EbayAccountDataSnapshot account;
    account.syncedAt = at("2026-05-01T12:00:00Z");
    account.identity.userID = "seller-1";
    account.sellerProfileOptedIn = true;
    account.storeCategories = {{"10", "Lamps", 1, 1, std::nullopt}};
    store.saveAccountData(account, EbayEnvironment::production);

    const auto all = store.loadAccountDataSnapshots({EbayEnvironment::production, EbayEnvironment::sandbox});
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.at(EbayEnvironment::production), account);
    EXPECT_FALSE(store.loadAccountData(EbayEnvironment::sandbox));

    // Indented, keys sorted.
    const auto written = files::readTextFile(folder / "production-ebay-account-data.json");
    EXPECT_NE(written.find("\n  \"environment\""), std::string::npos);
    EXPECT_LT(written.find("\"environment\""), written.find("\"syncedAt\""));
}

TEST(EbaySnapshotStoreTest, DatesLoseTheirFractionOnSaveAndFractionalFilesStillLoad)
{
    ScratchFolder folder;
    const auto store = storeIn(folder);
    store.saveSellerListings(listingsSnapshot(), EbayEnvironment::production);
    const auto loaded = store.loadSellerListings(EbayEnvironment::production);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->syncedAt, at("2026-05-01T12:00:00Z"));

    // A file written with fractional seconds reads: the domain's date reader takes both ISO forms.
    auto text = files::readTextFile(folder / "production-ebay-seller-listings.json");
    const auto position = text.find("2026-05-01T12:00:00Z");
    text.replace(position, 20, "2026-05-01T12:00:00.250Z");
    writeText(folder / "production-ebay-seller-listings.json", text);
    const auto fractional = store.loadSellerListings(EbayEnvironment::production);
    ASSERT_TRUE(fractional);
}

TEST(EbaySnapshotStoreTest, ADamagedFileLoadsAsNoneAndTheNextSaveReplacesIt)
{
    ScratchFolder folder;
    const auto store = storeIn(folder);
    const auto path = folder / "sandbox-ebay-seller-listings.json";
    writeText(path, "{\"activeListings\": [");
    EXPECT_FALSE(store.loadSellerListings(EbayEnvironment::sandbox));
    EXPECT_TRUE(store.loadSellerListingsSnapshots({EbayEnvironment::sandbox}).empty());

    store.saveSellerListings(listingsSnapshot(), EbayEnvironment::sandbox);
    EXPECT_TRUE(store.loadSellerListings(EbayEnvironment::sandbox));
}

TEST(EbaySnapshotStoreTest, ASaveIntoAMissingFolderFailsAndCreatesNothing)
{
    ScratchFolder folder;
    auto paths = environmentPaths(folder / "missing", "production");
    const EbaySnapshotStore store(paths, paths);
    EXPECT_ANY_THROW(store.saveShippingServiceCatalog({}, EbayEnvironment::production));
    EXPECT_FALSE(files::exists(folder / "missing"));
}

TEST(EbaySnapshotStoreTest, UpdatingACachedListingMatchesTheIdIgnoringCaseAndChangesNothingElse)
{
    ScratchFolder folder;
    const auto store = storeIn(folder);
    const auto original = listingsSnapshot();
    store.saveSellerListings(original, EbayEnvironment::production);

    const auto updated = store.updateCachedSellerActiveListing(
        EbayEnvironment::production, "item-1",
        [](EbaySellerActiveListing& listing) { listing.currentPrice = "19.99"; });
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->activeListings.at(0).currentPrice, "19.99");
    EXPECT_EQ(updated->syncedAt, at("2026-05-01T12:00:00Z"));
    EXPECT_EQ(store.loadSellerListings(EbayEnvironment::production), updated);

    const auto before = files::readTextFile(folder / "production-ebay-seller-listings.json");
    bool called = false;
    EXPECT_FALSE(store.updateCachedSellerActiveListing(EbayEnvironment::production, " item-1",
                                                       [&](EbaySellerActiveListing&) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(files::readTextFile(folder / "production-ebay-seller-listings.json"), before);
    EXPECT_FALSE(
        store.updateCachedSellerActiveListing(EbayEnvironment::sandbox, "item-1", [](EbaySellerActiveListing&) {}));
}

TEST(EbaySnapshotStoreTest, ClearingTheListingsCacheEmptiesTheImageFolderAndKeepsTheOtherFiles)
{
    ScratchFolder folder;
    const auto store = storeIn(folder);
    EbayAccountDataSnapshot account;
    store.saveAccountData(account, EbayEnvironment::production);
    store.saveSellerListings(listingsSnapshot(), EbayEnvironment::production);

    // A missing image folder is created empty.
    store.clearSellerListingsCache(EbayEnvironment::production);
    const auto images = store.sellerListingImagesDirectoryURL(EbayEnvironment::production);
    EXPECT_TRUE(files::isDirectory(images));
    EXPECT_FALSE(files::exists(folder / "production-ebay-seller-listings.json"));
    EXPECT_TRUE(store.loadAccountData(EbayEnvironment::production));

    files::createDirectories(images / "nested");
    writeText(images / "nested" / "a.jpg", "x");
    writeText(images / ".hidden", "x");
    store.clearSellerListingsCache(EbayEnvironment::production);
    EXPECT_TRUE(files::listFolder(images).empty());
}

TEST(EbaySnapshotStoreTest, AnEditSessionFolderIsNamedByTheLowerCaseSessionId)
{
    ScratchFolder folder;
    const auto store = storeIn(folder);
    const auto session = *Uuid::parse("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    const auto first = store.transientActiveListingEditDirectoryURL(EbayEnvironment::sandbox, session);
    EXPECT_EQ(first, folder / "sandbox-ebay-active-listing-edit-images" / "6f9619ff-8b86-d011-b42d-00c04fc964ff");
    EXPECT_EQ(store.transientActiveListingEditDirectoryURL(EbayEnvironment::sandbox, session), first);
    EXPECT_FALSE(files::exists(first));
}

} // namespace
} // namespace quendral
