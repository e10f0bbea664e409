#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "QuendralFoundation/Text.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Store/EbaySyncStoreFixture.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "support/FakeEbaySellerListings.h"

namespace quendral {
namespace {

struct SellerListingsSyncTest : ::testing::Test, test_support::EbaySyncStoreFixture {
    using Moment = test_support::EbaySyncStoreFixture::Moment;
    FakeEbaySellerListings seller{trading};

    void list(int count)
    {
        const Date listedAt = now - std::chrono::hours(24 * 10);
        for (int i = 1; i <= count; ++i) {
            seller.add({.itemID = std::to_string(110000 + i),
                        .title = "Listing " + std::to_string(i),
                        .sku = "QM-" + std::to_string(i),
                        .quantity = 2,
                        .startTime = listedAt,
                        .endTime = listedAt + std::chrono::hours(24 * 30) + std::chrono::minutes(i),
                        .modifiedAt = listedAt});
        }
    }
    EbaySellerListingsSnapshot sync(bool forceFullRefresh, EbayEnvironment environment = EbayEnvironment::production)
    {
        return run([this, environment, forceFullRefresh](const AsyncJobs::Context& context) {
            return store().sellerListings()->syncEbaySellerListings(context, environment, forceFullRefresh);
        });
    }
    void recordListingsTimeline(std::function<void(const Moment&)> onMoment = {})
    {
        recordTimeline(
            AppOperationKind::syncEbaySellerListings,
            [this] { return store().sellerListings()->ebaySellerListingsSyncStatusMessage().value_or(""); },
            std::move(onMoment));
    }
    /// A cached snapshot whose last full refresh lies `age` before now.
    EbaySellerListingsSnapshot cacheSnapshot(std::chrono::seconds age)
    {
        EbaySellerListingsSnapshot previous;
        previous.environment = EbayEnvironment::production;
        previous.syncedAt = now - std::chrono::minutes(30);
        previous.lastActiveFullRefreshAt = now - age;
        previous.activeListingsCursor = now - std::chrono::minutes(30);
        EbaySellerActiveListing listing;
        listing.listingID = "110001";
        listing.title = "Listing 1";
        listing.lastSeenAt = previous.syncedAt;
        previous.activeListings = {listing};
        store().sellerListings()->setEbaySellerListingsByEnvironment({{EbayEnvironment::production, previous}});
        return previous;
    }
    const std::optional<std::string>& statusMessage()
    {
        return store().sellerListings()->ebaySellerListingsSyncStatusMessage();
    }
};

TEST_F(SellerListingsSyncTest, AForcedSyncReadsEveryPageSavesOnceAndResetsTheListOnce)
{
    list(450);
    signIn();
    recordListingsTimeline();
    QSignalSpy resets(store().sellerListings()->activeListings(), &QAbstractItemModel::modelReset);

    const EbaySellerListingsSnapshot snapshot = sync(true, EbayEnvironment::sandbox);

    const std::vector<Moment> expected = {
        {"running", "Preparing a seller listings sync for Live.", "Starting sync...", ""},
        {"running", "Syncing seller listings for Live.", "Refreshing access token...",
         "Syncing eBay seller listings..."},
        {"running", "Reconciling active eBay listings for Live.", "Active listings page 1 of 1",
         "Syncing active eBay listings (active listings page 1 of 1)..."},
        {"running", "Reconciling active eBay listings for Live.", "Active listings page 2 of 3",
         "Syncing active eBay listings (active listings page 2 of 3)..."},
        {"running", "Reconciling active eBay listings for Live.", "Active listings page 3 of 3",
         "Syncing active eBay listings (active listings page 3 of 3)..."},
        {"succeeded", "Synced 450 active eBay records for Live.", "Listings sync complete",
         "Listings sync complete. 450 active records are cached."},
    };
    EXPECT_EQ(timeline, expected);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(store().sellerListings()->activeListings()->rowCount(), 450);
    EXPECT_FALSE(store().sellerListings()->isSyncingEbaySellerListings());
    EXPECT_FALSE(store().sellerListings()->activeEbaySellerListingsSyncOperationID());
    EXPECT_EQ(statusMessage(), "Listings sync complete. 450 active records are cached.") << "stays after the sync";

    const auto pages = trading.requests("GetMyeBaySelling");
    ASSERT_EQ(pages.size(), 3u);
    for (const auto& page : pages) {
        EXPECT_EQ(FakeEbayTrading::requestElementTexts(page, "Pagination/EntriesPerPage"),
                  std::vector<std::string>{"200"});
    }
    EXPECT_EQ(snapshot.activeListings.size(), 450u);
    EXPECT_EQ(store().sellerListings()->ebaySellerListingsByEnvironment().at(EbayEnvironment::production), snapshot);
    EXPECT_EQ(store().ebaySnapshotStore().loadSellerListings(EbayEnvironment::production), snapshot);

    const auto logs = this->logs("ebay-listings-sync-");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].filename(), "ebay-listings-sync-production-20270115-030000.log");
    const auto lines = unstampedLines(logs[0]);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
              (std::vector<std::string>{"=== eBay Seller Listings Sync Started ===", "Environment: Live",
                                        "Manual listings sync requested. Forcing full active listings refresh."}));
    EXPECT_EQ(lines.back(), "=== eBay Seller Listings Sync Finished ===");
    EXPECT_EQ(files::readTextFile(logs[0]).rfind("[2027-01-15T08:00:00Z] ", 0), 0u);
    expectNoSecretInAnyFile();
}

TEST_F(SellerListingsSyncTest, AFullRefreshIsDueSixHoursAfterTheLastOne)
{
    list(3);
    struct Case {
        std::chrono::seconds age;
        std::size_t pageRequests, eventRequests;
    };
    const Case cases[] = {{std::chrono::seconds(21599), 0, 1}, {std::chrono::seconds(21600), 1, 0}};
    signIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age.count());
        const std::size_t pagesBefore = trading.requests("GetMyeBaySelling").size();
        const std::size_t eventsBefore = trading.requests("GetSellerEvents").size();
        cacheSnapshot(c.age);
        sync(false);
        EXPECT_EQ(trading.requests("GetMyeBaySelling").size() - pagesBefore, c.pageRequests);
        EXPECT_EQ(trading.requests("GetSellerEvents").size() - eventsBefore, c.eventRequests);
        const auto lines = unstampedLines(logs("ebay-listings-sync-").back());
        EXPECT_EQ(std::count(lines.begin(), lines.end(),
                             "Manual listings sync requested. Forcing full active listings refresh."),
                  0);
    }
}

TEST_F(SellerListingsSyncTest, TheGuardsAndAMissingSellerFinishTheLockAndTellTheSeller)
{
    struct Case {
        const char* name;
        std::function<void(SellerListingsSyncTest&)> arrange;
        std::string message, lockStatus, lockDetail;
        /// What the status line and the window's alert say.
        std::string told;
    };
    const Case cases[] = {
        {"no seller", [](SellerListingsSyncTest&) {}, "Connect an eBay account before using eBay marketplace data.",
         "failed: Connect an eBay account before using eBay marketplace data.",
         "Seller listings sync failed for Live: Connect an eBay account before using eBay marketplace data.",
         "Seller listings sync failed for Live: Connect an eBay account before using eBay marketplace data."},
        {"no session",
         [](SellerListingsSyncTest& t) {
             t.signIn();
             EbayOAuthSessionStore(t.secureStore)
                 .saveWorkspaceSession(std::nullopt, SellerWorkspaceID(EbayEnvironment::production, sellerID));
         },
         "Authorize eBay OAuth for Live in Profile before syncing seller listings.",
         "failed: Authorize eBay OAuth before syncing listings.",
         "Authorize eBay OAuth for Live in Profile before syncing seller listings.",
         "Authorize eBay OAuth for Live in Profile before syncing seller listings."},
        {"no client id",
         [](SellerListingsSyncTest& t) {
             t.signIn();
             UserProfile profile = t.store().profile();
             profile.ebayProductionCredentials.clientID.clear();
             t.store().setProfile(profile);
         },
         "Missing eBay Client ID or Client Secret for Live.", "failed: Missing eBay client credentials.",
         "Missing eBay Client ID or Client Secret for Live.", "Missing eBay Client ID or Client Secret for Live."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        now += std::chrono::seconds(1); // the newest lock comes first
        c.arrange(*this);
        const std::string thrown = messageOf([&] { sync(true); });
        EXPECT_EQ(thrown, c.message) << "refused here, in its own sentence";
        const AppOperationLock& lock = store().operationLocks().at(0);
        EXPECT_EQ(statusText(lock.status), c.lockStatus);
        EXPECT_EQ(lock.detail, c.lockDetail);
        EXPECT_EQ(lock.progressLabel, std::nullopt) << "no running phase beside the failure";
        EXPECT_FALSE(lock.logPath);
        EXPECT_EQ(statusMessage(), c.told);
        EXPECT_EQ(store().lastErrorMessage(), c.told);
        EXPECT_FALSE(store().sellerListings()->activeEbaySellerListingsSyncOperationID());
        EXPECT_FALSE(store().sellerListings()->isSyncingEbaySellerListings());
    }
    EXPECT_TRUE(logs("ebay-listings-sync-").empty());
    EXPECT_TRUE(trading.requests("GetMyeBaySelling").empty());
}

TEST_F(SellerListingsSyncTest, ACancelDuringAPageEndsTheSyncAfterThatPageWithNothingKept)
{
    list(450);
    signIn();
    const EbaySellerListingsSnapshot previous = cacheSnapshot(std::chrono::hours(1));
    store().setLastErrorMessage(MessageSource::listingsSync, "an earlier error");
    recordListingsTimeline([this](const Moment& moment) {
        if (moment.progressLabel == "Active listings page 2 of 3")
            store().sellerListings()->cancelEbaySellerListingsSync();
    });

    EXPECT_EQ(messageOf([&] { sync(true); }), "<canceled>");

    EXPECT_EQ(trading.requests("GetMyeBaySelling").size(), 2u) << "the page in flight is read to its end";
    ASSERT_GE(timeline.size(), 2u);
    EXPECT_EQ(
        timeline[timeline.size() - 2],
        (Moment{"cancelRequested", "Cancel requested. Finishing the current seller listings step before stopping.",
                "Stopping listings sync...", "Syncing active eBay listings (active listings page 2 of 3)..."}));
    // No "Stopping listings sync..." left beside "Canceled".
    EXPECT_EQ(timeline.back(), (Moment{"canceled", "Seller listings sync canceled for Live.", "",
                                       "Seller listings sync canceled for Live."}));
    EXPECT_EQ(store().sellerListings()->ebaySellerListingsByEnvironment().at(EbayEnvironment::production), previous);
    EXPECT_FALSE(store().ebaySnapshotStore().loadSellerListings(EbayEnvironment::production));
    EXPECT_EQ(store().lastErrorMessage(), "an earlier error");
    EXPECT_FALSE(store().sellerListings()->isEbaySellerListingsSyncCancellationRequested());
    EXPECT_EQ(unstampedLines(logs("ebay-listings-sync-").back()).back(), "=== eBay Seller Listings Sync Finished ===");
}

TEST_F(SellerListingsSyncTest, ARefusedReadOrAFailedSaveKeepsTheCachedListings)
{
    list(3);
    signIn();
    const EbaySellerListingsSnapshot previous = cacheSnapshot(std::chrono::hours(1));
    struct Case {
        const char* name;
        std::function<void(SellerListingsSyncTest&)> arrange;
        std::string descriptionStart;
        /// The sync log's line of the failure, with the status; empty: not checked.
        std::string loggedStart{};
    };
    const Case cases[] = {
        // eBay's own message is already the seller's words: it stays, without the request's prefix.
        {"eBay refuses the token",
         [](SellerListingsSyncTest& t) { t.trading.acceptUserAccessToken("v^1.1#someone-else"); },
         "GetMyeBaySelling failed: ", "Error: API request failed (-1): GetMyeBaySelling failed: "},
        {"eBay is having trouble",
         [](SellerListingsSyncTest& t) {
             t.trading.acceptUserAccessToken(accessToken);
             t.trading.enqueue("GetMyeBaySelling", ScriptedResponse::text("Service Unavailable", 503));
         },
         "eBay is having trouble right now. Try again in a few minutes.", "Error: API request failed (503): "},
        {"the listings file cannot be written",
         [](SellerListingsSyncTest& t) {
             t.trading.acceptUserAccessToken(accessToken);
             const auto file = t.store().ebaySnapshotStore().paths(EbayEnvironment::production).sellerListingsFilePath;
             std::filesystem::create_directories(file / "in-the-way");
         },
         "The listings could not be saved: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        now += std::chrono::seconds(1); // the newest lock comes first
        c.arrange(*this);
        EXPECT_NE(messageOf([&] { sync(true); }), "<no error>");
        const AppOperationLock& lock = store().operationLocks().at(0);
        ASSERT_EQ(lock.status.kind, AppOperationStatus::Kind::failed);
        EXPECT_EQ(lock.status.message.rfind(c.descriptionStart, 0), 0u) << lock.status.message;
        if (!c.loggedStart.empty()) {
            const auto lines = unstampedLines(logs("ebay-listings-sync-").back());
            EXPECT_TRUE(std::ranges::any_of(lines, [&](const std::string& line) {
                return line.rfind(c.loggedStart, 0) == 0;
            })) << text::join(lines, "\n");
        }
        const std::string told = "Seller listings sync failed for Live: " + lock.status.message;
        EXPECT_EQ(lock.detail, told);
        EXPECT_EQ(statusMessage(), told);
        EXPECT_EQ(store().lastErrorMessage(), told);
        EXPECT_EQ(store().sellerListings()->ebaySellerListingsByEnvironment().at(EbayEnvironment::production),
                  previous);
    }
    expectNoSecretInAnyFile();
}

TEST_F(SellerListingsSyncTest, ASyncBeforeTheCachedListingsAreFirstReadBuildsOnThemAndKeepsTheOtherEnvironments)
{
    list(3);
    signIn();
    const EbaySellerListingsSnapshot previous = cacheSnapshot(std::chrono::hours(1));
    EbaySellerListingsSnapshot sandbox = EbaySellerListingsSnapshot::empty(EbayEnvironment::sandbox);
    sandbox.syncedAt = now - std::chrono::hours(3);
    const EbaySnapshotStore files = store().ebaySnapshotStore();
    files.saveSellerListings(previous, EbayEnvironment::production);
    files.saveSellerListings(sandbox, EbayEnvironment::sandbox);
    // As start-up leaves them: in their files until first needed.
    store().sellerListings()->readEbaySellerListingsWhenFirstNeeded([files] {
        return files.loadSellerListingsSnapshots({EbayEnvironment::production, EbayEnvironment::sandbox});
    });

    const EbaySellerListingsSnapshot synced = sync(false);

    EXPECT_EQ(trading.requests("GetMyeBaySelling").size(), 0u) << "a delta over the cached listings";
    EXPECT_EQ(trading.requests("GetSellerEvents").size(), 1u);
    const auto& cached = store().sellerListings()->ebaySellerListingsByEnvironment();
    EXPECT_EQ(cached.at(EbayEnvironment::production), synced);
    EXPECT_EQ(cached.at(EbayEnvironment::sandbox), sandbox);
    EXPECT_EQ(files.loadSellerListings(EbayEnvironment::production), synced);
}

} // namespace
} // namespace quendral
