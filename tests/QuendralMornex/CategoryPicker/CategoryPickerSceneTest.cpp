// The run setup's category picker drawn offscreen over the real main view:
// screenshots of its two segments, and a seller's pass through the window:
// a search, two levels down the tree and one back, a star, and a leaf chosen
// (the run takes it and the picker closes).

#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/CategoryPicker/CategoryPickerModel.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

struct CategoryPickerSceneTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;

    void SetUp() override
    {
        files::writeAtomically(store().ebayCategoryStorageURLs(std::nullopt).hierarchy,
                               "# category_tree_id: 0\n\n"
                               "19006\tToys & Hobbies \\ Building Toys \\ LEGO\n"
                               "183446\tToys & Hobbies \\ Building Toys \\ Blocks\n"
                               "233\tToys & Hobbies \\ Games\n"
                               "171228\tBooks \\ Fiction\n"
                               "550\tArt\n");
        view = std::make_unique<ContentView>(store());
        const auto categories = view->runSetupForm()->storedCategoryOptions();
        view->viewState().updateShellState([&](ShellViewState& s) {
            s.runSetupCategoryPickerContext = RunSetupCategoryPickerContext{
                .presetID = RunPresetID::generalItemIdentification,
                .currentCategory = {"233", "Toys & Hobbies \\ Games"},
                .allCategories = *categories,
            };
        });
    }

    std::unique_ptr<QuickScene> loadSheet()
    {
        auto scene = QuickScene::load(
            QStringLiteral("CategoryPicker/CategoryPickerSheet.qml"),
            {.initialProperties = {{QStringLiteral("picker"), QVariant::fromValue(view->runSetupCategoryPicker())}}});
        scene->settle(std::chrono::milliseconds(100));
        return scene;
    }
    QString text(QuickScene& scene, const char* name) const
    {
        QObject* object = scene.find(QString::fromUtf8(name));
        return object ? object->property("text").toString() : QString();
    }
};

TEST_F(CategoryPickerSceneTest, SearchWalkStarAndChooseThroughTheWindow)
{
    CategoryPickerModel& picker = *view->runSetupCategoryPicker();
    auto scene = loadSheet();
    EXPECT_EQ(text(*scene, "categoryPickerSelectedText"), QStringLiteral("Toys & Hobbies > Games"));
    EXPECT_FALSE(scene->item(QStringLiteral("categoryPickerSelectedStar"))->isVisible());
    ASSERT_TRUE(scene->find(QStringLiteral("categoryRowButton:Toys & Hobbies")));
    scene->saveScreenshot(QStringLiteral("CategoryPickerSheet-AllCategories"));

    // A search replaces the tree; clearing it brings the tree back.
    scene->click(QStringLiteral("categoryPickerSearchField"));
    scene->typeText(QStringLiteral("lego"));
    EXPECT_TRUE(scene->waitUntil(
        [&] { return scene->find(QStringLiteral("categoryRowButton:Toys & Hobbies > Building Toys > LEGO")); }));
    EXPECT_EQ(picker.searchText(), QStringLiteral("lego"));
    scene->saveScreenshot(QStringLiteral("CategoryPickerSheet-Search"));
    for (int i = 0; i < 4; ++i) scene->pressKey(Qt::Key_Backspace);
    EXPECT_TRUE(scene->waitUntil([&] { return scene->find(QStringLiteral("categoryRowButton:Books")) != nullptr; }));

    // Two levels down, one back.
    scene->click(QStringLiteral("categoryRowButton:Toys & Hobbies"));
    EXPECT_TRUE(
        scene->waitUntil([&] { return scene->find(QStringLiteral("categoryRowButton:Building Toys")) != nullptr; }));
    scene->click(QStringLiteral("categoryRowButton:Building Toys"));
    EXPECT_TRUE(scene->waitUntil([&] { return scene->find(QStringLiteral("categoryRowButton:LEGO")) != nullptr; }));
    EXPECT_EQ(text(*scene, "categoryPickerBreadcrumb"), QStringLiteral("Toys & Hobbies > Building Toys"));
    scene->click(QStringLiteral("categoryPickerBackButton"));
    EXPECT_TRUE(scene->waitUntil([&] { return scene->find(QStringLiteral("categoryRowButton:Games")) != nullptr; }));
    EXPECT_EQ(picker.navigationSegmentList(), (std::vector<std::string>{"Toys & Hobbies"}));

    // A star on the current category's row.
    scene->click(QStringLiteral("categoryStar:Games"));
    EXPECT_TRUE(scene->waitUntil(
        [&] { return text(*scene, "categoryPickerFeedback") == QStringLiteral("Added to favorites (1/25)."); }));
    EXPECT_TRUE(scene->item(QStringLiteral("categoryPickerSelectedStar"))->isVisible());
    scene->click(QStringLiteral("categoryPickerFavoritesSegment"));
    EXPECT_TRUE(scene->waitUntil(
        [&] { return scene->find(QStringLiteral("categoryRowButton:Toys & Hobbies > Games")) != nullptr; }));
    scene->saveScreenshot(QStringLiteral("CategoryPickerSheet-Favorites"));
    scene->click(QStringLiteral("categoryPickerAllSegment"));

    // A leaf is chosen: the run takes it and the picker closes.
    scene->click(QStringLiteral("categoryRowButton:Building Toys"));
    EXPECT_TRUE(scene->waitUntil([&] { return scene->find(QStringLiteral("categoryRowButton:LEGO")) != nullptr; }));
    scene->click(QStringLiteral("categoryRowButton:LEGO"));
    EXPECT_TRUE(scene->waitUntil([&] { return !picker.isOpen(); }));
    const ShellViewState& shell = view->viewState().shellState();
    EXPECT_EQ(shell.runSetupPreferredCategoryID, "19006");
    EXPECT_EQ(shell.runSetupCategoryPickerContext, std::nullopt);
}

TEST_F(CategoryPickerSceneTest, DoneClosesWithoutAChoice)
{
    auto scene = loadSheet();
    scene->click(QStringLiteral("categoryPickerFavoritesSegment"));
    EXPECT_TRUE(scene->waitUntil(
        [&] { return text(*scene, "categoryPickerFavoritesEmptyTitle") == QStringLiteral("No favorites yet."); }));
    EXPECT_TRUE(scene->item(QStringLiteral("categoryPickerBrowseAllButton"))->isVisible());
    scene->click(QStringLiteral("categoryPickerDoneButton"));
    EXPECT_TRUE(scene->waitUntil([&] { return !view->runSetupCategoryPicker()->isOpen(); }));
    EXPECT_TRUE(view->viewState().shellState().runSetupPreferredCategoryID.empty());
    EXPECT_EQ(view->viewState().shellState().runSetupCategoryPickerContext, std::nullopt);
}

} // namespace
} // namespace quendral
