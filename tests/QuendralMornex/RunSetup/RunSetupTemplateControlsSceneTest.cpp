// The run setup sheet's template shortcuts drawn offscreen in the sheet's
// footer: the "Use Template" menu opened (screenshot), a template chosen from
// it, then "Save Template" saving into it.

#include <QQuickItem>

#include <gtest/gtest.h>

#include <memory>

#include "QuendralMornex/PhotoIntake/RunSetupInstructionsBuffer.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/RunSetup/RunSetupForm.h"
#include "QuendralMornex/RunSetup/RunSetupTemplateShortcuts.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

struct RunSetupTemplateControlsSceneTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;

    void SetUp() override { view = std::make_unique<ContentView>(store()); }
    void TearDown() override { view.reset(); }
    RunSetupTemplate save(const std::string& name, bool isPinned, const std::string& instructions)
    {
        RunSessionConfiguration configuration = RunSessionConfiguration::generalItemIdentification();
        configuration.additionalInstructions = instructions;
        return store().runs()->saveRunSetupTemplate(name, isPinned, configuration, std::nullopt).value();
    }
    QQuickItem* visibleItem(QuickScene& scene, const QString& objectName) const
    {
        auto* item = qobject_cast<QQuickItem*>(scene.find(objectName));
        return item && item->isVisible() && item->window() ? item : nullptr;
    }
};

TEST_F(RunSetupTemplateControlsSceneTest, ChoosingATemplateFromTheMenuThenSavingIntoIt)
{
    save("Coins", true, "coins");
    const RunSetupTemplate lots = save("<b>Lots</b>", false, "lots");
    store().runs()->rememberLastUsedRunSetup(RunSessionConfiguration::generalItemIdentification(), std::nullopt);
    view->viewState().updateShellState(
        [](ShellViewState& s) { s.activeRunSetupPresetID = RunPresetID::generalItemIdentification; });
    auto scene = QuickScene::load(
        QStringLiteral("RunSetup/RunSetupSheetView.qml"),
        {.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(view.get())}},
         .windowSize = {860, 760}});
    scene->settle(std::chrono::milliseconds(150));
    EXPECT_TRUE(scene->item(QStringLiteral("runSetupUseTemplateButton"))->isVisible());
    EXPECT_TRUE(scene->item(QStringLiteral("runSetupSaveTemplateButton"))->isVisible());
    EXPECT_FALSE(scene->item(QStringLiteral("runSetupSaveAsNewButton"))->isVisible()) << "no template in use";

    scene->click(QStringLiteral("runSetupUseTemplateButton"));
    const QString entryName = QStringLiteral("runSetupTemplateMenuEntry_") +
                              QString::fromStdString(lots.id.uuidString());
    ASSERT_TRUE(scene->waitUntil([&] { return visibleItem(*scene, entryName) != nullptr; }));
    EXPECT_TRUE(visibleItem(*scene, QStringLiteral("runSetupTemplateMenuResumeLastSetup")));
    EXPECT_TRUE(visibleItem(*scene, QStringLiteral("runSetupTemplateMenuSection_Pinned Templates")));
    EXPECT_TRUE(visibleItem(*scene, QStringLiteral("runSetupTemplateMenuSection_Recent Templates")));
    EXPECT_FALSE(visibleItem(*scene, QStringLiteral("runSetupTemplateMenuNoTemplates")));
    scene->settle(std::chrono::milliseconds(300));
    {
        // The footer lies at the sheet's foot: the menu opens above the button, never over it.
        QQuickItem* button = scene->item(QStringLiteral("runSetupUseTemplateButton"));
        QObject* menu = scene->find(QStringLiteral("runSetupUseTemplateMenu"));
        auto* card = menu ? menu->property("background").value<QQuickItem*>() : nullptr;
        ASSERT_TRUE(button && card);
        const QRectF buttonArea = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
        const QRectF menuArea = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
        EXPECT_FALSE(menuArea.intersects(buttonArea)) << "the menu covers its button";
        EXPECT_LE(menuArea.bottom(), buttonArea.top()) << "no room below the footer: it opens above";
    }
    scene->saveScreenshot(QStringLiteral("RunSetupTemplateMenuOpen"));

    scene->click(visibleItem(*scene, entryName));
    ASSERT_TRUE(scene->waitUntil([&] { return view->viewState().shellState().activeRunSetupTemplateID == lots.id; }));
    EXPECT_EQ(view->runSetupForm()->currentRunSetupDraftSnapshot().additionalInstructions, "lots");
    ASSERT_TRUE(scene->waitUntil([&] { return scene->item(QStringLiteral("runSetupSaveAsNewButton"))->isVisible(); }));
    EXPECT_TRUE(scene->item(QStringLiteral("runSetupTemplateBanner"))->isVisible());

    // "Save Template" saves into the chosen template.
    ASSERT_TRUE(scene->waitUntil([&] {
        auto* menu = scene->find(QStringLiteral("runSetupUseTemplateMenu"));
        return menu && !menu->property("visible").toBool();
    }));
    scene->settle(std::chrono::milliseconds(300));
    view->runSetupForm()->instructionsBuffer()->setText("revised lots");
    scene->click(QStringLiteral("runSetupSaveTemplateButton"));
    ASSERT_TRUE(scene->waitUntil([&] {
        const RunSetupTemplate* saved = store().runs()->runSetupTemplateWithID(lots.id);
        return saved && saved->configuration.additionalInstructions == "revised lots";
    }));
    EXPECT_FALSE(view->viewState().shellState().runSetupTemplateSaveContext);
    EXPECT_EQ(store().runs()->runSetupTemplates().size(), 2u);
    scene->saveScreenshot(QStringLiteral("RunSetupTemplateInUse"));
}

} // namespace
} // namespace quendral
