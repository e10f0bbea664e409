// The eBay account data sheet as the seller sees it: with no data, with two
// policies per section and a three-level store category tree, and covered by
// the blocking overlay of a refresh; and as the router's modal window, which
// refuses Escape and its close button while the overlay shows.

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <chrono>

#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/SellerSettings/EbayAccountDataSheet.h"
#include "QuendralMornex/SellerSettings/PolicyCardsModel.h"
#include "QuendralMornex/SellerSettings/StoreCategoryTreeModel.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Store/AppStore.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::QuickScene;

// Builds a policy whose description, marketplace and detail line are the same every time, so two
// policies differ only by id, name and category types. The tests tell cards apart by these three
// alone.
EbayPolicySummary policy(std::string id, std::string name,
                         std::vector<std::string> types = {"ALL_EXCLUDING_MOTORS_VEHICLES"})
{
    return {.policyID = std::move(id),
            .name = std::move(name),
            .description = "Handled within one business day.",
            .marketplaceID = "EBAY_US",
            .categoryTypes = std::move(types),
            .detailLines = {"Handling time: 1 day"}};
}

// The account data the tests put into the store. The sync time is a parameter because one test
// sends the same data again with a later time, to stand for a refresh.
EbayAccountDataSnapshot snapshotWithData(Date syncedAt)
{
    EbayAccountDataSnapshot snapshot;
    snapshot.syncedAt = syncedAt;
    snapshot.identity = {.userID = "u-1",
                         .username = "vintage_finds_co",
                         .accountType = "INDIVIDUAL",
                         .registrationMarketplaceID = "EBAY_US"};
    // The test that loads this snapshot expects the business policies note and "(business
    // policies)" in the status line, while the sheet without any snapshot shows the legacy note.
    snapshot.sellerProfileOptedIn = true;
    snapshot.policies.marketplaceID = "EBAY_US";
    // The id "42" appears here and among the payment policies on purpose, to show that open cards
    // are kept apart by section. Policy "43" has an empty name, to bring out the "Untitled Policy"
    // fallback, and its own category type for the scope line.
    snapshot.policies.fulfillmentPolicies = {policy("42", "Ground 1-day"), policy("43", "", {"MOTORS_VEHICLES"})};
    snapshot.policies.paymentPolicies = {policy("42", "Immediate pay"), policy("51", "Managed payments")};
    snapshot.policies.returnPolicies = {policy("61", "30-day returns"), policy("62", "No returns")};
    // The parent ids form one chain, 1 to 2 to 3, beside a second top category without children.
    // The tree therefore has 2 rows when closed, 3 with Clothing open and 4 with Shirts open as
    // well.
    snapshot.storeCategories = {
        {.categoryID = "1", .name = "Clothing", .level = 1, .order = 1},
        {.categoryID = "2", .name = "Shirts", .level = 2, .order = 1, .parentCategoryID = "1"},
        {.categoryID = "3", .name = "Flannel", .level = 3, .order = 1, .parentCategoryID = "2"},
        {.categoryID = "4", .name = "Records", .level = 1, .order = 2},
    };
    return snapshot;
}

// A blocking, cancelable lock on the account sheet. Each call draws a new random id, so a second
// call gives a different lock with another status, not an update of the first.
AppOperationLock refreshLock(AppOperationStatus::Kind status = AppOperationStatus::Kind::running)
{
    AppOperationLock lock;
    lock.id = Uuid::random();
    lock.kind = AppOperationKind::syncEbayAccountData;
    lock.scope = AppOperationScope::accountSheet();
    lock.title = "Refreshing eBay Account Data";
    lock.detail = "Refreshing Live account data from eBay.";
    lock.isBlocking = true;
    lock.isCancelable = true;
    lock.status.kind = status;
    lock.progressLabel = "Starting refresh...";
    return lock;
}

// The scene is declared after the sheet and is therefore destroyed first, while the QML still has
// a live sheet to point to. The store belongs to a base class and outlives both.
struct EbayAccountDataSheetSceneTest : ::testing::Test, test_support::AppStoreFixture {
    EbayAccountDataSheet sheet;
    std::unique_ptr<QuickScene> scene;

    /// An active workspace on EBAY_US, whose cached data the store hands out.
    void activateSeller()
    {
        // The environment and user id match those of the snapshot: production, and "u-1" as in its
        // identity.
        const SellerWorkspaceID id(EbayEnvironment::production, "u-1");
        SellerWorkspaceRegistry registry;
        registry.workspaces = {
            SellerWorkspaceSummary(id, "vintage_finds_co", "INDIVIDUAL", "EBAY_US", true, {}, {}, std::nullopt)};
        // Two steps make a workspace active: the registry lists it, then the profile names it. The
        // profile is read only after the commit, so writing it back whole keeps whatever the
        // commit left there.
        store().commitSellerWorkspaceChange(registry);
        UserProfile profile = store().profile();
        profile.activeProductionSellerWorkspaceID = id;
        store().setProfile(profile);
    }
    void load()
    {
        // The store is set before the QML loads, so the first bindings already read real values.
        // Tests that need a seller or cached data put them into the store before calling this.
        sheet.setStore(&store());
        QuickScene::Options options;
        // The QML receives a pointer only; the sheet remains a member of the fixture.
        options.initialProperties = {{QStringLiteral("sheet"), QVariant::fromValue(&sheet)}};
        options.windowSize = {980, 680};
        scene = QuickScene::load(QStringLiteral("SellerSettings/EbayAccountDataSheetView.qml"), options);
        scene->settle();
    }
    // Joins the "text" entry of each status line with a line break, so that one comparison covers
    // both the wording and the order. An entry without "text" would show up as an empty line.
    QString statusText() const
    {
        QStringList lines;
        for (const QVariant& line : sheet.statusLines()) lines << line.toMap().value("text").toString();
        return lines.join('\n');
    }
};

TEST_F(EbayAccountDataSheetSceneTest, WithoutDataTheLegacyNoteAndEmptySectionsShow)
{
    load();
    EXPECT_EQ(statusText(), "No seller workspace is active for Live yet.\nNo data has been synced yet for Live.");
    EXPECT_TRUE(sheet.requirementNote().startsWith("This account publishes legacy Trading drafts"));
    EXPECT_EQ(sheet.fulfillmentPolicies()->title(), "Shipping Policies (0)");
    EXPECT_EQ(sheet.storeCategories()->title(), "Store Categories (0)");
    // Taking the first row requires the list to have one: the identity rows are there without data
    // too, with a placeholder as their value.
    EXPECT_EQ(sheet.identityRows().first().toMap().value("value").toString(), "Unavailable");

    scene->click(QStringLiteral("storeCategoriesSectionHeader"));
    // The click reaches the sheet through the QML, so the test waits for the property before it
    // looks for the text inside the opened section.
    ASSERT_TRUE(scene->waitForProperty(&sheet, "isStoreCategoriesExpanded", true));
    EXPECT_TRUE(scene->item(QStringLiteral("storeCategoriesEmptyText"))->isVisible());
    EXPECT_EQ(scene->item(QStringLiteral("storeCategoriesEmptyText"))->property("text").toString(),
              "No store categories found.");
    scene->saveScreenshot(QStringLiteral("EbayAccountDataSheet-empty"));
}

// The steps build on one another: rows are addressed by index, and an index depends on which
// branches were opened before. Moving a step changes what the later ones point at.
TEST_F(EbayAccountDataSheetSceneTest, PoliciesAndTheCategoryTreeOpenByTheirOwnKeys)
{
    activateSeller();
    EbayAccountDataSnapshot snapshot = snapshotWithData(now);
    // The map replaces the data of all environments at once. Only production has an entry, so the
    // switch to sandbox at the end finds no data.
    store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, snapshot}});
    load();
    EXPECT_TRUE(sheet.requirementNote().startsWith("This account uses business policies"));
    EXPECT_EQ(sheet.fulfillmentPolicies()->title(), "Shipping Policies (2)");
    // Only the beginning is compared, because the text after "Last synced: " depends on the time
    // of the run.
    EXPECT_TRUE(
        statusText().startsWith("Active seller workspace: vintage_finds_co (business policies).\nLast synced: "))
        << statusText().toStdString();

    scene->click(QStringLiteral("shippingPoliciesSectionHeader"));
    // Further down than the window shows.
    sheet.setProperty("isStoreCategoriesExpanded", true);
    scene->settle();
    // The same policy id in two sections opens in one only.
    sheet.fulfillmentPolicies()->toggle(0);
    // This pointer is used again after the refresh below, so the sheet has to update its model in
    // place and not replace it.
    PolicyCardsModel* shipping = sheet.fulfillmentPolicies();
    EXPECT_TRUE(shipping->data(shipping->index(0), PolicyCardsModel::IsExpandedRole).toBool());
    // Row 0 is policy "42" in both sections. If open cards were remembered by policy id alone,
    // this one would be open too.
    EXPECT_FALSE(
        sheet.paymentPolicies()->data(sheet.paymentPolicies()->index(0), PolicyCardsModel::IsExpandedRole).toBool());
    EXPECT_EQ(shipping->data(shipping->index(1), PolicyCardsModel::DisplayNameRole).toString(), "Untitled Policy");
    sheet.fulfillmentPolicies()->toggle(1);
    EXPECT_EQ(shipping->data(shipping->index(1), PolicyCardsModel::ScopeLineRole).toString(),
              "Category scope: MOTORS_VEHICLES");

    // The tree: two top rows; opening Clothing then Shirts shows three levels.
    StoreCategoryTreeModel* tree = sheet.storeCategories();
    ASSERT_EQ(tree->rowCount(), 2);
    // The order matters. Opening row 0 puts Shirts at row 1, and opening row 1 then puts Flannel
    // at row 2 and moves Records to row 3. Before the first toggle, row 1 is Records, which has no
    // children.
    tree->toggle(0);
    tree->toggle(1);
    ASSERT_EQ(tree->rowCount(), 4);
    // Depth counts from 0 while the category level counts from 1, so Flannel at level 3 has depth
    // 2.
    EXPECT_EQ(tree->data(tree->index(2), StoreCategoryTreeModel::DepthRole).toInt(), 2);
    EXPECT_TRUE(tree->data(tree->index(2), StoreCategoryTreeModel::IsLeafRole).toBool());
    EXPECT_EQ(sheet.expandedStoreCategoryIDs(), (std::set<std::string>{"1", "2"}));
    // A leaf does nothing.
    tree->toggle(2);
    EXPECT_EQ(tree->rowCount(), 4);

    // A refresh of the same data keeps what is open; closing a section keeps its cards open.
    snapshot.syncedAt = now + std::chrono::hours(1);
    // The snapshot now differs from the stored one by its sync time, an hour later. The 4 rows
    // must survive, so the open branches have to be found again in the new data.
    store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, snapshot}});
    EXPECT_EQ(tree->rowCount(), 4);
    // The first click closes the section and the second opens it again. It ends open, which the
    // last check of this test relies on.
    scene->click(QStringLiteral("shippingPoliciesSectionHeader"));
    scene->click(QStringLiteral("shippingPoliciesSectionHeader"));
    EXPECT_TRUE(shipping->data(shipping->index(0), PolicyCardsModel::IsExpandedRole).toBool());
    scene->settle(100ms);
    scene->saveScreenshot(QStringLiteral("EbayAccountDataSheet-data"));
    // Scrolled to the three-level tree.
    auto* flickable = scene->item(QStringLiteral("accountDataScroller"))->property("contentItem").value<QObject*>();
    ASSERT_TRUE(flickable);
    // The lowest scroll position is the content's height less the visible height: content of 1500
    // in a view of 600 would give 900.
    flickable->setProperty("contentY",
                           flickable->property("contentHeight").toDouble() - flickable->property("height").toDouble());
    scene->settle(100ms);
    scene->saveScreenshot(QStringLiteral("EbayAccountDataSheet-tree"));

    // Another environment closes every card and branch but no section.
    sheet.setSelectedEnvironment(EbayEnvironment::sandbox);
    // What is open inside a section is held as ids taken from one environment's data, so it is
    // dropped with that environment. The sections themselves are the same for both.
    EXPECT_TRUE(sheet.expandedPolicyCardIDs().empty());
    EXPECT_TRUE(sheet.expandedStoreCategoryIDs().empty());
    EXPECT_TRUE(sheet.property("isFulfillmentPoliciesExpanded").toBool());
}

// The sheet is loaded before the lock is set, so the overlay has to appear on a sheet already
// showing and to leave it usable again afterwards.
TEST_F(EbayAccountDataSheetSceneTest, ABlockingLockDisablesTheContentAndShowsTheOverlay)
{
    activateSeller();
    store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, snapshotWithData(now)}});
    load();
    store().setOperationLocks({refreshLock()});
    // Waits for full opacity and not just for visibility, so the screenshot shows the finished
    // overlay.
    ASSERT_TRUE(
        scene->waitUntil([&] { return scene->item(QStringLiteral("accountDataBlockingOverlay"))->opacity() == 1.0; }));
    EXPECT_FALSE(scene->item(QStringLiteral("accountDataContent"))->isEnabled());
    EXPECT_EQ(sheet.overlayCancelLabel(), "Cancel Refresh");
    EXPECT_EQ(scene->item(QStringLiteral("blockingOverlayTitle"))->property("text").toString(),
              "Refreshing eBay Account Data");
    scene->saveScreenshot(QStringLiteral("EbayAccountDataSheet-refreshing"));

    store().setOperationLocks({refreshLock(AppOperationStatus::Kind::cancelRequested)});
    // Read without waiting: the label has to follow the store as soon as the locks are set.
    EXPECT_EQ(sheet.overlayCancelLabel(), "Stopping...");
    store().setOperationLocks({});
    ASSERT_TRUE(
        scene->waitUntil([&] { return !scene->item(QStringLiteral("accountDataBlockingOverlay"))->isVisible(); }));
    EXPECT_TRUE(scene->item(QStringLiteral("accountDataContent"))->isEnabled());
}

// Here the sheet comes from the content view and is opened by its router, not built by the test.
// The scene is again declared last, so it goes before the view whose router it uses.
struct EbayAccountDataSheetWindowTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;
    std::unique_ptr<QuickScene> scene;

    void SetUp() override
    {
        view = std::make_unique<ContentView>(store());
        QuickScene::Options options;
        options.initialProperties = {{QStringLiteral("router"), QVariant::fromValue(view->sheets())}};
        options.windowSize = {1200, 800};
        scene = QuickScene::load(QStringLiteral("Sheets/SheetRouterLayer.qml"), options);
    }
    // Gives null when the slot is not found, when its loader holds no item, and when the item is
    // not a window. The window exists only while loaded, so conditions that wait for it ask anew
    // each time.
    QQuickWindow* sheetWindow() const
    {
        QObject* loader = scene->find(QStringLiteral("ebayAccountDataSheetSlot"));
        return loader ? qobject_cast<QQuickWindow*>(loader->property("item").value<QObject*>()) : nullptr;
    }
};

TEST_F(EbayAccountDataSheetWindowTest, EscapeAndTheCloseButtonAreRefusedWhileTheOverlayShows)
{
    view->sheets()->present(SheetRouter::EbayAccountDataSheet);
    ASSERT_TRUE(scene->waitUntil([&] { return sheetWindow() && sheetWindow()->isVisible(); }));
    QQuickWindow* window = sheetWindow();
    EXPECT_EQ(window->minimumSize(), QSize(980, 680));
    EXPECT_EQ(window->modality(), Qt::WindowModal);
    EXPECT_EQ(window->title(), "eBay Account Data");

    store().setOperationLocks({refreshLock()});
    scene->settle();
    QTest::keyClick(window, Qt::Key_Escape);
    window->close();
    // Nothing is supposed to change here, so there is no condition to wait for. The pause gives a
    // close that was wrongly accepted the time to show.
    scene->settle(100ms);
    // Both are checked because they could part: the window might hide while the router's flag
    // still stands, or the reverse.
    EXPECT_TRUE(view->viewState().shellState().showingEbayAccountDataSheet);
    EXPECT_TRUE(window->isVisible());

    store().setOperationLocks({});
    scene->settle();
    // The same key now closes the sheet, which shows that it was the lock that held it open
    // before.
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(scene->waitUntil([&] { return !view->viewState().shellState().showingEbayAccountDataSheet; }));
}

} // namespace
} // namespace quendral
