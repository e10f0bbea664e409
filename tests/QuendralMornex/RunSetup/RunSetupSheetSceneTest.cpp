// The run setup sheet drawn offscreen over the real main view: a screenshot
// of each preset's sheet, and a seller's taps through it: a dropdown opened,
// the backdrop tapped twice (the first keeps it open, the second closes it),
// then "Cancel".

#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/RunSetup/RunSetupFieldControls.h"
#include "QuendralMornex/RunSetup/RunSetupSheet.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

struct RunSetupSheetSceneTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;

    void SetUp() override
    {
        UserProfile profile = store().profile();
        profile.openAIAPIKey = "sk-test";
        store().setProfile(profile);
        view = std::make_unique<ContentView>(store());
    }
    std::unique_ptr<QuickScene> loadSheet(RunPresetID preset)
    {
        view->viewState().updateShellState([preset](ShellViewState& s) { s.activeRunSetupPresetID = preset; });
        auto scene = QuickScene::load(
            QStringLiteral("RunSetup/RunSetupSheetView.qml"),
            {.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(view.get())}},
             .windowSize = {860, 760}});
        scene->settle(std::chrono::milliseconds(150));
        return scene;
    }
    QString openDropdown() const
    {
        return QString::fromStdString(view->viewState().shellState().expandedRunSetupDropdownFieldName.value_or(""));
    }
};

TEST_F(RunSetupSheetSceneTest, EachPresetsSheet)
{
    {
        auto scene = loadSheet(RunPresetID::generalItemIdentification);
        EXPECT_EQ(scene->item("runSetupTitle")->property("text").toString(), "Draft Builder Setup");
        EXPECT_TRUE(scene->item("runSetupDescription")->isVisible());
        EXPECT_FALSE(scene->item("runSetupTemplateBanner")->isVisible());
        EXPECT_TRUE(scene->find("runSetupSection_listingDescription"));
        EXPECT_TRUE(scene->find("runSetupSection_draftDefaults"));
        EXPECT_FALSE(scene->find("runSetupSection_fastIDMode"));
        EXPECT_TRUE(scene->find("runSetupInstructionsEditor"));
        EXPECT_TRUE(scene->find("providerSelectionField"));
        scene->saveScreenshot(QStringLiteral("RunSetupSheetDraftBuilder"));
    }
    {
        // With a pinned template in use its banner shows.
        const auto saved = store().runs()->saveRunSetupTemplate(
            "Coin Lots", true, RunSessionConfiguration::fastItemIdentification(), std::nullopt);
        ASSERT_TRUE(saved);
        view->viewState().updateShellState([&saved](ShellViewState& s) { s.activeRunSetupTemplateID = saved->id; });
        auto scene = loadSheet(RunPresetID::fastItemIdentification);
        EXPECT_EQ(scene->item("runSetupTitle")->property("text").toString(), "Fast ID Setup");
        EXPECT_FALSE(scene->item("runSetupDescription")->isVisible());
        EXPECT_TRUE(scene->item("runSetupTemplateBanner")->isVisible());
        EXPECT_TRUE(scene->item("runSetupTemplateBannerText")->property("text").toString().contains("Coin Lots"));
        EXPECT_TRUE(scene->find("runSetupSection_fastIDMode"));
        EXPECT_TRUE(scene->find("runSetupSection_categorySuggestions"));
        EXPECT_FALSE(scene->find("runSetupSection_draftDefaults"));
        scene->saveScreenshot(QStringLiteral("RunSetupSheetFastID"));
    }
}

// A list closes on the first click outside it, as a desktop list does.
// Before, the first tap on the background only cleared the mark its own
// opening left, and the list closed on the second.
TEST_F(RunSetupSheetSceneTest, ABackdropTapClosesAnOpenDropdown)
{
    auto scene = loadSheet(RunPresetID::generalItemIdentification);
    // The AI provider's dropdown: the sections above it hold dropdowns of their own.
    QQuickItem* provider = scene->item(QStringLiteral("providerSelectionField"));
    ASSERT_TRUE(provider);
    QObject* dropdown = provider->findChild<QObject*>(QStringLiteral("selectionDropdown"));
    auto* chevron = provider->findChild<QQuickItem*>(QStringLiteral("searchableDropdownChevron"));
    ASSERT_TRUE(dropdown && chevron);
    scene->click(chevron);
    ASSERT_TRUE(scene->waitForProperty(dropdown, "isExpanded", true));
    EXPECT_EQ(openDropdown(), "selection|provider");
    scene->saveScreenshot(QStringLiteral("RunSetupSheetDropdownOpen"));

    // A tap on the sheet's background, right of the title.
    const QPointF backdrop(760, 30);
    scene->clickAtWindow(backdrop);
    EXPECT_TRUE(scene->waitForProperty(dropdown, "isExpanded", false)) << "the first tap closes it";
    EXPECT_EQ(openDropdown(), "");
    EXPECT_FALSE(view->viewState().shellState().suppressNextRunSetupDropdownAutoCollapse);

    scene->click(QStringLiteral("runSetupCancelButton"));
    scene->settle();
    EXPECT_FALSE(view->viewState().shellState().activeRunSetupPresetID);
}

} // namespace
} // namespace quendral
