// The scene helpers themselves: typing, pasting, clicking and key presses
// reach the focused control through the window, and a screenshot is a real
// picture of the window.

#include <QImage>
#include <QQuickItem>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "QuendralMornex/QuickSceneTesting.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

TEST(QuickSceneTestingTest, TypingPastingClickingAndKeysReachTheScene)
{
    auto scene = QuickScene::fromSource(R"(
import QtQuick
import QtQuick.Controls
Rectangle {
    color: "white"
    property int clicks: 0
    property int returns: 0
    TextField {
        objectName: "field"
        width: 300
        Keys.onReturnPressed: parent.returns += 1
    }
    Rectangle {
        objectName: "target"
        x: 10; y: 100; width: 120; height: 40; color: "steelblue"
        MouseArea { anchors.fill: parent; onClicked: parent.parent.clicks += 1 }
    }
}
)",
                                        {.windowSize = QSize(400, 200)});
    scene->focus(QStringLiteral("field"));
    scene->typeText(QStringLiteral("caf\u00e9 \U0001F44D"));
    scene->paste(QStringLiteral(" lot"));
    scene->pressKey(Qt::Key_Return);
    scene->click(QStringLiteral("target"));

    EXPECT_EQ(scene->find(QStringLiteral("field"))->property("text").toString(),
              QStringLiteral("caf\u00e9 \U0001F44D lot"));
    EXPECT_TRUE(scene->waitForProperty(scene->root(), "returns", 1));
    EXPECT_TRUE(scene->waitForProperty(scene->root(), "clicks", 1));

    const auto file = scene->saveScreenshot(QStringLiteral("QuickSceneTestingTest"));
    const QImage saved(QString::fromStdString(file.string()));
    ASSERT_FALSE(saved.isNull());
    EXPECT_GE(saved.width(), 400);
}

TEST(QuickSceneTestingTest, AQmlWarningFailsTheTestThatMadeTheScene)
{
    auto scene = QuickScene::fromSource(R"(
import QtQuick
Item { property int broken: undefinedName + 1 }
)");
    EXPECT_FALSE(scene->problems().isEmpty());
    // The failure the scene would report is the one this test expects.
    EXPECT_NONFATAL_FAILURE(scene.reset(), "the scene reported QML problems");
}

} // namespace
} // namespace quendral
