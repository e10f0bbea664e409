// The run setup's option bodies drawn offscreen over the real main view, each
// with a stand-in for the sheet's inputs: both presets' bodies grabbed, the
// category suggestions switch and a dropdown pick clicked through, the two
// fields titled "Mode" opening apart, and the eBay Category field's states.

#include <QQuickItem>

#include <gtest/gtest.h>

#include <memory>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using testing_support::findObject;
using testing_support::QuickScene;

// The inputs stand-in holds what the bodies read; the test sets the rest.
const QByteArray bodiesSource = R"qml(
import QtQuick
import QuendralMornex

Rectangle {
    id: root
    color: AppPalette.surface

    property ContentView contentView
    property bool fastID: false
    property bool fixedCategory: false
    property int availableCategoryCount: 2
    property string selectedCategoryLabel: "Toys & Hobbies > Building Toys"
    property var layerNames: ["General", "Toys", "Building Toys"]
    property var definitions: [
        { "id": "brand", "fieldName": "Brand", "placeholder": "Required", "allowedValues": ["Acme", "Lego"] },
        { "id": "color", "fieldName": "Color", "placeholder": "Recommended", "allowedValues": [] }]

    QtObject {
        id: stand
        readonly property string presetID: root.fastID ? "fast-item-identification" : "general-item-identification"
        readonly property string workflowName: root.fastID ? "Fast ID" : "Draft Builder"
        readonly property bool isFastID: root.fastID
        readonly property bool fixedCategory: root.fixedCategory
        readonly property int availableCategoryCount: root.availableCategoryCount
        readonly property string selectedCategoryLabel: root.selectedCategoryLabel
        readonly property bool hasRunContextComposition: root.layerNames.length > 0
        readonly property var runContextLayerNames: root.layerNames
        readonly property string runContextSelectedName: root.layerNames.length > 0
                                                         ? root.layerNames[root.layerNames.length - 1] : ""
        readonly property var resolvedFieldDefinitions: root.definitions
        readonly property var photosPerRowOptions: root.contentView.runSetupRunOptions.photosPerGroupOptions
    }

    Column {
        x: 16; y: 16
        width: 700
        spacing: 14

        RunSetupDescriptionDetailField {
            objectName: "detailBody"; visible: !root.fastID; width: parent.width
            contentView: root.contentView; inputs: stand
        }
        RunSetupFastIDModeField {
            objectName: "fastIDModeBody"; visible: root.fastID; width: parent.width
            contentView: root.contentView; inputs: stand
        }
        RunSetupProviderField {
            objectName: "providerBody"; width: parent.width
            contentView: root.contentView; inputs: stand
        }
        RunSetupPhotosPerGroupField {
            objectName: "photosBody"; width: parent.width
            contentView: root.contentView; inputs: stand
        }
        RunSetupCategorySuggestionsBody {
            objectName: "suggestionsBody"; visible: root.fastID; width: parent.width
            contentView: root.contentView; inputs: stand
        }
        RunSetupCategoryDefaultsBody {
            objectName: "categoryBody"; visible: !root.fastID; width: parent.width
            contentView: root.contentView; inputs: stand
        }
    }
}
)qml";

// Each test gets a fresh fixture, and with it a new main view and state. The view is a fixture
// member, so it outlives the scenes, which are locals of the tests and hold a plain pointer to it.
struct RunSetupRunOptionsSceneTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;

    void SetUp() override { view = std::make_unique<ContentView>(store()); }
    // Returns the live state by reference, so a check made after a click sees the new value
    // without fetching anything again.
    const ShellViewState& shell() const { return view->viewState().shellState(); }

    std::unique_ptr<QuickScene> load(RunPresetID preset)
    {
        // Set before the scene exists, so the bindings are evaluated for the right preset from the
        // start.
        view->viewState().updateShellState([&](ShellViewState& s) { s.activeRunSetupPresetID = preset; });
        const bool fastID = preset == RunPresetID::fastItemIdentification;
        auto scene = QuickScene::fromSource(
            bodiesSource, {.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(view.get())},
                                                 {QStringLiteral("fastID"), fastID}},
                           .windowSize = QSize(740, fastID ? 620 : 760)});
        // Lets the first layout finish, so that the tests can check visibility and click by
        // position straight away.
        scene->settle();
        return scene;
    }

    // Looks inside one named body, because the bodies share part names such as
    // "searchableDropdownBox" and a search of the whole scene could return another field's part.
    QQuickItem* part(QuickScene& scene, const char* body, const char* name)
    {
        auto* found = qobject_cast<QQuickItem*>(
            findObject(scene.find(QString::fromLatin1(body)), QString::fromLatin1(name)));
        EXPECT_TRUE(found) << body << " has no " << name;
        return found;
    }
    // A missing item reads as an empty string, so a text comparison fails with a message instead
    // of dereferencing null.
    static QString textOf(QQuickItem* item) { return item ? item->property("text").toString() : QString(); }
};

TEST_F(RunSetupRunOptionsSceneTest, DraftBuilderBodiesShowTheFormAndAPickChangesTheHelpLine)
{
    auto scene = load(RunPresetID::generalItemIdentification);
    EXPECT_EQ(textOf(part(*scene, "detailBody", "searchableDropdownValue")), QStringLiteral("Standard"));
    EXPECT_EQ(textOf(part(*scene, "detailBody", "descriptionDetailHelp")),
              QStringLiteral("What it is, its condition, and the important supported details."));
    // The photos help belongs to this preset; the Fast ID test expects the same line to be hidden.
    EXPECT_TRUE(part(*scene, "photosBody", "photosPerGroupHelp")->isVisible());
    EXPECT_EQ(textOf(part(*scene, "categoryBody", "pickerFieldText")),
              QStringLiteral("Toys & Hobbies > Building Toys"));
    // Clear shows because a category label is set and the category is not fixed; the states test
    // takes away each condition in turn.
    EXPECT_TRUE(part(*scene, "categoryBody", "pickerClearButton")->isVisible());
    EXPECT_EQ(textOf(part(*scene, "categoryBody", "categorySetupFileLine")),
              QStringLiteral("Setup files: General -> Toys -> Building Toys"));
    // The fields are named after the definition's id, "brand", not its field name "Brand".
    EXPECT_TRUE(scene->find(QStringLiteral("categoryDefaultField:brand")));
    EXPECT_TRUE(scene->find(QStringLiteral("categoryDefaultField:color")));
    EXPECT_FALSE(scene->saveScreenshot(QStringLiteral("RunSetupDraftBuilderOptionBodies")).empty());

    // Opening the detail field and picking Detailed closes it and changes the help line at once.
    scene->click(part(*scene, "detailBody", "searchableDropdownBox"));
    // The open dropdown is one name in the shell state. The "selection|" prefix marks a run
    // option, and category defaults use "taxonomy|".
    EXPECT_EQ(shell().expandedRunSetupDropdownFieldName, "selection|detaillevel");
    auto* detailed = part(*scene, "detailBody", "searchableDropdownOption2");
    ASSERT_TRUE(detailed);
    // The click needs the option on screen, and the list opens after the state changes, so the
    // test waits for it first.
    ASSERT_TRUE(scene->waitUntil([&] { return detailed->isVisible(); }));
    scene->click(detailed);
    EXPECT_EQ(shell().runSetupListingDescriptionDetailLevel, ListingDescriptionDetailLevel::detailed);
    // The pick itself closes the list; nothing else was clicked in between.
    EXPECT_EQ(shell().expandedRunSetupDropdownFieldName, std::nullopt);
    // The state above changes with the click, but the text is redrawn through bindings, so it is
    // polled.
    EXPECT_TRUE(scene->waitUntil([&] {
        return textOf(part(*scene, "detailBody", "descriptionDetailHelp")) ==
               QStringLiteral("What it is and its condition first, followed by all useful supported details.");
    }));

    // A category default picked in its taxonomy list reaches the form.
    auto* brand = qobject_cast<QQuickItem*>(scene->find(QStringLiteral("categoryDefaultField:brand")));
    ASSERT_TRUE(brand);
    scene->click(qobject_cast<QQuickItem*>(findObject(brand, QStringLiteral("searchableDropdownBox"))));
    EXPECT_EQ(shell().expandedRunSetupDropdownFieldName, "taxonomy|brand");
    // Options are numbered from 0 in the order of allowedValues: Acme is 0 and Lego is 1.
    auto* lego = qobject_cast<QQuickItem*>(findObject(brand, QStringLiteral("searchableDropdownOption1")));
    ASSERT_TRUE(lego);
    ASSERT_TRUE(scene->waitUntil([&] { return lego->isVisible(); }));
    scene->click(lego);
    // The form keeps the value under the field name "Brand", although the open dropdown was named
    // by the id "brand".
    EXPECT_EQ(view->runSetupForm()->runSetupFieldValue("Brand"), "Lego");
    EXPECT_TRUE(scene->waitUntil([&] {
        return textOf(qobject_cast<QQuickItem*>(findObject(brand, QStringLiteral("searchableDropdownValue")))) ==
               QStringLiteral("Lego");
    }));
}

// Runs through the field's states on one scene. Root properties keep their values from step to
// step, so a later state also shows which rule wins when two apply.
TEST_F(RunSetupRunOptionsSceneTest, TheCategoryFieldsStatesAndTheRefreshLine)
{
    auto scene = load(RunPresetID::generalItemIdentification);
    auto* root = scene->root();

    // The flag and the message are set together to show that the loading row hides a message that
    // is already there.
    view->viewState().updateShellState([](ShellViewState& s) {
        s.runSetupIsRefreshingCategoryMetadata = true;
        s.runSetupCategoryMetadataStatusMessage = "Loaded 2 category defaults.";
    });
    scene->settle();
    EXPECT_TRUE(part(*scene, "categoryBody", "categoryMetadataLoadingRow")->isVisible());
    EXPECT_FALSE(part(*scene, "categoryBody", "categoryMetadataStatus")->isVisible());
    EXPECT_TRUE(scene->find(QStringLiteral("categoryDefaultField:brand"))) << "the fields stay under the loading row";
    EXPECT_FALSE(scene->saveScreenshot(QStringLiteral("RunSetupCategoryDefaultsLoading")).empty());
    view->viewState().updateShellState([](ShellViewState& s) { s.runSetupIsRefreshingCategoryMetadata = false; });
    scene->settle();
    EXPECT_FALSE(part(*scene, "categoryBody", "categoryMetadataLoadingRow")->isVisible());
    // The message was not set again: ending the refresh is enough to bring it back.
    EXPECT_EQ(textOf(part(*scene, "categoryBody", "categoryMetadataStatus")),
              QStringLiteral("Loaded 2 category defaults."));

    // No category chosen: the placeholder as a tappable value without "Clear"; one layer names its file.
    root->setProperty("selectedCategoryLabel", QString());
    // The selected name is taken from the last layer, and with a single layer the line drops the
    // arrows and uses the singular "Setup file".
    root->setProperty("layerNames", QStringList{QStringLiteral("Building Toys")});
    root->setProperty("definitions", QVariantList());
    scene->settle();
    EXPECT_EQ(textOf(part(*scene, "categoryBody", "pickerFieldText")), QStringLiteral("No fixed category"));
    EXPECT_FALSE(part(*scene, "categoryBody", "pickerClearButton")->isVisible());
    EXPECT_EQ(textOf(part(*scene, "categoryBody", "categorySetupFileLine")),
              QStringLiteral("Setup file: Building Toys"));
    // Without definitions the field is gone from the scene, not merely hidden, so the lookup has
    // to come back empty.
    EXPECT_FALSE(scene->find(QStringLiteral("categoryDefaultField:brand")));

    // No local categories: locked with its message.
    root->setProperty("availableCategoryCount", 0);
    scene->settle();
    // The locked state draws its text in "readOnlyText" instead of "pickerFieldText", so finding
    // that part visible text also tells the two states apart.
    EXPECT_EQ(textOf(part(*scene, "categoryBody", "readOnlyText")),
              QStringLiteral("No local eBay categories with IDs are available."));
    // A preset fixed to a category: locked, its message, no "Clear".
    root->setProperty("fixedCategory", true);
    // The category count is still 0 here, yet the label is shown: a chosen label takes precedence
    // over the message about missing local categories.
    root->setProperty("selectedCategoryLabel", QStringLiteral("Cameras > Film"));
    scene->settle();
    EXPECT_EQ(textOf(part(*scene, "categoryBody", "readOnlyText")), QStringLiteral("Cameras > Film"));
    EXPECT_FALSE(part(*scene, "categoryBody", "readOnlyClearButton")->isVisible());
    root->setProperty("selectedCategoryLabel", QString());
    scene->settle();
    EXPECT_EQ(textOf(part(*scene, "categoryBody", "readOnlyText")),
              QStringLiteral("This Draft Builder setup uses a fixed eBay category."));
}

// A default longer than the setup's category takes says so under its field
// as it changes, in the sentence readiness will show on the drafts, and is
// kept whole. Before, the field said nothing and every draft got it cut.
TEST_F(RunSetupRunOptionsSceneTest, ACategoryDefaultLongerThanTheCategoryTakesSaysSoUnderItsField)
{
    auto scene = load(RunPresetID::generalItemIdentification);
    const std::string longBlue = "Midnight blue metallic"; // 22 characters
    view->viewState().updateShellState([&](ShellViewState& s) {
        s.runSetupCategoryMetadata.recommendedFieldNames = {"Color"};
        s.runSetupCategoryMetadata.fieldMetadataByNormalizedName["color"] = EbayCategoryAspectMetadata{
            .fieldName = "Color",
            .aspectUsage = "RECOMMENDED",
            .aspectMode = "SELECTION_ONLY",
            .allowedValues = {longBlue, "Blue"},
            .maxLength = 10};
    });
    scene->settle();
    // Looks the item up at each call, so no pointer is kept across the state changes in between.
    const auto note = [&] {
        return qobject_cast<QQuickItem*>(scene->find(QStringLiteral("categoryDefaultNote:color")));
    };
    // The note exists from the start and is merely hidden, so a null here means the field was not
    // built at all.
    ASSERT_TRUE(note());
    EXPECT_FALSE(note()->isVisible());

    // The value comes first and the field name second. Both are strings, so swapping them would
    // still compile.
    view->runSetupForm()->setRunSetupFieldValue(longBlue, "Color");
    ASSERT_TRUE(scene->waitUntil([&] { return note()->isVisible(); }));
    EXPECT_EQ(textOf(note()), QStringLiteral("Item specific 'Color' has 22 characters; eBay takes at most 10. "
                                             "Pick a shorter value from the list, or clear it."));
    EXPECT_EQ(view->runSetupForm()->runSetupFieldValue("Color"), longBlue) << "kept whole";
    EXPECT_FALSE(scene->saveScreenshot(QStringLiteral("RunSetupCategoryDefaultTooLong")).empty());

    // A value within the limit hides the note again without any other step, so the note follows
    // the current value and does not stick.
    view->runSetupForm()->setRunSetupFieldValue("Blue", "Color");
    EXPECT_TRUE(scene->waitUntil([&] { return !note()->isVisible(); }));
}

// Covers the bodies shown for Fast ID. The photos field is shown for both presets, and here it
// sits in the same scene as another field with its title.
TEST_F(RunSetupRunOptionsSceneTest, FastIDBodiesFlipTheSwitchAndOpenTheirModeFieldsApart)
{
    auto scene = load(RunPresetID::fastItemIdentification);
    EXPECT_EQ(textOf(part(*scene, "suggestionsBody", "categorySuggestionsState")), QStringLiteral("Off"));
    // The warning is checked while suggestions are off, the state in which this preset starts
    // here.
    EXPECT_TRUE(part(*scene, "suggestionsBody", "categorySuggestionsWarning")->isVisible());
    EXPECT_FALSE(part(*scene, "photosBody", "photosPerGroupHelp")->isVisible());
    EXPECT_FALSE(scene->saveScreenshot(QStringLiteral("RunSetupFastIDOptionBodies")).empty());

    scene->click(part(*scene, "suggestionsBody", "categorySuggestionsSwitch"));
    // The state is right as soon as the click returns; the "On" text follows through a binding and
    // is waited for.
    EXPECT_TRUE(shell().runSetupCategorySuggestionsEnabled);
    EXPECT_TRUE(scene->waitUntil(
        [&] { return textOf(part(*scene, "suggestionsBody", "categorySuggestionsState")) == QStringLiteral("On"); }));

    // Both fields are titled "Mode"; each opens by itself.
    auto* modeDropdown = part(*scene, "fastIDModeBody", "selectionDropdown");
    auto* photosDropdown = part(*scene, "photosBody", "selectionDropdown");
    scene->click(part(*scene, "fastIDModeBody", "searchableDropdownBox"));
    ASSERT_TRUE(scene->waitForProperty(modeDropdown, "isExpanded", true));
    // A state keyed by the title would open both fields at once, since both would match "Mode".
    EXPECT_FALSE(photosDropdown->property("isExpanded").toBool());
    auto* search = part(*scene, "fastIDModeBody", "searchableDropdownSearchField");
    // Typing goes to whatever has focus, so the search text must wait until the field has taken
    // it.
    ASSERT_TRUE(scene->waitUntil([&] { return search->hasActiveFocus(); }));
    scene->typeText(QStringLiteral("economy"));
    // Return takes the match left by the filter, so this pick goes by keyboard while the next one
    // goes by mouse.
    scene->pressKey(Qt::Key_Return);
    EXPECT_EQ(shell().runSetupFastIdentificationMode, FastIdentificationMode::economy);
    EXPECT_TRUE(scene->waitUntil([&] {
        return textOf(part(*scene, "fastIDModeBody", "fastIDModeHelp")) ==
               QStringLiteral("Uses a faster, lower-cost AI option for routine inventory.");
    }));

    scene->click(part(*scene, "photosBody", "searchableDropdownBox"));
    ASSERT_TRUE(scene->waitForProperty(photosDropdown, "isExpanded", true));
    // The shell state has room for one open dropdown name, so opening the photos field replaces
    // the mode field's name and closes it.
    EXPECT_FALSE(modeDropdown->property("isExpanded").toBool());
    EXPECT_EQ(shell().expandedRunSetupDropdownFieldName, "selection|photospergroup");
    auto* four = part(*scene, "photosBody", "searchableDropdownOption4");
    ASSERT_TRUE(four);
    // As with the other lists, the option must be visible before a click can reach it.
    ASSERT_TRUE(scene->waitUntil([&] { return four->isVisible(); }));
    scene->click(four);
    EXPECT_EQ(shell().runSetupPhotosPerRowOption, RunPhotosPerRowOption::four);
}

} // namespace
} // namespace quendral
