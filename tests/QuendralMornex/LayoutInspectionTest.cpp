// The layout inspection the window tests rely on, over small scenes whose
// faults are known: it names each control past the window, cut off by a
// clipping parent or past what its scroll area scrolls, each card cut off by
// its pane, and each part past its card; each scroll bar shown with nothing
// to scroll or over a card's border; each menu made inside an asynchronous
// Loader that lists its items out of their model's order; and it names
// nothing else: a control further down a scroll area, a list header above its
// first row, a disabled control, a shadow, an eliding text, a bar beside its
// cards or inside one, a menu whose items ModelMenuItems put in. What hangs
// past the screen's available area, as part of a window too tall for it, is
// out of reach too.

#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

#include <gtest/gtest.h>

#include "QuendralMornex/LayoutInspection.h"
#include "QuendralMornex/QuickSceneTesting.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

// Each item is placed so one rule decides its verdict. pastTheWindow ends at 360 + 60 = 420 in a
// 400 wide window; cutOff shows only 90 to 100 of its 90 to 130. The Flickable is 100 high over
// 600 of content, so it scrolls by at most 500: furtherDown at 500 comes into view, pastTheScroll
// at 700 does not. It has no contentWidth and does not scroll sideways, so the card from 60 to 160
// stays cut off at 120. Changing a number here can change the expected lists below.
constexpr const char* scene = R"qml(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex
Item {
    width: 400
    height: 300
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
            SoftShadow { x: -20; width: 160; height: 60; radius: 12; cornerRadius: 14; color: "black" }
            Text { objectName: "runsOn"; width: 60; text: "A text that runs past the card's edge" }
        }
    }
}
)qml";

// The expectations are exact lists and counts, so the test fails on a missed fault and equally on
// a false alarm, such as one about the disabled button, the list header or the shadow.
TEST(LayoutInspectionTest, NamesEachFaultOfTheSceneAndNothingElse)
{
    // The window has the same size as the root item, so positions in the scene read directly as
    // positions in the window.
    auto shown = QuickScene::fromSource(scene, {.windowSize = {400, 300}});
    ASSERT_TRUE(shown->window());
    shown->settle();

    // Both lists are read after settle(), because the inspection reports the layout as it stands
    // at the moment of the call.
    const QStringList unreachable = testing_support::unreachableControls(shown->window());
    const QStringList pastCards = testing_support::partsPastTheirCards(shown->window());
    // Keeps the first word of each fault line, which is the object name: "cutOff (Button) in ..."
    // becomes "cutOff". This works as long as object names in the scene hold no spaces and each
    // expected item has a name.
    const auto names = [](const QStringList& faults) {
        QStringList out;
        for (const QString& fault : faults) out.append(fault.section(QLatin1Char(' '), 0, 0));
        return out;
    };
    // Comparing QStringLists compares order too, so the expected names follow the order in which
    // the inspection reports them. An item added to the scene has to be entered at its place in
    // that order, not just anywhere in the list.
    EXPECT_EQ(names(unreachable), (QStringList{"pastTheWindow", "cutOff", "pastTheScroll", "cardPastItsPane"}))
        << unreachable.join('\n').toStdString();
    // A card's content that grows too wide shows as its column, which grows with it.
    EXPECT_EQ(pastCards.size(), 2) << pastCards.join('\n').toStdString();
    // The second "card" is the object name, and the space after it keeps a longer name such as
    // cardPastItsPane from matching. value() gives an empty string for an index past the end, so a
    // short list fails here rather than crashing.
    EXPECT_TRUE(pastCards.value(0).contains(QStringLiteral("past its card card ")))
        << pastCards.join('\n').toStdString();
    // The Text item is only 60 wide in a card of 120, so its own rectangle fits. It is named
    // because its text, neither elided nor wrapped, is painted past that width. The shadow beside
    // it spans -20 to 140 and must stay unnamed.
    EXPECT_TRUE(pastCards.value(1).startsWith(QStringLiteral("runsOn "))) << pastCards.join('\n').toStdString();
    // The scroll area's bar lies over the border of the card that reaches past it.
    const QStringList barsOverBorders = testing_support::barsOverCardBorders(shown->window());
    // The card spans 60 to 160 across a pane that ends at 120, where the bar stands, so the card's
    // edges run beneath the bar.
    EXPECT_EQ(barsOverBorders.size(), 1) << barsOverBorders.join('\n').toStdString();
    // With the counts above this comes to 4 + 2 + 1 = 7. The sum leaves no room for the other
    // lists, so it also checks that the scene has no overlaps, popups past the window, hidden
    // overflow, idle bars or menus out of order.
    EXPECT_EQ(testing_support::layoutFaults(shown->window()).size(),
              unreachable.size() + pastCards.size() + barsOverBorders.size());
}

// A window that hangs past the bottom of its screen, as a sheet taller than a
// laptop's screen does: what lies below the screen's edge is out of reach,
// even inside the window, and so is the end of a list there.
TEST(LayoutInspectionTest, NamesWhatLiesPastTheScreenWhereItsWindowHangsOverTheEdge)
{
    // Everything here fits its 400 by 300 window, so a fault can only come from where the window
    // stands on the screen. The list holds 30 rows of 20, 600 in all, in a view of 280, so it
    // scrolls by 320 at most.
    auto shown = QuickScene::fromSource(R"qml(
import QtQuick
import QtQuick.Controls
Item {
    width: 400
    height: 300
    Button { objectName: "onScreen"; y: 10; width: 60; height: 20 }
    Button { objectName: "belowTheScreen"; y: 260; width: 60; height: 20 }
    ListView {
        x: 100; y: 10; width: 120; height: 280; clip: true; model: 30
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
        delegate: Button { objectName: "row" + index; width: 100; height: 20 }
    }
}
)qml",
                                        {.windowSize = {400, 300}});
    QQuickWindow* window = shown->window();
    // The screen is needed for the next line, which reads its available area, so the test stops
    // here without one.
    ASSERT_TRUE(window && window->screen());
    const QRect available = window->screen()->availableGeometry();
    // Puts the window's top 200 above the bottom of the available area. The window is 300 high, so
    // its lowest 100 hang past the edge and only what can be brought above 200 in the window is
    // within reach.
    window->setPosition(available.x() + 40, available.y() + available.height() - 200);
    shown->settle();
    QStringList names;
    for (const QString& fault : testing_support::unreachableControls(window))
        names.append(fault.section(QLatin1Char(' '), 0, 0));
    // The button starts at 260, below the edge at 200. Membership is checked rather than the whole
    // list, because several of the last rows are out of reach as well.
    EXPECT_TRUE(names.contains(QStringLiteral("belowTheScreen"))) << names.join(' ').toStdString();
    // Scrolled to its end, the list shows row29 at 10 + 580 - 320 = 270, still below 200. By the
    // same sum row24 ends at 190 and can be reached, while row25 ends at 210 and cannot.
    EXPECT_TRUE(names.contains(QStringLiteral("row29"))) << "the list's end scrolls no higher than the list's foot";
    // Both stand at 10 to 30 in the window without any scrolling, well above the edge, so hanging
    // over it must not condemn the whole window or the whole list.
    EXPECT_FALSE(names.contains(QStringLiteral("onScreen")) || names.contains(QStringLiteral("row0")))
        << names.join(' ').toStdString();

    // The same scene moved wholly onto the screen must give no fault at all, which shows that the
    // position alone caused those above. The available area has to be at least 340 high and 440
    // wide for this to hold.
    window->setPosition(available.x() + 40, available.y() + 40);
    shown->settle();
    EXPECT_EQ(testing_support::unreachableControls(window), QStringList());
}

// Only "under" and "over" truly overlap, from 80 to 110 across and 20 to 40 down. The third button
// starts at 180, exactly where "over" ends, and touching is not overlapping. scrolledAway would
// lie at 55 to 75, over belowTheClip, but its Flickable clips at 50, so no part of it is shown.
// The popup "inside" covers underThePopup from 175 to 205, which is allowed for an open popup.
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

// One scene serves three inspections, so each also has to pass over the faults planted for the
// other two.
TEST(LayoutInspectionTest, NamesOverlapsPopupsPastTheWindowAndOverflowWithoutABar)
{
    // Both popups are declared visible, so they open with the scene and no click is needed before
    // the inspection.
    auto shown = QuickScene::fromSource(overlapScene, {.windowSize = {400, 300}});
    ASSERT_TRUE(shown->window());
    shown->settle();

    const QStringList overlaps = testing_support::overlappingControls(shown->window());
    // The assertion stops the test when the list is empty, since front() needs at least one
    // element.
    ASSERT_EQ(overlaps.size(), 1) << overlaps.join('\n').toStdString();
    // A pair is reported once, with the control declared first at the start of the line. The
    // trailing spaces keep "under" from matching underThePopup.
    EXPECT_TRUE(overlaps.front().startsWith(QStringLiteral("under ")) &&
                overlaps.front().contains(QStringLiteral("overlaps over ")))
        << overlaps.front().toStdString();

    const QStringList popups = testing_support::popupsPastTheWindow(shown->window());
    // pastTheBottom opens at 250 + 20 = 270 and is 120 high, so it ends at 390 in a window of 300.
    // The other popup runs from 170 to 230 and fits.
    ASSERT_EQ(popups.size(), 1) << popups.join('\n').toStdString();
    EXPECT_TRUE(popups.front().contains(QStringLiteral("pastTheBottom"))) << popups.front().toStdString();

    const QStringList overflow = testing_support::hiddenOverflow(shown->window());
    const auto names = [](const QStringList& faults) {
        QStringList out;
        for (const QString& fault : faults) out.append(fault.section(QLatin1Char(' '), 0, 0));
        return out;
    };
    // barAsNeeded does have a bar, but one with the AsNeeded policy does not stay shown at rest,
    // so it counts as hidden. The first Flickable overflows under an AlwaysOn bar, and "fits"
    // needs 40 of its 80, so neither is named.
    EXPECT_EQ(names(overflow), (QStringList{"barAsNeeded", "noBar"})) << overflow.join('\n').toStdString();
}

// The two lists that fit hold the same 40 of rows in a view of 100 and differ only in their bar.
// In the panes below, the card under its bar ends at 118 of 120, while the other ends at 114 less
// the bar's width, which leaves a gap of 6 before the bar. The list inside a card is inset by 10,
// so its bar stays clear of the border.
constexpr const char* scrollBarScene = R"qml(
import QtQuick
import QtQuick.Controls
import QuendralMornex
Item {
    width: 400
    height: 300
    ListView {
        objectName: "fitsWithABarAlwaysOn"
        x: 0; width: 100; height: 100; model: 2
        delegate: Rectangle { width: 100; height: 20 }
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
    }
    ListView {
        objectName: "fitsWithAnOverflowBar"
        x: 110; width: 100; height: 100; model: 2
        delegate: Rectangle { width: 100; height: 20 }
        ScrollBar.vertical: OverflowScrollBar {}
    }
    ListView {
        objectName: "overflowsWithAnOverflowBar"
        x: 220; width: 100; height: 100; clip: true; model: 20
        delegate: Rectangle { width: 80; height: 20 }
        ScrollBar.vertical: OverflowScrollBar {}
    }
    Flickable {
        objectName: "cardsUnderTheirBar"
        x: 0; y: 120; width: 120; height: 100; clip: true; contentHeight: 300
        ScrollBar.vertical: OverflowScrollBar {}
        PanelCard { x: 2; width: 116; height: 300 }
    }
    Flickable {
        objectName: "cardsBesideTheirBar"
        x: 130; y: 120; width: 120; height: 100; clip: true; contentHeight: 300
        ScrollBar.vertical: OverflowScrollBar { id: besideBar }
        PanelCard { x: 2; width: 116 - besideBar.width - 4; height: 300 }
    }
    PanelCard {
        x: 260; y: 120; width: 120; height: 100
        ListView {
            objectName: "listInsideACard"
            anchors.fill: parent; anchors.margins: 10; clip: true; model: 20
            delegate: Rectangle { width: 80; height: 20 }
            ScrollBar.vertical: OverflowScrollBar {}
        }
    }
}
)qml";

// Pairs each faulty use of a bar with a sound one, so the checks cannot pass by naming every bar
// or none.
TEST(LayoutInspectionTest, NamesBarsWithNothingToScrollAndBarsOverACardsBorder)
{
    auto shown = QuickScene::fromSource(scrollBarScene, {.windowSize = {400, 300}});
    ASSERT_TRUE(shown->window());
    shown->settle();

    const QStringList idle = testing_support::barsWithNothingToScroll(shown->window());
    ASSERT_EQ(idle.size(), 1) << idle.join('\n').toStdString();
    // The bar has no object name, so it is recognised by its named owner in the fault line.
    // OverflowScrollBar over the same short content must not be reported.
    EXPECT_TRUE(idle.front().contains(QStringLiteral("in fitsWithABarAlwaysOn"))) << idle.front().toStdString();

    const QStringList overBorders = testing_support::barsOverCardBorders(shown->window());
    // Three bars stand near cards, and only the one whose card runs beneath it may be named.
    ASSERT_EQ(overBorders.size(), 1) << overBorders.join('\n').toStdString();
    EXPECT_TRUE(overBorders.front().contains(QStringLiteral("in cardsUnderTheirBar")))
        << overBorders.front().toStdString();
}

// Two menus made as a screen's first show makes them: inside an asynchronous
// Loader, in steps between frames, where an Instantiator hands its objects
// over out of order.
constexpr const char* menuOrderScene = R"qml(
import QtQuick
import QtQuick.Controls
import QuendralMornex
Window {
    width: 400
    height: 300
    Loader {
        objectName: "screen"
        anchors.fill: parent
        asynchronous: true
        sourceComponent: Item {
            id: screenRoot
            readonly property var options: ["Zero", "One", "Two", "Three", "Four", "Five"]
            Button {
                objectName: "atTheirIndex"
                AppMenu {
                    id: plain
                    objectName: "insertedAtTheirIndex"
                    Instantiator {
                        model: screenRoot.options
                        delegate: AppMenuItem { required property string modelData; text: modelData }
                        onObjectAdded: (index, object) => plain.insertItem(index, object)
                        onObjectRemoved: (index, object) => plain.removeItem(object)
                    }
                }
            }
            Button {
                objectName: "inOrder"
                y: 40
                AppMenu {
                    id: mended
                    objectName: "putInByModelMenuItems"
                    AppMenuItem { text: "All" }
                    AppMenuSeparator {}
                    ModelMenuItems {
                        targetMenu: mended
                        leadingItemCount: 2
                        model: screenRoot.options
                        delegate: AppMenuItem { required property string modelData; text: modelData }
                    }
                }
            }
        }
    }
}
)qml";

// The first menu shows that the inspection notices a wrong order, the second that ModelMenuItems
// avoids it under the same conditions. Both read the same options.
TEST(LayoutInspectionTest, NamesAMenuMadeOutOfItsModelsOrderAndModelMenuItemsKeepsIt)
{
    // Making the view in steps is essential here: it is what lets objects arrive out of order.
    // Were everything made at once, the first menu could come out right and the test would have
    // nothing to find.
    auto shown = QuickScene::fromSource(menuOrderScene,
                                        {.windowSize = {400, 300}, .making = testing_support::ViewMaking::inSteps});
    ASSERT_TRUE(shown->window());
    QObject* loader = shown->find(QStringLiteral("screen"));
    ASSERT_TRUE(loader);
    // Status 1 is Loader.Ready. The menus do not exist until then, so looking for them earlier
    // would find nothing.
    ASSERT_TRUE(shown->waitUntil([&] { return loader->property("status").toInt() == 1; })) << "the screen is made";
    shown->settle();

    // insertItem puts an index beyond the current count at the end. Were objects to arrive as 2,
    // 1, 0, the menu would go from Two to Two, One and then to Zero, Two, One. Inserting at the
    // model's index is therefore not enough to keep the order.
    const QStringList faults = testing_support::menusOutOfModelOrder(shown->window());
    ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
    EXPECT_TRUE(faults.front().contains(QStringLiteral("insertedAtTheirIndex"))) << faults.front().toStdString();

    QObject* mended = shown->find(QStringLiteral("putInByModelMenuItems"));
    ASSERT_TRUE(mended);
    QStringList texts;
    // Goes through the menu by its own count and itemAt, which is the order the seller reads, and
    // calls them by name so that no C++ menu type is needed. A null item adds an empty text, so
    // later positions do not shift.
    for (int index = 0; index < mended->property("count").toInt(); ++index) {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(mended, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
        texts.append(item ? item->property("text").toString() : QString());
    }
    // The two leading items stay in front, so option 0 lands at position 2. The empty string is
    // the separator, which has no text to give.
    EXPECT_EQ(texts, (QStringList{"All", "", "Zero", "One", "Two", "Three", "Four", "Five"}));
}

} // namespace
} // namespace quendral
