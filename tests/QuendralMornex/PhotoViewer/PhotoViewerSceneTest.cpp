// The photo viewer and the drop targets driven through a real offscreen
// scene: keys, clicks and drags delivered by the window.

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/Components/LinuxContentViewPlatformAdapters.h"
#include "QuendralMornex/PhotoViewer/MainViewDragState.h"
#include "QuendralMornex/PhotoViewer/PhotoDropDelegates.h"
#include "QuendralMornex/PhotoViewer/PhotoLightboxModel.h"
#include "QuendralMornex/PhotoViewer/PricingCompsModel.h"
#include "QuendralMornex/QuickSceneTesting.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

PhotoViewerContext threePhotos(int initialIndex)
{
    std::vector<PhotoViewerItem> items;
    for (int index = 0; index < 3; ++index)
        items.push_back({.id = Uuid::random(),
                         .imageFilePath = "/nonexistent/photo-" + std::to_string(index) + ".jpg",
                         .rotationDegrees = 0.0,
                         .isPrimary = index == 0,
                         .caption = "Photo " + std::to_string(index + 1)});
    return PhotoViewerContext("Brass lamp", std::move(items), initialIndex);
}

TEST(PhotoLightboxSheetScene, ArrowKeysStepThroughThePhotos)
{
    PhotoLightboxModel model;
    model.setContext(threePhotos(0));
    auto scene = QuickScene::load(QStringLiteral("PhotoViewer/PhotoLightboxSheet.qml"),
                                  {.initialProperties = {{QStringLiteral("model"), QVariant::fromValue(&model)}}});
    ASSERT_TRUE(scene->root());
    QObject* counter = scene->find(QStringLiteral("lightboxCounter"));
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->property("text").toString(), QStringLiteral("1 / 3"));

    scene->focus(QStringLiteral("lightboxContent"));
    scene->pressKey(Qt::Key_Left);
    EXPECT_EQ(model.selectedIndex(), 0);
    scene->pressKey(Qt::Key_Right);
    scene->pressKey(Qt::Key_Right);
    EXPECT_TRUE(scene->waitForProperty(counter, "text", QStringLiteral("3 / 3")));
    scene->pressKey(Qt::Key_Right);
    scene->pressKey(Qt::Key_Up);
    scene->pressKey(Qt::Key_Down);
    EXPECT_EQ(model.selectedIndex(), 2);
    EXPECT_FALSE(scene->item(QStringLiteral("lightboxNextButton"))->isEnabled());

    // A click zooms; a step to another photo unzooms.
    scene->click(QStringLiteral("lightboxPhotoPanel"));
    EXPECT_TRUE(model.isZoomed());
    scene->pressKey(Qt::Key_Left);
    EXPECT_FALSE(model.isZoomed());
    EXPECT_EQ(scene->find(QStringLiteral("lightboxCaption"))->property("text").toString(), QStringLiteral("Photo 2"));

    scene->click(QStringLiteral("lightboxThumbnail_0"));
    EXPECT_EQ(model.selectedIndex(), 0);
    scene->saveScreenshot(QStringLiteral("PhotoLightboxSheet"));
}

TEST(PhotoLightboxSheetScene, AQuarterTurnedPhotoFitsItsPanelAndItsThumbnail)
{
    QTemporaryDir folder;
    const std::string file = folder.filePath(QStringLiteral("landscape.jpg")).toStdString();
    files::writeAtomically(file, testing_support::markedJpeg(1200, 800));
    PhotoLightboxModel model;
    model.setContext(PhotoViewerContext(
        "Brass lamp",
        {{.id = Uuid::random(), .imageFilePath = file, .rotationDegrees = 90.0, .caption = "Photo 1 of 1"}}, 0));
    auto scene = QuickScene::load(
        QStringLiteral("PhotoViewer/PhotoLightboxSheet.qml"),
        {.initialProperties = {{QStringLiteral("model"), QVariant::fromValue(&model)}}, .windowSize = {980, 720}});
    ASSERT_TRUE(scene->root());
    QQuickItem* photo = scene->item(QStringLiteral("lightboxPhoto"));
    QQuickItem* thumbnail = scene->item(QStringLiteral("lightboxThumbnail_0"));
    ASSERT_TRUE(photo && thumbnail);
    for (QQuickItem* frame : {photo, thumbnail}) {
        auto* drawn = frame->findChild<LinuxImageThumbnail*>(QStringLiteral("platformThumbnail"));
        ASSERT_TRUE(drawn);
        ASSERT_TRUE(scene->waitUntil([&] { return drawn->loadState() == LinuxImageThumbnail::Loaded; }));
        const QRectF bounds = LinuxImageThumbnail::drawnBounds(drawn->size(), drawn->loadedImage()->size(),
                                                               drawn->rotationDegrees(), drawn->contentMode());
        EXPECT_TRUE(QRectF(QPointF(0, 0), drawn->size()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(bounds))
            << frame->objectName().toStdString() << ": the turned photo is not cut";
        EXPECT_GT(bounds.height(), bounds.width()) << "it stands upright";
        EXPECT_NEAR(bounds.height(), drawn->height(), 0.5) << "and as high as its frame";
    }
    scene->saveScreenshot(QStringLiteral("PhotoLightboxSheet-quarter-turn"));
}

TEST(PhotoLightboxSheetScene, WithoutPhotosShowsThePlaceholderAndNoCounter)
{
    PhotoLightboxModel model;
    model.setContext(PhotoViewerContext("Empty", {}, 0));
    auto scene = QuickScene::load(QStringLiteral("PhotoViewer/PhotoLightboxSheet.qml"),
                                  {.initialProperties = {{QStringLiteral("model"), QVariant::fromValue(&model)}}});
    ASSERT_TRUE(scene->root());
    EXPECT_FALSE(scene->item(QStringLiteral("lightboxCounter"))->isVisible());
    EXPECT_TRUE(scene->item(QStringLiteral("lightboxNoPhotos"))->isVisible());
    scene->focus(QStringLiteral("lightboxContent"));
    scene->pressKey(Qt::Key_Right);
    EXPECT_EQ(model.selectedIndex(), 0);
}

// Two rows, each a row drop target with a photo drop target inside, a photo
// of the pool that can be dragged, and a handle that drags row A. Drag
// sources record what they drag in the drag state and end the drag however
// it ends.
constexpr const char* dragSceneSource = R"(
import QtQuick
import QuendralMornex

Item {
    id: root
    width: 600; height: 400
    property MainViewDragState dragState
    property PhotoDropActions actions

    component DragSource: Rectangle {
        id: source
        property var begin
        width: 50; height: 50
        Drag.active: handler.active
        Drag.hotSpot.x: 25
        Drag.hotSpot.y: 25
        Drag.keys: ["text/plain"]
        DragHandler {
            id: handler
            onActiveChanged: {
                if (active) {
                    source.begin()
                } else {
                    source.Drag.drop()
                    root.dragState.endDrag()
                    source.x = source.homeX
                    source.y = source.homeY
                }
            }
        }
        property real homeX
        property real homeY
        Component.onCompleted: { homeX = x; homeY = y }
    }

    Repeater {
        model: [{id: "A0000000-0000-4000-8000-000000000001", y: 0},
                {id: "B0000000-0000-4000-8000-000000000002", y: 120}]
        PhotoDropArea {
            objectName: "row_" + index
            x: 200; y: modelData.y; width: 400; height: 100
            kind: PhotoDropTarget.Row
            dragState: root.dragState
            actions: root.actions
            rowID: modelData.id
            PhotoDropArea {
                anchors.fill: parent
                anchors.margins: 10
                kind: PhotoDropTarget.RowImage
                dragState: root.dragState
                actions: root.actions
                rowID: modelData.id
            }
        }
    }

    DragSource {
        objectName: "poolPhoto"
        x: 20; y: 300
        color: "steelblue"
        begin: function() { root.dragState.beginImageDrag(["10000000-0000-4000-8000-000000000001"], "") }
    }
    DragSource {
        objectName: "rowHandle"
        x: 20; y: 20
        color: "darkgreen"
        Drag.keys: ["text/uri-list"]
        begin: function() { root.dragState.beginRowDrag("A0000000-0000-4000-8000-000000000001") }
    }
    DragSource {
        objectName: "foreignSource"
        x: 100; y: 300
        color: "gray"
        begin: function() {}
    }
}
)";

/// Drags the named item's centre to `target` (window coordinates) in small steps.
void dragTo(QuickScene& scene, const QString& objectName, QPoint target)
{
    QQuickItem* item = scene.item(objectName);
    ASSERT_TRUE(item);
    const QPoint start = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mousePress(scene.window(), Qt::LeftButton, Qt::NoModifier, start);
    constexpr int steps = 12;
    for (int step = 1; step <= steps; ++step) {
        const QPoint point = start + (target - start) * step / steps;
        QTest::mouseMove(scene.window(), point, 10);
    }
    scene.settle();
    QTest::mouseRelease(scene.window(), Qt::LeftButton, Qt::NoModifier, target);
    scene.settle();
}

struct DragSceneFixture {
    MainViewDragState dragState;
    PhotoDropActions actions;
    bool running = false;
    std::vector<std::string> calls;

    DragSceneFixture()
    {
        actions.store = PhotoDropStore{
            .isRunningRows = [this] { return running; },
            .moveRow =
                [this](Uuid dragged, Uuid target) {
                    calls.push_back("moveRow " + dragged.uuidString().substr(0, 1) + ">" +
                                    target.uuidString().substr(0, 1));
                },
            .moveImagesFromPool =
                [this](const std::vector<Uuid>& ids, Uuid row, std::optional<Uuid>) {
                    calls.push_back("pool " + std::to_string(ids.size()) + " to " + row.uuidString().substr(0, 1));
                },
            .moveImagesFromRow = [this](const PhotoDropStore::RowMove&) { calls.push_back("row move"); },
            .reorderRowImage = {},
        };
    }

    std::unique_ptr<QuickScene> load()
    {
        return QuickScene::fromSource(
            dragSceneSource, {.initialProperties = {{QStringLiteral("dragState"), QVariant::fromValue(&dragState)},
                                                    {QStringLiteral("actions"), QVariant::fromValue(&actions)}},
                              .windowSize = QSize(600, 400)});
    }
};

TEST(PhotoDropScene, APhotoDraggedOntoARowMovesThere)
{
    DragSceneFixture fixture;
    auto scene = fixture.load();
    ASSERT_TRUE(scene->root());
    dragTo(*scene, QStringLiteral("poolPhoto"), QPoint(400, 170));
    EXPECT_EQ(fixture.calls, std::vector<std::string>{"pool 1 to B"});
    EXPECT_FALSE(fixture.dragState.isDragging());
}

TEST(PhotoDropScene, APhotoDropDuringARunIsRefused)
{
    DragSceneFixture fixture;
    fixture.running = true;
    auto scene = fixture.load();
    ASSERT_TRUE(scene->root());
    dragTo(*scene, QStringLiteral("poolPhoto"), QPoint(400, 170));
    EXPECT_TRUE(fixture.calls.empty());
    EXPECT_FALSE(fixture.dragState.isDragging());
}

TEST(PhotoDropScene, ARowDraggedOverARowMovesItAndAStaleDragDoesNot)
{
    DragSceneFixture fixture;
    auto scene = fixture.load();
    ASSERT_TRUE(scene->root());
    // Row A's handle over row B: the rows move while the pointer passes.
    dragTo(*scene, QStringLiteral("rowHandle"), QPoint(400, 125));
    EXPECT_EQ(fixture.calls, std::vector<std::string>{"moveRow A>B"});
    EXPECT_FALSE(fixture.dragState.isDragging());

    // A row drag dropped outside every row leaves no state behind...
    fixture.calls.clear();
    dragTo(*scene, QStringLiteral("rowHandle"), QPoint(100, 200));
    EXPECT_FALSE(fixture.dragState.isDragging());
    // ...so a later unrelated drag passing over a row reorders nothing.
    dragTo(*scene, QStringLiteral("foreignSource"), QPoint(400, 125));
    EXPECT_TRUE(fixture.calls.empty());
}

TEST(PricingCompsUsedSheetScene, ClickingARowHighlightsItAlone)
{
    // No item page address can be made here, so the sheet shows its
    // placeholder and never opens a page.
    PricingCompsModel model;
    model.setItemPageBase("not an address/");
    model.setContext({.rowID = Uuid::random(),
                      .snapshotAt = date::fromUnixSeconds(1'765'000'000),
                      .pricingCompListings = {{.itemID = "v1|111|0", .title = "Brass lamp", .analyzedPrice = "20.00"},
                                              {.itemID = "222", .title = "Desk lamp", .analyzedPrice = "31.50"}}});
    auto scene = QuickScene::load(QStringLiteral("PhotoViewer/PricingCompsUsedSheet.qml"),
                                  {.initialProperties = {{QStringLiteral("model"), QVariant::fromValue(&model)}}});
    ASSERT_TRUE(scene->root());
    EXPECT_TRUE(scene->item(QStringLiteral("compsPlaceholder"))->isVisible());
    QQuickItem* first = scene->item(QStringLiteral("compRow_v1|111|0"));
    QQuickItem* second = scene->item(QStringLiteral("compRow_222"));
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->property("isSelected").toBool());

    scene->click(second);
    EXPECT_EQ(model.selectedItemID(), QStringLiteral("222"));
    EXPECT_TRUE(scene->waitForProperty(second, "isSelected", true));
    EXPECT_FALSE(first->property("isSelected").toBool());
    EXPECT_TRUE(scene->find(QStringLiteral("compsCaption"))
                    ->property("text")
                    .toString()
                    .endsWith(QStringLiteral(" • 2 listings used")));
    scene->saveScreenshot(QStringLiteral("PricingCompsUsedSheet"));
}

} // namespace
} // namespace quendral
