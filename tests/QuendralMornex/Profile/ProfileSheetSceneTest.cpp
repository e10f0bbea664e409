// The profile sheet as the seller sees it: a fresh profile with the checklist
// open, a connected seller with two workspaces, the factory reset's
// confirmation, and typing a name and saving it.

#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <fstream>

#include "QuendralMornex/Profile/ProfileSheet.h"
#include "QuendralMornex/Profile/SellerWorkspaceCardsModel.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/Store/AppStore.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

struct ProfileSheetSceneTest : ::testing::Test, test_support::AppStoreFixture {
    int dismissals = 0;
    std::unique_ptr<ProfileSheet> sheet;
    std::unique_ptr<QuickScene> scene;

    void load()
    {
        sheet = std::make_unique<ProfileSheet>(store(), ProfileSheet::Wiring{.dismiss = [this] { ++dismissals; }});
        sheet->appeared();
        QuickScene::Options options;
        options.initialProperties = {{QStringLiteral("sheet"), QVariant::fromValue(sheet.get())}};
        options.windowSize = {760, 900};
        scene = QuickScene::load(QStringLiteral("Profile/ProfileSheetView.qml"), options);
        scene->settle();
    }

    void connectSeller()
    {
        const SellerWorkspaceID first(EbayEnvironment::production, "seller-1");
        SellerWorkspaceRegistry registry;
        registry.workspaces = {
            SellerWorkspaceSummary(first, "vintage_finds", "BUSINESS", "EBAY_US", true, now, now, now),
            SellerWorkspaceSummary(SellerWorkspaceID(EbayEnvironment::production, "seller-2"), "attic_records",
                                   "INDIVIDUAL", "EBAY_GB", false, now, now, std::nullopt)};
        store().commitSellerWorkspaceChange(registry);
        UserProfile profile = store().profile();
        profile.activeProductionSellerWorkspaceID = first;
        profile.openAIAPIKey = "sk-stored";
        store().setProfile(profile);
    }
};

TEST_F(ProfileSheetSceneTest, AFreshProfileShowsWhatIsMissing)
{
    load();
    EXPECT_EQ(scene->item(QStringLiteral("setupChecklistNeeds"))->property("text").toString(),
              "Needs AI Provider, eBay Connection");
    EXPECT_FALSE(scene->item(QStringLiteral("setupChecklistGoodToGo"))->isVisible());
    EXPECT_TRUE(scene->item(QStringLiteral("clearAllAppDataButton"))->property("enabled").toBool());

    scene->click(QStringLiteral("setupChecklistCardHeader"));
    ASSERT_TRUE(scene->waitForProperty(sheet.get(), "isSetupOverviewExpanded", true));
    scene->settle();
    EXPECT_EQ(scene->item(QStringLiteral("aiProvidersStatusRowDetail"))->property("text").toString(),
              "Add your ChatGPT key.");
    EXPECT_EQ(scene->item(QStringLiteral("draftBuilderReadinessCapsuleText"))->property("text").toString(),
              "Draft Builder Pending");
    EXPECT_EQ(scene->item(QStringLiteral("profileVersionText"))->property("text").toString(), "Development version");
    scene->saveScreenshot(QStringLiteral("ProfileSheet-fresh"));

    // A second click on the header closes the card again.
    scene->click(QStringLiteral("setupChecklistCardHeader"));
    ASSERT_TRUE(scene->waitForProperty(sheet.get(), "isSetupOverviewExpanded", false));
}

TEST_F(ProfileSheetSceneTest, AConnectedSellerWithTwoWorkspaces)
{
    connectSeller();
    load();
    sheet->setEbaySectionExpanded(true);
    scene->settle();
    ASSERT_EQ(sheet->sellerWorkspaceCards()->count(), 2);
    const QString active = sheet->sellerWorkspaceCards()->cards()[0].isActive ? "0" : "1";
    const QString other = active == "0" ? "1" : "0";
    EXPECT_FALSE(scene->item("workspaceSwitchButton" + active)->property("enabled").toBool());
    EXPECT_TRUE(scene->item("workspaceSwitchButton" + other)->property("enabled").toBool());
    scene->saveScreenshot(QStringLiteral("ProfileSheet-two-workspaces"));

    scene->click("workspaceDeleteButton" + other);
    ASSERT_TRUE(scene->waitForProperty(sheet.get(), "hasPendingWorkspaceDeletion", true));
    scene->settle();
    EXPECT_TRUE(scene->item(QStringLiteral("workspaceDeletionConfirmationMessage"))
                    ->property("text")
                    .toString()
                    .contains("attic_records in Live"));
    scene->click(QStringLiteral("workspaceDeletionConfirmationButton1"));
    ASSERT_TRUE(scene->waitForProperty(sheet.get(), "hasPendingWorkspaceDeletion", false));
    EXPECT_EQ(sheet->sellerWorkspaceCards()->count(), 2) << "Cancel deletes nothing";
}

TEST_F(ProfileSheetSceneTest, FactoryResetAsksBeforeClearing)
{
    load();
    scene->click(QStringLiteral("clearAllAppDataButton"));
    ASSERT_TRUE(scene->waitForProperty(sheet.get(), "showingFactoryResetConfirmation", true));
    scene->settle();
    EXPECT_EQ(scene->item(QStringLiteral("factoryResetConfirmationTitle"))->property("text").toString(),
              "Clear All App Data and Start from Scratch?");
    scene->saveScreenshot(QStringLiteral("ProfileSheet-factory-reset-confirmation"));
    scene->pressKey(Qt::Key_Escape);
    ASSERT_TRUE(scene->waitForProperty(sheet.get(), "showingFactoryResetConfirmation", false));
    EXPECT_FALSE(sheet->isPerformingFactoryReset());
}

TEST_F(ProfileSheetSceneTest, TypingANameAndSavingStoresItAndClosesTheSheet)
{
    load();
    scene->click(QStringLiteral("profileDetailsSectionHeader"));
    ASSERT_TRUE(scene->waitForProperty(sheet.get(), "isProfileDetailsExpanded", true));
    scene->settle();
    scene->click(QStringLiteral("profileNameFieldInput"));
    scene->typeText(QStringLiteral("Ada Lovelace"));
    ASSERT_TRUE(scene->waitForProperty(sheet.get(), "name", QStringLiteral("Ada Lovelace")));

    scene->click(QStringLiteral("saveProfileButton"));
    ASSERT_TRUE(scene->waitUntil([this] { return dismissals == 1; }));
    std::ifstream file(appFolder / "profile.json");
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("\"Ada Lovelace\""), std::string::npos) << text;
}

} // namespace
} // namespace quendral
