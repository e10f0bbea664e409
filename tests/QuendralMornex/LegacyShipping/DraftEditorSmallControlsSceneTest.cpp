// The draft editor's small controls in a real scene: the checkbox toggled by
// a click past its title, the offer amount box enabled and not, the package
// boxes with their units and what typing leaves in them.

#include <QQuickItem>

#include <gtest/gtest.h>

#include "QuendralMornex/QuickSceneTesting.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::QuickScene;

// The host plays the owner of each control: it hands values in through bindings and stores what
// the edit signals report. A test can thus read the owner's side from the root's properties and
// the seller's side from the controls. The secondary weight, the width and the height are fixed
// texts with no handler.
const QByteArray hostSource = R"qml(
import QtQuick
import QuendralMornex

Rectangle {
    id: host
    color: AppPalette.paper
    property bool irregular: false
    property string offer: ""
    property bool metric: false
    property string primary: ""
    property string length: ""

    Column {
        x: 20; y: 20
        width: 560
        spacing: 12
        SavedDraftCheckboxField {
            objectName: "checkbox"
            width: parent.width
            title: "Irregular package"
            isOn: host.irregular
            onToggled: value => host.irregular = value
        }
        Row {
            spacing: 16
            SavedDraftOfferAmountField {
                objectName: "enabledOffer"
                title: "Minimum offer"
                text: host.offer
                onTextEdited: value => host.offer = value
            }
            SavedDraftOfferAmountField {
                objectName: "disabledOffer"
                title: "Auto accept"
                text: "12.50"
                isEnabled: false
            }
        }
        SavedDraftPackageWeightBoxes {
            objectName: "weightBoxes"
            primaryLabel: host.metric ? "kg." : "lbs."
            secondaryLabel: host.metric ? "g." : "oz."
            primaryText: host.primary
            secondaryText: "20"
            onPrimaryEdited: value => host.primary = value
        }
        SavedDraftPackageDimensionsBoxes {
            objectName: "dimensionBoxes"
            unitLabel: host.metric ? "cm." : "in."
            lengthText: host.length
            widthText: "4"
            heightText: "10 in"
            onLengthEdited: value => host.length = value
        }
    }
}
)qml";

// Reads a part's text within one named box. Names such as unitCaption and measureInput occur in
// several boxes, so a search of the whole scene could return another box's part. A missing part
// records a failure and yields an empty string, letting the test go on.
QString partText(QuickScene& scene, const QString& parent, const QString& name)
{
    QObject* found = testing_support::findObject(scene.item(parent), name);
    EXPECT_TRUE(found) << parent.toStdString() << " has no " << name.toStdString();
    return found ? found->property("text").toString() : QString();
}

// The steps build on each other: focus moves from box to box, and what was typed earlier is
// checked again later, so their order matters.
TEST(DraftEditorSmallControlsSceneTest, ControlsShowTheirStatesAndReportWhatTheSellerDoes)
{
    auto scene = QuickScene::fromSource(hostSource, {.windowSize = QSize(600, 520)});
    QObject* root = scene->root();

    // The checkbox: a click on the empty space after its title ticks it; a click on the symbol unticks it.
    QQuickItem* checkbox = scene->item(QStringLiteral("checkbox"));
    // The unticked colour is kept before the first click, so the test needs no fixed colour value.
    const QVariant offColour = scene->item(QStringLiteral("checkboxSymbol"))->property("color");
    // The field is as wide as its column, 560, so this click lands at 550, far right of the short
    // title.
    scene->clickAt(checkbox, QPointF(checkbox->width() - 10, checkbox->height() / 2));
    EXPECT_TRUE(root->property("irregular").toBool());
    EXPECT_NE(scene->item(QStringLiteral("checkboxSymbol"))->property("color"), offColour);
    scene->click(QStringLiteral("checkboxSymbol"));
    // This also shows that a click on the symbol toggles once: if the symbol and the field around
    // it both reacted, the value would flip twice and stay true.
    EXPECT_FALSE(root->property("irregular").toBool());

    // The offer amount box passes what is typed as typed; a disabled one takes nothing.
    scene->focus(QStringLiteral("offerAmountInput"));
    scene->typeText(QStringLiteral("1a,5"));
    // The letter and the comma both reach the owner, so this box does no cleaning, unlike the
    // package boxes below.
    EXPECT_EQ(root->property("offer").toString(), QStringLiteral("1a,5"));
    // Both offer fields hold an input of this name, so the search starts at the disabled field.
    auto* disabledInput = qobject_cast<QQuickItem*>(
        testing_support::findObject(scene->item(QStringLiteral("disabledOffer")), QStringLiteral("offerAmountInput")));
    ASSERT_TRUE(disabledInput);
    EXPECT_FALSE(disabledInput->isEnabled());
    // Measures the alpha of the box's fill colour, not the item's opacity property. The small
    // tolerance below allows for rounding in how a colour stores its alpha.
    const auto boxOpacity = [&](const QString& field) {
        return testing_support::findObject(scene->item(field), QStringLiteral("offerAmountBox"))
            ->property("color")
            .value<QColor>()
            .alphaF();
    };
    EXPECT_NEAR(boxOpacity(QStringLiteral("enabledOffer")), 0.92, 0.01);
    EXPECT_NEAR(boxOpacity(QStringLiteral("disabledOffer")), 0.74, 0.01) << "a disabled box is lighter";

    // Package boxes: the units their owner names; digits, points and commas stay on screen while the seller
    // types, and the owner gets the amount they make, with one point and two decimals.
    EXPECT_EQ(partText(*scene, QStringLiteral("weightPrimaryBox"), QStringLiteral("unitCaption")),
              QStringLiteral("lbs."));
    EXPECT_EQ(partText(*scene, QStringLiteral("weightSecondaryBox"), QStringLiteral("unitCaption")),
              QStringLiteral("oz."));
    EXPECT_EQ(partText(*scene, QStringLiteral("heightBox"), QStringLiteral("unitCaption")), QStringLiteral("in."));
    // The owner passes "10 in" and the caption already shows the unit, so the number has to stand
    // alone in the input.
    EXPECT_EQ(partText(*scene, QStringLiteral("heightBox"), QStringLiteral("measureInput")), QStringLiteral("10"))
        << "a stored dimension with a unit word shows cleaned";
    auto* lengthInput = qobject_cast<QQuickItem*>(
        testing_support::findObject(scene->item(QStringLiteral("lengthBox")), QStringLiteral("measureInput")));
    scene->click(lengthInput);
    scene->typeText(QStringLiteral("-10.555cm"));
    // The minus sign and the letters are dropped, and the third decimal is cut off, not rounded:
    // 10.555 becomes 10.55, not 10.56.
    EXPECT_EQ(root->property("length").toString(), QStringLiteral("10.55"));
    // The owner's 10.55 comes back through lengthText, yet the box keeps the seller's own digits
    // while it has focus.
    EXPECT_EQ(lengthInput->property("text").toString(), QStringLiteral("10.555"));
    // A decimal comma typed key by key is kept: "1," waits for its decimals.
    auto* poundsInput = qobject_cast<QQuickItem*>(
        testing_support::findObject(scene->item(QStringLiteral("weightPrimaryBox")), QStringLiteral("measureInput")));
    // This click does two jobs: it focuses the weight box for the typing below and takes focus
    // from the length box, which the next line checks.
    scene->click(poundsInput);
    EXPECT_EQ(lengthInput->property("text").toString(), QStringLiteral("10.55")) << "cleaned once focus leaves";
    // Each row is one key with the box's text and the owner's value after it. After "1," the owner
    // still has 1. If that value were written back into the box at once, the comma would vanish
    // and the next key would make 12 instead of 1,2.
    const struct {
        const char* key;
        const char* shown;
        const char* sent;
    } keys[] = {{"1", "1", "1"}, {",", "1,", "1"}, {"2", "1,2", "1.2"}, {"5", "1,25", "1.25"}};
    // The keys add up in one input, so the rows depend on their order and each expected text
    // includes the keys before it.
    for (const auto& key : keys) {
        SCOPED_TRACE(key.key);
        scene->typeText(QString::fromLatin1(key.key));
        EXPECT_EQ(poundsInput->property("text").toString(), QString::fromLatin1(key.shown));
        EXPECT_EQ(root->property("primary").toString(), QString::fromLatin1(key.sent));
    }
    scene->click(lengthInput);
    // Once focus leaves, the box takes on the owner's form, and the typed comma turns into a
    // point.
    EXPECT_EQ(poundsInput->property("text").toString(), QStringLiteral("1.25"));
    // Changes only the host's flag. The captions follow through their bindings, without the boxes
    // being made anew.
    root->setProperty("metric", true);
    scene->settle();
    EXPECT_EQ(partText(*scene, QStringLiteral("weightPrimaryBox"), QStringLiteral("unitCaption")),
              QStringLiteral("kg."));
    EXPECT_EQ(partText(*scene, QStringLiteral("weightSecondaryBox"), QStringLiteral("unitCaption")),
              QStringLiteral("g."));
    EXPECT_EQ(partText(*scene, QStringLiteral("widthBox"), QStringLiteral("unitCaption")), QStringLiteral("cm."));
    // Taken last, so the picture shows the end state: checkbox unticked, offer typed in, package
    // boxes in metric units. An empty result from saving fails the test.
    EXPECT_FALSE(scene->saveScreenshot(QStringLiteral("DraftEditorSmallControls")).empty());
}

} // namespace
} // namespace quendral
