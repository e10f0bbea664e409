#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Store/EbaySyncStoreFixture.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "support/FakeEbayPictures.h"
#include "support/SmallDisk.h"

namespace quendral {
namespace {

struct AppStoreActiveListingDetailTest : ::testing::Test, test_support::EbaySyncStoreFixture {
    FakeEbayPictures pictures{ebay};

    /// Account data of the seller's marketplace, as a sync leaves it.
    void cacheAccount()
    {
        EbayAccountDataSnapshot cached;
        cached.syncedAt = now;
        cached.identity = {sellerID, "vintage_finds_co", "INDIVIDUAL", "EBAY_US"};
        cached.policies.marketplaceID = "EBAY_US";
        store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, cached}});
    }
    /// GetItem's answer for the listing with these picture addresses.
    void answerGetItem(const std::string& itemID, const std::vector<std::string>& pictureURLs)
    {
        std::string pictures;
        for (const auto& url : pictureURLs) pictures += "<PictureURL>" + url + "</PictureURL>";
        trading.setAnswer("GetItem", FakeEbayTrading::answer("GetItem", "Success",
                                                             "<Item><ItemID>" + itemID +
                                                                 "</ItemID><Title>Vintage Pyrex Mixing Bowl Set</Title>"
                                                                 "<ListingType>FixedPriceItem</ListingType>"
                                                                 "<Quantity>3</Quantity><PictureDetails>" +
                                                                 pictures + "</PictureDetails></Item>"));
    }
    EbaySellerActiveListingDetail load(const std::string& listingID, bool forceRefresh = false)
    {
        return run([&](const AsyncJobs::Context& context) {
            return store().refreshEbaySellerActiveListingDetail(context, listingID, EbayEnvironment::sandbox,
                                                                forceRefresh);
        });
    }
    /// One cached listing of the environment, its file written and one listing photo kept.
    EbaySellerListingsSnapshot cacheListings(EbayEnvironment environment = EbayEnvironment::production)
    {
        EbaySellerListingsSnapshot snapshot;
        snapshot.environment = environment;
        snapshot.syncedAt = now - std::chrono::minutes(5);
        EbaySellerActiveListing listing;
        listing.listingID = "ABC110554459381";
        listing.title = "Vintage Pyrex Mixing Bowl Set";
        snapshot.activeListings = {listing};
        const EbaySnapshotStore snapshots = store().ebaySnapshotStore();
        snapshots.saveSellerListings(snapshot, environment);
        std::filesystem::create_directories(snapshots.sellerListingImagesFolder(environment));
        files::writeAtomically(snapshots.sellerListingImagesFolder(environment) / "photo.jpg", "JPEG");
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
         "Wait for the active listings sync to finish before clearing the local cache."},
        // Another listing's load, and of another environment, still refuses.
        {[this] { store().sellerListings()->setRefreshingEbaySellerActiveListingDetailIDs({"999"}); },
         [this] { store().sellerListings()->setRefreshingEbaySellerActiveListingDetailIDs({}); },
         "Wait for the current listing detail refresh to finish before clearing the local cache."},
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
    store().setLastErrorMessage(MessageSource::listingsCache, "earlier failure");

    store().clearCachedEbaySellerListings(EbayEnvironment::sandbox);

    const EbaySnapshotStore snapshots = store().ebaySnapshotStore();
    EXPECT_FALSE(store().sellerListings()->ebaySellerListingsByEnvironment().count(EbayEnvironment::sandbox));
    EXPECT_FALSE(snapshots.loadSellerListings(EbayEnvironment::sandbox));
    EXPECT_TRUE(std::filesystem::is_empty(snapshots.sellerListingImagesFolder(EbayEnvironment::sandbox)));
    EXPECT_EQ(store().sellerListings()->ebaySellerListingsSyncStatusMessage(),
              "Cleared cached active listings for Sandbox (Dev).");
    EXPECT_FALSE(store().lastErrorMessage());
    EXPECT_EQ(store().sellerListings()->ebaySellerListingsByEnvironment().at(EbayEnvironment::production), production);
    EXPECT_EQ(snapshots.loadSellerListings(EbayEnvironment::production), production);
    EXPECT_EQ(store().sellerListings()->activeListings()->rowCount(), 1);
}

TEST_F(AppStoreActiveListingDetailTest, AListingFoundIgnoringBlanksAndCaseLoadsHttpsPhotosOnlyAtMost24)
{
    signIn();
    cacheListings();
    cacheAccount();
    // Two addresses that are not web addresses of eBay's come first: each is a
    // failed photo, and nothing is fetched for it.
    std::vector<std::string> addresses = {"file:///etc/passwd", "ftp://127.0.0.1/s-l1600.jpg"};
    for (int i = 1; i <= 28; ++i) {
        addresses.push_back(
            pictures.add("/images/g/" + std::to_string(i) + "/s-l1600.jpg", "image/jpeg", "JPEG " + std::to_string(i))
                .string());
    }
    answerGetItem("ABC110554459381", addresses);
    std::vector<std::set<std::string>> marks;
    QObject::connect(store().sellerListings(), &SellerListingsStore::refreshingEbaySellerActiveListingDetailIDsChanged,
                     store().sellerListings(),
                     [&] { marks.push_back(store().sellerListings()->refreshingEbaySellerActiveListingDetailIDs()); });

    const auto detail = load("  abc110554459381 ", true);

    EXPECT_EQ(marks, (std::vector<std::set<std::string>>{{"abc110554459381"}, {}}));
    EXPECT_EQ(pictures.requestedPaths().size(), 22u) << "24 addresses tried, two of them refused unsent";
    ASSERT_EQ(detail.images.size(), 22u);
    const auto folder = *detail.imageDirectoryURL.filePath();
    EXPECT_EQ(folder.parent_path(),
              store().ebaySnapshotStore().activeListingEditImagesFolder(EbayEnvironment::production));
    EXPECT_EQ(files::readTextFile(folder / detail.images[0].storedFilename), "JPEG 1");
    EXPECT_EQ(detail.snapshot.title, "Vintage Pyrex Mixing Bowl Set");
    EXPECT_NE(detail.statusMessage.find("Photo warning: Image download failed for passwd: "
                                        "only https addresses are downloaded."),
              std::string::npos)
        << detail.statusMessage;
    EXPECT_NE(detail.statusMessage.find("Image download failed for s-l1600.jpg: only https addresses are downloaded."),
              std::string::npos)
        << detail.statusMessage;
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(trading.requests("GetItem").at(0), "ItemID"),
              std::vector<std::string>{"abc110554459381"});
    EXPECT_EQ(detail.fetchedAt, now);
    EXPECT_FALSE(std::filesystem::exists(appFolder / "logs") && !std::filesystem::is_empty(appFolder / "logs"))
        << "GetItem writes no log";
}

// A photo a full disk refuses is told by its name and the system's reason,
// never by the path it was being written to.
TEST_F(AppStoreActiveListingDetailTest, APhotoAFullDiskRefusesIsToldByItsNameAndReason)
{
    signIn();
    cacheListings();
    cacheAccount();
    const std::filesystem::path folder = store().ebaySnapshotStore().activeListingEditImagesFolder(
        EbayEnvironment::production);
    std::filesystem::create_directories(folder);
    const test_support::SmallDisk disk(folder, "size=64k");
    if (!disk.mounted) GTEST_SKIP() << "this machine does not let the test mount a small disk";
    disk.fill();
    answerGetItem("ABC110554459381",
                  {pictures.add("/images/g/1/s-l1600.jpg", "image/jpeg", std::string(8192, 'J')).string()});

    const auto detail = load("ABC110554459381", true);

    EXPECT_TRUE(detail.images.empty());
    EXPECT_NE(
        detail.statusMessage.find("Photo warning: Image s-l1600.jpg could not be saved: No space left on device."),
        std::string::npos)
        << detail.statusMessage;
    EXPECT_EQ(detail.statusMessage.find(folder.string()), std::string::npos) << detail.statusMessage;
}

TEST_F(AppStoreActiveListingDetailTest, TheRefusalsComeBeforeAnyMarkOrListingCall)
{
    signIn();
    answerGetItem("110554459381", {});
    std::vector<std::set<std::string>> marks;
    QObject::connect(store().sellerListings(), &SellerListingsStore::refreshingEbaySellerActiveListingDetailIDsChanged,
                     store().sellerListings(),
                     [&] { marks.push_back(store().sellerListings()->refreshingEbaySellerActiveListingDetailIDs()); });
    const std::string notCached = "The selected eBay listing is not cached. Run a listings sync first.";
    EXPECT_EQ(messageOf([&] { load(" \n "); }), "Missing eBay listing ID.");
    EXPECT_EQ(messageOf([&] { load("ABC110554459381"); }), notCached) << "no snapshot";
    cacheListings();
    EXPECT_EQ(messageOf([&] { load("110554459381"); }), notCached) << "not in the snapshot";

    UserProfile profile = store().profile();
    profile.ebayProductionCredentials.clientSecret = "";
    store().setProfile(profile);
    EXPECT_EQ(messageOf([&] { load("ABC110554459381"); }), "Missing eBay Client ID or Client Secret for Live.");
    EbayOAuthSessionStore(secureStore)
        .saveWorkspaceSession({}, SellerWorkspaceID(EbayEnvironment::production, sellerID));
    EXPECT_EQ(messageOf([&] { load("ABC110554459381"); }),
              "Authorize eBay OAuth for Live in Profile before loading active listing "
              "details.");
    EXPECT_TRUE(marks.empty());
    EXPECT_TRUE(trading.requests("GetItem").empty());
}

TEST_F(AppStoreActiveListingDetailTest, AFailedLoadUnmarksItsListingAndPassesTheErrorOn)
{
    signIn("EBAY_XX"); // no supported marketplace: GetItem is never sent
    cacheListings();
    cacheAccount();
    answerGetItem("ABC110554459381", {});
    const std::string message = messageOf([&] { load("ABC110554459381"); });
    EXPECT_EQ(message, "This seller account is registered on EBAY_XX, which Quendral Mornex "
                       "does not currently support.");
    EXPECT_TRUE(store().sellerListings()->refreshingEbaySellerActiveListingDetailIDs().empty());
    EXPECT_TRUE(trading.requests("GetItem").empty());
}

} // namespace
} // namespace quendral
