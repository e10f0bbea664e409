// The main window as a seller meets it on a data folder that already holds
// work: the sidebar's badges read the stored drafts, published records, AI
// usage reports and cached live listings, and moving from Draft Builder to an
// empty Fast ID starts Fast ID afresh on its landing.

#include <QQuickItem>

#include <gtest/gtest.h>

#include "QuendralDomain/Profile/SellerWorkspaceDomain.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "support/AppStoreFixture.h"
#include "support/LoopbackHttpServer.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

// Runs the whole app against a data folder filled beforehand, with its update check pointed at a
// local HTTP server. The seeding goes through a separate store that is gone before the app starts,
// so whatever the badges show has to come from what was saved. The server is a member of the
// fixture and so outlives the app each test builds, which keeps the update address answering for
// the app's lifetime.
struct MainWindowEndToEndTest : ::testing::Test, test_support::AppStoreFixture {
    LoopbackHttpServer updateSite;

    /// What an earlier session left: an active production seller workspace
    /// with two saved drafts, one published draft and three cached live
    /// listings, and one AI usage report.
    void seedDataFolder()
    {
        // A local store, destroyed when seeding returns. The test then builds the app from the
        // same environment(), so the two share stored data and not objects.
        AppStore earlier(environment());
        const SellerWorkspaceID seller(EbayEnvironment::production, "lamp-seller");
        SellerWorkspaceRegistry registry;
        registry.workspaces = {
            SellerWorkspaceSummary(seller, "lamp-seller", "BUSINESS", "EBAY_US", false, {}, {}, std::nullopt)};
        UserProfile profile = earlier.profile();
        // The active workspace must be named in the profile before the commit below, which saves
        // that profile.
        profile.activeProductionSellerWorkspaceID = seller;
        earlier.setProfile(profile);
        // Saves the profile and moves the store's files to the seller's workspace.
        earlier.commitSellerWorkspaceChange(registry);

        // Drafts are written only after the commit, so they land in the seller's workspace, the
        // one the app will open.
        std::vector<SavedListingDraft> drafts;
        for (const char* title : {"Brass desk lamp", "Walnut stool"}) {
            SavedListingDraft draft;
            draft.id = Uuid::random();
            draft.sourceRowID = Uuid::random();
            draft.createdAt = now;
            draft.lastSavedAt = now;
            draft.editorSnapshot.title = title;
            drafts.push_back(draft);
        }
        earlier.drafts()->files().draftStorageCoordinator().saveSavedDrafts(drafts);
        PublishedDraftRecord published;
        published.id = Uuid::random();
        published.sourceDraftID = Uuid::random();
        published.lastPublishedAt = now;
        published.editorSnapshot.title = "Green glass shade";
        earlier.drafts()->files().draftStorageCoordinator().savePublishedDrafts({published});

        EbaySellerListingsSnapshot listings;
        // The snapshot and the save call below name the same environment as the seller's
        // workspace: production.
        listings.environment = EbayEnvironment::production;
        listings.syncedAt = now;
        for (const char* id : {"110553218896", "110553218897", "110553218898"}) {
            EbaySellerActiveListing listing;
            listing.listingID = id;
            listing.title = std::string("Listing ") + id;
            listings.activeListings.push_back(listing);
        }
        earlier.ebaySnapshotStore().saveSellerListings(listings, EbayEnvironment::production);

        RunUsageReport report;
        report.id = Uuid::random();
        // Four items in a single report: the AI usage badge is expected to read "1", so it counts
        // reports and not items.
        report.itemCount = 4;
        earlier.storeRunUsageReport(report);
    }

    QString badge(QuickScene& scene, const char* item)
    {
        // An item without a badgeText property gives an empty string here, which matches none of
        // the expected counts.
        return scene.item(QString::fromLatin1(item))->property("badgeText").toString();
    }
};

TEST_F(MainWindowEndToEndTest, BadgesReadTheStoredWorkAndFastIDStartsOnItsLanding)
{
    seedDataFolder();
    // Scripted before the app exists, so a check made as early as its construction already gets
    // this answer.
    updateSite.setFallback([](const RecordedRequest&) {
        return ScriptedResponse::json(R"({"schemaVersion": 1, "platforms": {"linux": {"available": false}}})");
    });
    QuendralMornexApp app(environment(),
                          testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json")));
    // Stops here with the store's last error if the two drafts did not load, so a storage failure
    // isn't mistaken for a wrong badge.
    ASSERT_EQ(app.store()->drafts()->savedDrafts().size(), 2u) << app.store()->lastErrorMessageText().toStdString();
    // Declared after the app, the scene is destroyed first, so its raw pointer to the app stays
    // valid throughout.
    auto scene = QuickScene::load(
        QStringLiteral("Shell/Main.qml"),
        {.initialProperties = {{QStringLiteral("app"), QVariant::fromValue(&app)}}, .windowSize = {1280, 820}});
    ASSERT_TRUE(scene->waitUntil([&] { return updateSite.requestCount() == 1; }));

    EXPECT_EQ(badge(*scene, "sidebarItem_drafts"), QStringLiteral("2"));
    EXPECT_EQ(badge(*scene, "sidebarItem_publishedHistory"), QStringLiteral("1"));
    EXPECT_EQ(badge(*scene, "sidebarItem_runUsage"), QStringLiteral("1"));
    EXPECT_EQ(badge(*scene, "sidebarItem_sellerActiveListings"), QStringLiteral("3"));
    // Draft Builder holds nothing and is not set up: no badge, its landing shows.
    EXPECT_FALSE(scene->item(QStringLiteral("sidebarItem_draftBuilder"))->property("hasBadge").toBool());
    EXPECT_TRUE(scene->item(QStringLiteral("workflowSetupLanding"))->isVisible());
    // The starting point for the switch: with the general preset active here, finding the fast one
    // later proves that the click changed it.
    ASSERT_EQ(app.store()->runs()->activeRunConfiguration().presetID, RunPresetID::generalItemIdentification);

    scene->click(QStringLiteral("sidebarItem_fastID"));
    ASSERT_TRUE(scene->waitUntil(
        [&] { return app.contentView()->viewState().shellState().mainScreenMode == MainScreenMode::fastID; }));
    scene->settle();
    const RunSessionConfiguration& active = app.store()->runs()->activeRunConfiguration();
    EXPECT_EQ(active.presetID, RunPresetID::fastItemIdentification);
    // Comparing the whole configuration, not just the preset, shows that no Draft Builder setting
    // was carried over. The expected side goes through the store's normalisation, since the bare
    // preset could differ from what the store holds.
    EXPECT_EQ(active,
              app.store()->normalizedRunSessionConfiguration(RunSessionConfiguration::fastItemIdentification()));
    // Draft Builder showed this landing too, so visibility alone proves little; the button and
    // title texts below tell the two apart.
    EXPECT_TRUE(scene->item(QStringLiteral("workflowSetupLanding"))->isVisible());
    EXPECT_EQ(scene->item(QStringLiteral("landingLaunchButton"))->property("text").toString(),
              QStringLiteral("New Fast ID"));
    EXPECT_EQ(scene->item(QStringLiteral("heroTitle"))->property("text").toString(), QStringLiteral("Fast ID"));
    EXPECT_TRUE(scene->item(QStringLiteral("sidebarItem_fastID"))->property("isSelected").toBool());
}

} // namespace
} // namespace quendral
