// A legacy Trading seller (account not opted in to business policies) sets
// the eBay draft defaults in the running application: the profile sheet's
// card loads the shipping-service catalog from the fake eBay once; the seller
// chooses a service and its cost, the handling time, returns within 30 days
// paid by the buyer, and international shipping with two destinations and one
// exclusion; saves; and on reopening the sheet every value is back, with the
// full shipping details in the workspace's "workspace-state.json".

#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/Profile/ProfileSheet.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/SellerSettings/DraftDefaultsEditor.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralMornex/Store/EbaySyncStoreFixture.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthSessionStore.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "support/LoopbackHttpServer.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::QuickScene;
using Rows = RunSetupLegacyShippingServiceRows;

// The whole application runs against loopback servers: SetUp seeds a workspace, credentials, a
// session and a synced account, then loads the sheet router's scene. The test edits through the
// draft defaults editor, saves through the profile sheet, reads the workspace's state file from
// disk and opens the sheet again to compare. The requests recorded by the fake eBay tell how often
// the catalog was loaded. This text is the fake's catalog answer: one domestic and one
// international service, both with flat and calculated rates, so each list has exactly one service
// to choose.
const char* const shippingServicesJson = R"({"shippingServices":[
    {"description":"USPS Ground Advantage","internationalService":false,"shippingCarrier":"USPS",
     "shippingCategory":"STANDARD","shippingCostTypes":["FLAT","CALCULATED"],"shippingService":"USPSGroundAdvantage",
     "packageLimits":{},"validForSellingFlow":true},
    {"description":"USPS Priority Mail International","internationalService":true,"shippingCarrier":"USPS",
     "shippingCategory":"EXPEDITED","shippingCostTypes":["FLAT","CALCULATED"],
     "shippingService":"USPSPriorityMailInternational","packageLimits":{},"validForSellingFlow":true}]})";

// Servers and seeded data come from the base fixture and the constructor; the application and the
// scene are created in SetUp and taken down in TearDown, so their lifetimes are explicit.
struct DraftDefaultsEndToEndTest : ::testing::Test, test_support::EbaySyncStoreFixture {
    LoopbackHttpServer updateSite;
    std::unique_ptr<QuendralMornexApp> app;
    std::unique_ptr<QuickScene> scene;

    // Runs before SetUp, so both fake servers have their answers ready when the application starts
    // and may begin to ask.
    DraftDefaultsEndToEndTest()
    {
        account.setShippingServices("EBAY_US", shippingServicesJson);
        // Answers the application's update check on the loopback server with "no update for
        // Linux", which keeps that check from disturbing the scene.
        updateSite.setFallback([](const RecordedRequest&) {
            return ScriptedResponse::json(R"({"schemaVersion": 1, "platforms": {"linux": {"available": false}}})");
        });
    }

    void SetUp() override
    {
        app = std::make_unique<QuendralMornexApp>(
            environment(), testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json")));
        // The store belongs to the application, so this reference is good until TearDown resets
        // it.
        AppStore& appStore = *app->store();
        const SellerWorkspaceID id(EbayEnvironment::production, sellerID);
        SellerWorkspaceRegistry registry;
        registry.workspaces = {
            SellerWorkspaceSummary(id, "vintage_finds_co", "INDIVIDUAL", "EBAY_US", false, {}, {}, std::nullopt)};
        appStore.commitSellerWorkspaceChange(registry);
        UserProfile profile = appStore.profile();
        profile.activeProductionSellerWorkspaceID = id;
        profile.ebayProductionCredentials.clientID = "app-id";
        profile.ebayProductionCredentials.clientSecret = clientSecret;
        profile.ebayProductionCredentials.ruName = "Seller-RuName";
        appStore.setProfile(profile);
        // Comes after the registry and the profile are in place, because the rebuild has to see
        // the workspace and the active id.
        appStore.rebuildSellerWorkspaceBackings();
        // The session ends two hours after the fixture's clock, so the token counts as current
        // during the test.
        saveSession(accessToken, now + std::chrono::hours(2));
        // The seller's synced account: not opted in to business policies.
        EbayAccountDataSnapshot accountData;
        accountData.syncedAt = now;
        accountData.identity.username = "vintage_finds_co";
        accountData.identity.registrationMarketplaceID = "EBAY_US";
        accountData.policies.marketplaceID = "EBAY_US";
        // This value puts the legacy Trading rows on the card; with true the seller would get
        // business-policy pickers instead.
        accountData.sellerProfileOptedIn = false;
        appStore.ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, accountData}});

        QuickScene::Options options;
        // The scene is given the application's own router, so a call to present() on that router
        // opens the sheet in this scene.
        options.initialProperties = {{QStringLiteral("router"), QVariant::fromValue(app->contentView()->sheets())}};
        options.windowSize = {1200, 800};
        scene = QuickScene::load(QStringLiteral("Sheets/SheetRouterLayer.qml"), options);
    }
    void TearDown() override
    {
        // The scene holds a pointer to the application's router, so it has to go before the
        // application does.
        scene.reset();
        app.reset();
    }

    ProfileSheet& sheet() { return *app->contentView()->profileSheet(); }
    DraftDefaultsEditor& editor() { return *app->contentView()->draftDefaultsEditor(); }
    // Null until the loader has created the sheet, and null again if its item is not a window; the
    // waiting code therefore tests the pointer before using it.
    QQuickWindow* sheetWindow() const
    {
        QObject* loader = scene->find(QStringLiteral("profileSheetSlot"));
        return loader ? qobject_cast<QQuickWindow*>(loader->property("item").value<QObject*>()) : nullptr;
    }
    std::size_t catalogDownloads() { return ebay.requests(FakeEbayAccount::shippingServicesPath("EBAY_US")).size(); }
    // Waits for the window, then for the loaded profile, and expands the card last, so edits do
    // not start on a half-loaded sheet. A failed ASSERT ends this helper but not the test that
    // called it. The test uses it twice, before and after the save.
    void openDraftDefaults()
    {
        app->contentView()->sheets()->present(SheetRouter::ProfileSheet);
        ASSERT_TRUE(scene->waitUntil([&] { return sheetWindow() && sheetWindow()->isVisible(); }));
        ASSERT_TRUE(scene->waitUntil([&] { return sheet().hasLoadedProfile(); }));
        sheet().setEbayDraftDefaultsExpanded(true);
        scene->settle(50ms);
    }
    QVariantMap field(const char* name) { return editor().fields().value(QString::fromLatin1(name)).toMap(); }
    static QString role(Rows& rows, int row, Rows::Role role) { return rows.data(rows.index(row), role).toString(); }
};

TEST_F(DraftDefaultsEndToEndTest, ALegacySellerSetsShippingAndReturnDefaultsThatSurviveASave)
{
    openDraftDefaults();
    ASSERT_TRUE(editor().usesLegacyTrading());
    // Both references are used again after the sheet has closed and reopened, so the row models
    // must outlive the sheet's window.
    Rows& domestic = *editor().domesticRows();
    Rows& international = *editor().internationalRows();
    // The service field stays locked until the catalog has arrived from the fake eBay, which makes
    // the unlock the sign that loading is done.
    ASSERT_TRUE(scene->waitUntil([&] { return !domestic.isServiceFieldLocked(); }, 30s))
        << "the card loads the shipping-service catalog";
    // Leaves time for a surplus second request to show up before the downloads are counted.
    scene->settle(100ms);
    EXPECT_EQ(catalogDownloads(), 1U);

    domestic.setService(0, "USPSGroundAdvantage");
    domestic.setCost(0, "5.25");
    editor().setFieldValue("legacyDispatchTimeMax", "2");
    editor().setBooleanFieldText("legacyReturnsAccepted", "true");
    editor().setFieldValue("legacyReturnWindow", "Days_30");
    editor().setFieldValue("legacyReturnShippingCostPayer", "Buyer");
    editor().setInternationalShippingText("true");
    // Fatal, because the edits below address row 0, which exists only once international shipping
    // is on.
    ASSERT_EQ(international.count(), 1);
    international.setService(0, "USPSPriorityMailInternational");
    international.setCost(0, "19.5");
    // Destinations are codes separated by line breaks, here two of them. They replace this card's
    // own destinations; the coverage of the whole offer is separate and still reads "Worldwide" at
    // the end.
    international.setDestinations(0, "CA\nGB");
    editor().setExcludedLocationsText("Alaska/Hawaii");
    // Kept as the editor returns it rather than as it was typed, so the comparison after reopening
    // does not depend on how the editor writes a known location.
    const std::string excluded = editor().excludedLocationsText().toStdString();
    ASSERT_FALSE(excluded.empty()) << "the exclusion is a known location";
    EXPECT_EQ(catalogDownloads(), 1U) << "edits do not load the catalog again";

    sheet().saveProfile();
    // The sheet leaving the router is the sign that the save went through; a save that fails to
    // close the sheet runs into the ten-second limit.
    ASSERT_TRUE(
        scene->waitUntil([&] { return !app->contentView()->sheets()->isPresented(SheetRouter::ProfileSheet); }, 10s));
    scene->settle(100ms);

    // The path comes from the same coordinator class and workspace id, so the test does not repeat
    // the folder layout by hand.
    const auto paths = SellerWorkspaceStorageCoordinator(appFolder / "seller-workspaces")
                           .workspacePaths(SellerWorkspaceID(EbayEnvironment::production, sellerID));
    std::ifstream stream(paths.localStateFilePath);
    // A file that cannot be opened gives an empty string here, so the searches below fail instead
    // of the read.
    const std::string localState{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    // The file is searched just for the details' key and one service code; the exact values are
    // checked through the reopened sheet.
    EXPECT_NE(localState.find("legacyShippingDetails"), std::string::npos) << localState;
    EXPECT_NE(localState.find("USPSPriorityMailInternational"), std::string::npos) << localState;

    // Reopened: every value is back.
    openDraftDefaults();
    // The window may be up before the saved values have reached the editor, so the test waits for
    // one of them before reading the rest.
    ASSERT_TRUE(scene->waitUntil([&] { return editor().internationalShippingEnabled(); }));
    EXPECT_EQ(role(domestic, 0, Rows::ServiceLabelRole), "USPS Ground Advantage");
    EXPECT_EQ(role(domestic, 0, Rows::CostRole), "5.25");
    // The stored value is "2"; the label adds the unit.
    EXPECT_EQ(field("legacyDispatchTimeMax").value("label").toString(), "2 business days");
    EXPECT_TRUE(editor().returnsAccepted());
    EXPECT_EQ(field("legacyReturnWindow").value("label").toString(), "30 days");
    EXPECT_EQ(field("legacyReturnShippingCostPayer").value("label").toString(), "Buyer");
    ASSERT_EQ(international.count(), 1);
    EXPECT_EQ(role(international, 0, Rows::ServiceLabelRole), "USPS Priority Mail International");
    // A cost with one decimal comes back as it was entered, without being padded to "19.50".
    EXPECT_EQ(role(international, 0, Rows::CostRole), "19.5");
    EXPECT_EQ(role(international, 0, Rows::DestinationsTextRole), "CA\nGB");
    EXPECT_EQ(editor().excludedLocationsText().toStdString(), excluded);
    EXPECT_EQ(editor().coverageText(), "Worldwide");
    // QML warnings and errors from the whole run, both openings included, are collected by the
    // scene and must be none.
    EXPECT_TRUE(scene->problems().isEmpty()) << scene->problems().join('\n').toStdString();
}

} // namespace
} // namespace quendral
