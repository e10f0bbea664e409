// The main window closed as a window manager closes it (the platform's close
// event, through the path that holds a close back while a modal window
// blocks the window) at each moment a close could be lost: while the launch
// still settles, right after a screen's first show, and right after a sheet's
// dismissal. Each close is acted on at once: the window goes.

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "QuendralMornex/Journeys/SeededWorkspace.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;

struct MainWindowCloseSceneTest : ::testing::Test, test_support::SeededWorkspace {
    MainWindowCloseSceneTest() : SeededWorkspace(QStringLiteral("MainWindowClose")) {}

    /// The window manager's close of the main window (QWindow::close goes through the platform's close
    /// event); whether the window took it and went.
    bool closeAsTheWindowManagerDoes()
    {
        QQuickWindow* window = scene().window();
        const bool accepted = window->close();
        return accepted && !window->isVisible();
    }
};

TEST_F(MainWindowCloseSceneTest, EveryCloseIsActedOnAtOnce)
{
    struct Moment {
        const char* name;
        std::function<void(MainWindowCloseSceneTest&)> before;
    };
    const std::vector<Moment> moments{
        {"while the launch settles", [](MainWindowCloseSceneTest&) {}},
        {"right after Saved Drafts' first show",
         [](MainWindowCloseSceneTest& t) {
             t.pause(300ms);
             t.click(QStringLiteral("sidebarItem_drafts"));
             t.waitForItem(QStringLiteral("savedDraftsWorkspace"));
         }},
        {"right after a sheet's dismissal",
         [](MainWindowCloseSceneTest& t) {
             t.pause(300ms);
             QQuickItem* opener = t.waitForItem(QStringLiteral("sidebarTool_profile"));
             ASSERT_TRUE(t.openSheet(QStringLiteral("profile"), opener, QStringLiteral("profileSectionsScroller")));
             t.closeSheetWithEscape(QStringLiteral("profile"), QStringLiteral("profileSectionsScroller"));
         }},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        launch(QSize(1200, 820));
        moment.before(*this);
        EXPECT_TRUE(closeAsTheWindowManagerDoes()) << "the close was not acted on";
        quit();
    }
}

} // namespace
} // namespace quendral
