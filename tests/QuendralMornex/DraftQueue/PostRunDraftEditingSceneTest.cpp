// The draft queue's edit action bar and photo gallery drawn offscreen over
// the real main view, with the window's confirmations: screenshots of an
// edited draft with an upload status and of the drop highlight, and a seller
// dragging the third photo onto the first card and removing a photo through
// "Delete Photo".

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include "QuendralMornex/DraftQueue/PostRunDraftEditingFixture.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QuickSceneTesting.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

// The bar and the gallery share one row id, as they do for a selected draft. The bindings test
// contentView for null because they may be evaluated before it is set. The dialogs layer comes
// last and fills the window, so confirmations are drawn above both.
const QByteArray hostSource = R"qml(
import QtQuick
import QuendralMornex
Rectangle {
    id: host
    color: AppPalette.paper
    property ContentView contentView
    property string rowId
    Column {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12
        PostRunDraftEditActionBarView {
            width: parent.width
            contentView: host.contentView
            rowId: host.rowId
        }
        DraftPhotoGalleryView {
            width: parent.width
            namePrefix: "postRun"
            gallery: host.contentView ? host.contentView.postRunDraftPhotoGallery : null
            dragState: host.contentView ? host.contentView.dragState : null
            dropActions: host.contentView ? host.contentView.photoIntake.dropActions : null
            draftId: host.rowId
        }
    }
    WorkspaceDialogsLayer { anchors.fill: parent; dialogs: host.contentView ? host.contentView.dialogs : null }
}
)qml";

// Adds drawing and pointer helpers to the editing fixture. The scene is a local of each test, so
// it is gone before the fixture's view, whose raw pointer it holds.
struct PostRunDraftEditingSceneTest : ::testing::Test, test_support::PostRunDraftEditingFixture {
    // Call open() first: the view is passed as an initial property, and before open() it is null.
    std::unique_ptr<QuickScene> draw()
    {
        auto scene = QuickScene::fromSource(
            hostSource, {.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(view.get())},
                                               {QStringLiteral("rowId"), qs(rowID)}},
                         .windowSize = QSize(720, 1000)});
        scene->settle(std::chrono::milliseconds(200));
        return scene;
    }

    // The result is in scene coordinates, which is what the mouse events sent to the window need.
    static QPoint centre(QQuickItem* item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    // Lists the photos as the store holds them, not as the cards show them. Original names are
    // used because the stored ones are random. A missing row gives "(no row)", so a failed
    // comparison can't be mistaken for a row without photos.
    std::vector<std::string> order()
    {
        std::vector<std::string> names;
        const ImageRow* shown = store().photoLibrary()->rowWithID(rowID);
        if (!shown) return {"(no row)"};
        for (const ImportedImage& image : shown->images) names.push_back(image.originalFilename);
        return names;
    }
};

TEST_F(PostRunDraftEditingSceneTest, AnEditedDraftWithItsUploadStatusAndTheDropHighlight)
{
    open({photo("front.jpg", 400, 300), photo("back.jpg", 300, 400)});
    // The working copy now differs from the run's own title, which is what brings up the unsaved
    // badge and enables the revert button.
    typeTitle("Brass Lamp, 1960s");
    view->viewState().updateOperationsState(
        [&](DraftOperationsViewState& s) { s.postRunDraftUploadStatusByRowID[rowID] = "Upload failed: no price."; });
    auto scene = draw();

    EXPECT_TRUE(scene->item(QStringLiteral("postRunUnsavedBadge"))->isVisible());
    EXPECT_EQ(scene->item(QStringLiteral("postRunDisplayTitle"))->property("text").toString(),
              QStringLiteral("Brass Lamp, 1960s"));
    EXPECT_TRUE(scene->item(QStringLiteral("postRunRevertButton"))->isEnabled());
    EXPECT_TRUE(scene->item(QStringLiteral("postRunUploadStatusRow"))->isVisible());
    // A status message alone doesn't offer the upload log.
    EXPECT_FALSE(scene->item(QStringLiteral("postRunOpenUploadLog"))->isVisible());
    EXPECT_EQ(scene->item(QStringLiteral("postRunPhotoCount"))->property("text").toString(),
              QStringLiteral("Photos (2/24)"));
    EXPECT_TRUE(scene->item(QStringLiteral("postRunPhotoPreview"))->isVisible());
    EXPECT_FALSE(scene->item(QStringLiteral("postRunPhotoDropBox"))->isVisible());
    scene->saveScreenshot(QStringLiteral("PostRunDraftEditorEdited"));

    // The flag is set directly, without a drag, so the highlight can be captured in a steady
    // state.
    gallery().setDropTargeted(true);
    scene->settle();
    EXPECT_TRUE(scene->item(QStringLiteral("postRunPreviewDropHighlight"))->isVisible());
    scene->saveScreenshot(QStringLiteral("PostRunDraftGalleryDropHighlight"));
    gallery().setDropTargeted(false);
    scene->settle();
    EXPECT_FALSE(scene->item(QStringLiteral("postRunPreviewDropHighlight"))->isVisible());

    // Revert from the bar: the badge goes.
    scene->click(QStringLiteral("postRunRevertButton"));
    // Polled because the badge goes through bindings after the click, not necessarily within it.
    ASSERT_TRUE(scene->waitUntil([&] { return !scene->item(QStringLiteral("postRunUnsavedBadge"))->isVisible(); }));
}

// Real mouse events drive the drag, and the order is then read back from the store.
TEST_F(PostRunDraftEditingSceneTest, DragTheThirdPhotoOntoTheFirstThenDeleteAPhoto)
{
    open({photo("one.jpg", 200, 150), photo("two.jpg", 200, 150), photo("three.jpg", 200, 150)});
    auto scene = draw();

    // The names count from 0, so _2 is the third card.
    QQuickItem* third = scene->item(QStringLiteral("postRunPhoto_2"));
    QQuickItem* first = scene->item(QStringLiteral("postRunPhoto_0"));
    ASSERT_TRUE(third && first);
    // Both points are taken before the press, since cards may shift once the drag begins.
    const QPoint start = centre(third);
    const QPoint target = centre(first);
    ASSERT_GT(start.x(), target.x()) << "the cards stand side by side";
    QTest::mousePress(scene->window(), Qt::LeftButton, Qt::NoModifier, start);
    constexpr int steps = 16;
    // The pointer travels in small moves so that it is taken for a drag and passes over the cards
    // between. For a distance of 160 pixels, step 1 is 10 along, step 8 is 80, and step 16 lands
    // exactly on the target.
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(scene->window(), start + (target - start) * step / steps, 10);
    // The card under the pointer gets time to take up the drag before the button is released.
    scene->settle();
    QTest::mouseRelease(scene->window(), Qt::LeftButton, Qt::NoModifier, target);
    scene->settle();
    // The photo is inserted before the target and the others move along; a swap would have given
    // three, two, one.
    EXPECT_EQ(order(), (std::vector<std::string>{"three.jpg", "one.jpg", "two.jpg"}));
    EXPECT_FALSE(view->dragState()->isDragging());
    ASSERT_TRUE(scene->waitUntil([&] {
        // The cards may be rebuilt after the reorder, so the lookup is repeated on each try and a
        // card that isn't there yet counts as not ready.
        auto* card = qobject_cast<QQuickItem*>(scene->find(QStringLiteral("postRunPhoto_0")));
        QQuickItem* badge = card ? card->findChild<QQuickItem*>(QStringLiteral("postRunPhotoMainBadge")) : nullptr;
        return badge && badge->isVisible();
    }));
    // The preview shows the first place, now held by the dragged photo, and calls it the primary
    // one.
    EXPECT_EQ(gallery().previewCaption(), "Photo 1 of 3");
    EXPECT_TRUE(gallery().previewIsPrimary());
    scene->saveScreenshot(QStringLiteral("PostRunDraftGalleryReordered"));

    // Remove the (new) second photo: the window asks first.
    QQuickItem* second = scene->item(QStringLiteral("postRunPhoto_1"));
    // Searched for inside the card because the button's name carries no index to tell it from
    // those of other cards.
    auto* remove = second->findChild<QQuickItem*>(QStringLiteral("removePhotoButton"));
    ASSERT_TRUE(remove);
    scene->click(remove);
    // A click lands on the button only once the dialog has finished opening.
    ASSERT_TRUE(scene->waitUntil([&] {
        QObject* dialog = scene->find(QStringLiteral("draftPhotoDeletionConfirmation"));
        return dialog && dialog->property("opened").toBool();
    }));
    // The message names one.jpg, which the drag moved from first to second place, so the dialog
    // follows the new order.
    EXPECT_EQ(scene->item(QStringLiteral("draftPhotoDeletionConfirmationMessage"))->property("text").toString(),
              QStringLiteral("This removes \"one.jpg\" from this draft."));
    // Button 0 is the one that confirms.
    scene->click(QStringLiteral("draftPhotoDeletionConfirmationButton0"));
    // Confirmed, the photo goes back to the photo library.
    ASSERT_TRUE(scene->waitUntil([&] {
        const auto& library = store().photoLibrary()->availableImages();
        return std::any_of(library.begin(), library.end(),
                           [](const ImportedImage& image) { return image.originalFilename == "one.jpg"; });
    }));
    // The pending request must be cleared once it is carried out.
    EXPECT_FALSE(view->viewState().operationsState().pendingDraftPhotoDeletionContext);
}

TEST_F(PostRunDraftEditingSceneTest, ARowWithoutPhotosShowsTheDropBox)
{
    open({});
    auto scene = draw();
    EXPECT_EQ(scene->item(QStringLiteral("postRunPhotoCount"))->property("text").toString(),
              QStringLiteral("Photos (0/24)"));
    EXPECT_TRUE(scene->item(QStringLiteral("postRunPhotoDropBox"))->isVisible());
    // The holder is checked and not the preview inside it, so no empty frame is left beside the
    // drop box.
    EXPECT_FALSE(scene->item(QStringLiteral("postRunPhotoPreviewHolder"))->isVisible());
    EXPECT_FALSE(scene->item(QStringLiteral("postRunPhotoGrid"))->isVisible());
    gallery().setDropTargeted(true);
    scene->settle();
    // The same flag that lights the preview in a filled gallery lights the drop box here.
    EXPECT_TRUE(scene->item(QStringLiteral("postRunDropBoxHighlight"))->isVisible());
}

} // namespace
} // namespace quendral
