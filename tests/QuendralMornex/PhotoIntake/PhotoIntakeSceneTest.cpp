// The photo intake driven through the real main window: photos are selected
// with clicks, grouped with the action bar, dragged onto a group and from one
// group onto another's photo, a group note is typed; the fixed-count intake
// shows its warning and builds its review. Each main state is grabbed.

#include <QQuickItem>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/WorkspaceDialogs/WorkspaceDialogs.h"
#include "support/AppStoreFixture.h"
#include "support/ProviderTestHelpers.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

struct PhotoIntakeSceneTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;
    std::unique_ptr<QuickScene> scene;

    void SetUp() override { view = std::make_unique<ContentView>(store()); }
    void TearDown() override
    {
        scene.reset();
        view.reset();
    }
    void show(QSize windowSize = {1280, 1000})
    {
        view->viewState().updateShellState([](ShellViewState& shell) { shell.hasCompletedWorkflowSetup = true; });
        // Tall enough that both groups show whole below the library and the
        // action bar, which takes two lines at this width once Reset shows.
        scene = QuickScene::load(
            QStringLiteral("Shell/AppRootView.qml"),
            {.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(view.get())}},
             .windowSize = windowSize});
        scene->settle();
    }
    std::vector<ImportedImage> photos(std::initializer_list<const char*> names)
    {
        std::vector<ImportedImage> list;
        int noise = 3;
        for (const char* name : names) {
            const Uuid id = Uuid::random();
            const std::string stored = id.uuidString() + ".jpg";
            files::writeAtomically(store().backings().imageFolder / stored, test::jpegPhoto(120, 90, 0.8, ++noise));
            list.push_back(ImportedImage(id, name, stored, now));
        }
        return list;
    }
    PhotoLibraryStore& library() { return *store().photoLibrary(); }
    /// The named item inside the named card (the same views appear in several places).
    QQuickItem* inside(const QString& card, const QString& objectName)
    {
        QQuickItem* parent = scene->item(card);
        return parent ? parent->findChild<QQuickItem*>(objectName) : nullptr;
    }
    QPoint centre(const QString& objectName)
    {
        QQuickItem* item = scene->item(objectName);
        return item ? item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint() : QPoint();
    }
    /// Drags from the named item's centre to the other's, in small steps.
    void dragOnto(const QString& from, const QString& to, QPoint offset = {})
    {
        const QPoint start = centre(from);
        const QPoint target = centre(to) + offset;
        QTest::mousePress(scene->window(), Qt::LeftButton, Qt::NoModifier, start);
        constexpr int steps = 16;
        for (int step = 1; step <= steps; ++step)
            QTest::mouseMove(scene->window(), start + (target - start) * step / steps, 10);
        scene->settle();
        QTest::mouseRelease(scene->window(), Qt::LeftButton, Qt::NoModifier, target);
        scene->settle();
    }
    std::vector<std::string> rowNames(std::size_t row)
    {
        std::vector<std::string> names;
        for (const ImportedImage& image : library().rows().at(row).images) names.push_back(image.originalFilename);
        return names;
    }
};

TEST_F(PhotoIntakeSceneTest, SelectGroupDragOntoAGroupAndFromGroupToGroup)
{
    library().setAvailableImages(photos({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}));
    show();
    EXPECT_TRUE(scene->item(QStringLiteral("photoIntakeSplit"))->isVisible());
    EXPECT_GE(scene->item(QStringLiteral("photoLibraryCard"))->height(), 288);
    ASSERT_TRUE(inside(QStringLiteral("groupRowsCard"), QStringLiteral("groupRowsEmptyState")));
    EXPECT_TRUE(inside(QStringLiteral("groupRowsCard"), QStringLiteral("groupRowsEmptyState"))->isVisible());
    scene->saveScreenshot(QStringLiteral("PhotoIntake-library"));

    // Two clicks select two photos; "Create Group" makes group 1 of them.
    scene->click(QStringLiteral("libraryPhoto_a.jpg"));
    scene->click(QStringLiteral("libraryPhoto_b.jpg"));
    EXPECT_EQ(library().selectedImageIDs().size(), 2u);
    scene->click(QStringLiteral("runAction_createGroup"));
    ASSERT_TRUE(scene->waitUntil([&] { return library().rows().size() == 1; }));
    scene->click(QStringLiteral("libraryPhoto_c.jpg"));
    scene->click(QStringLiteral("runAction_createGroup"));
    ASSERT_TRUE(scene->waitUntil([&] { return library().rows().size() == 2; }));
    scene->settle();

    // Two selected photos dragged onto group 1's free area join its end.
    scene->click(QStringLiteral("libraryPhoto_d.jpg"));
    scene->click(QStringLiteral("libraryPhoto_e.jpg"));
    dragOnto(QStringLiteral("libraryPhoto_e.jpg"), QStringLiteral("groupRowNumberTag_1"), {0, 0});
    ASSERT_TRUE(scene->waitUntil([&] { return library().rows()[0].images.size() == 4; }));
    EXPECT_EQ(rowNames(0), (std::vector<std::string>{"a.jpg", "b.jpg", "d.jpg", "e.jpg"}));
    EXPECT_TRUE(library().availableImages().empty());
    EXPECT_FALSE(view->dragState()->isDragging());
    EXPECT_TRUE(inside(QStringLiteral("photoLibraryCard"), QStringLiteral("photoLibraryEmptyState"))->isVisible());

    // A group's photo dropped on another group's photo lands in front of it.
    scene->settle();
    dragOnto(QStringLiteral("groupRowPhoto_1_b.jpg"), QStringLiteral("groupRowPhoto_2_c.jpg"));
    ASSERT_TRUE(scene->waitUntil([&] { return library().rows()[1].images.size() == 2; }));
    EXPECT_EQ(rowNames(1), (std::vector<std::string>{"b.jpg", "c.jpg"}));
    EXPECT_EQ(rowNames(0), (std::vector<std::string>{"a.jpg", "d.jpg", "e.jpg"}));

    // A group note is stored as it is typed; the button removes it.
    scene->click(QStringLiteral("groupRowNoteButton_1"));
    ASSERT_TRUE(scene->waitUntil([&] { return scene->item(QStringLiteral("groupRowNoteEditor_1"))->isVisible(); }));
    scene->focus(QStringLiteral("groupRowNoteField_1"));
    scene->typeText(QStringLiteral("Boxed"));
    EXPECT_EQ(store().photoLibrary()->rowNote(library().rows()[0].id), "Boxed");
    scene->saveScreenshot(QStringLiteral("PhotoIntake-groups"));
    // Of the group's pills only "Remove Selected" has a tooltip, so only it takes hover.
    ASSERT_TRUE(scene->item(QStringLiteral("groupRowRemoveSelected_1")));
    EXPECT_TRUE(scene->item(QStringLiteral("groupRowRemoveSelected_1"))->acceptHoverEvents());
    scene->click(QStringLiteral("groupRowNoteButton_1"));
    EXPECT_EQ(store().photoLibrary()->rowNote(library().rows()[0].id), "");

    // "Remove Group": its photos return to the library and the rest move up.
    scene->click(QStringLiteral("groupRowRemove_1"));
    ASSERT_TRUE(scene->waitUntil([&] { return library().rows().size() == 1; }));
    EXPECT_EQ(library().availableImages().size(), 3u);
}

TEST_F(PhotoIntakeSceneTest, AGroupDraggedOntoAnotherTakesItsPlaceAndLeavesNoBadgeBehind)
{
    library().setAvailableImages(photos({"a.jpg", "b.jpg", "c.jpg"}));
    show({1280, 1500});
    for (const char* name : {"libraryPhoto_a.jpg", "libraryPhoto_b.jpg", "libraryPhoto_c.jpg"}) {
        scene->click(QString::fromLatin1(name));
        scene->click(QStringLiteral("runAction_createGroup"));
        scene->settle();
    }
    ASSERT_TRUE(scene->waitUntil([&] { return library().rows().size() == 3; }));
    const Uuid third = library().rows()[2].id;
    QQuickItem* badge = scene->item(QStringLiteral("photoIntakeDragProxy"));
    ASSERT_TRUE(badge);

    // Group 3 by its handle onto group 1: it moves to the front as it passes over.
    dragOnto(QStringLiteral("groupRowHandle_3"), QStringLiteral("groupRowNumberTag_1"));
    ASSERT_TRUE(scene->waitUntil([&] { return library().rows()[0].id == third; }));
    scene->settle(std::chrono::milliseconds(100));
    EXPECT_FALSE(view->dragState()->isDragging());
    EXPECT_FALSE(badge->isVisible()) << "the drag badge stays on screen after the drop";
    scene->saveScreenshot(QStringLiteral("PhotoIntake-group-reordered"));
}

TEST_F(PhotoIntakeSceneTest, FixedCountIntakeWarnsBuildsAndReviews)
{
    RunSessionConfiguration configuration = RunSessionConfiguration::generalItemIdentification();
    configuration.photosPerRowOption = RunPhotosPerRowOption::three;
    ASSERT_TRUE(store().runs()->beginFixedCountRowBuildWorkflow(configuration));
    show();
    EXPECT_TRUE(scene->item(QStringLiteral("fixedCountIntakeCard"))->isVisible());
    EXPECT_TRUE(inside(QStringLiteral("fixedCountIntakeCard"), QStringLiteral("photoLibraryEmptyState"))->isVisible());
    scene->saveScreenshot(QStringLiteral("PhotoIntake-fixed-count-empty"));

    library().setAvailableImages(photos({"f.jpg", "b.jpg", "A.jpg", "c.jpg", "e.jpg", "d.jpg", "g.jpg"}));
    scene->settle();
    QQuickItem* warning = nullptr;
    for (QObject* object : scene->root()->findChildren<QObject*>(QStringLiteral("fixedCountIntakeWarning"))) {
        auto* item = qobject_cast<QQuickItem*>(object);
        if (item && item->isVisible()) warning = item;
    }
    ASSERT_TRUE(warning);
    scene->saveScreenshot(QStringLiteral("PhotoIntake-fixed-count-intake"));

    scene->click(QStringLiteral("fixedCountAction_3"));
    EXPECT_EQ(store().lastErrorMessage().value_or(""),
              "Build Groups requires the photo library count to be divisible by 3. Delete photos or empty the library "
              "first.");
    store().clearLastErrorMessages();
    scene->settle();
    scene->click(QStringLiteral("libraryPhoto_g.jpg"));
    scene->click(QStringLiteral("fixedCountAction_1"));
    ASSERT_TRUE(scene->waitUntil([&] { return library().availableImages().size() == 6; }));
    scene->click(QStringLiteral("fixedCountAction_3"));
    ASSERT_TRUE(view->viewState().shellState().showingFixedCountBuildConfirmation);
    view->dialogs()->confirmFixedCountBuild();
    ASSERT_TRUE(scene->waitUntil([&] { return scene->item(QStringLiteral("fixedCountReviewCard"))->isVisible(); }));
    scene->settle();
    EXPECT_TRUE(scene->item(QStringLiteral("fixedCountReviewWarning"))->isVisible());
    EXPECT_FALSE(scene->item(QStringLiteral("fixedCountAction_7"))->isEnabled());
    scene->saveScreenshot(QStringLiteral("PhotoIntake-fixed-count-review"));

    // The review bar picks the run's provider with the runtime provider menu.
    QQuickItem* providerMenu = scene->item(QStringLiteral("fixedCountProviderMenu"));
    ASSERT_TRUE(providerMenu);
    EXPECT_EQ(providerMenu->property("text").toString(), QStringLiteral("AI Provider: ChatGPT (OpenAI)"));
    scene->click(providerMenu);
    // The action bar of the working layout holds the same menu: this one's entry is the one inside it.
    auto* google = providerMenu->findChild<QQuickItem*>(QStringLiteral("runtimeProviderOption_google"));
    ASSERT_TRUE(google);
    ASSERT_TRUE(scene->waitUntil([&] { return google->isVisible(); }));
    scene->click(google);
    EXPECT_EQ(store().runs()->activeRunConfiguration().llmProviderOverride, LLMProvider::google);
    EXPECT_TRUE(scene->waitUntil(
        [&] { return providerMenu->property("text").toString() == QStringLiteral("AI Provider: Gemini (Google)"); }));
    store().runs()->setIsRunningRows(true);
    scene->settle();
    EXPECT_FALSE(scene->item(QStringLiteral("fixedCountProviderMenu"))->isEnabled()) << "no provider change mid-run";
    store().runs()->setIsRunningRows(false);
    scene->settle();

    scene->click(QStringLiteral("fixedCountRemoveGroup_Group 1"));
    ASSERT_TRUE(scene->waitUntil([&] { return library().fixedCountBuiltRows().size() == 1; }));
    scene->click(QStringLiteral("fixedCountAction_5"));
    ASSERT_TRUE(scene->waitUntil([&] { return store().isFixedCountIntakeActive(); }));
    EXPECT_EQ(library().availableImages().size(), 3u);
}

} // namespace
} // namespace quendral
