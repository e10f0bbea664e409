// The seller opens the eBay account data sheet of the application with no
// data, refreshes it from eBay (Account, Stores and Identity of the fake
// eBay) while the overlay offers "Cancel Refresh", sees the account, its
// three policy sections and its store tree, then cancels a second refresh
// from the overlay and keeps the data it had. A refresh eBay's trouble ends
// is told in the seller's words.

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/SellerSettings/EbayAccountDataSheet.h"
#include "QuendralMornex/SellerSettings/PolicyCardsModel.h"
#include "QuendralMornex/SellerSettings/StoreCategoryTreeModel.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralMornex/Store/EbaySyncStoreFixture.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthSessionStore.h"
#include "support/LoopbackHttpServer.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::QuickScene;

// The whole application runs against a fake eBay whose policies and store categories are scripted
// in the constructor. The tests open the account data sheet through the router, click in its own
// window, and compare the sheet's backend object with what the fake served. A replaced wait
// function lets a test run through the retries without delay or hold a refresh in the middle of a
// wait. A refresh runs beside the GUI thread, so the tests wait first for it to start and then for
// it to end before reading results.
struct EbayAccountDataSheetEndToEndTest : ::testing::Test, test_support::EbaySyncStoreFixture {
    LoopbackHttpServer updateSite;
    std::unique_ptr<QuendralMornexApp> app;
    std::unique_ptr<QuickScene> scene;
    /// While set, the store's waits (back-off and cool-down) hold until released.
    std::atomic<bool> holdWaits{false};

    // The amounts scripted here come back as the sheet's titles: two shipping policies, one
    // payment policy, one return policy and four categories.
    EbayAccountDataSheetEndToEndTest()
    {
        account.setPolicies("fulfillment", R"({"total":2,"fulfillmentPolicies":[
            {"fulfillmentPolicyId":"6196932000","name":"Ground 1 day","marketplaceId":"EBAY_US",
             "categoryTypes":[{"name":"ALL_EXCLUDING_MOTORS_VEHICLES","default":true}],
             "handlingTime":{"value":1,"unit":"DAY"}},
            {"fulfillmentPolicyId":"6196932001","name":"Freight","marketplaceId":"EBAY_US",
             "categoryTypes":[{"name":"MOTORS_VEHICLES"}],"handlingTime":{"value":3,"unit":"DAY"}}]})");
        account.setPolicies("payment", R"({"total":1,"paymentPolicies":[{"paymentPolicyId":"6196940000",
            "name":"Immediate pay","marketplaceId":"EBAY_US","immediatePay":true}]})");
        account.setPolicies("return", R"({"total":1,"returnPolicies":[{"returnPolicyId":"6196950000",
            "name":"30 days","marketplaceId":"EBAY_US","returnsAccepted":true,"returnPeriod":{"value":30,"unit":"DAY"},
            "returnShippingCostPayer":"BUYER","refundMethod":"MONEY_BACK"}]})");
        // Clothing holds Shirts, which holds Flannel, and Records stands beside Clothing. That
        // makes four categories on three levels but two at the top.
        account.setStoreCategories(R"({"storeCategories":[{"categoryId":"10","categoryName":"Clothing",
            "level":1,"order":1,"childrenCategories":[{"categoryId":"11","categoryName":"Shirts",
            "level":2,"order":1,"childrenCategories":[{"categoryId":"12",
            "categoryName":"Flannel","level":3,"order":1}]}]},
            {"categoryId":"20","categoryName":"Records","level":1,"order":2}]})");
        // Ignores the requested duration. While waits are not held it returns at once, so back-off
        // costs the test no time.
        sleep = [this](std::chrono::duration<double>, const CancellationToken& token) {
            while (holdWaits) {
                // Checked on each turn of the loop, so a cancelled refresh leaves a held wait
                // within about five milliseconds, without the flag being released.
                token.throwIfCancelled();
                std::this_thread::sleep_for(5ms);
            }
            // Covers a wait that was not held or has just been released: a cancelled token ends
            // the refresh here as well.
            token.throwIfCancelled();
        };
        updateSite.setFallback([](const RecordedRequest&) {
            return ScriptedResponse::json(R"({"schemaVersion": 1, "platforms": {"linux": {"available": false}}})");
        });
    }

    // Seeds the store before the scene loads, so the sheet finds its active workspace, credentials
    // and session when it is opened.
    void SetUp() override
    {
        app = std::make_unique<QuendralMornexApp>(
            environment(), testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json")));
        AppStore& appStore = *app->store();
        const SellerWorkspaceID id(EbayEnvironment::production, sellerID);
        SellerWorkspaceRegistry registry;
        // The workspace is marked true for business policies although no account data is cached.
        // That is why, before the first refresh, the status line says "(business policies)" while
        // the note still speaks of legacy Trading drafts.
        registry.workspaces = {
            SellerWorkspaceSummary(id, "vintage_finds_co", "INDIVIDUAL", "EBAY_US", true, {}, {}, std::nullopt)};
        appStore.commitSellerWorkspaceChange(registry);
        UserProfile profile = appStore.profile();
        profile.activeProductionSellerWorkspaceID = id;
        profile.ebayProductionCredentials.clientID = "app-id";
        profile.ebayProductionCredentials.clientSecret = clientSecret;
        profile.ebayProductionCredentials.ruName = "Seller-RuName";
        appStore.setProfile(profile);
        appStore.rebuildSellerWorkspaceBackings();
        saveSession(accessToken, now + std::chrono::hours(2));

        QuickScene::Options options;
        options.initialProperties = {{QStringLiteral("router"), QVariant::fromValue(app->contentView()->sheets())}};
        options.windowSize = {1200, 800};
        scene = QuickScene::load(QStringLiteral("Sheets/SheetRouterLayer.qml"), options);
    }
    void TearDown() override
    {
        // Released first, so that a refresh still held in a wait can move on while the application
        // shuts down, even when a failed ASSERT ended the test early.
        holdWaits = false;
        // Goes before the application, whose router the scene's QML refers to.
        scene.reset();
        app.reset();
    }

    QQuickWindow* sheetWindow() const
    {
        QObject* loader = scene->find(QStringLiteral("ebayAccountDataSheetSlot"));
        return loader ? qobject_cast<QQuickWindow*>(loader->property("item").value<QObject*>()) : nullptr;
    }
    // Dereferences the sheet's window, so it may be called only after the wait for that window has
    // succeeded.
    EbayAccountDataSheet* backend() const
    {
        return qobject_cast<EbayAccountDataSheet*>(sheetWindow()->property("backend").value<QObject*>());
    }
    // The sheet is a window of its own, so the search starts from its content item and not from
    // the scene's root.
    QQuickItem* sheetItem(const char* name) const
    {
        return qobject_cast<QQuickItem*>(
            testing_support::findObject(sheetWindow()->contentItem(), QString::fromLatin1(name)));
    }
    // Sends a real mouse click to the middle of the item, so it reaches whatever lies on top
    // there, as a seller's click would. A missing item ends this helper, not the test.
    void clickInSheet(const char* name)
    {
        QQuickItem* target = sheetItem(name);
        ASSERT_TRUE(target) << name;
        QTest::mouseClick(sheetWindow(), Qt::LeftButton, Qt::NoModifier,
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
        scene->settle();
    }
    // Joins the lines with line breaks, which lets a check such as endsWith("\nRefresh canceled.")
    // prove that the text stands on a line of its own.
    QString statusText() const
    {
        QStringList lines;
        for (const QVariant& line : backend()->statusLines()) lines << line.toMap().value("text").toString();
        return lines.join('\n');
    }
    void saveSheetScreenshot(const QString& name)
    {
        std::filesystem::create_directories(testing_support::screenshotFolder());
        const auto path = testing_support::screenshotFolder() / (name.toStdString() + ".png");
        EXPECT_TRUE(sheetWindow()->grabWindow().save(QString::fromStdString(path.string())));
    }
};

TEST_F(EbayAccountDataSheetEndToEndTest, RefreshFromEbayThenCancelASecondRefreshFromTheOverlay)
{
    app->contentView()->sheets()->present(SheetRouter::EbayAccountDataSheet);
    ASSERT_TRUE(scene->waitUntil([&] { return sheetWindow() && sheetWindow()->isVisible(); }));
    EbayAccountDataSheet* sheet = backend();
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->store(), app->store());

    // No data yet: the legacy note and empty sections.
    EXPECT_EQ(statusText(), "Active seller workspace: vintage_finds_co (business policies).\n"
                            "No data has been synced yet for Live.");
    EXPECT_TRUE(sheet->requirementNote().startsWith("This account publishes legacy Trading drafts"));
    EXPECT_EQ(sheet->fulfillmentPolicies()->title(), "Shipping Policies (0)");
    EXPECT_EQ(sheet->storeCategories()->title(), "Store Categories (0)");

    // The first refresh: the overlay offers "Cancel Refresh" while it runs.
    holdWaits = false;
    bool sawOverlay = false;
    // Watches through the signal because, with waits not held, the overlay may come and go between
    // two polls of waitUntil.
    QObject::connect(app->store(), &AppStore::operationLocksChanged, sheet, [&] {
        if (sheet->isBlocked() && sheet->overlayCancelLabel() == "Cancel Refresh") sawOverlay = true;
    });
    clickInSheet("refreshFromEbayButton");
    // The start is awaited before the end; otherwise the second condition could be true at once,
    // before the refresh had begun.
    ASSERT_TRUE(scene->waitUntil([&] { return sheet->isRefreshing(); }));
    ASSERT_TRUE(scene->waitUntil([&] { return !sheet->isRefreshing(); }, 60s));
    EXPECT_TRUE(sawOverlay);
    EXPECT_TRUE(statusText().contains("\nLast synced: ")) << statusText().toStdString();
    // The text after the check is evaluated only when the check fails, and then the optional does
    // hold a message to dereference.
    EXPECT_FALSE(sheet->refreshState().refreshErrorMessage) << *sheet->refreshState().refreshErrorMessage;
    EXPECT_TRUE(sheet->requirementNote().startsWith("This account uses business policies"));
    EXPECT_EQ(sheet->fulfillmentPolicies()->title(), "Shipping Policies (2)");
    EXPECT_EQ(sheet->paymentPolicies()->title(), "Payment Policies (1)");
    EXPECT_EQ(sheet->returnPolicies()->title(), "Return Policies (1)");
    // The title counts categories on all levels, while the row count below covers just the visible
    // ones.
    EXPECT_EQ(sheet->storeCategories()->title(), "Store Categories (4)");
    StoreCategoryTreeModel* tree = sheet->storeCategories();
    ASSERT_EQ(tree->rowCount(), 2);
    // Opening row 0 shows Clothing, Shirts, Records; opening row 1 then puts Flannel at row 2 and
    // moves Records to row 3, four rows in all.
    tree->toggle(0);
    tree->toggle(1);
    ASSERT_EQ(tree->rowCount(), 4);
    EXPECT_EQ(tree->data(tree->index(2), StoreCategoryTreeModel::DisplayNameRole).toString(), "Flannel");
    EXPECT_EQ(tree->data(tree->index(2), StoreCategoryTreeModel::LevelTextRole).toString(), "Level 3");
    // Kept to compare with the cache after the cancelled refresh.
    const auto synced = app->store()->cachedEbayAccountData(EbayEnvironment::production);
    ASSERT_TRUE(synced);

    // The second refresh waits out a cool-down; the overlay's button cancels it.
    for (int i = 0; i < 3; ++i) {
        ebay.enqueue("GET", FakeEbayAccount::policyPath("payment"),
                     FakeEbayService::restErrors(503, {{2003, "Internal error. Please try again later."}}));
    }
    // Set before the click, since the refresh could otherwise run past its waits before the
    // overlay is used.
    holdWaits = true;
    clickInSheet("refreshFromEbayButton");
    ASSERT_TRUE(scene->waitUntil([&] { return sheet->isBlocked(); }, 30s));
    scene->settle(200ms);
    saveSheetScreenshot(QStringLiteral("EbayAccountDataSheet-endtoend-refreshing"));
    // Escape is refused while the overlay shows.
    QTest::keyClick(sheetWindow(), Qt::Key_Escape);
    scene->settle(50ms);
    EXPECT_TRUE(app->contentView()->viewState().shellState().showingEbayAccountDataSheet);
    clickInSheet("blockingOverlayCancelButton");
    // The label changes as soon as the cancel is accepted, which can be before the refresh has
    // come to its end.
    ASSERT_TRUE(scene->waitUntil([&] { return sheet->overlayCancelLabel() == "Stopping..."; }));
    holdWaits = false;
    ASSERT_TRUE(scene->waitUntil([&] { return !sheet->isRefreshing(); }, 60s));

    // A cancel is told as a status line and not as an error, so the error message has to stay
    // empty.
    EXPECT_TRUE(statusText().endsWith("\nRefresh canceled.")) << statusText().toStdString();
    EXPECT_FALSE(sheet->refreshState().refreshErrorMessage);
    // A refresh stopped halfway must not store part of its results: the cache still equals the
    // first refresh's data.
    EXPECT_EQ(app->store()->cachedEbayAccountData(EbayEnvironment::production), synced);
    EXPECT_EQ(sheet->fulfillmentPolicies()->title(), "Shipping Policies (2)");
    // The overlay is awaited separately, as it may stay a little longer than the refresh itself.
    ASSERT_TRUE(scene->waitUntil([&] { return !sheet->isBlocked(); }));
    scene->settle(300ms);
    saveSheetScreenshot(QStringLiteral("EbayAccountDataSheet-endtoend-canceled"));

    // Close: the sheet goes.
    clickInSheet("accountDataCloseButton");
    // Looks at the shell's state, so it confirms that the application regards the sheet as closed.
    ASSERT_TRUE(
        scene->waitUntil([&] { return !app->contentView()->viewState().shellState().showingEbayAccountDataSheet; }));
}

// Unlike the cancelled refresh, this one runs out of attempts, so it must leave an error message,
// and one in plain words.
TEST_F(EbayAccountDataSheetEndToEndTest, ARefreshEbaysTroubleEndsIsToldInTheSellersWords)
{
    app->contentView()->sheets()->present(SheetRouter::EbayAccountDataSheet);
    ASSERT_TRUE(scene->waitUntil([&] { return sheetWindow() && sheetWindow()->isVisible(); }));
    EbayAccountDataSheet* sheet = backend();
    ASSERT_TRUE(sheet);
    // Every attempt of the refresh meets eBay's trouble.
    for (int i = 0; i < 24; ++i) {
        ebay.enqueue("GET", FakeEbayAccount::policyPath("payment"),
                     FakeEbayService::restErrors(503, {{2003, "Internal error. Please try again later."}}));
    }
    clickInSheet("refreshFromEbayButton");
    ASSERT_TRUE(scene->waitUntil([&] { return sheet->isRefreshing(); }));
    ASSERT_TRUE(scene->waitUntil([&] { return !sheet->isRefreshing(); }, 60s));

    const std::string told = "eBay is having trouble right now. Try again in a few minutes.";
    // Compared as a whole in the refresh state, then looked for in the status lines, since the
    // seller sees the latter.
    EXPECT_EQ(sheet->refreshState().refreshErrorMessage, told);
    EXPECT_TRUE(statusText().contains(QString::fromStdString(told))) << statusText().toStdString();
    // The technical wording of a failed request must not reach the seller, not even beside the
    // friendly text.
    EXPECT_FALSE(statusText().contains(QStringLiteral("API request failed"))) << statusText().toStdString();
}

} // namespace
} // namespace quendral
