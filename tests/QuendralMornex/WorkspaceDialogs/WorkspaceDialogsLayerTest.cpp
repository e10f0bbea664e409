// The dialogs layer in a real scene: it loads without a QML warning, a dialog
// opens when its flag is set, Escape cancels it and a button runs its slot,
// and an open dialog keeps the layout rules at the window's smallest sizes.

#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include "QuendralMornex/LayoutInspection.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/WorkspaceDialogs/WorkspaceDialogs.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

constexpr const char* layerScene = R"(
import QtQuick
import QuendralMornex
Rectangle {
    id: root
    color: "white"
    required property WorkspaceDialogs dialogs
    AppBackdropView { anchors.fill: parent }
    WorkspaceDialogsLayer { anchors.fill: parent; dialogs: root.dialogs }
}
)";

struct WorkspaceDialogsLayerTest : ::testing::Test, test_support::AppStoreFixture {
    void SetUp() override
    {
        view = std::make_unique<ContentView>(store());
        dialogs = std::make_unique<WorkspaceDialogs>(view->viewState(), store(), *view->draftPublishing(),
                                                     view->mainViewActions());
        scene = QuickScene::fromSource(
            layerScene,
            {.initialProperties = {{"dialogs", QVariant::fromValue(dialogs.get())}}, .windowSize = QSize(900, 600)});
    }
    void TearDown() override
    {
        scene.reset();
        dialogs.reset();
        view.reset();
    }

    /// Popups live in the window's overlay, outside the root's children.
    QObject* find(const QString& name) const { return testing_support::findObject(scene->window(), name); }
    bool isOpen(const QString& name) const
    {
        QObject* dialog = find(name);
        return dialog && dialog->property("opened").toBool();
    }

    std::unique_ptr<ContentView> view;
    std::unique_ptr<WorkspaceDialogs> dialogs;
    std::unique_ptr<QuickScene> scene;
};

TEST_F(WorkspaceDialogsLayerTest, EscapeCancelsTheShownConfirmation)
{
    ASSERT_TRUE(find("draftDeleteConfirmation"));
    EXPECT_FALSE(isOpen("draftDeleteConfirmation"));

    view->viewState().updateShellState([](ShellViewState& state) { state.showingDraftDeleteConfirmation = true; });
    ASSERT_TRUE(scene->waitUntil([&] { return isOpen("draftDeleteConfirmation"); }));
    scene->settle(std::chrono::milliseconds(300));
    EXPECT_EQ(find("draftDeleteConfirmationTitle")->property("text").toString(), "Delete selected drafts?");
    EXPECT_EQ(find("draftDeleteConfirmationButton0")->property("text").toString(), "Delete Drafts");
    EXPECT_EQ(find("draftDeleteConfirmationButton1")->property("text").toString(), "Cancel");
    scene->saveScreenshot(QStringLiteral("WorkspaceDialogs-DeleteDraftsConfirmation"));

    scene->pressKey(Qt::Key_Escape);
    EXPECT_TRUE(scene->waitUntil([&] { return !view->viewState().shellState().showingDraftDeleteConfirmation; }));
    EXPECT_TRUE(scene->waitUntil([&] { return !isOpen("draftDeleteConfirmation"); }));

    // It opens again the next time its flag is set.
    view->viewState().updateShellState([](ShellViewState& state) { state.showingDraftDeleteConfirmation = true; });
    EXPECT_TRUE(scene->waitUntil([&] { return isOpen("draftDeleteConfirmation"); }));
}

TEST_F(WorkspaceDialogsLayerTest, AButtonRunsItsActionAndTheAlertClosesWithItsState)
{
    store().setLastErrorMessage(MessageSource::runSetups, "Failed to save template: disk full");
    ASSERT_TRUE(scene->waitUntil([&] { return isOpen("errorAlert"); }));
    EXPECT_EQ(find("errorAlertTitle")->property("text").toString(), "Something Went Wrong");
    EXPECT_EQ(find("errorAlertMessage")->property("text").toString(), "Failed to save template: disk full");

    auto* ok = qobject_cast<QQuickItem*>(find("errorAlertButton0"));
    ASSERT_TRUE(ok);
    scene->settle(std::chrono::milliseconds(300));
    scene->click(ok);
    EXPECT_TRUE(scene->waitUntil([&] { return !store().lastErrorMessage(); }));
    EXPECT_TRUE(scene->waitUntil([&] { return !isOpen("errorAlert"); }));
}

TEST_F(WorkspaceDialogsLayerTest, AnOpenDialogKeepsTheLayoutRulesAtTheSmallestWindows)
{
    // A long message wraps: the dialog grows downwards and must stay inside the window.
    store().setLastErrorMessage(MessageSource::runSetups,
                                QString("Failed to save template: disk full. ").repeated(12).trimmed().toStdString());
    for (const QSize size : {QSize(1200, 700), QSize(1200, 820)}) {
        SCOPED_TRACE(size.height());
        scene = QuickScene::fromSource(
            layerScene, {.initialProperties = {{"dialogs", QVariant::fromValue(dialogs.get())}}, .windowSize = size});
        ASSERT_TRUE(scene->waitUntil([&] { return isOpen("errorAlert"); }));
        scene->settle(std::chrono::milliseconds(300));
        const QStringList faults = testing_support::layoutFaults(scene->window());
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    }
}

} // namespace
} // namespace quendral
