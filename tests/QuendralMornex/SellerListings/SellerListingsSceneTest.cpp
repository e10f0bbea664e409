// The live listings workspace in the main window's real scene, offscreen: 30
// cached listings drawn (and saved as a screenshot), then a seller's pass
// through it: a search, "Missing SKU", two clicks on "Current Price", a row's
// menu and "Edit", which the editor's stand-in records.

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "QuendralMornex/Components/AppTypography.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/SellerListings/SellerListingsTableRowItem.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

struct SellerListingsSceneTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> contentView;
    std::unique_ptr<QuickScene> scene;

    /// Even listings are lamps, odd ones stools; every third has no SKU; prices rise with the number.
    static std::string thirtyListingID(int i) { return std::to_string(110553218800LL + i); }
    void cacheThirtyListings()
    {
        EbaySellerListingsSnapshot snapshot;
        snapshot.environment = EbayEnvironment::production;
        snapshot.syncedAt = now - std::chrono::hours(3);
        for (int i = 0; i < 30; ++i) {
            EbaySellerActiveListing listing;
            listing.listingID = thirtyListingID(i);
            listing.title = (i % 2 == 0 ? "Brass desk lamp no. " : "Walnut stool no. ") + std::to_string(i);
            listing.sku = i % 3 == 0 ? "" : "QM-" + std::to_string(i);
            listing.currentPrice = std::to_string(i * 3 + 1) + ".50";
            listing.currency = "USD";
            listing.quantityAvailable = i % 4;
            if (i % 5 != 0) listing.quantitySold = i;
            listing.startTime = now - std::chrono::hours(24 * i + 5);
            listing.endTime = now + std::chrono::hours(24 * (30 - i));
            snapshot.activeListings.push_back(listing);
        }
        store().sellerListings()->setEbaySellerListingsByEnvironment({{EbayEnvironment::production, snapshot}});
    }
    void SetUp() override
    {
        cacheThirtyListings();
        contentView = std::make_unique<ContentView>(store());
        scene = QuickScene::load(
            QStringLiteral("Shell/ContentViewBody.qml"),
            {.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(contentView.get())}},
             .windowSize = {1440, 900}});
        ASSERT_TRUE(scene);
    }
    void TearDown() override
    {
        scene.reset();
        contentView.reset();
    }
    QQuickItem* inside(const char* parent, const char* name) const
    {
        return qobject_cast<QQuickItem*>(
            testing_support::findObject(scene->item(QString::fromLatin1(parent)), QString::fromLatin1(name)));
    }
    SellerListingsWorkspace& workspace() const { return *contentView->sellerListingsWorkspace(); }
    void openWorkspace()
    {
        scene->click(QStringLiteral("sidebarItem_sellerActiveListings"));
        ASSERT_TRUE(
            scene->waitUntil([&] { return scene->item(QStringLiteral("sellerListingsWorkspace"))->isVisible(); }));
        scene->settle();
    }
    /// The rows the table shows, top to bottom; rows it set aside are not among them.
    std::vector<SellerListingsTableRowItem*> shownRows() const
    {
        QQuickItem* rows = scene->item(QStringLiteral("sellerListingsRows"));
        const qreal top = rows->property("contentY").toReal();
        std::vector<SellerListingsTableRowItem*> shown;
        for (int at = 0; at < rows->property("count").toInt(); ++at) {
            QQuickItem* item = nullptr;
            QMetaObject::invokeMethod(rows, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, at));
            auto* row = qobject_cast<SellerListingsTableRowItem*>(item);
            if (row && row->y() + row->height() > top && row->y() < top + rows->height()) shown.push_back(row);
        }
        return shown;
    }
};

TEST_F(SellerListingsSceneTest, ThirtyListingsAreDrawnInTheTableAndTheHero)
{
    openWorkspace();
    EXPECT_TRUE(scene->item(QStringLiteral("sellerListingsTable"))->isVisible());
    EXPECT_FALSE(scene->item(QStringLiteral("sellerListingsEmptyState"))->isVisible());
    EXPECT_TRUE(scene->item(QStringLiteral("sellerListingsHeroControls"))->isVisible());
    EXPECT_TRUE(scene->item(QStringLiteral("sellerListingsLastSynced"))
                    ->property("text")
                    .toString()
                    .startsWith(QStringLiteral("Last synced ")));
    EXPECT_TRUE(scene->item(QStringLiteral("sellerListingsHeroButton_syncListings"))->isVisible());
    EXPECT_TRUE(scene->item(QStringLiteral("sellerListingsHeroButton_clearCache"))->isVisible());
    EXPECT_EQ(inside("sellerListingsResultsBadge", "sellerListingsBadgeText")->property("text").toString(),
              QStringLiteral("30 total"));
    // The rows are built as they come into view, soonest-ending first.
    ASSERT_TRUE(scene->find(QStringLiteral("sellerListingsRow_0")));
    EXPECT_EQ(inside("sellerListingsRow_0", "sellerListingsRowTitle")->property("text").toString(),
              QStringLiteral("Walnut stool no. 29"));
    EXPECT_EQ(inside("sellerListingsRow_0", "sellerListingsRowPrice")->property("text").toString(),
              QStringLiteral("$88.50"));
    EXPECT_FALSE(scene->find(QStringLiteral("sellerListingsRow_29"))) << "the last rows are not built yet";
    // The columns share the card's width: nothing hides sideways.
    QQuickItem* flickable = scene->item(QStringLiteral("sellerListingsTableFlickable"));
    EXPECT_LE(flickable->property("contentWidth").toReal(), flickable->width() + 0.5);
    scene->saveScreenshot(QStringLiteral("seller-listings-30"));
}

TEST_F(SellerListingsSceneTest, SearchMissingSkuSortByPriceTwiceThenEditFromTheRowMenu)
{
    openWorkspace();
    QQuickItem* search = inside("sellerListingsSearchField", "ribbonSearchInput");
    ASSERT_TRUE(search);
    search->forceActiveFocus();
    scene->typeText(QStringLiteral("lamp"));
    scene->settle();
    EXPECT_EQ(workspace().resultsBadgeText(), QStringLiteral("15 of 30 shown"));
    EXPECT_TRUE(scene->item(QStringLiteral("sellerListingsClearFilters"))->isVisible());

    scene->click(QStringLiteral("sellerListingsCustomLabelMenu"));
    ASSERT_TRUE(scene->waitUntil([&] {
        auto* option = qobject_cast<QQuickItem*>(scene->find(QStringLiteral("sellerListingsCustomLabelOption_2")));
        return option && option->isVisible();
    }));
    scene->click(QStringLiteral("sellerListingsCustomLabelOption_2"));
    scene->settle();
    EXPECT_EQ(workspace().customLabelFilterTitle(), QStringLiteral("Missing SKU"));
    EXPECT_EQ(workspace().resultsBadgeText(), QStringLiteral("5 of 30 shown"));

    scene->click(QStringLiteral("sellerListingsHeader_Current Price"));
    scene->settle();
    EXPECT_EQ(scene->item(QStringLiteral("sellerListingsSortMark_Current Price"))->property("text"),
              AppSymbols::glyphFor("arrow.up"));
    scene->click(QStringLiteral("sellerListingsHeader_Current Price"));
    scene->settle();
    EXPECT_EQ(scene->item(QStringLiteral("sellerListingsSortMark_Current Price"))->property("text"),
              AppSymbols::glyphFor("arrow.down"));
    EXPECT_EQ(workspace().filteredListingIDs(),
              (std::vector<std::string>{thirtyListingID(24), thirtyListingID(18), thirtyListingID(12),
                                        thirtyListingID(6), thirtyListingID(0)}));

    scene->click(QStringLiteral("sellerListingsRowMenuButton_0"));
    ASSERT_TRUE(scene->waitUntil([&] {
        auto* edit = qobject_cast<QQuickItem*>(scene->find(QStringLiteral("sellerListingsEditButton_0")));
        return edit && edit->isVisible();
    }));
    EXPECT_EQ(workspace().actionMenuListingID().toStdString(), thirtyListingID(24));
    scene->saveScreenshot(QStringLiteral("seller-listings-row-menu"));
    scene->click(QStringLiteral("sellerListingsEditButton_0"));
    scene->settle();

    const DraftOperationsViewState& operations = contentView->viewState().operationsState();
    EXPECT_TRUE(operations.sellerActiveListingEditLoadTask) << "the editor's load started";
    EXPECT_EQ(operations.sellerActiveListingEditSheetContext, SellerActiveListingEditSheetContext{thirtyListingID(24)});
    EXPECT_EQ(operations.selectedSellerActiveListingID, thirtyListingID(24));
    EXPECT_FALSE(operations.sellerActiveListingActionMenuListingID);
    EXPECT_EQ(workspace().searchText(), QStringLiteral("lamp")) << "nothing else moved";
}

TEST_F(SellerListingsSceneTest, ARowMakesItsSpinnerAndMenuOnlyWhileTheyShow)
{
    openWorkspace();
    QQuickItem* row = scene->item(QStringLiteral("sellerListingsRow_0"));
    ASSERT_TRUE(row);
    const auto inRow = [&](const char* name) { return testing_support::findObject(row, QString::fromLatin1(name)); };
    // A search that brings rows back makes each one anew: a hidden spinner or menu in every row is work for nothing.
    EXPECT_FALSE(inRow("sellerListingsRowRefreshing"));
    EXPECT_FALSE(inRow("sellerListingsRowMenu"));
    EXPECT_FALSE(scene->find(QStringLiteral("sellerListingsEditButton_0")));

    store().sellerListings()->setRefreshingEbaySellerActiveListingDetailIDs({thirtyListingID(29)});
    ASSERT_TRUE(scene->waitUntil([&] { return inRow("sellerListingsRowRefreshing") != nullptr; }));
    EXPECT_TRUE(qobject_cast<QQuickItem*>(inRow("sellerListingsRowRefreshing"))->isVisible());
    EXPECT_FALSE(inside("sellerListingsRow_0", "sellerListingsRowMenuButton_0")->isVisible());
    store().sellerListings()->setRefreshingEbaySellerActiveListingDetailIDs({});
    ASSERT_TRUE(
        scene->waitUntil([&] { return inside("sellerListingsRow_0", "sellerListingsRowMenuButton_0")->isVisible(); }));
    // What a loader lets go is deleted later.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(inRow("sellerListingsRowRefreshing"));

    scene->click(QStringLiteral("sellerListingsRowMenuButton_0"));
    ASSERT_TRUE(scene->waitUntil([&] {
        auto* edit = qobject_cast<QQuickItem*>(scene->find(QStringLiteral("sellerListingsEditButton_0")));
        return edit && edit->isVisible();
    }));
    EXPECT_EQ(workspace().actionMenuListingID().toStdString(), thirtyListingID(29));
    scene->click(QStringLiteral("sellerListingsLastSynced")); // a press outside the menu
    ASSERT_TRUE(scene->waitUntil([&] { return workspace().actionMenuListingID().isEmpty(); }));
    scene->settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(inRow("sellerListingsRowMenu")) << "a closed menu is let go";
    // And it opens again.
    scene->click(QStringLiteral("sellerListingsRowMenuButton_0"));
    ASSERT_TRUE(scene->waitUntil([&] {
        auto* edit = qobject_cast<QQuickItem*>(scene->find(QStringLiteral("sellerListingsEditButton_0")));
        return edit && edit->isVisible();
    }));
}

// At the table's top, a search that brings rows back above those shown gives
// the rows the table holds their new listings: made anew, each row came
// before the table set aside the rows it pushed out. Scrolled down, the
// listings shown keep their places.
TEST_F(SellerListingsSceneTest, AWideningSearchAtTheTopRefillsTheRowsItHoldsAndScrolledDownKeepsThem)
{
    openWorkspace();
    workspace().setSearchText(QStringLiteral("lamp"));
    scene->settle();
    std::vector<QPointer<SellerListingsTableRowItem>> held;
    QQuickItem* rows = scene->item(QStringLiteral("sellerListingsRows"));
    // Rows set aside stay among the list's children.
    for (QQuickItem* child : rows->property("contentItem").value<QQuickItem*>()->childItems())
        if (auto* row = qobject_cast<SellerListingsTableRowItem*>(child)) held.emplace_back(row);
    ASSERT_GE(shownRows().size(), 4u);
    workspace().setSearchText(QString());
    scene->settle();
    const std::vector<SellerListingsTableRowItem*> shown = shownRows();
    ASSERT_GE(shown.size(), 4u);
    for (std::size_t at = 0; at < shown.size(); ++at) {
        SCOPED_TRACE(at);
        EXPECT_NE(std::find(held.begin(), held.end(), shown[at]), held.end()) << "a row made anew";
        EXPECT_EQ(shown[at]->listingID().toStdString(), thirtyListingID(29 - static_cast<int>(at)));
        EXPECT_EQ(shown[at]->displayTitle(),
                  QString::fromStdString((at % 2 == 0 ? "Walnut stool no. " : "Brass desk lamp no. ") +
                                         std::to_string(29 - at)));
        // The narrowing search selected its first row, "no. 28", which stays.
        EXPECT_EQ(shown[at]->isSelected(), at == 1);
    }
    EXPECT_EQ(contentView->viewState().operationsState().selectedSellerActiveListingID, thirtyListingID(28));

    // Scrolled down, rows come in around the listing at the top, which keeps its row.
    workspace().setSearchText(QStringLiteral("lamp"));
    scene->settle();
    rows->setProperty("contentY", 3 * shownRows().front()->height());
    scene->settle();
    SellerListingsTableRowItem* top = shownRows().front();
    const QString topListing = top->listingID();
    workspace().setSearchText(QString());
    scene->settle();
    const std::vector<SellerListingsTableRowItem*> scrolled = shownRows();
    EXPECT_NE(std::find(scrolled.begin(), scrolled.end(), top), scrolled.end());
    EXPECT_EQ(top->listingID(), topListing);
}

} // namespace
} // namespace quendral
