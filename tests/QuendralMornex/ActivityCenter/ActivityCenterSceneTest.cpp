// The run workspace's bars and the activity centre drawn from the real main
// view in an offscreen window: a seller with photos, a running run, a failed
// sync and a finished publish opens the activity centre (grabbed for review),
// dismisses the failure and closes the panel, and presses the bars' buttons.

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "QuendralMornex/Components/AppPalette.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"
#include "QuendralWorkflowCore/OperationLocks/DraftSaveWaitRules.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

const QByteArray hostSource = R"qml(
import QtQuick
import QtQuick.Layouts
import QuendralMornex

Rectangle {
    id: host
    property ContentView contentView
    color: AppPalette.soft

    ColumnLayout {
        x: 20; y: 20
        width: host.width - 40
        spacing: 10

        RunActionBarView {
            objectName: "actionBarView"
            Layout.fillWidth: true
            bar: host.contentView.runActionBar
        }
        RunStatusBarView {
            objectName: "statusBarView"
            Layout.fillWidth: true
            bar: host.contentView.runStatusBar
        }
    }

    ActivityCenterPanel {
        objectName: "activityCenterPanel"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 110
        anchors.rightMargin: 20
        visible: host.contentView.activityCenter.showingActivityCenter
        activityCenter: host.contentView.activityCenter
    }
}
)qml";

struct ActivityCenterSceneTest : ::testing::Test, test_support::AppStoreFixture {
    Uuid begin(AppOperationKind kind, AppOperationScope scope, const std::string& title)
    {
        auto locks = store().operationLocks();
        const Uuid id = AppOperationLockCoordinator::beginOperation(
            locks, {.kind = kind, .scope = scope, .title = title, .detail = "Working", .isCancelable = true}, now);
        store().setOperationLocks(std::move(locks));
        return id;
    }
    void finish(const Uuid& id, AppOperationStatus status)
    {
        auto locks = store().operationLocks();
        AppOperationLockCoordinator::finishOperation(locks, {.operationID = id, .status = std::move(status)}, now);
        store().setOperationLocks(std::move(locks));
    }
    static QString name(const char* prefix, const Uuid& id)
    {
        return QString::fromLatin1(prefix) + QString::fromStdString(id.uuidString());
    }
};

TEST_F(ActivityCenterSceneTest, ASellerOpensTheActivityCenterDismissesAFailureAndUsesTheBars)
{
    ContentView view(store());
    const ImportedImage first(Uuid::random(), "a.jpg", "a.jpg", now);
    const ImportedImage second(Uuid::random(), "b.jpg", "b.jpg", now);
    store().photoLibrary()->setAvailableImages({first, second});
    store().photoLibrary()->setSelectedImageIDs({first.id, second.id});
    store().runs()->setLastRunSummaryMessage("Built 4 drafts.");
    store().runs()->setRunWarningMessage("Pricing skipped for 1 group.");

    const Uuid run = begin(AppOperationKind::identificationRun, AppOperationScope::workspace(), "Building drafts");
    const Uuid sync = begin(AppOperationKind::syncEbayAccountData, AppOperationScope::accountSheet(),
                            "Refreshing eBay account data");
    finish(sync, AppOperationStatus::failed("The eBay account could not be read."));
    const Uuid publish = begin(AppOperationKind::publishSavedDraft, AppOperationScope::savedDraft(Uuid::random()),
                               "Publishing Vintage Camera");
    finish(publish, AppOperationStatus::succeeded());

    auto scene = QuickScene::fromSource(hostSource, {.initialProperties = {{"contentView", QVariant::fromValue(&view)}},
                                                     .windowSize = QSize(1000, 720)});
    auto* panel = scene->item(QStringLiteral("activityCenterPanel"));
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isVisible());

    view.activityCenter()->toggle();
    scene->settle();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(scene->find(name("operationRow_", run)));
    EXPECT_TRUE(scene->find(name("operationRow_", sync)));
    EXPECT_TRUE(scene->item(name("dismiss_", publish))->isVisible());
    EXPECT_FALSE(scene->item(name("dismiss_", run))->isVisible());
    EXPECT_TRUE(scene->item(name("cancel_", run))->isVisible());
    EXPECT_FALSE(scene->saveScreenshot(QStringLiteral("ActivityCenterOpen")).empty());

    scene->click(name("dismiss_", sync));
    EXPECT_TRUE(scene->waitUntil([&] { return view.activityCenter()->attentionOperations()->count() == 0; }));
    EXPECT_EQ(view.activityCenter()->summaryText(), QStringLiteral("1 active"));

    scene->click(QStringLiteral("activityCenterClose"));
    EXPECT_TRUE(scene->waitUntil([&] { return !panel->isVisible(); }));
    EXPECT_FALSE(view.viewState().shellState().showingActivityCenter);

    // The bars: the group button counts the selection and makes the row.
    EXPECT_EQ(scene->item(QStringLiteral("runAction_createGroup"))->property("text").toString(),
              QStringLiteral("Create Group (2)"));
    scene->click(QStringLiteral("runAction_createGroup"));
    EXPECT_TRUE(scene->waitUntil([&] { return store().photoLibrary()->rows().size() == 1; }));
    scene->click(QStringLiteral("runAction_reset"));
    EXPECT_TRUE(scene->waitUntil([&] { return view.viewState().shellState().showingResetConfirmation; }));
    EXPECT_TRUE(scene->item(QStringLiteral("activityCapsule"))->isVisible());
    EXPECT_TRUE(scene->item(QStringLiteral("warningCapsule"))->isVisible());
    EXPECT_FALSE(scene->saveScreenshot(QStringLiteral("RunWorkspaceBars")).empty());
}

// The whole main window: the hero bar's bell opens the panel in its slot
// (grabbed for review), the bars sit in the run workspace, and the panel's
// close button puts it away again. The panel is made when it first opens and
// kept: made before, every run's start and end would make its rows unseen.
TEST_F(ActivityCenterSceneTest, TheBellOpensThePanelOverTheMainWindow)
{
    ContentView view(store());
    const ImportedImage photo(Uuid::random(), "IMG_2041.jpg", "IMG_2041.jpg", now);
    store().photoLibrary()->setAvailableImages({photo});
    store().runs()->setLastRunSummaryMessage("Built 4 drafts.");
    const Uuid run = begin(AppOperationKind::identificationRun, AppOperationScope::workspace(), "Building drafts");
    const Uuid sync = begin(AppOperationKind::syncEbayAccountData, AppOperationScope::accountSheet(),
                            "Refreshing eBay account data");
    finish(sync, AppOperationStatus::failed("The eBay account could not be read."));

    auto scene = QuickScene::load(QStringLiteral("Shell/AppRootView.qml"),
                                  {.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(&view)}},
                                   .windowSize = {1400, 820}});
    EXPECT_TRUE(scene->item(QStringLiteral("runAction_importPhotos"))->isVisible());
    EXPECT_TRUE(scene->item(QStringLiteral("activityCapsule"))->isVisible());
    EXPECT_EQ(scene->item(QStringLiteral("activitySummary"))->property("text").toString(), QStringLiteral("1 issue"));
    EXPECT_FALSE(scene->find(QStringLiteral("activityCenterPanel")));
    const Uuid publish = begin(AppOperationKind::publishSavedDraft, AppOperationScope::savedDraft(Uuid::random()),
                               "Publishing Vintage Camera");
    finish(publish, AppOperationStatus::succeeded());
    scene->settle();
    EXPECT_FALSE(scene->find(name("operationRow_", publish)));

    scene->click(QStringLiteral("activityButton"));
    ASSERT_TRUE(scene->waitUntil([&] { return view.viewState().shellState().showingActivityCenter; }));
    auto* panel = scene->item(QStringLiteral("activityCenterPanel"));
    ASSERT_TRUE(panel);
    EXPECT_TRUE(scene->waitUntil([&] { return scene->item(QStringLiteral("activityCenterSlot"))->opacity() == 1; }));
    EXPECT_TRUE(scene->item(name("cancel_", run))->isVisible());
    EXPECT_FALSE(scene->saveScreenshot(QStringLiteral("main-window-activity-center-open")).empty());

    EXPECT_TRUE(scene->item(name("operationRow_", publish))->isVisible());

    scene->click(QStringLiteral("activityCenterClose"));
    EXPECT_TRUE(scene->waitUntil([&] { return !view.viewState().shellState().showingActivityCenter; }));
    EXPECT_TRUE(scene->waitUntil([&] { return !scene->item(QStringLiteral("activityCenterSlot"))->isVisible(); }));
    EXPECT_EQ(scene->find(QStringLiteral("activityCenterPanel")), panel);
    scene->click(QStringLiteral("activityButton"));
    ASSERT_TRUE(scene->waitUntil([&] { return scene->item(QStringLiteral("activityCenterSlot"))->opacity() == 1; }));
    EXPECT_EQ(scene->item(QStringLiteral("activityCenterPanel")), panel);
    EXPECT_TRUE(scene->item(name("cancel_", run))->isVisible());
}

// The panel over the darkest and the lightest screen there can be: what lies
// beneath may tint it, but no more than the panel drawn with its shadow's
// second copy of it did (at most about 20 of 255 at its bottom).
TEST_F(ActivityCenterSceneTest, ThePanelReadsTheSameOverADarkAndALightScreen)
{
    const QByteArray overTwoGrounds = R"qml(
import QtQuick
import QuendralMornex
Row {
    Rectangle {
        width: 400; height: 300; color: "black"
        ActivityCenterPanel { objectName: "overBlack"; x: 20; y: 20 }
    }
    Rectangle {
        width: 400; height: 300; color: "white"
        ActivityCenterPanel { objectName: "overWhite"; x: 20; y: 20 }
    }
}
)qml";
    auto scene = QuickScene::fromSource(overTwoGrounds, {.windowSize = {800, 300}});
    scene->settle();
    const QImage image = scene->window()->grabWindow();
    QQuickItem* overBlack = scene->item(QStringLiteral("overBlack"));
    QQuickItem* overWhite = scene->item(QStringLiteral("overWhite"));
    ASSERT_TRUE(overBlack && overWhite);
    const qreal ratio = image.devicePixelRatio();
    int largest = 0;
    // Down the panel's left margin, clear of its border and rounded corners.
    for (qreal y = 20; y < overBlack->height() - 20; y += 2) {
        const QPointF dark = overBlack->mapToScene(QPointF(8, y)) * ratio;
        const QPointF light = overWhite->mapToScene(QPointF(8, y)) * ratio;
        const QColor a = image.pixelColor(dark.toPoint());
        const QColor b = image.pixelColor(light.toPoint());
        largest = std::max(
            {largest, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
    }
    EXPECT_LE(largest, 24) << "the screen beneath shows through the panel";
    scene->saveScreenshot(QStringLiteral("activity-center-panel-over-dark-and-light"));
}

// The waits of two seller workspace changes for draft saves, ended as the
// store ends them: one whose save saved a draft and failed a row, one whose
// every row failed. In the panel the first reads "Done in part" and "Saved in
// part" in the warning's colour, neither done nor failed; the second "Failed"
// and "Save failed", each above what the seller was told; a failed sync
// still reads its failure, not the phase it had reached; a category change
// that ended reads "Done" and no longer "Refreshing item specifics...".
TEST_F(ActivityCenterSceneTest, AWaitForDraftSavesReadsTheWordItsEndingChose)
{
    ContentView view(store());
    const auto endedWait = [&](const DraftSaveWaitRules::Ended& ended, const std::string& told) {
        auto locks = store().operationLocks();
        const Uuid id = AppOperationLockCoordinator::beginOperation(
            locks, DraftSaveWaitRules::waitLock({.drafts = 2, .photos = 9, .copiedPhotos = 4}), now);
        DraftSaveWaitRules::Ending ending = DraftSaveWaitRules::ending(ended);
        AppOperationLockCoordinator::finishOperation(
            locks, {.operationID = id, .status = ending.status, .detail = told, .progressLabel = ending.progressLabel},
            now);
        store().setOperationLocks(std::move(locks));
        return id;
    };
    const std::string partlyTold = "The save finished first: 1 draft is in the Saved Drafts of seller-s, and its row "
                                   "has left the Draft Queue. One group failed, so its row stays in the Draft Queue of "
                                   "seller-s.\nGroup 1: Missing source image LotB-5.jpg.";
    const Uuid partly = endedWait({.savedDrafts = 1, .partlyFailedRows = 1}, partlyTold);
    const Uuid failed = endedWait({.failed = 1, .failedRows = 1},
                                  "The save failed, so no draft was saved. The row stays in the Draft Queue of "
                                  "seller-s.\nGroup 1: Missing source image LotD-1.jpg.");
    auto locks = store().operationLocks();
    const Uuid sync = AppOperationLockCoordinator::beginOperation(locks,
                                                                  {.kind = AppOperationKind::syncEbayAccountData,
                                                                   .scope = AppOperationScope::accountSheet(),
                                                                   .title = "Refreshing eBay account data",
                                                                   .detail = "Working",
                                                                   .progressLabel = "Starting refresh..."},
                                                                  now);
    const Uuid categoryChange = AppOperationLockCoordinator::beginOperation(
        locks,
        {.kind = AppOperationKind::changeSavedDraftCategory,
         .scope = AppOperationScope::app(),
         .title = "Updating eBay Category",
         .detail = "Refreshing item specifics and category-dependent fields for Brass lamp.",
         .isBlocking = true,
         .progressLabel = "Refreshing item specifics..."},
        now);
    store().setOperationLocks(std::move(locks));
    finish(sync, AppOperationStatus::failed("The eBay account could not be read."));
    // As the change's end finishes it: a status and a detail, no line of its own.
    finish(categoryChange, AppOperationStatus::succeeded());

    auto scene = QuickScene::fromSource(hostSource, {.initialProperties = {{"contentView", QVariant::fromValue(&view)}},
                                                     .windowSize = QSize(1000, 900)});
    view.activityCenter()->toggle();
    scene->settle();
    const auto shown = [&](const char* prefix, const Uuid& id) {
        QQuickItem* item = scene->item(name(prefix, id));
        return item && item->isVisible() ? item->property("text").toString().toStdString() : std::string();
    };
    EXPECT_EQ(shown("operationStatus_", partly), "Done in part");
    EXPECT_EQ(shown("operationProgress_", partly), "Saved in part");
    EXPECT_EQ(shown("operationStatus_", failed), "Failed");
    EXPECT_EQ(shown("operationProgress_", failed), "Save failed");
    EXPECT_EQ(shown("operationProgress_", sync), "The eBay account could not be read.");
    EXPECT_EQ(shown("operationStatus_", categoryChange), "Done");
    EXPECT_EQ(shown("operationProgress_", categoryChange), "") << "the phase it ran through is over";
    for (const char* prefix : {"operationStatus_", "operationProgress_"}) {
        QQuickItem* item = scene->item(name(prefix, partly));
        ASSERT_TRUE(item) << prefix;
        EXPECT_EQ(item->property("color").value<QColor>().name(), AppPalette::warning().name())
            << prefix << " in the colour of work left to the seller";
    }
    // The rows left still need the seller.
    EXPECT_EQ(view.activityCenter()->attentionOperations()->count(), 3);
    EXPECT_FALSE(scene->saveScreenshot(QStringLiteral("activity-center-draft-save-saved-in-part")).empty());
}

} // namespace
} // namespace quendral
