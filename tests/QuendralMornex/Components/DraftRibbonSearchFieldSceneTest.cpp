// The ribbons' search field in the main window's real scene, offscreen: in
// each workspace that has one, a search typed, "Clear Filters" pressed, and
// the next keystroke searching for that letter alone, not for the old query
// with the letter added. Each cleared ribbon is grabbed.

#include <QQuickItem>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/PublishedDrafts/PublishedDraftsWorkspace.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/SavedDrafts/SavedDraftsWorkspace.h"
#include "QuendralMornex/SellerListings/SellerListingsWorkspace.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

// Fills the store with two entries for each of the three workspaces and opens the main window's
// content over it. Each pair has one title with "Brass" in it and one "Glass vase", so the two
// searches of the test, "brass" and "g", each fit a different entry.
struct DraftRibbonSearchFieldSceneTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;
    std::unique_ptr<QuickScene> scene;

    void SetUp() override
    {
        SavedListingDraft saved;
        saved.id = Uuid::random();
        saved.createdAt = now;
        saved.editorSnapshot.title = "Brass desk lamp";
        // The copy keeps the creation time but needs an id of its own, or two drafts would share
        // one.
        SavedListingDraft vase = saved;
        vase.id = Uuid::random();
        vase.editorSnapshot.title = "Glass vase";
        store().drafts()->setSavedDrafts({saved, vase});

        PublishedDraftRecord published;
        published.id = Uuid::random();
        // A random source id, so this record is not tied to either of the saved drafts above.
        published.sourceDraftID = Uuid::random();
        published.lastPublishedAt = now;
        published.editorSnapshot.title = "Brass candle holder";
        PublishedDraftRecord vasePublished = published;
        vasePublished.id = Uuid::random();
        vasePublished.editorSnapshot.title = "Glass vase";
        store().drafts()->setPublishedDrafts({published, vasePublished});

        EbaySellerListingsSnapshot listings;
        listings.environment = EbayEnvironment::production;
        listings.syncedAt = now;
        for (const char* title : {"Brass bell", "Glass vase"}) {
            EbaySellerActiveListing listing;
            // The first letter of the title chooses the ending, which gives the two listings
            // different ids.
            listing.listingID = std::string("1105532188") + (title[0] == 'B' ? "01" : "02");
            listing.title = title;
            listing.currentPrice = "12.50";
            listing.currency = "USD";
            listings.activeListings.push_back(listing);
        }
        store().sellerListings()->setEbaySellerListingsByEnvironment({{EbayEnvironment::production, listings}});

        // Built after the store is filled, so the views start with the entries already there.
        view = std::make_unique<ContentView>(store());
        // The scene is handed a plain pointer to the view; the fixture keeps the ownership and
        // must keep the view alive as long as the scene.
        scene = QuickScene::load(
            QStringLiteral("Shell/ContentViewBody.qml"),
            {.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(view.get())}},
             .windowSize = {1440, 900}});
    }
    void TearDown() override
    {
        // The scene goes first because its QML still points to the view; the other order would
        // leave it with a dangling pointer while it is torn down.
        scene.reset();
        view.reset();
    }
    // Looks inside the named field only, as the input has the same object name in each workspace's
    // ribbon. The result is null if the object found is not a visual item.
    QQuickItem* searchInput(const QString& field) const
    {
        return qobject_cast<QQuickItem*>(
            testing_support::findObject(scene->item(field), QStringLiteral("ribbonSearchInput")));
    }
};

TEST_F(DraftRibbonSearchFieldSceneTest, ClearFiltersEmptiesTheSearchBoxAndTheNextKeystrokeStartsAfresh)
{
    const struct {
        const char* sidebarItem;
        const char* workspaceItem;
        const char* searchField;
        const char* clearFilters;
        // Reads the search text held by the workspace object, so the test can compare it with what
        // the box shows.
        std::function<QString(ContentView&)> searchText;
    } workspaces[] = {
        {"sidebarItem_drafts", "savedDraftsWorkspace", "savedDraftsSearchField", "savedDraftsClearFilters",
         [](ContentView& v) { return v.savedDrafts()->searchText(); }},
        {"sidebarItem_publishedHistory", "publishedDraftsWorkspace", "publishedSearchField", "publishedClearFilters",
         [](ContentView& v) { return v.publishedDrafts()->searchText(); }},
        {"sidebarItem_sellerActiveListings", "sellerListingsWorkspace", "sellerListingsSearchField",
         "sellerListingsClearFilters", [](ContentView& v) { return v.sellerListingsWorkspace()->searchText(); }},
    };
    // All three workspaces run in one scene, one after the other, so each round begins in the
    // window the last one left; the trace names the workspace that failed.
    for (const auto& workspace : workspaces) {
        SCOPED_TRACE(workspace.workspaceItem);
        scene->click(QString::fromLatin1(workspace.sidebarItem));
        // The workspace may not be on show as soon as the click returns, so wait before typing
        // into it.
        ASSERT_TRUE(
            scene->waitUntil([&] { return scene->item(QString::fromLatin1(workspace.workspaceItem))->isVisible(); }));
        QQuickItem* input = searchInput(QString::fromLatin1(workspace.searchField));
        ASSERT_TRUE(input);
        // Typed keys go to the item with the focus, and opening the workspace is not relied on to
        // give it to the box.
        input->forceActiveFocus();
        scene->typeText(QStringLiteral("brass"));
        // Shows that typing reaches the workspace; without this the later check for an empty
        // search could pass on a search never made.
        ASSERT_EQ(workspace.searchText(*view).toStdString(), "brass");
        QQuickItem* clear = scene->item(QString::fromLatin1(workspace.clearFilters));
        // The button appears once there is a search to clear, and a click needs it on show.
        ASSERT_TRUE(scene->waitUntil([&] { return clear->isVisible(); }));

        scene->click(clear);
        EXPECT_EQ(workspace.searchText(*view).toStdString(), "");
        // Checked apart from the workspace's text, because typing edits what the box holds: had it
        // kept "brass", the next key would make "brassg".
        EXPECT_EQ(input->property("text").toString().toStdString(), "") << "the box shows the cleared search";
        EXPECT_FALSE(clear->isVisible());
        scene->saveScreenshot(QStringLiteral("RibbonSearch-cleared-") + QString::fromLatin1(workspace.workspaceItem));

        // The click on the button may have taken the focus, so it is given back before the next
        // key.
        input->forceActiveFocus();
        scene->typeText(QStringLiteral("g"));
        EXPECT_EQ(workspace.searchText(*view).toStdString(), "g") << "the old query does not come back";
        EXPECT_EQ(input->property("text").toString().toStdString(), "g");

        // The field's own clear button goes through the caller too.
        QQuickItem* clearButton = qobject_cast<QQuickItem*>(testing_support::findObject(
            scene->item(QString::fromLatin1(workspace.searchField)), QStringLiteral("ribbonSearchClear")));
        ASSERT_TRUE(clearButton);
        scene->click(clearButton);
        // The search was "g" until this click, so an empty text here comes from this button and
        // not from the earlier clearing.
        EXPECT_EQ(workspace.searchText(*view).toStdString(), "");
        EXPECT_EQ(input->property("text").toString().toStdString(), "");
    }
}

} // namespace
} // namespace quendral
