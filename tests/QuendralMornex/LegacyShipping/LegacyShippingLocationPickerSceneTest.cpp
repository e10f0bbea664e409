// The location picker in a real scene: its field, popover and chips in the
// empty, five-chosen and no-match states (grabbed for review), and a seller
// searching, ticking, choosing "Worldwide", closing with Return and removing
// the chip.

#include <QQuickItem>

#include <gtest/gtest.h>

#include "QuendralMornex/QuickSceneTesting.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::findObject;
using testing_support::QuickScene;

// The selection lives in host.locations and goes both ways: the field's text reads it, and
// onTextEdited writes back what the picker hands over. A test can therefore change the choice from
// outside by setting the property, and a tick in the popover shows only because the host stores
// the edit.
const QByteArray hostSource = R"qml(
import QtQuick
import QuendralMornex

Rectangle {
    id: host
    color: AppPalette.surface
    property string locations: ""

    LegacyShippingLocationPickerField {
        objectName: "pickerField"
        x: 20; y: 20
        width: 420
        title: "International Coverage"
        placeholder: "Choose where you ship"
        helperText: "Buyers in these locations can buy the item."
        text: host.locations
        onTextEdited: value => host.locations = value
    }
}
)qml";

// Wraps one scene and looks its objects up again at each call, by object name, so no pointer is
// kept between steps. The chosen text is read from the host, the open state from the backend
// object behind the field's "picker" property, and the popover's parts through inPopover().
class PickerScene {
public:
    PickerScene() : scene(QuickScene::fromSource(hostSource, {.windowSize = QSize(470, 680)})) {}

    QString locations() const { return scene->root()->property("locations").toString(); }
    QObject* picker() const { return scene->find(QStringLiteral("pickerField"))->property("picker").value<QObject*>(); }
    bool isOpen() const { return picker()->property("isPickerPresented").toBool(); }
    QObject* popover() const { return scene->find(QStringLiteral("locationPopover")); }
    /// A part of the popover; its items are drawn in the window's overlay, not under the field.
    QQuickItem* inPopover(const QString& name) const
    {
        // The lookup starts from the popover's contentItem, as a search below the field would not
        // reach items that the overlay holds.
        auto* content = popover()->property("contentItem").value<QQuickItem*>();
        auto* found = qobject_cast<QQuickItem*>(findObject(content, name));
        // A miss is recorded with the name that was looked for, and null is returned. ASSERT_TRUE
        // cannot stand here, because it needs a function that returns void.
        EXPECT_TRUE(found) << "the popover has no " << name.toStdString();
        return found;
    }
    QString textOf(const QString& name) const { return scene->item(name)->property("text").toString(); }

    // Opens the popover by a real click on the field. The function is void so that it can use
    // ASSERT_TRUE; a failure there leaves open() only, and the calling test goes on.
    void open()
    {
        scene->click(QStringLiteral("locationField"));
        // "opened" turns true when the enter transition has ended, while "visible" is already true
        // during it, so later clicks meet items in their final place.
        ASSERT_TRUE(scene->waitForProperty(popover(), "opened", true));
        scene->settle(50ms);
    }

    std::unique_ptr<QuickScene> scene;
};

// Walks through the states in one scene, since each starts from the one before: closed and empty,
// open and empty, five chosen, a search without a match, cleared, and closed with five chips.
TEST(LegacyShippingLocationPickerSceneTest, EmptyFiveChosenAndNoMatchStatesAreDrawnAndGrabbed)
{
    PickerScene view;
    auto& scene = *view.scene;
    EXPECT_EQ(view.textOf(QStringLiteral("fieldSummary")), QStringLiteral("Choose where you ship"));
    EXPECT_EQ(view.textOf(QStringLiteral("fieldCount")), QStringLiteral("No locations selected"));
    EXPECT_TRUE(scene.item(QStringLiteral("helperLine"))->isVisible());
    EXPECT_FALSE(scene.item(QStringLiteral("selectedLocationStrip"))->isVisible());
    EXPECT_FALSE(scene.saveScreenshot(QStringLiteral("LegacyShippingLocationPickerEmpty")).empty());

    view.open();
    EXPECT_EQ(view.inPopover(QStringLiteral("popoverCount"))->property("text").toString(),
              QStringLiteral("0 selected"));
    EXPECT_FALSE(view.inPopover(QStringLiteral("locationClearButton"))->isEnabled());

    // The five lines are set on the host while the popover is open, so field and popover must both
    // follow a change they did not make. The summary names the first two entries, FR as France and
    // DE as Germany, and counts the others: 5 - 2 = 3 more. Atlantis counts like the rest.
    scene.root()->setProperty("locations", QStringLiteral("FR\nDE\nEurope\nAsia\nAtlantis"));
    scene.settle(50ms);
    EXPECT_EQ(view.textOf(QStringLiteral("fieldSummary")), QStringLiteral("France, Germany + 3 more"));
    EXPECT_EQ(view.textOf(QStringLiteral("fieldCount")), QStringLiteral("5 selected"));
    EXPECT_TRUE(scene.item(QStringLiteral("selectedLocationStrip"))->isVisible());
    EXPECT_EQ(scene.item(QStringLiteral("selectedLocationStrip"))->property("count").toInt(), 5);
    EXPECT_EQ(view.inPopover(QStringLiteral("popoverCount"))->property("text").toString(),
              QStringLiteral("5 selected"));
    EXPECT_TRUE(view.inPopover(QStringLiteral("locationClearButton"))->isEnabled());
    EXPECT_FALSE(scene.saveScreenshot(QStringLiteral("LegacyShippingLocationPickerFiveChosen")).empty());

    // Nothing is clicked first: the keys reach the search field because it takes the focus when
    // the popover opens.
    scene.typeText(QStringLiteral("zzqx"));
    EXPECT_TRUE(scene.waitUntil([&] { return view.inPopover(QStringLiteral("noMatchingLocations"))->isVisible(); }));
    EXPECT_FALSE(view.inPopover(QStringLiteral("locationOptions"))->isVisible());
    // The count is that of the chosen entries, not of the matching rows, so it stays at 5 while
    // the list shows none.
    EXPECT_EQ(view.inPopover(QStringLiteral("popoverCount"))->property("text").toString(),
              QStringLiteral("5 selected"));
    EXPECT_FALSE(scene.saveScreenshot(QStringLiteral("LegacyShippingLocationPickerNoMatch")).empty());

    // "Clear" during a search empties the list and leaves the search and the popover.
    scene.click(view.inPopover(QStringLiteral("locationClearButton")));
    EXPECT_EQ(view.locations(), QString());
    EXPECT_EQ(view.picker()->property("searchText").toString(), QStringLiteral("zzqx"));
    EXPECT_TRUE(view.isOpen());

    // Closed again, the five chosen show as chips under the helper line.
    scene.root()->setProperty("locations", QStringLiteral("FR\nDE\nEurope\nAsia\nAtlantis"));
    scene.click(view.inPopover(QStringLiteral("locationDoneButton")));
    // "visible" turns false only after the exit transition, so the screenshot below does not catch
    // a popover that is still fading.
    ASSERT_TRUE(scene.waitForProperty(view.popover(), "visible", false));
    scene.settle(50ms);
    EXPECT_FALSE(scene.saveScreenshot(QStringLiteral("LegacyShippingLocationPickerFiveChosenChips")).empty());
}

// Drives the whole path with mouse and keys: each edit goes from the popover through the backend
// to host.locations and comes back as the field's texts and chips.
TEST(LegacyShippingLocationPickerSceneTest, SearchTickWorldwideReturnAndRemoveTheChip)
{
    PickerScene view;
    auto& scene = *view.scene;
    view.open();
    // Typing has to wait for the focus, or the first letters would go to whichever item holds it
    // at that moment.
    ASSERT_TRUE(scene.waitUntil([&] {
        return view.inPopover(QStringLiteral("locationSearchField"))->hasActiveFocus();
    })) << "the search field takes the focus";

    // The search takes the hyphenated lower-case form for "North America". Two rows remain, the
    // group header and the one option below it.
    scene.typeText(QStringLiteral("north-america"));
    ASSERT_TRUE(scene.waitUntil(
        [&] { return view.inPopover(QStringLiteral("locationOptions"))->property("count").toInt() == 2; }));
    scene.settle(50ms);
    // An option's object name ends in its code as written, space included.
    scene.click(view.inPopover(QStringLiteral("locationOption_North America")));
    EXPECT_EQ(view.locations(), QStringLiteral("North America"));
    EXPECT_TRUE(view.isOpen()) << "a tick leaves the popover open";

    // Select all and Backspace empty the search. This works only because the click on the option
    // left the focus in the search field.
    scene.pressKey(Qt::Key_A, Qt::ControlModifier);
    scene.pressKey(Qt::Key_Backspace);
    // Worldwide is not among the two rows left by "north-america", so the search must be empty
    // before that option can be clicked.
    ASSERT_TRUE(scene.waitUntil([&] { return view.picker()->property("searchText").toString().isEmpty(); }));
    scene.settle(50ms);
    scene.click(view.inPopover(QStringLiteral("locationOption_Worldwide")));
    // Worldwide takes the place of North America instead of joining it, which is why the count
    // below is 1 and not 2.
    EXPECT_EQ(view.locations(), QStringLiteral("Worldwide"));
    EXPECT_EQ(view.textOf(QStringLiteral("fieldCount")), QStringLiteral("1 selected"));

    scene.pressKey(Qt::Key_Return);
    EXPECT_TRUE(scene.waitForProperty(view.popover(), "visible", false));
    EXPECT_FALSE(view.isOpen());

    scene.settle(50ms);
    EXPECT_EQ(scene.item(QStringLiteral("selectedLocationStrip"))->property("count").toInt(), 1);
    // The chip is searched for below the strip and named by its code, so an option of the popover
    // cannot be taken for it.
    auto* chip = qobject_cast<QQuickItem*>(
        findObject(scene.item(QStringLiteral("selectedLocationStrip")), QStringLiteral("locationChip_Worldwide")));
    ASSERT_TRUE(chip);
    scene.click(chip);
    // Removing the only chip hands back an empty text; the placeholder returns and the strip
    // hides.
    EXPECT_EQ(view.locations(), QString());
    EXPECT_EQ(view.textOf(QStringLiteral("fieldSummary")), QStringLiteral("Choose where you ship"));
    EXPECT_FALSE(scene.item(QStringLiteral("selectedLocationStrip"))->isVisible());
}

} // namespace
} // namespace quendral
