// A Fast ID run over three groups in the real window, held while it prepares
// and again in its first row: at both moments the action bar shows neither
// the setup and intake buttons nor Reset, the provider menu and the run
// button are disabled, Stop shows and works, and the group cards offer no
// editing, so that "Remove Group" cannot take a group from the run.

#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "QuendralMornex/Journeys/SeededWorkspace.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;

/// Holds the worker at one point of the run until the test lets it go on.
class RunHold {
public:
    void wait()
    {
        std::unique_lock lock(mutex_);
        reached_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
    }
    bool reached() const
    {
        std::lock_guard lock(mutex_);
        return reached_;
    }
    void release()
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool reached_ = false;
    bool released_ = false;
};

enum class Phase { preparing, running };

struct RunGateSceneTest : ::testing::TestWithParam<Phase>, test_support::SeededWorkspace {
    RunGateSceneTest()
        : SeededWorkspace(GetParam() == Phase::preparing ? QStringLiteral("RunGate-preparing")
                                                         : QStringLiteral("RunGate-running"))
    {
    }
    ~RunGateSceneTest() override { hold.release(); }

    RunHold hold;
    std::atomic<int> rowsRun{0};

    /// A run held in preparation or in its first row, as the phase says.
    void useHeldRun()
    {
        store().runs()->setRunCoordinators(fakeFastIDRun(
            [this] {
                if (GetParam() == Phase::preparing) hold.wait();
            },
            [this](int itemNumber) {
                if (GetParam() == Phase::running && itemNumber == 1) hold.wait();
                ++rowsRun;
            }));
    }

    static bool shows(const QString& objectName)
    {
        QQuickItem* item = itemInAnyWindow(objectName);
        return item && item->isVisible();
    }
    static QString textOf(const QString& objectName)
    {
        QQuickItem* item = itemInAnyWindow(objectName);
        return item ? item->property("text").toString() : QString();
    }
};

TEST_P(RunGateSceneTest, TheWorkspaceTakesNoChangeAndStopShowsForTheWholeRun)
{
    launch(QSize(1200, 700));
    prepareSeller();
    click(QStringLiteral("sidebarItem_fastID"));
    addPhotosAndGroups(RunSessionConfiguration::fastItemIdentification());
    ASSERT_TRUE(waitForItem(QStringLiteral("groupRowRemove_2")));
    const std::vector<ImageRow> rows = store().photoLibrary()->rows();
    useHeldRun();

    store().runs()->runAllRows();
    ASSERT_TRUE(waitUntil([&] { return hold.reached(); }));
    ASSERT_EQ(store().runs()->isRunningRows(), GetParam() == Phase::running);
    pause(200ms);

    for (const char* hidden : {"runAction_setup", "runAction_importPhotos", "runAction_createGroup",
                               "runAction_clearSelection", "runAction_reset", "groupRowRemove_1", "groupRowRemove_2",
                               "groupRowNoteButton_1", "groupRowHandle_1", "groupRowRemoveSelected_1"}) {
        EXPECT_FALSE(shows(QString::fromLatin1(hidden))) << hidden << " hides while the run holds the workspace";
    }
    ASSERT_TRUE(shows(QStringLiteral("runAction_providerMenu")));
    EXPECT_FALSE(itemInAnyWindow(QStringLiteral("runAction_providerMenu"))->isEnabled());
    ASSERT_TRUE(shows(QStringLiteral("runAction_run")));
    EXPECT_EQ(textOf(QStringLiteral("runAction_run")), QStringLiteral("Running Fast ID..."));
    EXPECT_FALSE(itemInAnyWindow(QStringLiteral("runAction_run"))->isEnabled());
    ASSERT_TRUE(shows(QStringLiteral("runAction_stop")));
    EXPECT_EQ(textOf(QStringLiteral("runAction_stop")), QStringLiteral("Stop Fast ID"));
    expectLaidOut(QStringLiteral("held"));

    // The store refuses what the hidden buttons and drops would have done.
    store().photoLibrary()->removeRow(rows[1].id);
    store().photoLibrary()->moveRow(rows[0].id, rows[1].id);
    EXPECT_EQ(store().photoLibrary()->rows(), rows);

    click(QStringLiteral("runAction_stop"));
    ASSERT_TRUE(waitUntil([&] { return textOf(QStringLiteral("runAction_stop")) == QStringLiteral("Stopping..."); }));
    EXPECT_FALSE(itemInAnyWindow(QStringLiteral("runAction_stop"))->isEnabled());
    screenshot(QStringLiteral("stopping"));

    hold.release();
    ASSERT_TRUE(waitUntil([&] { return runFinished(); }, 10s));
    EXPECT_EQ(rowsRun.load(), GetParam() == Phase::running ? 1 : 0) << "the run stops before its next row";
    EXPECT_FALSE(store().runs()->isRunInProgress());
    EXPECT_EQ(store().photoLibrary()->rows().size(), rows.size());
}

INSTANTIATE_TEST_SUITE_P(Phases, RunGateSceneTest, ::testing::Values(Phase::preparing, Phase::running),
                         [](const ::testing::TestParamInfo<Phase>& info) {
                             return info.param == Phase::preparing ? std::string("preparing") : std::string("running");
                         });

} // namespace
} // namespace quendral
