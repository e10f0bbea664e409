// The layout inspection the window tests rely on, over a small scene whose
// faults are known: it names each control past the window, cut off by a
// clipping parent or past what its scroll area scrolls, each card cut off by
// its pane, and each part past its card; and it names nothing else: a control
// further down a scroll area, a list header above its first row, a disabled
// control, a shadow, an eliding text.

#include <QQuickWindow>

#include <gtest/gtest.h>

#include "QuendralMornex/LayoutInspection.h"
#include "QuendralMornex/QuickSceneTesting.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

constexpr const char* scene = R"qml(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import QuendralMornex
Item {
    width: 400
    height: 300
    Rectangle { id: shadowSource; width: 10; height: 10; color: "black"; visible: false }
    Button { objectName: "pastTheWindow"; x: 360; width: 60; height: 20 }
    Button { objectName: "disabledPastTheWindow"; x: 360; y: 30; width: 60; height: 20; enabled: false }
    Item {
        x: 0; y: 60; width: 100; height: 40; clip: true
        Button { objectName: "cutOff"; x: 90; width: 40; height: 20 }
    }
    Flickable {
        x: 0; y: 110; width: 120; height: 100; contentHeight: 600
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
        Button { objectName: "furtherDown"; y: 500; width: 40; height: 20 }
        Button { objectName: "pastTheScroll"; y: 700; width: 40; height: 20 }
        ListingSectionShell { objectName: "cardPastItsPane"; x: 60; width: 100; title: "Wide" }
    }
    ListView {
        x: 130; y: 110; width: 120; height: 100; model: 3
        header: Button { objectName: "listHeader"; width: 100; height: 20 }
        delegate: Rectangle { width: 100; height: 20 }
    }
    ListingSectionShell {
        objectName: "card"
        x: 260; y: 110; width: 120; height: 100; fillWidth: false; title: "Card"
        Rectangle { implicitWidth: 160; implicitHeight: 10 }
        Text { Layout.preferredWidth: 80; text: "A text that elides rather than running on"; elide: Text.ElideRight }
    }
    PanelCard {
        x: 260; y: 220; width: 120; height: 60
        Item {
            anchors.fill: parent
            DropShadow { x: -20; width: 160; height: 60; source: shadowSource }
            Text { objectName: "runsOn"; width: 60; text: "A text that runs past the card's edge" }
        }
    }
}
)qml";

TEST(LayoutInspectionTest, NamesEachFaultOfTheSceneAndNothingElse)
{
    auto shown = QuickScene::fromSource(scene, {.windowSize = {400, 300}});
    ASSERT_TRUE(shown->window());
    shown->settle();

    const QStringList unreachable = testing_support::unreachableControls(shown->window());
    const QStringList pastCards = testing_support::partsPastTheirCards(shown->window());
    const auto names = [](const QStringList& faults) {
        QStringList out;
        for (const QString& fault : faults) out.append(fault.section(QLatin1Char(' '), 0, 0));
        return out;
    };
    EXPECT_EQ(names(unreachable), (QStringList{"pastTheWindow", "cutOff", "pastTheScroll", "cardPastItsPane"}))
        << unreachable.join('\n').toStdString();
    // A card's content that grows too wide shows as its column, which grows with it.
    EXPECT_EQ(pastCards.size(), 2) << pastCards.join('\n').toStdString();
    EXPECT_TRUE(pastCards.value(0).contains(QStringLiteral("past its card card ")))
        << pastCards.join('\n').toStdString();
    EXPECT_TRUE(pastCards.value(1).startsWith(QStringLiteral("runsOn "))) << pastCards.join('\n').toStdString();
    EXPECT_EQ(testing_support::layoutFaults(shown->window()).size(), unreachable.size() + pastCards.size());
}

constexpr const char* overlapScene = R"qml(
import QtQuick
import QtQuick.Controls
Item {
    width: 400
    height: 300
    Button { objectName: "under"; x: 10; y: 10; width: 100; height: 30 }
    Button { objectName: "over"; x: 80; y: 20; width: 100; height: 30 }
    Button { objectName: "besideWithBorderTouching"; x: 180; y: 20; width: 40; height: 30 }
    Button { objectName: "disabledOver"; x: 10; y: 10; width: 40; height: 30; enabled: false }
    Flickable {
        x: 240; y: 10; width: 100; height: 40; clip: true; contentHeight: 200
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
        Button { objectName: "scrolledAway"; y: 45; width: 60; height: 20 }
    }
    Button { objectName: "belowTheClip"; x: 240; y: 50; width: 60; height: 20 }
    Button { objectName: "underThePopup"; x: 200; y: 175; width: 60; height: 30 }
    Flickable {
        objectName: "barAsNeeded"
        x: 10; y: 60; width: 100; height: 40; clip: true; contentHeight: 200; contentWidth: 100
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
    }
    ListView {
        objectName: "noBar"
        x: 120; y: 60; width: 100; height: 40; clip: true; model: 10
        delegate: Rectangle { width: 100; height: 20 }
    }
    ListView {
        objectName: "fits"
        x: 230; y: 60; width: 100; height: 80; model: 2
        delegate: Rectangle { width: 100; height: 20 }
    }
    Button {
        objectName: "opener"
        x: 10; y: 250; width: 60; height: 20
        Popup {
            objectName: "pastTheBottom"; y: parent.height; width: 100; height: 120; visible: true
            Rectangle { width: 80; height: 100 }
        }
    }
    Button {
        objectName: "otherOpener"
        x: 200; y: 150; width: 60; height: 20
        Popup {
            objectName: "inside"; y: parent.height; width: 100; height: 60; visible: true
            Button { objectName: "inThePopup"; width: 80; height: 30 }
        }
    }
}
)qml";

TEST(LayoutInspectionTest, NamesOverlapsPopupsPastTheWindowAndOverflowWithoutABar)
{
    auto shown = QuickScene::fromSource(overlapScene, {.windowSize = {400, 300}});
    ASSERT_TRUE(shown->window());
    shown->settle();

    const QStringList overlaps = testing_support::overlappingControls(shown->window());
    ASSERT_EQ(overlaps.size(), 1) << overlaps.join('\n').toStdString();
    EXPECT_TRUE(overlaps.front().startsWith(QStringLiteral("under ")) && overlaps.front().contains(QStringLiteral("overlaps over ")))
        << overlaps.front().toStdString();

    const QStringList popups = testing_support::popupsPastTheWindow(shown->window());
    ASSERT_EQ(popups.size(), 1) << popups.join('\n').toStdString();
    EXPECT_TRUE(popups.front().contains(QStringLiteral("pastTheBottom"))) << popups.front().toStdString();

    const QStringList overflow = testing_support::hiddenOverflow(shown->window());
    const auto names = [](const QStringList& faults) {
        QStringList out;
        for (const QString& fault : faults) out.append(fault.section(QLatin1Char(' '), 0, 0));
        return out;
    };
    EXPECT_EQ(names(overflow), (QStringList{"barAsNeeded", "noBar"})) << overflow.join('\n').toStdString();
}

} // namespace
} // namespace quendral
