// Once a main screen has settled over a seeded workspace it costs nothing
// while the seller looks at it: no window draws another frame, and nothing
// in any shown window (a Behavior, an animator, a spinner, a timer that
// repeats) keeps running to make it draw again later.

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "QuendralMornex/Journeys/SeededWorkspace.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;

/// The item's class and the object names around it, innermost first.
std::string placeOfRunningPart(QObject* object)
{
    std::string place = object->metaObject()->className();
    if (!object->objectName().isEmpty()) place += " '" + object->objectName().toStdString() + "'";
    int named = 0;
    for (QObject* parent = object->parent(); parent && named < 3; parent = parent->parent()) {
        if (parent->objectName().isEmpty()) continue;
        place += " in '" + parent->objectName().toStdString() + "'";
        ++named;
    }
    return place;
}

void collectStillRunning(QObject* object, std::set<QObject*>& seen, std::vector<std::string>& busy)
{
    if (!object || !seen.insert(object).second) return;
    const bool animates = object->inherits("QQuickAbstractAnimation") || object->inherits("QQuickFrameAnimation");
    if (animates && object->property("running").toBool()) busy.push_back("animation: " + placeOfRunningPart(object));
    if (object->inherits("QQmlTimer") && object->property("running").toBool() && object->property("repeat").toBool())
        busy.push_back("repeating timer: " + placeOfRunningPart(object));
    if (auto* timer = qobject_cast<QTimer*>(object); timer && timer->isActive() && !timer->isSingleShot())
        busy.push_back("repeating timer: " + placeOfRunningPart(object));
    if (object->inherits("QQuickBusyIndicator") && object->property("running").toBool())
        busy.push_back("spinner: " + placeOfRunningPart(object));
    for (QObject* child : object->children()) collectStillRunning(child, seen, busy);
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        for (QQuickItem* child : item->childItems()) collectStillRunning(child, seen, busy);
    }
}

struct IdleWindowSceneTest : ::testing::Test, test_support::SeededWorkspace {
    IdleWindowSceneTest() : SeededWorkspace(QStringLiteral("IdleWindow")) {}

    static std::vector<QQuickWindow*> shownWindows()
    {
        std::vector<QQuickWindow*> windows;
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            auto* quick = qobject_cast<QQuickWindow*>(window);
            if (quick && quick->isVisible()) windows.push_back(quick);
        }
        return windows;
    }

    /// Everything in the shown windows, and in the view behind them, that keeps running.
    std::vector<std::string> busyParts()
    {
        std::vector<std::string> busy;
        std::set<QObject*> seen;
        for (QQuickWindow* window : shownWindows()) collectStillRunning(window->contentItem(), seen, busy);
        collectStillRunning(&view(), seen, busy);
        return busy;
    }

    /// Frames drawn by every shown window while the event loop runs for `duration`.
    int framesDrawnIn(std::chrono::milliseconds duration)
    {
        int frames = 0;
        std::vector<QMetaObject::Connection> connections;
        for (QQuickWindow* window : shownWindows())
            connections.push_back(QObject::connect(window, &QQuickWindow::frameSwapped, [&frames] { ++frames; }));
        pause(duration);
        for (const auto& connection : connections) QObject::disconnect(connection);
        return frames;
    }

    /// Lets the screen finish what it started (photos decoding, a fade),
    /// then expects it to draw nothing and run nothing.
    void expectIdle(const std::string& screen)
    {
        SCOPED_TRACE(screen);
        // A caret that blinks is a change on screen; no field has focus on an idle screen.
        const bool settled = waitUntil([&] { return framesDrawnIn(400ms) == 0; }, 8s);
        std::string running;
        for (const std::string& part : busyParts()) running += "\n  " + part;
        EXPECT_TRUE(settled) << "the screen keeps drawing" << running;
        EXPECT_TRUE(running.empty()) << "still running:" << running;
        EXPECT_EQ(framesDrawnIn(1s), 0) << "frames drawn while nothing changed";
    }
};

TEST_F(IdleWindowSceneTest, EveryMainScreenSettlesAndThenDrawsNothing)
{
    launch();
    prepareSeller();
    ASSERT_NO_FATAL_FAILURE(saveDraftsOfBothModes());
    publishRecords();
    addUsageReports();
    addLiveListings();

    click(QStringLiteral("sidebarItem_draftBuilder"));
    ASSERT_TRUE(waitForItem(QStringLiteral("landingLaunchButton")));
    expectIdle("the Draft Builder landing");
    addPhotosAndGroups(RunSessionConfiguration::generalItemIdentification());
    ASSERT_TRUE(waitForItem(QStringLiteral("runAction_run")));
    expectIdle("Draft Builder with photos and groups");

    click(QStringLiteral("sidebarItem_fastID"));
    addPhotosAndGroups(RunSessionConfiguration::fastItemIdentification());
    ASSERT_TRUE(waitForItem(QStringLiteral("runAction_run")));
    expectIdle("Fast ID with photos and groups");

    click(QStringLiteral("sidebarItem_drafts"));
    view().viewState().updateDraftsState([&](DraftsViewState& state) { state.selectedSavedDraftID = businessDraftID; });
    ASSERT_TRUE(waitForItem(QStringLiteral("savedDraftShippingCard")));
    expectIdle("a saved draft in its editor");

    click(QStringLiteral("sidebarItem_publishedHistory"));
    expectIdle("the published history");

    click(QStringLiteral("sidebarItem_runUsage"));
    expectIdle("AI usage");

    click(QStringLiteral("sidebarItem_sellerActiveListings"));
    ASSERT_TRUE(waitForItem(QStringLiteral("sellerListingsTable")));
    expectIdle("the live listings");
}

} // namespace
} // namespace quendral
