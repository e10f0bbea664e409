// The field editors in a real scene: every component of the folder in one
// gallery window (grabbed for review), typing and pasting into limited fields,
// and the searchable dropdowns, of which only one is open in the window.

#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "QuendralMornex/FieldControls/FieldEditorRules.h"
#include "QuendralMornex/LayoutInspection.h"
#include "QuendralMornex/QuickSceneTesting.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::findObject;
using testing_support::QuickScene;

const QByteArray gallerySource = R"qml(
import QtQuick
import QtQuick.Layouts
import QuendralMornex

Rectangle {
    id: gallery
    color: AppPalette.surface

    property string draftID: "6F9619FF-8B86-D011-B42D-00CF4FC964FF"
    property string titleValue: "Lamp"
    property string skuValue: "SKU-1234567890-LONG"
    property string colorValue: "Red"
    property string typeValue: ""
    property string descriptionValue: ""
    property string noteValue: "Lamp"
    property int noteEdits: 0
    property SavedDraftFieldEditorModel editorModel: SavedDraftFieldEditorModel { }

    Component.onCompleted: editorModel.watchTaps(gallery)

    ColumnLayout {
        x: 16; y: 16
        width: 780
        spacing: 12

        ListingSectionShell {
            Layout.fillWidth: true
            title: "Item details"
            subtitle: "What the listing says about the item."
            ListingFieldEditor {
                objectName: "titleEditor"
                Layout.fillWidth: true
                title: "Title"
                placeholder: "Listing title"
                text: gallery.titleValue
                maxLength: 10
                showClearButton: true
                boxSize: FieldEditorRules.Wide
                onValueEdited: value => gallery.titleValue = value
            }
            ListingFieldEditor {
                objectName: "skuEditor"
                Layout.fillWidth: true
                title: "Custom label (SKU)"
                text: gallery.skuValue
                maxLength: 10
                isRecentlyUpdated: true
                boxSize: FieldEditorRules.Medium
                onValueEdited: value => gallery.skuValue = value
            }
            ListingFieldEditor {
                Layout.fillWidth: true
                title: "Brand"
                text: "Lumina"
                isLocked: true
                showLockBadge: true
                isRecentlyUpdated: true
                boxSize: FieldEditorRules.Compact
            }
            SavedDraftFieldEditor {
                objectName: "colorEditor"
                Layout.fillWidth: true
                editorModel: gallery.editorModel
                draftID: gallery.draftID
                fieldName: "Main Color"
                placeholder: "Choose a colour"
                text: gallery.colorValue
                metadata: ({ "fieldName": "Main Color", "aspectMode": "FREE_TEXT",
                             "allowedValues": ["Red", "Dark Red", "Blue", "Green"] })
                showClearButton: true
                boxSize: FieldEditorRules.Wide
                onValueEdited: value => gallery.colorValue = value
            }
            SavedDraftFieldEditor {
                objectName: "noteEditor"
                Layout.fillWidth: true
                editorModel: gallery.editorModel
                draftID: gallery.draftID
                fieldName: "Item title"
                text: gallery.noteValue
                maxLength: 12
                boxSize: FieldEditorRules.Wide
                onValueEdited: value => {
                    gallery.noteValue = value
                    gallery.noteEdits += 1
                }
            }
            SavedDraftFieldEditor {
                objectName: "typeEditor"
                Layout.fillWidth: true
                editorModel: gallery.editorModel
                draftID: gallery.draftID
                fieldName: "Item Type"
                placeholder: "Choose a type"
                text: gallery.typeValue
                metadata: ({ "fieldName": "Item Type", "aspectMode": "SELECTION_ONLY",
                             "allowedValues": ["T-Shirt", "Sweater", "Hoodie"] })
                boxSize: FieldEditorRules.Medium
                onValueEdited: value => gallery.typeValue = value
            }
        }
        ListingSectionShell {
            Layout.fillWidth: true
            title: "Description & review"
            accent: AppPalette.success
            LimitedDescriptionEditor {
                objectName: "descriptionEditor"
                Layout.fillWidth: true
                text: gallery.descriptionValue
                placeholder: "Describe the item"
                maxLength: 20
                onValueEdited: value => gallery.descriptionValue = value
            }
            MetadataRow { Layout.fillWidth: true; title: "Category"; value: "Lamps > Table Lamps" }
            ConditionEvidenceMetadataRow { Layout.fillWidth: true; evidence: "  " }
            ConfidenceMetadataRow { Layout.fillWidth: true; title: "Identification confidence"; value: " HIGH " }
            ConfidenceMetadataRow { Layout.fillWidth: true; title: "Condition confidence"; value: "low"
                                    helpText: FieldEditorRules.conditionConfidenceHelpText }
            DraftReadinessSummary { objectName: "readyRow"; Layout.fillWidth: true }
            DraftReadinessSummary { objectName: "attentionRow"; Layout.fillWidth: true; issues: ["a", "b", "c"] }
        }
    }
}
)qml";

QObject* inside(QuickScene& scene, const char* editor, const char* part)
{
    QObject* found = findObject(scene.find(QString::fromLatin1(editor)), QString::fromLatin1(part));
    EXPECT_TRUE(found) << editor << " has no " << part;
    return found;
}

QString rootText(QuickScene& scene, const char* property) { return scene.root()->property(property).toString(); }

std::unique_ptr<QuickScene> gallery()
{
    return QuickScene::fromSource(gallerySource, {.windowSize = QSize(820, 1000)});
}

TEST(FieldEditorsSceneTest, GalleryOfTheFieldEditorsLoadsAndIsGrabbed)
{
    auto scene = gallery();
    EXPECT_EQ(inside(*scene, "readyRow", "readinessHeadline")->property("text").toString(),
              QStringLiteral("Ready to list"));
    EXPECT_EQ(inside(*scene, "attentionRow", "readinessDetail")->property("text").toString(),
              QStringLiteral("3 issues need attention."));
    // The stored value longer than the limit is shown whole and not written back.
    EXPECT_EQ(inside(*scene, "skuEditor", "fieldText")->property("text").toString(),
              QStringLiteral("SKU-1234567890-LONG"));
    EXPECT_EQ(rootText(*scene, "skuValue"), QStringLiteral("SKU-1234567890-LONG"));
    scene->click(qobject_cast<QQuickItem*>(inside(*scene, "typeEditor", "dropdownChevron")));
    EXPECT_FALSE(scene->saveScreenshot(QStringLiteral("FieldEditorsGallery")).empty());
}

TEST(FieldEditorsSceneTest, TypingAndPastingIntoALimitedFieldKeepsOnlyWhatFits)
{
    auto scene = gallery();
    auto* title = qobject_cast<QQuickItem*>(inside(*scene, "titleEditor", "fieldText"));
    title->forceActiveFocus();
    title->setProperty("cursorPosition", 4);
    scene->typeText(QStringLiteral("shade"));
    scene->paste(QStringLiteral("12345"));
    EXPECT_EQ(rootText(*scene, "titleValue"), QStringLiteral("Lampshade1"));
    // At the limit a keystroke in the middle is refused; the text keeps its end.
    title->setProperty("cursorPosition", 2);
    scene->typeText(QStringLiteral("X"));
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Lampshade1"));
    EXPECT_EQ(rootText(*scene, "titleValue"), QStringLiteral("Lampshade1"));
    // An emoji of several code points is one character.
    scene->pressKey(Qt::Key_End);
    scene->pressKey(Qt::Key_Backspace);
    scene->typeText(QStringLiteral("\U0001F44D\U0001F3FD"));
    EXPECT_EQ(rootText(*scene, "titleValue"), QStringLiteral("Lampshade\U0001F44D\U0001F3FD"));
    scene->click(qobject_cast<QQuickItem*>(inside(*scene, "titleEditor", "fieldClearButton")));
    EXPECT_EQ(rootText(*scene, "titleValue"), QString());

    // Typing into an over-long stored value changes nothing; deleting shortens it.
    auto* sku = qobject_cast<QQuickItem*>(inside(*scene, "skuEditor", "fieldText"));
    sku->forceActiveFocus();
    scene->pressKey(Qt::Key_End);
    scene->typeText(QStringLiteral("Z"));
    EXPECT_EQ(rootText(*scene, "skuValue"), QStringLiteral("SKU-1234567890-LONG"));
    scene->pressKey(Qt::Key_Backspace);
    EXPECT_EQ(rootText(*scene, "skuValue"), QStringLiteral("SKU-1234567890-LON"));

    // The description: a paste keeps its first 20 characters; the counter turns accent.
    auto* description = qobject_cast<QQuickItem*>(inside(*scene, "descriptionEditor", "descriptionText"));
    description->forceActiveFocus();
    scene->paste(QStringLiteral("abcdefghijklmnopqrstuvwxy"));
    EXPECT_EQ(rootText(*scene, "descriptionValue"), QStringLiteral("abcdefghijklmnopqrst"));
    EXPECT_EQ(inside(*scene, "descriptionEditor", "descriptionCounter")->property("text").toString(),
              QStringLiteral("20/20"));
    EXPECT_FALSE(inside(*scene, "descriptionEditor", "descriptionPlaceholder")->property("visible").toBool());
}

TEST(FieldEditorsSceneTest, EachEditReachesTheOwnerOnceThroughEveryLevel)
{
    // The text field's edits pass through the plain editor and the saved
    // draft editor to the owner natively; each must arrive once, as typed.
    auto scene = gallery();
    QObject* text = inside(*scene, "noteEditor", "fieldText");
    // Forwarding a pair already forwarded adds no second report.
    FieldEditorRules::forwardValueEdits(text, inside(*scene, "noteEditor", "savedDraftPlainField"));
    auto* field = qobject_cast<QQuickItem*>(text);
    field->forceActiveFocus();
    scene->pressKey(Qt::Key_End);
    scene->typeText(QStringLiteral("ab"));
    EXPECT_EQ(rootText(*scene, "noteValue"), QStringLiteral("Lampab"));
    EXPECT_EQ(scene->root()->property("noteEdits").toInt(), 2);
    // Past the limit only what fits arrives; a key that changes nothing reports nothing.
    scene->paste(QStringLiteral("123456789"));
    EXPECT_EQ(rootText(*scene, "noteValue"), QStringLiteral("Lampab123456"));
    scene->typeText(QStringLiteral("X"));
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Lampab123456"));
    EXPECT_EQ(scene->root()->property("noteEdits").toInt(), 3);
    // A deletion is reported like any other edit.
    scene->pressKey(Qt::Key_Backspace);
    EXPECT_EQ(rootText(*scene, "noteValue"), QStringLiteral("Lampab12345"));
    EXPECT_EQ(scene->root()->property("noteEdits").toInt(), 4);
}

TEST(FieldEditorsSceneTest, AFieldWhoseOwnerKeepsItsValueShowsItAgainWhenHandedIn)
{
    // An owner that refuses an edit keeps its value: the field shows what was
    // typed until it is handed a value again, and an edit back to the owner's
    // value is not reported.
    auto scene = QuickScene::fromSource(R"qml(
import QtQuick
import QuendralMornex

Item {
    id: owner
    width: 400; height: 80
    property string value: "Lamp"
    property int edits: 0
    ImmediateLimitedTextField {
        objectName: "field"
        width: 300
        value: owner.value
        onValueEdited: owner.edits += 1
    }
}
)qml",
                                        {.windowSize = QSize(400, 80)});
    auto* field = qobject_cast<QQuickItem*>(scene->find(QStringLiteral("field")));
    ASSERT_TRUE(field);
    field->forceActiveFocus();
    scene->pressKey(Qt::Key_End);
    scene->typeText(QStringLiteral("s"));
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Lamps"));
    EXPECT_EQ(scene->root()->property("edits").toInt(), 1);
    scene->pressKey(Qt::Key_Backspace);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Lamp"));
    EXPECT_EQ(scene->root()->property("edits").toInt(), 1);
    scene->typeText(QStringLiteral("x"));
    scene->root()->setProperty("value", QStringLiteral("Desk"));
    scene->settle();
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Desk"));
    // Handed its own last edit, the field keeps the text and the cursor where they are.
    scene->typeText(QStringLiteral("s"));
    field->setProperty("cursorPosition", 2);
    scene->root()->setProperty("value", QStringLiteral("Desks"));
    scene->settle();
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Desks"));
    EXPECT_EQ(field->property("cursorPosition").toInt(), 2);
}

TEST(FieldEditorsSceneTest, AnEditedFieldStillShowsWhatItIsGivenNext)
{
    // One editor serves draft after draft: after the seller typed into it, the
    // next draft's value must replace what was typed, not hide behind it.
    struct Case {
        const char* editor;
        const char* part;
        const char* property;
        const char* textProperty;
    };
    for (const Case& c : {Case{"titleEditor", "fieldText", "titleValue", "text"},
                          Case{"descriptionEditor", "descriptionText", "descriptionValue", "text"}}) {
        SCOPED_TRACE(c.editor);
        auto scene = gallery();
        auto* field = qobject_cast<QQuickItem*>(inside(*scene, c.editor, c.part));
        field->forceActiveFocus();
        scene->pressKey(Qt::Key_End);
        scene->typeText(QStringLiteral("ab"));
        ASSERT_TRUE(rootText(*scene, c.property).endsWith(QStringLiteral("ab")));
        scene->root()->setProperty(c.property, QStringLiteral("Next"));
        scene->settle();
        EXPECT_EQ(field->property(c.textProperty).toString(), QStringLiteral("Next"));
        scene->pressKey(Qt::Key_End);
        scene->typeText(QStringLiteral("s"));
        EXPECT_EQ(rootText(*scene, c.property), QStringLiteral("Nexts"));
    }
}

TEST(FieldEditorsSceneTest, DropdownOpensTakesAQueryCommitsOnReturnAndOnlyOneIsOpen)
{
    auto scene = gallery();
    auto* model = scene->root()->property("editorModel").value<QObject*>();
    ASSERT_TRUE(model);
    auto* colorDropdown = inside(*scene, "colorEditor", "savedDraftDropdown");
    auto* typeDropdown = inside(*scene, "typeEditor", "savedDraftDropdown");

    scene->click(qobject_cast<QQuickItem*>(inside(*scene, "colorEditor", "dropdownChevron")));
    ASSERT_TRUE(scene->waitForProperty(colorDropdown, "isExpanded", true));
    auto* search = qobject_cast<QQuickItem*>(inside(*scene, "colorEditor", "dropdownSearchField"));
    ASSERT_TRUE(scene->waitUntil([&] { return search->hasActiveFocus(); })) << "the search field takes the focus";
    EXPECT_EQ(search->property("text").toString(), QStringLiteral("Red"));
    scene->pressKey(Qt::Key_A, Qt::ControlModifier);
    scene->typeText(QStringLiteral("blu"));
    EXPECT_EQ(inside(*scene, "colorEditor", "dropdownOptions")->property("count").toInt(), 1);
    // Return on a query that names no value changes nothing.
    scene->pressKey(Qt::Key_Return);
    EXPECT_EQ(rootText(*scene, "colorValue"), QStringLiteral("Red"));
    EXPECT_TRUE(colorDropdown->property("isExpanded").toBool());
    scene->typeText(QStringLiteral("E "));
    scene->pressKey(Qt::Key_Return);
    EXPECT_EQ(rootText(*scene, "colorValue"), QStringLiteral("Blue"));
    EXPECT_TRUE(scene->waitForProperty(colorDropdown, "isExpanded", false));

    // Opening one dropdown closes the other; a tap elsewhere closes the open one.
    scene->click(qobject_cast<QQuickItem*>(inside(*scene, "typeEditor", "dropdownBox")));
    ASSERT_TRUE(scene->waitForProperty(typeDropdown, "isExpanded", true));
    scene->click(qobject_cast<QQuickItem*>(inside(*scene, "colorEditor", "dropdownChevron")));
    EXPECT_TRUE(scene->waitForProperty(colorDropdown, "isExpanded", true));
    EXPECT_FALSE(typeDropdown->property("isExpanded").toBool());
    scene->settle(50ms);
    EXPECT_TRUE(colorDropdown->property("isExpanded").toBool()) << "the tap that opened it does not close it";
    scene->clickAtWindow(QPointF(810, 10));
    EXPECT_TRUE(scene->waitForProperty(colorDropdown, "isExpanded", false));
    EXPECT_TRUE(model->property("expandedFieldKey").toString().isEmpty());

    // Picking a row of the choice-only field.
    scene->click(qobject_cast<QQuickItem*>(inside(*scene, "typeEditor", "dropdownChevron")));
    ASSERT_TRUE(scene->waitForProperty(typeDropdown, "isExpanded", true));
    scene->settle(50ms);
    scene->click(qobject_cast<QQuickItem*>(inside(*scene, "typeEditor", "dropdownOption1")));
    EXPECT_EQ(rootText(*scene, "typeValue"), QStringLiteral("Sweater"));
    EXPECT_TRUE(scene->waitForProperty(typeDropdown, "isExpanded", false));
}

TEST(FieldEditorsSceneTest, CustomItemSpecificSheetClosesOnlyWhenTheSaveSucceeded)
{
    auto scene = QuickScene::fromSource(R"(
import QtQuick
import QuendralMornex
CustomItemSpecificEditorSheet {
    property bool accepts: false
    property var received: []
    sheetTitle: "Edit Custom Item Specific"
    initialFieldName: "Finish"
    initialValue: "Matte"
    save: function(name, value) { received = [name, value]; return accepts }
    storeMessages: null
    valueMaxLength: 800
    valueRefusal: function(name, value) { return "" }
}
)");
    EXPECT_EQ(scene->find(QStringLiteral("customSpecificName"))->property("text").toString(), QStringLiteral("Finish"));
    auto* name = scene->item(QStringLiteral("customSpecificName"));
    name->forceActiveFocus();
    scene->pressKey(Qt::Key_End);
    scene->typeText(QStringLiteral(" "));
    scene->saveScreenshot(QStringLiteral("CustomItemSpecificEditorSheet"));
    scene->click(QStringLiteral("customSpecificSave"));
    EXPECT_EQ(scene->root()->property("received").toStringList(), (QStringList{"Finish ", "Matte"}));
    EXPECT_TRUE(scene->window()->isVisible()) << "a refused save leaves the sheet open";
    scene->root()->setProperty("accepts", true);
    scene->click(QStringLiteral("customSpecificSave"));
    EXPECT_FALSE(scene->window()->isVisible());
}

} // namespace
} // namespace quendral

namespace quendral {
namespace {

TEST(FieldEditorsSceneTest, SectionCardAndFieldFrameFollowTheirContentAndWidth)
{
    auto scene = testing_support::QuickScene::fromSource(R"qml(
import QtQuick
import QuendralMornex
Item {
    ListingSectionShell {
        objectName: "narrowSection"
        fillWidth: false
        title: "ship 2 go!"
        Rectangle { implicitWidth: 30; implicitHeight: 10 }
    }
    AdaptiveDraftFieldLayout {
        objectName: "mediumField"
        y: 100
        width: 379
        title: "Size"
        boxSize: FieldEditorRules.Medium
        Rectangle { implicitWidth: 50; implicitHeight: 20 }
    }
    ListingFieldEditor { objectName: "blankField"; y: 200; width: 400; text: "   "; showClearButton: true }
    ListingFieldEditor { objectName: "oneLetterField"; y: 260; width: 400; text: "x"; showClearButton: true }
    ListingFieldEditor { objectName: "lockedField"; y: 320; width: 400; text: "x"; showClearButton: true
                         isLocked: true; showLockBadge: false }
}
)qml");
    auto* section = scene->item(QStringLiteral("narrowSection"));
    auto* title = qobject_cast<QQuickItem*>(findObject(section, QStringLiteral("sectionTitle")));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("SHIP 2 GO!"));
    // Layouts round to whole pixels.
    EXPECT_NEAR(section->implicitWidth(), std::max({30.0, title->implicitWidth(), 60.0}) + 20, 1.0);

    auto* field = scene->item(QStringLiteral("mediumField"));
    auto* control = qobject_cast<QQuickItem*>(findObject(field, QStringLiteral("fieldControl")));
    EXPECT_FALSE(field->property("sideBySide").toBool());
    EXPECT_DOUBLE_EQ(control->width(), 212.5);
    field->setWidth(200);
    EXPECT_DOUBLE_EQ(control->width(), 200);
    EXPECT_GT(control->y(), 0) << "stacked: the control sits under the title";
    field->setWidth(380);
    EXPECT_TRUE(field->property("sideBySide").toBool());
    EXPECT_DOUBLE_EQ(control->x(), 167.5);

    const auto clearVisible = [&](const char* name) {
        return findObject(scene->find(QString::fromLatin1(name)), QStringLiteral("fieldClearButton"))
            ->property("visible")
            .toBool();
    };
    EXPECT_FALSE(clearVisible("blankField"));
    EXPECT_TRUE(clearVisible("oneLetterField"));
    EXPECT_FALSE(clearVisible("lockedField"));
    auto* locked = findObject(scene->find(QStringLiteral("lockedField")), QStringLiteral("fieldText"));
    EXPECT_FALSE(locked->property("enabled").toBool());
    EXPECT_FALSE(findObject(scene->find(QStringLiteral("lockedField")), QStringLiteral("lockBadge"))
                     ->property("visible")
                     .toBool());
}

// An asynchronous Loader makes a card in steps between frames: a frame can
// lay out the part of the card made so far while the rest is still being
// made. Here the content grows at every step, each step followed by a frame,
// and once more after the card is made: the card still ends as tall as its
// content.
TEST(FieldEditorsSceneTest, ASectionCardMadeInStepsStaysAsTallAsItsContent)
{
    auto scene = testing_support::QuickScene::fromSource(R"qml(
import QtQuick
import QuendralMornex
Item {
    id: scene
    property real grown: 0
    Loader {
        objectName: "cardLoader"
        active: false
        asynchronous: true
        sourceComponent: ListingSectionShell {
            objectName: "card"
            title: "Item Category"
            fillWidth: false
            Column {
                objectName: "cardContent"
                width: 300
                spacing: 8
                Rectangle { width: 300; height: 20 }
                Rectangle { width: 300; height: scene.grown }
            }
        }
    }
}
)qml");
    QQmlIncubationController steps;
    scene->engine().setIncubationController(&steps);
    QObject* loader = scene->find(QStringLiteral("cardLoader"));
    ASSERT_TRUE(loader);
    QQuickWindow* window = scene->window();
    const auto grow = [&](qreal by) {
        scene->root()->setProperty("grown", scene->root()->property("grown").toReal() + by);
    };
    loader->setProperty("active", true);
    for (int step = 0; step < 2000 && loader->property("status").toInt() != 1; ++step) {
        // The least the engine makes at once: one object, one binding or one completion.
        steps.incubateFor(0);
        grow(1);
        bool drawn = false;
        const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, window,
                                                 [&drawn] { drawn = true; });
        window->update();
        scene->waitUntil([&] { return drawn; });
        QObject::disconnect(connection);
    }
    scene->engine().setIncubationController(nullptr);
    ASSERT_EQ(loader->property("status").toInt(), 1) << "the card is made";
    grow(60);
    scene->settle(100ms);

    auto* card = scene->item(QStringLiteral("card"));
    auto* content = scene->item(QStringLiteral("cardContent"));
    ASSERT_TRUE(card && content);
    const qreal contentBottom = content->mapToItem(card, QPointF(0, content->implicitHeight())).y();
    EXPECT_NEAR(card->height(), contentBottom + FieldEditorRules::sectionShellPadding(), 1.0)
        << "content " << content->implicitHeight() << " high";
    EXPECT_TRUE(testing_support::partsPastTheirCards(window).isEmpty())
        << testing_support::partsPastTheirCards(window).join('\n').toStdString();
}

// A value row lays its value out once, at the width it shows at: a row given
// its width (the published history's cards) never lays it out at no width
// while its pane waits to be placed, nor on one line to measure it; a row a
// layout sizes by its content is still as wide as its value on one line.
TEST(FieldEditorsSceneTest, AValueRowLaysItsValueOutOnceAtTheWidthItShowsAt)
{
    auto scene = QuickScene::fromSource(R"qml(
import QtQuick
import QtQuick.Layouts
import QuendralMornex
Item {
    property int valueLinesLaidOut: 0
    property alias pane: pane
    property alias given: given
    property alias fitted: fitted
    Column {
        id: pane
        // No width yet, as a pane before its split view has placed it.
        width: 0
        MetadataRow {
            id: given
            width: parent.width
            fitsValue: false
            title: "Category"
            value: "Home & Garden > Lamps, Lighting & Ceiling Fans > Lamps > Table Lamps, brass and glass, rewired"
        }
        // Its value text, heard from before its first layout; an empty text's layout costs nothing.
        Connections {
            target: given.children[1]
            function onLineLaidOut(line) { if (given.children[1].text !== "") ++valueLinesLaidOut }
        }
        ColumnLayout {
            MetadataRow { id: fitted; title: "Photos"; value: "4 photos, 2 groups" }
        }
    }
}
)qml",
                                        {.windowSize = QSize(700, 300)});
    scene->settle(50ms);
    scene->root()->property("pane").value<QQuickItem*>()->setWidth(600);
    scene->settle(50ms);

    auto* given = scene->root()->property("given").value<QQuickItem*>();
    auto* fitted = scene->root()->property("fitted").value<QQuickItem*>();
    ASSERT_TRUE(given && fitted);
    auto* value = qobject_cast<QQuickItem*>(findObject(given, QStringLiteral("metadataValue")));
    auto* fittedValue = qobject_cast<QQuickItem*>(findObject(fitted, QStringLiteral("metadataValue")));
    ASSERT_TRUE(value && fittedValue);
    const int lines = value->property("lineCount").toInt();
    EXPECT_GE(lines, 2) << "the value wraps beside its title";
    EXPECT_EQ(scene->root()->property("valueLinesLaidOut").toInt(), lines) << "its value is laid out once";
    // Where the value stands: beside the title's column, to the row's end.
    EXPECT_EQ(value->x(), 186);
    EXPECT_EQ(value->width(), 414);
    EXPECT_EQ(given->height(), value->height());
    // The row sized by its layout is as wide as its value on one line.
    EXPECT_EQ(fittedValue->property("lineCount").toInt(), 1);
    EXPECT_EQ(fitted->width(), 186 + std::ceil(fittedValue->implicitWidth()));
}

} // namespace
} // namespace quendral
