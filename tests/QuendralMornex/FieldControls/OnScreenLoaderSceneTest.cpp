// A long scrolling column of parts made only near what it shows: what exists
// at the top and after a scroll, a field being edited kept while scrolled
// away, Tab walking on through rows not made yet, and the test harness's
// search scrolling to a row it cannot find; parts without a width of their
// own, as the editors' cards are, standing in their places before they are made.

#include <QQuickItem>

#include <gtest/gtest.h>

#include "QuendralMornex/QuickSceneTesting.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::QuickScene;

const QByteArray columnSource = R"qml(
import QtQuick
import QtQuick.Controls
import QuendralMornex

Item {
    property alias scroller: scroller
    property bool withViewport: true
    ScrollView {
        id: scroller
        objectName: "scroller"
        anchors.fill: parent
        contentWidth: availableWidth
        Column {
            width: scroller.availableWidth
            spacing: 4
            Repeater {
                model: 60
                delegate: OnScreenLoader {
                    required property int index
                    objectName: "part_" + index
                    width: parent.width
                    viewport: withViewport ? scroller.contentItem : null
                    estimatedHeight: 30
                    sourceComponent: TextField {
                        objectName: "row_" + index
                        implicitHeight: 30
                        text: "row " + index
                    }
                }
            }
        }
    }
}
)qml";

// Parts that take their width from what they make, as an editor's cards do, far below the first screen.
const QByteArray widthlessPartsSource = R"qml(
import QtQuick
import QtQuick.Controls
import QuendralMornex

Item {
    property alias scroller: scroller
    property int madeEver: 0
    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth
        Column {
            width: scroller.availableWidth
            spacing: 4
            Rectangle { width: 200; height: 900 }
            Repeater {
                model: 3
                delegate: OnScreenLoader {
                    viewport: scroller.contentItem
                    estimatedHeight: 30
                    sourceComponent: Rectangle {
                        objectName: "widthlessRow"
                        implicitWidth: 200
                        implicitHeight: 30
                        Component.onCompleted: madeEver += 1
                    }
                }
            }
        }
    }
}
)qml";

struct OnScreenLoaderSceneTest : ::testing::Test {
    std::unique_ptr<QuickScene> scene = QuickScene::fromSource(columnSource, {.windowSize = QSize(400, 300)});

    // The parts stand in the column whether made or not.
    QQuickItem* part(int index) const { return scene->item(QStringLiteral("part_%1").arg(index)); }
    // Read from the part itself: the harness's search would scroll to it.
    bool made(int index) const { return part(index)->property("item").value<QObject*>() != nullptr; }
    int madeCount() const
    {
        int count = 0;
        for (int index = 0; index < 60; ++index) count += made(index) ? 1 : 0;
        return count;
    }
    QQuickItem* flickable() const
    {
        return scene->item(QStringLiteral("scroller"))->property("contentItem").value<QQuickItem*>();
    }
};

TEST_F(OnScreenLoaderSceneTest, OnlyWhatLiesNearTheScreenIsMadeAndTheColumnKeepsItsLength)
{
    scene->settle(100ms);
    // 300 pixels shown and 160 ahead below: about 14 of the 60 rows of 34.
    EXPECT_TRUE(made(0));
    EXPECT_TRUE(made(10));
    EXPECT_FALSE(made(20));
    EXPECT_FALSE(made(59));
    const qreal length = flickable()->property("contentHeight").toReal();
    EXPECT_EQ(length, 60 * 30 + 59 * 4);

    flickable()->setProperty("contentY", length - 300);
    ASSERT_TRUE(scene->waitUntil([&] { return made(59); }));
    EXPECT_FALSE(made(0));
    EXPECT_FALSE(made(30));
    EXPECT_LT(madeCount(), 20);
    EXPECT_EQ(flickable()->property("contentHeight").toReal(), length);
    EXPECT_EQ(part(59)->property("item").value<QQuickItem*>()->property("text").toString(), QStringLiteral("row 59"));
}

TEST(OnScreenLoaderWidthlessSceneTest, PartsWithoutAWidthOfTheirOwnStandInTheirPlaceAndAreMadeOnlyThere)
{
    auto scene = QuickScene::fromSource(widthlessPartsSource, {.windowSize = QSize(400, 300)});
    scene->settle(200ms);
    // A column lays out no item of zero width: a stand-in without one would lie at the top, be made, and be
    // unmade again once its card had moved it to its place.
    EXPECT_EQ(scene->root()->property("madeEver").toInt(), 0) << "parts far below the screen are made";
    auto* flickable =
        scene->root()->property("scroller").value<QQuickItem*>()->property("contentItem").value<QQuickItem*>();
    EXPECT_EQ(flickable->property("contentHeight").toReal(), 900 + 3 * (30 + 4));

    flickable->setProperty("contentY", flickable->property("contentHeight").toReal() - 300);
    ASSERT_TRUE(scene->waitUntil([&] { return scene->root()->property("madeEver").toInt() == 3; }));
    EXPECT_EQ(scene->item(QStringLiteral("widthlessRow"))->width(), 200) << "what a part makes keeps its own width";
    flickable->setProperty("contentY", 0);
    scene->settle(200ms);
    flickable->setProperty("contentY", flickable->property("contentHeight").toReal() - 300);
    ASSERT_TRUE(scene->waitUntil([&] { return scene->root()->property("madeEver").toInt() == 6; }))
        << "parts unmade keep their place and are made again there";
}

TEST_F(OnScreenLoaderSceneTest, WithoutAScrollAreaEveryPartIsMade)
{
    scene->root()->setProperty("withViewport", false);
    scene->settle(100ms);
    EXPECT_EQ(madeCount(), 60);
}

TEST_F(OnScreenLoaderSceneTest, AFieldBeingEditedStaysWhileScrolledAwayAndTabWalksOnThroughTheRows)
{
    scene->settle(100ms);
    scene->click(part(1)->property("item").value<QQuickItem*>());
    scene->typeText(QStringLiteral(" edited"));
    auto* edited = part(1)->property("item").value<QQuickItem*>();
    ASSERT_TRUE(edited->hasActiveFocus());

    flickable()->setProperty("contentY", 1500);
    ASSERT_TRUE(scene->waitUntil([&] { return made(50); }));
    EXPECT_TRUE(made(1)) << "the field with the focus is kept";
    EXPECT_FALSE(made(10));
    EXPECT_EQ(edited->property("text").toString(), QStringLiteral("row 1 edited"));

    // Back at the field, Tab goes on to each row below, made or not yet, and brings it into view.
    flickable()->setProperty("contentY", 0);
    ASSERT_TRUE(scene->waitUntil([&] { return made(10) && !made(50); }));
    for (int index = 2; index < 60; ++index) {
        scene->pressKey(Qt::Key_Tab);
        ASSERT_TRUE(scene->waitUntil([&] {
            auto* row = part(index)->property("item").value<QQuickItem*>();
            return row && row->hasActiveFocus();
        })) << "row "
            << index << " takes the focus";
    }
    const qreal shownTop = flickable()->property("contentY").toReal();
    EXPECT_GE(part(59)->y(), shownTop);
    EXPECT_LE(part(59)->y() + part(59)->height(), shownTop + flickable()->height());
}

TEST_F(OnScreenLoaderSceneTest, TheHarnessScrollsToARowItCannotFindAndPutsTheColumnBackWhenItIsNowhere)
{
    scene->settle(100ms);
    ASSERT_FALSE(made(45));
    QObject* row = scene->find(QStringLiteral("row_45"));
    ASSERT_TRUE(row);
    EXPECT_TRUE(made(45));
    EXPECT_GT(flickable()->property("contentY").toReal(), 0);

    flickable()->setProperty("contentY", 0);
    scene->settle(100ms);
    EXPECT_EQ(scene->find(QStringLiteral("row_60")), nullptr);
    EXPECT_EQ(flickable()->property("contentY").toReal(), 0);
}

} // namespace
} // namespace quendral
