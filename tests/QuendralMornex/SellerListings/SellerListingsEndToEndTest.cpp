// A signed-in seller in the application, against the fake eBay's Trading
// service: "Sync Listings" fills the table by a full refresh; a search
// narrows it and "Clear Filters" brings every row back; "Cancel Sync" during
// a slow page keeps the listings already cached; "Clear Cache" with its
// confirmation removes the listings file and photos and asks for a sync.

#include <QQuickItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralMornex/Store/EbaySyncStoreFixture.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "support/FakeEbaySellerListings.h"
#include "support/LoopbackHttpServer.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::QuickScene;

struct SellerListingsEndToEndTest : ::testing::Test, test_support::EbaySyncStoreFixture {
    FakeEbaySellerListings seller{trading};
    LoopbackHttpServer updateSite;
    std::unique_ptr<QuendralMornexApp> app;
    std::unique_ptr<QuickScene> scene;

    void SetUp() override
    {
        const Date listedAt = now - std::chrono::hours(24 * 10);
        for (int i = 1; i <= 25; ++i) {
            seller.add({.itemID = std::to_string(110000 + i),
                        .title = "Listing " + std::to_string(i),
                        .sku = "QM-" + std::to_string(i),
                        .quantity = 2,
                        .startTime = listedAt,
                        .endTime = listedAt + std::chrono::hours(24 * 30) + std::chrono::minutes(i),
                        .modifiedAt = listedAt});
        }
        updateSite.setFallback([](const RecordedRequest&) {
            return ScriptedResponse::json(R"({"schemaVersion": 1, "platforms": {"linux": {"available": false}}})");
        });
        app = std::make_unique<QuendralMornexApp>(
            environment(), testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json")));
        adoptStore(app->store());
        signIn();
        scene = QuickScene::load(
            QStringLiteral("Shell/ContentViewBody.qml"),
            {.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(app->contentView())}},
             .windowSize = {1440, 900}});
        ASSERT_TRUE(scene);
    }
    void TearDown() override
    {
        scene.reset();
        app.reset();
    }

    SellerListingsWorkspace& workspace() const { return *app->contentView()->sellerListingsWorkspace(); }
    SellerListingsStore& listings() const { return *app->store()->sellerListings(); }
    QString emptyStateTitle() const
    {
        return scene->item(QStringLiteral("sellerListingsEmptyState"))->property("title").toString();
    }
    bool rowsShown(int count) const
    {
        return !listings().isSyncingEbaySellerListings() && workspace().rows()->rowCount() == count;
    }
};

TEST_F(SellerListingsEndToEndTest, SyncSearchCancelAndClearTheCache)
{
    scene->click(QStringLiteral("sidebarItem_sellerActiveListings"));
    ASSERT_TRUE(scene->waitUntil([&] { return scene->item(QStringLiteral("sellerListingsWorkspace"))->isVisible(); }));
    EXPECT_EQ(emptyStateTitle(), QStringLiteral("Sync Required"));
    EXPECT_FALSE(scene->item(QStringLiteral("sellerListingsRibbon"))->isVisible());

    // Sync: a forced full refresh reads the active pages, never the seller events.
    scene->click(QStringLiteral("sellerListingsHeroButton_syncListings"));
    ASSERT_TRUE(scene->waitUntil([&] { return rowsShown(25); }, 20s));
    EXPECT_FALSE(trading.requests("GetMyeBaySelling").empty());
    EXPECT_TRUE(trading.requests("GetSellerEvents").empty());
    const auto syncLines = unstampedLines(logs("ebay-listings-sync-").back());
    EXPECT_NE(std::find(syncLines.begin(), syncLines.end(),
                        "Manual listings sync requested. Forcing full active listings refresh."),
              syncLines.end());
    scene->settle();
    EXPECT_TRUE(scene->item(QStringLiteral("sellerListingsTable"))->isVisible());
    EXPECT_EQ(workspace().resultsBadgeText(), QStringLiteral("25 total"));
    EXPECT_TRUE(scene->item(QStringLiteral("sellerListingsLastSynced"))
                    ->property("text")
                    .toString()
                    .startsWith(QStringLiteral("Last synced ")));
    scene->saveScreenshot(QStringLiteral("seller-listings-synced"));

    // Search narrows to one; "Clear Filters" restores every row.
    QQuickItem* search = qobject_cast<QQuickItem*>(testing_support::findObject(
        scene->item(QStringLiteral("sellerListingsSearchField")), QStringLiteral("ribbonSearchInput")));
    ASSERT_TRUE(search);
    search->forceActiveFocus();
    scene->typeText(QStringLiteral("QM-17"));
    ASSERT_TRUE(scene->waitUntil([&] { return workspace().rows()->rowCount() == 1; }));
    EXPECT_EQ(workspace().filteredListingIDs(), std::vector<std::string>{"110017"});
    EXPECT_EQ(workspace().resultsBadgeText(), QStringLiteral("1 of 25 shown"));
    scene->click(QStringLiteral("sellerListingsClearFilters"));
    ASSERT_TRUE(scene->waitUntil([&] { return workspace().rows()->rowCount() == 25; }));
    EXPECT_EQ(workspace().resultsBadgeText(), QStringLiteral("25 total"));
    EXPECT_TRUE(search->property("text").toString().isEmpty());

    // Cancel during a slow page: the store's canceled text, the listings kept.
    const EbaySellerListingsSnapshot synced = listings().ebaySellerListingsByEnvironment().at(
        EbayEnvironment::production);
    seller.setPageDelay(2000ms);
    scene->click(QStringLiteral("sellerListingsHeroButton_syncListings"));
    ASSERT_TRUE(scene->waitUntil(
        [&] {
            return listings().ebaySellerListingsSyncStatusMessage().value_or("").find("active listings page 1") !=
                   std::string::npos;
        },
        10s));
    scene->settle(300ms);
    EXPECT_FALSE(scene->item(QStringLiteral("sellerListingsHeroButton_clearCache"))->property("isEnabled").toBool());
    EXPECT_TRUE(scene->item(QStringLiteral("sellerListingsHeroButton_cancelSync"))->isVisible());
    // The sync holds the workspace (a blocking operation), so the seller stops
    // it from the overlay's "Cancel Sync", which asks what the hero's does.
    QQuickItem* overlayCancel = scene->item(QStringLiteral("blockingOverlayCancelButton"));
    ASSERT_TRUE(overlayCancel);
    EXPECT_EQ(overlayCancel->property("text").toString(), QStringLiteral("Cancel Sync"));
    scene->click(overlayCancel);
    EXPECT_TRUE(listings().isEbaySellerListingsSyncCancellationRequested());
    ASSERT_TRUE(scene->waitUntil([&] { return !listings().isSyncingEbaySellerListings(); }, 20s));
    EXPECT_EQ(listings().ebaySellerListingsSyncStatusMessage(), "Seller listings sync canceled for Live.");
    EXPECT_EQ(listings().ebaySellerListingsByEnvironment().at(EbayEnvironment::production), synced);
    scene->settle(400ms);
    EXPECT_EQ(workspace().rows()->rowCount(), 25);
    EXPECT_TRUE(scene->item(QStringLiteral("sellerListingsHeroButton_syncListings"))->isVisible());

    // Clear Cache and confirm: the listings file and the listing photos go; a sync is required.
    const auto paths = app->store()->ebaySnapshotStore().paths(EbayEnvironment::production);
    ASSERT_TRUE(std::filesystem::exists(paths.sellerListingsFilePath));
    files::createDirectories(paths.sellerListingImagesFolder);
    const auto photo = paths.sellerListingImagesFolder / "110017.jpg";
    files::writeAtomically(photo, std::string_view("jpeg bytes"));
    EXPECT_EQ(app->store()->lastErrorMessage(), std::nullopt);
    scene->click(QStringLiteral("sellerListingsHeroButton_clearCache"));
    EXPECT_TRUE(app->contentView()->viewState().shellState().showingSellerListingsClearCacheConfirmation);
    ASSERT_TRUE(scene->waitUntil([&] {
        auto* confirm = qobject_cast<QQuickItem*>(
            scene->find(QStringLiteral("sellerListingsClearCacheConfirmationButton0")));
        return confirm && confirm->isVisible();
    }));
    scene->click(QStringLiteral("sellerListingsClearCacheConfirmationButton0"));
    ASSERT_TRUE(scene->waitUntil([&] { return emptyStateTitle() == QStringLiteral("Sync Required"); }));
    EXPECT_FALSE(std::filesystem::exists(paths.sellerListingsFilePath));
    EXPECT_FALSE(std::filesystem::exists(photo));
    EXPECT_EQ(paths.sellerListingsFilePath.filename(), "ebay-seller-listings.json");
    EXPECT_EQ(scene->item(QStringLiteral("sellerListingsLastSynced"))->property("text").toString(),
              QStringLiteral("Not synced"));
    EXPECT_FALSE(scene->item(QStringLiteral("sellerListingsRibbon"))->isVisible());
}

} // namespace
} // namespace quendral
