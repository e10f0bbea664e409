// The sheets as the seller sees them: windows over the main window that come
// and go with the router, and close by Escape, by the window's close button
// or by their own buttons.

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <chrono>

#include "QuendralMornex/CategoryPicker/CategoryPickerModel.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::QuickScene;

// The scene is declared after the view and so is destroyed first, while the content view its
// bindings read is still alive.
struct SheetRouterLayerSceneTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;
    std::unique_ptr<QuickScene> scene;

    void SetUp() override
    {
        view = std::make_unique<ContentView>(store());
        QuickScene::Options options;
        // The QML gets the whole content view, because both layers need it and the router is
        // reached through it.
        options.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(view.get())}};
        options.windowSize = {1200, 800};
        // The router's layer, with the run activity's sheets beside it as the main view has them.
        scene = QuickScene::fromSource(R"qml(
import QtQuick
import QuendralMornex
Item {
    id: host
    property ContentView contentView
    SheetRouterLayer { anchors.fill: parent; router: host.contentView.sheets; contentView: host.contentView }
    RunActivitySheetsLayer { anchors.fill: parent; contentView: host.contentView }
}
)qml",
                                       options);
    }

    // Looks up a slot's loader and returns the window it holds, or null when there is no such
    // slot, nothing is loaded or the item is no window. Ask again after a sheet closes, since the
    // old pointer is then of no use.
    QQuickWindow* sheetWindow(const char* slot) const
    {
        QObject* loader = scene->find(QString::fromLatin1(slot));
        return loader ? qobject_cast<QQuickWindow*>(loader->property("item").value<QObject*>()) : nullptr;
    }
    // Checks for null first, so it can be polled before the window exists.
    bool shows(const char* slot) const { return sheetWindow(slot) && sheetWindow(slot)->isVisible(); }
};

TEST_F(SheetRouterLayerSceneTest, ASheetIsAModalWindowOfItsSizeOverTheMainWindow)
{
    // Presenting only asks for the sheet; its window comes up later, hence the wait.
    view->sheets()->present(SheetRouter::RunLogsSheet);
    ASSERT_TRUE(scene->waitUntil([&] { return shows("runLogsSheetSlot"); }));
    QQuickWindow* logs = sheetWindow("runLogsSheetSlot");
    EXPECT_EQ(logs->transientParent(), scene->window());
    EXPECT_EQ(logs->modality(), Qt::WindowModal);
    EXPECT_EQ(logs->title(), QStringLiteral("Run Logs"));
    // Fixed 1180 x 820: taller than the main window's 700-point minimum.
    EXPECT_EQ(logs->minimumSize(), QSize(1180, 820));
    // Minimum and maximum are equal, which is what makes the sheet fixed in size.
    EXPECT_EQ(logs->maximumSize(), QSize(1180, 820));
    scene->saveScreenshot(QStringLiteral("SheetRouterLayer-runLogs"));

    // The window's close button: the flag goes, and so does the window.
    logs->close();
    ASSERT_TRUE(scene->waitUntil([&] { return !view->viewState().shellState().showingLogsSheet; }));
    // Waits until the loader's item is gone: a closed sheet is unloaded, not just hidden. The
    // pointer to the logs window must not be used after this.
    EXPECT_TRUE(scene->waitUntil([&] { return sheetWindow("runLogsSheetSlot") == nullptr; }));

    // A growing sheet keeps its minimum and may be made larger.
    view->sheets()->present(SheetRouter::SavedDraftMassUpdateSheet);
    ASSERT_TRUE(scene->waitUntil([&] { return shows("savedDraftMassUpdateSheetSlot"); }));
    QQuickWindow* massUpdate = sheetWindow("savedDraftMassUpdateSheetSlot");
    EXPECT_EQ(massUpdate->minimumSize(), QSize(860, 900));
    EXPECT_GT(massUpdate->maximumWidth(), 860);
}

// Three ways out are tried in turn: Escape, the window's close button and a button inside the
// sheet. In each case the test waits for the view state to change, because that state decides what
// is shown.
TEST_F(SheetRouterLayerSceneTest, EscapeAndTheSheetsOwnButtonsCloseItThroughTheRouter)
{
    view->sheets()->present(SheetRouter::SavedDraftMassUpdateSheet);
    // The confirmation is set before the window is up, so the sheet opens with it already showing.
    view->viewState().updateDraftsState([](DraftsViewState& s) { s.showingSavedDraftMassUpdateConfirmation = true; });
    ASSERT_TRUE(scene->waitUntil([&] { return shows("savedDraftMassUpdateSheetSlot"); }));
    QQuickWindow* massUpdate = sheetWindow("savedDraftMassUpdateSheetSlot");
    massUpdate->requestActivate();
    // Activation takes effect later, and the Escape handling needs the sheet to have the focus, so
    // no key is sent before then.
    ASSERT_TRUE(scene->waitUntil([&] { return QGuiApplication::focusWindow() == massUpdate; }));
    // The first Escape is the confirmation's "Go Back"; the next closes the sheet.
    scene->settle(100ms);
    QTest::keyClick(massUpdate, Qt::Key_Escape);
    ASSERT_TRUE(
        scene->waitUntil([&] { return !view->viewState().draftsState().showingSavedDraftMassUpdateConfirmation; }));
    // One Escape must undo one layer only. Were the key to reach both, this flag would be gone as
    // well.
    EXPECT_TRUE(view->viewState().draftsState().showingSavedDraftMassUpdateSheet);
    QTest::keyClick(massUpdate, Qt::Key_Escape);
    ASSERT_TRUE(scene->waitUntil([&] { return !view->viewState().draftsState().showingSavedDraftMassUpdateSheet; }));
    // The old window has to be gone before the same sheet is presented again; otherwise the next
    // wait could be satisfied by the window that is closing.
    ASSERT_TRUE(scene->waitUntil([&] { return sheetWindow("savedDraftMassUpdateSheetSlot") == nullptr; }));

    // The window's close button with the confirmation up: the dismiss handler clears it.
    view->sheets()->present(SheetRouter::SavedDraftMassUpdateSheet);
    view->viewState().updateDraftsState([](DraftsViewState& s) { s.showingSavedDraftMassUpdateConfirmation = true; });
    ASSERT_TRUE(scene->waitUntil([&] { return shows("savedDraftMassUpdateSheetSlot"); }));
    // Unlike Escape, closing the window does not stop at the confirmation: the whole sheet goes.
    sheetWindow("savedDraftMassUpdateSheetSlot")->close();
    ASSERT_TRUE(scene->waitUntil([&] { return !view->viewState().draftsState().showingSavedDraftMassUpdateSheet; }));
    // If the confirmation's flag outlived the sheet, the next opening would start with the
    // confirmation up.
    EXPECT_FALSE(view->viewState().draftsState().showingSavedDraftMassUpdateConfirmation) << "its dismiss handler ran";

    // The lightbox's own close button.
    std::vector<PhotoViewerItem> items{{.id = Uuid::random(), .imageFilePath = "/photos/a.jpg"},
                                       {.id = Uuid::random(), .imageFilePath = "/photos/b.jpg"}};
    // The lightbox has no flag of its own here: it shows while its context is set, and closing it
    // clears the context.
    view->viewState().updateShellState(
        [&](ShellViewState& s) { s.photoViewerContext = PhotoViewerContext("Lamp", items, 1); });
    ASSERT_TRUE(scene->waitUntil([&] { return shows("photoLightboxSheetSlot"); }));
    // The button lives in the sheet's own window, so the search starts from that window's content
    // and not from the scene.
    QObject* closeButton = testing_support::findObject(sheetWindow("photoLightboxSheetSlot")->contentItem(),
                                                       QStringLiteral("lightboxCloseButton"));
    ASSERT_TRUE(closeButton);
    // Emits the signal directly, without a mouse event, so this covers what the button does and
    // not where it can be hit.
    QMetaObject::invokeMethod(closeButton, "clicked");
    ASSERT_TRUE(scene->waitUntil([&] { return !view->viewState().shellState().photoViewerContext; }));
    EXPECT_TRUE(scene->waitUntil([&] { return sheetWindow("photoLightboxSheetSlot") == nullptr; }));
}

// The picker has two states that must agree, the context in the view state and the picker model's
// own open state. Both are checked after opening and after Escape.
TEST_F(SheetRouterLayerSceneTest, ADraftsCategoryPickerIsItsOwnWindowAndEscapeClosesItOnce)
{
    // The list is shared and constant, so the context can hold it without copying the categories.
    // Its first entry is the draft's current category.
    const auto categories = std::make_shared<const std::vector<EbayCategoryOption>>(
        std::vector<EbayCategoryOption>{{"20081", "Antiques > Lamps"}, {"112581", "Home & Garden > Lamps"}});
    // Setting the context is what opens the picker; the router's present is not called.
    view->viewState().updateOperationsState([&](DraftOperationsViewState& s) {
        s.draftCategoryPickerContext = DraftCategoryPickerContext{
            .draftID = Uuid::random(), .currentCategory = {"20081", "Antiques > Lamps"}, .allCategories = categories};
    });
    ASSERT_TRUE(scene->waitUntil([&] { return shows("draftCategoryPickerSheetSlot"); }));
    QQuickWindow* picker = sheetWindow("draftCategoryPickerSheetSlot");
    EXPECT_EQ(picker->transientParent(), scene->window());
    EXPECT_EQ(picker->minimumSize(), QSize(760, 880));
    EXPECT_TRUE(view->draftCategoryPicker()->isOpen());
    scene->settle(100ms);
    // Grabs the picker's own window. Saving returns false when the file can't be written, and that
    // fails the test too.
    EXPECT_TRUE(picker->grabWindow().save(QString::fromStdString(
        (testing_support::screenshotFolder() / "SheetRouterLayer-draftCategoryPicker.png").string())));

    picker->requestActivate();
    // As above, the key is sent only once the picker has the focus.
    ASSERT_TRUE(scene->waitUntil([&] { return QGuiApplication::focusWindow() == picker; }));
    QTest::keyClick(picker, Qt::Key_Escape);
    ASSERT_TRUE(scene->waitUntil([&] { return !view->viewState().operationsState().draftCategoryPickerContext; }));
    // Checked without a further wait: by the time the context is seen to be gone, the model must
    // be closed too.
    EXPECT_FALSE(view->draftCategoryPicker()->isOpen());
    EXPECT_TRUE(scene->waitUntil([&] { return sheetWindow("draftCategoryPickerSheetSlot") == nullptr; }));
}

} // namespace
} // namespace quendral
