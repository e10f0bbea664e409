// The application's help card over a real window: shown while its control is
// hovered, and closed when a resize of the window carries the control away
// from a pointer that has not moved (Qt's hover, delivered again at every
// frame that changes something, tells the control it is no longer hovered).

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "QuendralMornex/QuickSceneTesting.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::QuickScene;

const QByteArray buttonAtTheRightEdge = R"qml(
import QtQuick
import QtQuick.Controls
import QuendralMornex
Item {
    // Its own size follows the window's, as the main window's content does.
    implicitWidth: 600
    implicitHeight: 300
    width: Window.width
    height: Window.height
    PillButton {
        objectName: "helpedButton"
        anchors.right: parent.right
        anchors.rightMargin: 20
        y: 40
        text: "Clear"
        // As the capsules and photo cards take their hover.
        HoverHandler { id: hover }
        AppToolTip { objectName: "help"; shown: hover.hovered; text: "Clear value" }
    }
}
)qml";

TEST(AppToolTipSceneTest, AResizeThatCarriesTheControlFromUnderThePointerClosesTheCard)
{
    auto scene = QuickScene::fromSource(buttonAtTheRightEdge, {.windowSize = {600, 300}});
    QQuickItem* button = scene->item(QStringLiteral("helpedButton"));
    QObject* help = scene->find(QStringLiteral("help"));
    ASSERT_TRUE(button && help);
    const QPoint over = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    QTest::mouseMove(scene->window(), over - QPoint(30, 0));
    QTest::mouseMove(scene->window(), over);
    ASSERT_TRUE(scene->waitUntil([&] { return help->property("toolTip").value<QObject*>() != nullptr; }))
        << "the card shows while the button is hovered";
    scene->saveScreenshot(QStringLiteral("AppToolTip-shown"));

    // The window narrows by 200: the button follows its right edge, the pointer stays.
    scene->window()->resize(400, 300);
    scene->settle(100ms);
    ASSERT_FALSE(button->mapRectToScene(QRectF(0, 0, button->width(), button->height())).contains(over));
    EXPECT_TRUE(scene->waitUntil([&] { return help->property("toolTip").value<QObject*>() == nullptr; }))
        << "the card stays up beside a button no longer under the pointer";
    scene->saveScreenshot(QStringLiteral("AppToolTip-after-resize"));

    // Hovered anew, it shows again.
    const QPoint moved = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    QTest::mouseMove(scene->window(), QPoint(10, 200));
    QTest::mouseMove(scene->window(), moved);
    EXPECT_TRUE(scene->waitUntil([&] { return help->property("toolTip").value<QObject*>() != nullptr; }));
}

} // namespace
} // namespace quendral
