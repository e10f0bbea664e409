// A long operation that holds the workspace, seen through the whole main
// view: its blocking lock is the one the workspace overlay shows and the
// workspace row is given up to, and the seller's Stop in the activity
// centre's real panel reaches the store's sync.

#include <QQuickItem>

#include <gtest/gtest.h>

#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

struct ActivityCenterEndToEndTest : ::testing::Test, test_support::AppStoreFixture {};

TEST_F(ActivityCenterEndToEndTest, ABlockingWorkspaceOperationIsShownAndCancelledFromTheActivityCenter)
{
    ContentView view(store());
    // A listings sync in progress, as the store records one: blocking, in the workspace scope.
    auto locks = store().operationLocks();
    const Uuid sync = AppOperationLockCoordinator::beginOperation(locks,
                                                                  {.kind = AppOperationKind::syncEbaySellerListings,
                                                                   .scope = AppOperationScope::workspace(),
                                                                   .title = "Syncing eBay listings",
                                                                   .detail = "Reading page 1",
                                                                   .isBlocking = true,
                                                                   .isCancelable = true},
                                                                  now);
    store().setOperationLocks(std::move(locks));
    store().sellerListings()->setIsSyncingEbaySellerListings(true);
    store().sellerListings()->setActiveEbaySellerListingsSyncOperationID(sync);

    // The lock holds the workspace (and the live listings screen with it), so
    // the overlay shows it and the workspace row is disabled while it runs.
    const auto blocking = AppOperationLockCoordinator::blockingOperation(store().operationLocks(),
                                                                         AppOperationScope::workspace());
    ASSERT_TRUE(blocking);
    EXPECT_EQ(blocking->id, sync);
    EXPECT_TRUE(AppOperationLockCoordinator::hasBlockingOperation(store().operationLocks(),
                                                                  AppOperationScope::sellerActiveListings()));

    auto scene = QuickScene::fromSource(
        R"qml(
import QtQuick
import QuendralMornex

Item {
    id: host
    property ContentView contentView
    ActivityCenterPanel {
        objectName: "panel"
        anchors.right: parent.right
        visible: host.contentView.activityCenter.showingActivityCenter
        activityCenter: host.contentView.activityCenter
    }
}
)qml",
        {.initialProperties = {{"contentView", QVariant::fromValue(&view)}}, .windowSize = QSize(600, 600)});
    view.activityCenter()->toggle();
    const QString stop = QStringLiteral("cancel_") + QString::fromStdString(sync.uuidString());
    ASSERT_TRUE(scene->waitUntil([&] { return scene->find(stop) != nullptr; }));
    EXPECT_EQ(view.activityCenter()->summaryText(), QStringLiteral("1 active"));

    scene->click(stop);
    ASSERT_TRUE(
        scene->waitUntil([&] { return store().sellerListings()->isEbaySellerListingsSyncCancellationRequested(); }));
    const auto& lock = store().operationLocks().front();
    EXPECT_EQ(lock.id, sync);
    EXPECT_EQ(lock.status, AppOperationStatus::cancelRequested());
    EXPECT_EQ(lock.progressLabel, "Stopping listings sync...");
    // Asked to stop, it stays active until the sync ends: the stop reads the
    // disabled "Stopping...", and there is no Dismiss.
    EXPECT_TRUE(scene->waitUntil([&] { return !scene->item(stop)->isEnabled(); }));
    EXPECT_EQ(scene->item(stop)->property("text").toString(), QStringLiteral("Stopping..."));
    EXPECT_FALSE(scene->item(QStringLiteral("dismiss_") + QString::fromStdString(sync.uuidString()))->isVisible());
}

} // namespace
} // namespace quendral
