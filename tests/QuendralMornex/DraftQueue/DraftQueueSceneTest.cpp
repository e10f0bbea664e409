// The draft queue drawn offscreen: screenshots of the queue while it loads
// and with a failed build selected, and a seller's clicks: a card click
// selects without marking, its toggle marks without selecting.

#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Images.h"
#include "QuendralMornex/Components/AppPalette.h"
#include "QuendralMornex/DraftQueue/DraftQueueWorkspace.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

const Uuid sceneRowA = *Uuid::parse("00000000-0000-4000-8000-0000000002A1");
const Uuid sceneRowB = *Uuid::parse("00000000-0000-4000-8000-0000000002B1");
const Uuid sceneRowC = *Uuid::parse("00000000-0000-4000-8000-0000000002C1");

struct DraftQueueSceneTest : ::testing::Test, test_support::AppStoreFixture {
    void writePhoto(const std::string& name, std::uint8_t shade)
    {
        RgbaImage image;
        image.width = 80;
        image.height = 60;
        image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
        for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
            image.pixels[i] = shade;
            image.pixels[i + 1] = static_cast<std::uint8_t>(255 - shade);
            image.pixels[i + 2] = static_cast<std::uint8_t>((i / 4) % 251);
            image.pixels[i + 3] = 255;
        }
        const auto folder = store().backings().imageFolder;
        std::filesystem::create_directories(folder);
        files::writeAtomically(folder / name, images::encodeJpeg(image, 0.8));
    }
    static ImportedImage photo(std::string storedFilename)
    {
        ImportedImage image;
        image.id = Uuid::random();
        image.originalFilename = "IMG.jpg";
        image.storedFilename = std::move(storedFilename);
        return image;
    }
    static RowRunResult result(const Uuid& rowID, RowRunStatus status, std::string item)
    {
        RowRunResult value;
        value.rowID = rowID;
        value.status = status;
        value.identifiedItem = std::move(item);
        value.ebaySuggestedListPrice = "24.5";
        value.runAt = *date::parseIso8601("2026-03-05T15:45:00Z");
        return value;
    }

    /// A lamp and a box whose builds succeeded and a robot whose build failed, as the queue.
    void showRun(ContentView& view)
    {
        writePhoto("lamp.jpg", 60);
        store().photoLibrary()->setRows({{.id = sceneRowA, .images = {photo("lamp.jpg")}},
                                         {.id = sceneRowB, .images = {photo("robot.jpg")}},
                                         {.id = sceneRowC, .images = {}}});
        store().photoLibrary()->setRowRunResultsByRowID(
            {{sceneRowA, result(sceneRowA, RowRunStatus::success, "Brass desk lamp with a green glass shade")},
             {sceneRowB, result(sceneRowB, RowRunStatus::failed, "")},
             {sceneRowC, result(sceneRowC, RowRunStatus::success, "Oak box")}});
        view.viewState().updateDraftsState([](DraftsViewState& state) {
            state.isPostRunCollapseMode = true;
            state.postRunWorkflowPresetID = RunPresetID::generalItemIdentification;
        });
        view.draftWorkflows()->refreshPostRunListingEntries();
    }

    std::unique_ptr<QuickScene> loadWorkspace(ContentView& view)
    {
        auto scene = QuickScene::load(
            QStringLiteral("DraftQueue/DraftQueueWorkspaceView.qml"),
            {.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(&view)}},
             .windowSize = {1200, 820}});
        scene->settle(std::chrono::milliseconds(200));
        return scene;
    }
    static QQuickItem* child(QQuickItem* parent, const QString& name)
    {
        return qobject_cast<QQuickItem*>(testing_support::findObject(parent, name));
    }
};

TEST_F(DraftQueueSceneTest, TheQueueWhileItLoads)
{
    ContentView view(store());
    showRun(view);
    view.viewState().updateDraftsState([](DraftsViewState& state) { state.isHydratingPostRunDraftPool = true; });
    auto scene = loadWorkspace(view);
    ASSERT_TRUE(scene->waitUntil(
        [&] { return view.viewState().draftsState().postRunListingEntriesRefreshTask == std::nullopt; }));
    scene->settle(std::chrono::milliseconds(200));

    EXPECT_EQ(scene->item(QStringLiteral("postRunDetailEmptyState"))->property("title").toString(),
              QStringLiteral("Draft Queue Is Loading"));
    EXPECT_EQ(scene->item(QStringLiteral("postRunDetailBadge"))->property("text").toString(),
              QStringLiteral("Drafts are building"));
    ASSERT_TRUE(scene->item(QStringLiteral("draftQueueCardList"))->isVisible());
    QQuickItem* lamp = scene->item(QStringLiteral("postRunListingCard_0"));
    EXPECT_TRUE(lamp->property("isSelected").toBool());
    EXPECT_EQ(child(lamp, QStringLiteral("postRunListingCardPrice"))->property("text").toString(),
              QStringLiteral("Price: $24.50"));
    EXPECT_TRUE(
        child(scene->item(QStringLiteral("postRunListingCard_2")), QStringLiteral("postRunListingCardPhotoPlaceholder"))
            ->isVisible());
    // The failed row has no toggle.
    EXPECT_FALSE(child(scene->item(QStringLiteral("postRunListingCard_1")), QStringLiteral("postRunListingCardToggle"))
                     ->isVisible());
    EXPECT_EQ(scene->item(QStringLiteral("draftQueueSelectionBadge"))->property("text").toString(),
              QStringLiteral("0 selected"));
    EXPECT_TRUE(scene->item(QStringLiteral("draftQueueSelectAll"))->isEnabled());
    EXPECT_FALSE(scene->item(QStringLiteral("draftQueuePublish"))->isEnabled());
    EXPECT_GE(scene->item(QStringLiteral("draftQueueListPane"))->width(), 300);
    EXPECT_LE(scene->item(QStringLiteral("draftQueueListPane"))->width(), 460);
    EXPECT_GE(scene->item(QStringLiteral("draftQueueDetailColumn"))->width(), 520);
    scene->settle(std::chrono::milliseconds(300));
    scene->saveScreenshot(QStringLiteral("DraftQueueLoading"));
}

TEST_F(DraftQueueSceneTest, AFailedRowsCardSaysWhyTheBuildFailedAndShowsNoPrice)
{
    ContentView view(store());
    showRun(view);
    auto results = store().photoLibrary()->rowRunResultsByRowID();
    results[sceneRowB].rawResponse = "OpenAI request failed (429):\n  Rate limit reached for requests.";
    results[sceneRowB].ebaySuggestedListPrice = "0";
    store().photoLibrary()->setRowRunResultsByRowID(results);
    view.draftWorkflows()->refreshPostRunListingEntries();
    auto scene = loadWorkspace(view);
    ASSERT_TRUE(scene->waitUntil(
        [&] { return view.viewState().draftsState().postRunListingEntriesRefreshTask == std::nullopt; }));
    scene->settle(std::chrono::milliseconds(200));

    QQuickItem* failed = scene->item(QStringLiteral("postRunListingCard_1"));
    QQuickItem* readiness = child(failed, QStringLiteral("postRunListingCardReadiness"));
    EXPECT_EQ(child(failed, QStringLiteral("postRunListingCardPrice"))->property("text").toString().toStdString(),
              "Price: -");
    EXPECT_EQ(readiness->property("text").toString().toStdString(), "OpenAI request failed (429):");
    EXPECT_EQ(readiness->property("color").value<QColor>(), AppPalette::danger());
    // The reason stays inside the card.
    const QRectF inCard = readiness->mapRectToItem(failed, QRectF(0, 0, readiness->width(), readiness->height()));
    EXPECT_LE(inCard.right(), failed->width());
    // A card of a row that built keeps its price and readiness.
    QQuickItem* lamp = scene->item(QStringLiteral("postRunListingCard_0"));
    EXPECT_EQ(child(lamp, QStringLiteral("postRunListingCardPrice"))->property("text").toString().toStdString(),
              "Price: $24.50");
    EXPECT_TRUE(child(lamp, QStringLiteral("postRunListingCardReadiness"))
                    ->property("text")
                    .toString()
                    .startsWith(QStringLiteral("Not ready (")));
    scene->saveScreenshot(QStringLiteral("DraftQueueFailedRowCard"));
}

TEST_F(DraftQueueSceneTest, ClickingACardSelectsItAndItsToggleMarksIt)
{
    ContentView view(store());
    showRun(view);
    auto scene = loadWorkspace(view);
    ASSERT_TRUE(scene->waitUntil(
        [&] { return view.viewState().draftsState().postRunListingEntriesRefreshTask == std::nullopt; }));
    scene->settle(std::chrono::milliseconds(100));
    DraftQueueWorkspace& workspace = *view.draftQueueWorkspace();
    EXPECT_EQ(workspace.detailState(), DraftQueueWorkspace::DetailState::Editor);
    EXPECT_TRUE(scene->item(QStringLiteral("postRunDraftEditorLoader"))->property("active").toBool());

    // A click on the failed row's card: the failed build shows, nothing is marked.
    QQuickItem* failedCard = scene->item(QStringLiteral("postRunListingCard_1"));
    scene->clickAt(failedCard, QPointF(140, 30));
    ASSERT_TRUE(scene->waitUntil([&] { return view.viewState().shellState().expandedRunRowID == sceneRowB; }));
    EXPECT_TRUE(view.viewState().draftsState().selectedRowIDsForDraftSaving.empty());
    scene->settle(std::chrono::milliseconds(300));
    EXPECT_EQ(scene->item(QStringLiteral("postRunDetailBadge"))->property("text").toString(),
              QStringLiteral("Draft build failed"));
    EXPECT_TRUE(scene->item(QStringLiteral("postRunFailedResult"))->isVisible());
    scene->saveScreenshot(QStringLiteral("DraftQueueFailedBuild"));

    // The box card's toggle: the box is marked, the failed row stays selected.
    scene->click(
        child(scene->item(QStringLiteral("postRunListingCard_2")), QStringLiteral("postRunListingCardToggle")));
    ASSERT_TRUE(scene->waitUntil(
        [&] { return view.viewState().draftsState().selectedRowIDsForDraftSaving == std::set<Uuid>{sceneRowC}; }));
    EXPECT_EQ(view.viewState().shellState().expandedRunRowID, sceneRowB);
    EXPECT_TRUE(scene->item(QStringLiteral("draftQueuePublish"))->isEnabled());
    EXPECT_EQ(scene->item(QStringLiteral("draftQueueSelectionBadge"))->property("text").toString(),
              QStringLiteral("1 selected"));
}

} // namespace
} // namespace quendral
